#pragma once
// A headless viewer over a small GEDCOM file written for the test.

#include <memory>
#include <string>

#include "TestSupport.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "ZQHeadlessViewer.h"
#include "platform/ZQDeliverable.h"

// Seven persons: John and Mary are Anne's parents; the rest stand alone.
// Birth years: 1900, 1905, 1930 twice, 2001 and two without.
inline const char* const kFamilyFile =
    "0 HEAD\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 BIRT\n2 DATE 1 JAN 1900\n2 PLAC Ely\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 SEX F\n1 BIRT\n2 DATE 1905\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Anne /Smith/\n1 SEX F\n1 BIRT\n2 DATE 1930\n2 PLAC Ely\n1 DEAT\n2 PLAC York\n1 FAMC @F1@\n"
    "0 @I4@ INDI\n1 NAME Bob /Brown/\n1 SEX M\n1 BIRT\n2 DATE 2001\n"
    "0 @I5@ INDI\n1 NAME Zed /Brown/\n1 SEX M\n"
    "0 @I6@ INDI\n1 NAME Carl /Adams/\n1 SEX M\n"
    "0 @I7@ INDI\n1 NAME Aaron /Smith/\n1 SEX M\n1 BIRT\n2 DATE 1930\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
    "0 TRLR\n";

// A file in a fresh temporary folder, removed with the object.
class ZQTempFile {
 public:
  explicit ZQTempFile(const std::string& contents, const std::string& name = "test.ged")
      : path_(dir_.write(name, contents)) {}

  const std::string& path() const { return path_; }
  ZQText text() const { return fromUtf8(path_); }

 private:
  TempDir dir_;
  std::string path_;
};

// The history as "@I1@ @I2@ ...", with the current entry in brackets.
inline std::string historyText(ZQNavigationQueue copy) {
  int32_t current = copy.index();
  while (copy.back()) {
  }
  std::string text;
  for (int32_t i = 0; i < copy.count(); ++i) {
    ZQOptText entry = i == 0 ? copy.currentObject() : copy.forward();
    if (!text.empty()) text += ' ';
    text += i == current ? "[" + u8opt(entry) + "]" : u8opt(entry);
  }
  return text;
}

// The viewer with a file opened through an open request.
struct ZQOpenViewer {
  explicit ZQOpenViewer(const std::string& contents = kFamilyFile,
                        std::vector<ZQText> columns = ZQTablePort::standardColumns())
      : file(contents), viewer(std::move(columns)) {
    viewer.controller.applicationOpenFile(file.text());
  }

  ZQFernlowController& controller() { return viewer.controller; }
  // The keys of the rows in display order, as "I1 I2 ...".
  std::string rowKeys() const {
    std::string keys;
    for (int32_t row = 0; row < viewer.controller.numberOfRowsInTableView(); ++row) {
      const ZQText* key = viewer.controller.tableViewObjectValueForTableColumn(u"id", row);
      if (!keys.empty()) keys += ' ';
      keys += key ? u8(*key) : "?";
    }
    return keys;
  }
  int32_t rowOf(const char16_t* key) const { return viewer.controller.rowOfPerson(key); }
  // The key of the person the outline shows, or "".
  std::string shownKey() const {
    const ZQGedcomNode* root = viewer.controller.selectedRoot();
    if (!root || root->numChildren() == 0) return "";
    const auto* top = static_cast<const ZQGedcomNode*>((*root->children())[0].get());
    return u8opt(top->key());
  }
  std::string history() const { return historyText(viewer.controller.personQueue()); }

  ZQTempFile file;
  ZQHeadlessViewer viewer;
};
