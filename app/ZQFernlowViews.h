#pragma once
// The views a controller drives, connected before it is set up. The window
// owns them; the controller never creates or releases them.

class ZQCheckBoxPort;
class ZQLabelPort;
class ZQOpenPanelPort;
class ZQOutlinePort;
class ZQPersonPagePort;
class ZQRecentDocumentsPort;
class ZQSearchFieldPort;
class ZQSegmentedControlPort;
class ZQTablePort;
class ZQWindowPort;

struct ZQFernlowViews {
  ZQTablePort* personTable = nullptr;
  ZQOutlinePort* personOutline = nullptr;
  ZQSearchFieldPort* searchField = nullptr;
  ZQCheckBoxPort* checkBox = nullptr;
  ZQLabelPort* pathLabel = nullptr;
  ZQSegmentedControlPort* backForwardButton = nullptr;
  ZQWindowPort* window = nullptr;
  ZQOpenPanelPort* openPanel = nullptr;
  ZQRecentDocumentsPort* recentDocuments = nullptr;
  // The person page and the pedigree chart; may be absent.
  ZQPersonPagePort* personPage = nullptr;
};
