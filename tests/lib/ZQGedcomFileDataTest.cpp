// The whole load on the real files written by other programs.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "ZQGedcomErrors.h"
#include "ZQGedcomFile.h"
#include "ZQGedcomIndiRecord.h"
#include "ZQGedcomRecordSet.h"
#include "platform/ZQLog.h"

namespace {

struct Loaded {
  std::unique_ptr<ZQGedcomFile> file;
  std::vector<std::string> log;
};

// The capture ends with this function, so its lines are copied out. The file is held by pointer
// and stays alive in the result, which lets callers use its record set and text.
Loaded load(const std::filesystem::path& path) {
  ZQLogCapture log;
  Loaded loaded{std::make_unique<ZQGedcomFile>(path.string()), {}};
  loaded.log = log.lines();
  return loaded;
}

// Every person's key and first NAME value, in file order.
std::vector<std::pair<std::string, std::string>> persons(const ZQGedcomFile& file) {
  std::vector<std::pair<std::string, std::string>> result;
  for (const ZQGedcomIndiRecord* person : file.recordSet()->indiRecords()) {
    // A person without a NAME line gives an empty string rather than being left out, so the list
    // keeps one entry for each person and two files can be compared entry by entry.
    const ZQGedcomNode* name = person->name();
    result.emplace_back(u8opt(person->key()), name ? u8opt(name->value()) : "");
  }
  return result;
}

bool hasName(const ZQGedcomFile& file, std::string_view name) {
  for (const auto& person : persons(file))
    if (person.second == name) return true;
  return false;
}

// The piece is given in UTF-8 and searched for in the decoded UTF-16 text. A file that has no text
// gives false, not a failure of its own.
bool textHas(const ZQGedcomFile& file, std::string_view piece) {
  return file.string() && file.string()->find(u16(piece)) != ZQText::npos;
}

}  // namespace

TEST(ZQGedcomFileData, EveryFileLoadsWithoutReplacementCharacters) {
  SKIP_WITHOUT_SHARED_DATA();
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sharedDataDir())) {
    const std::string extension = entry.path().extension().string();
    // The comparison respects case, so these two spellings are the only ones taken.
    if (extension != ".ged" && extension != ".GED") continue;
    SCOPED_TRACE(entry.path().string());
    ++files;
    const Loaded loaded = load(entry.path());
    ASSERT_NE(loaded.file->recordSet(), nullptr);
    ASSERT_TRUE(loaded.file->string().has_value());
    EXPECT_GT(loaded.file->recordSet()->count(), 0);
    // U+FFFD stands for bytes that could not be decoded, so one of them anywhere means that a
    // wrong encoding was chosen or that the file holds ill-formed bytes.
    EXPECT_EQ(loaded.file->string()->find(u'\uFFFD'), ZQText::npos);
    // A byte-order mark must not reach the text, where it would stand in front of the level number
    // of the first line.
    EXPECT_EQ(loaded.file->string()->find(u'\uFEFF'), ZQText::npos);
  }
  // Without this check a data directory with no matching file would pass, as the loop would test
  // nothing.
  EXPECT_GT(files, 0);
}

TEST(ZQGedcomFileData, AnselLetters) {
  SKIP_WITHOUT_SHARED_DATA();
  const Loaded loaded = load(sharedDataDir() / "ansel-lf.ged");
  const ZQGedcomFile& file = *loaded.file;
  ASSERT_NE(file.recordSet(), nullptr);
  EXPECT_EQ(file.recordSet()->numIndis(), 35);
  EXPECT_TRUE(hasName(file, "code: E2 (Unicode: acute, 0301)/acute accent/"));
  EXPECT_TRUE(textHas(file, "slash l - uppercase (\u0141), slash o - uppercase (\u00D8)"));
  EXPECT_TRUE(textHas(file, "eth (\u00F0)"));
  // Marks move behind their letters and compose where Unicode has the letter.
  EXPECT_TRUE(textHas(file, "\u00C1B\u0301\u0106D\u0301\u00C9"));
  // The same pattern with the diaeresis: a and e have composed letters, while b, c and d keep the
  // letter followed by U+0308.
  EXPECT_TRUE(textHas(file, "\u00E4b\u0308c\u0308d\u0308\u00EB"));
  // F6 is the underscore below its letter.
  EXPECT_TRUE(textHas(file, "A\u0332B\u0332C\u0332"));
  // With the cedilla, C and D compose to U+00C7 and U+1E10, and A and B keep the separate mark
  // U+0327.
  EXPECT_TRUE(textHas(file, "A\u0327B\u0327\u00C7\u1E10"));
}

