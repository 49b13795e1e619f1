#pragma once
// Finds the files that ship with the programs. A resource "Gedcom5.5" of type
// "spec" is the file Gedcom5.5.spec, looked for beside the running
// executable (the build tree) and then in ../share/fernlow/ from the
// executable's folder (an installed tree).

#include "platform/ZQText.h"

class ZQResources {
 public:
  // The path of the first file found, or absent.
  static ZQOptText pathForResource(const ZQText& name, const ZQText& type);
};
