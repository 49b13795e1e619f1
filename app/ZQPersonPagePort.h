#pragma once
// What the controller asks of the person page and the pedigree chart, the
// views that show the relatives of the person the outline shows. They read
// the controller's personPage() and pedigree() when asked to reload.

class ZQPersonPagePort {
 public:
  virtual ~ZQPersonPagePort() = default;

  // The shown person changed, or none is shown: the page and the chart ask again.
  virtual void reloadData() = 0;
  // A record that is not a person is shown, or a line of it is selected:
  // the outline comes to the front.
  virtual void revealOutline() = 0;
};
