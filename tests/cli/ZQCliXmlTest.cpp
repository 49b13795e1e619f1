// `fernlow-cli record --xml` gives well-formed XML whatever the tags and
// values: Qt's XML reader reads it to the end.

#if __has_include(<QXmlStreamReader>)

#include <QXmlStreamReader>

#include <fstream>

#include "CliRun.h"

// Writes a record whose tags hold characters that XML names forbid, prints it with --xml and reads
// the result with QXmlStreamReader. A forbidden character becomes _xHHHH_, its code in four hex
// digits, so "<" is _x003C_. Digits and hyphens are escaped only at the start of a name: 9AB gives
// _x0039_AB, while the last hyphen of -X- stays. A tag that already looks like an escape has its
// first underscore escaped, which keeps the two apart.
TEST(ZQCliXml, EveryRecordIsWellFormedWhateverItsTags) {
  const std::string path = testing::TempDir() + std::to_string(getpid()) + "-tags.ged";
  std::ofstream(path, std::ios::binary) << "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n"
                                           "1 _T<A>G& v<&>\"'\n"
                                           "1 9AB starts with a digit\n"
                                           "2 a:b holds a colon\n"
                                           "3 -X- starts with a hyphen\n"
                                           "1 _x0041_ looks like an escape\n"
                                           "1 \xC3\x89TAT accented\n"
                                           "1 A\"B'C\n"
                                           "1 \xE2\x82\xAC\xE2\x82\xAC a euro sign\n"
                                           "1 NOTE a noncharacter \xEF\xBF\xBF\n"
                                           "0 TRLR\n";
  const CliRun run = runCli({"record", path, "@I1@", "--xml"});
  // Removed before the first ASSERT, which could leave the test early; the output is already held
  // in run.
  std::remove(path.c_str());
  ASSERT_EQ(run.status, 0) << run.err;

  QXmlStreamReader reader(QByteArray::fromStdString(run.out));
  QStringList names;
  QStringList texts;
  // atEnd also turns true on a parse error, so malformed XML ends the loop and is reported just
  // below.
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement()) names << reader.name().toString();
    // Skips the line breaks and indentation between elements, which would shift the indexes into
    // texts.
    if (reader.isCharacters() && !reader.isWhitespace()) texts << reader.text().toString().trimmed();
  }
  ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString() << " at line " << reader.lineNumber() << "\n"
                                  << run.out;
  EXPECT_EQ(names.join(u' ').toStdString(),
            "INDI NAME _T_x003C_A_x003E_G_x0026_ _x0039_AB a_x003A_b _x002D_X- _x005F_x0041_ \xC3\x89TAT "
            "A_x0022_B_x0027_C _x20AC__x20AC_ NOTE");
  // Index 0 is the NAME value; index 1 belongs to the first odd tag, and its markup characters
  // must come back unchanged.
  EXPECT_EQ(texts[1].toStdString(), "v<&>\"'");
}

#endif