// The pieces looked for each hold a character beyond 7-bit ASCII, because plain letters would read
// the same in several encodings and prove nothing about the code page. The name and the number of
// persons show that the records were built as well.
TEST(ZQGedcomFileData, Windows1252) {
  SKIP_WITHOUT_SHARED_DATA();
  const Loaded loaded = load(sharedDataDir() / "ansi-cp1252-ftm17.ged");
  const ZQGedcomFile& file = *loaded.file;
  ASSERT_NE(file.recordSet(), nullptr);
  EXPECT_EQ(file.recordSet()->numIndis(), 178);
  EXPECT_TRUE(hasName(file, "Lamhfionn //"));
  EXPECT_TRUE(textHas(file, "La Coru\u00F1a"));
  EXPECT_TRUE(textHas(file, "Le\u00F3n"));
  EXPECT_TRUE(textHas(file, "\u00A35.99"));
}

TEST(ZQGedcomFileData, Utf8) {
  SKIP_WITHOUT_SHARED_DATA();
  const Loaded unicode = load(sharedDataDir() / "utf8-unicode.ged");
  ASSERT_NE(unicode.file->recordSet(), nullptr);
  EXPECT_EQ(unicode.file->recordSet()->numIndis(), 10);
  for (const char* name : {"Fran\u00E7ois /M\u00FCller/", "\u0410\u043B\u0435\u043A\u0441\u0435\u0439 /\u0418\u0432\u0430\u043D\u043E\u0432/",
                           "\u7530\u4E2D /\u592A\u90CE/", "Ni\u00F1o /Jos\u00E9/", "Bj\u00F6rk /Gu\u00F0mundsd\u00F3ttir/"})
    EXPECT_TRUE(hasName(*unicode.file, name)) << name;
  EXPECT_TRUE(textHas(*unicode.file, "\U0001F495 \U0001F496 \U0001F497"));

  // Bytes that fit ANSEL too, read as UTF-8 because the header says UTF-8.
  const Loaded paf = load(sharedDataDir() / "vendor-paf5.ged");
  ASSERT_NE(paf.file->recordSet(), nullptr);
  EXPECT_TRUE(hasName(*paf.file, "Maria Elisabetha /L\u00E4mmerhirt/"));

  // A byte-order mark in front of the header.
  const Loaded presidents = load(sharedDataDir() / "pres2020.ged");
  ASSERT_NE(presidents.file->recordSet(), nullptr);
  EXPECT_EQ(presidents.file->recordSet()->numIndis(), 2322);
  // The mark must be gone before the lines are read, or the first record would not have the plain
  // tag HEAD.
  EXPECT_EQ(presidents.file->recordSet()->records()->front()->tag(), u"HEAD");
  EXPECT_TRUE(textHas(*presidents.file, "Baden-W\u00FCrttemberg"));
}

// The UTF-8 file serves as the measure for both byte orders. Keys, names and their order must
// agree, and so must the counts of records and of errors, which would differ if a line were lost
// or split in decoding.
TEST(ZQGedcomFileData, Utf16GivesTheSamePersons) {
  SKIP_WITHOUT_SHARED_DATA();
  const Loaded utf8 = load(sharedDataDir() / "555SAMPLE.GED");
  ASSERT_NE(utf8.file->recordSet(), nullptr);
  const auto expected = persons(*utf8.file);
  // Fixes the size of the measure itself, since two empty lists would also be equal.
  EXPECT_EQ(expected.size(), 3u);
  EXPECT_TRUE(hasName(*utf8.file, "Robert Eugene /Williams/"));
  for (const char* name : {"555SAMPLE16LE.GED", "555SAMPLE16BE.GED"}) {
    SCOPED_TRACE(name);
    const Loaded utf16 = load(sharedDataDir() / name);
    ASSERT_NE(utf16.file->recordSet(), nullptr);
    EXPECT_EQ(persons(*utf16.file), expected);
    EXPECT_EQ(utf16.file->recordSet()->count(), utf8.file->recordSet()->count());
    EXPECT_EQ(utf16.file->errors()->count(), utf8.file->errors()->count());
  }
}
