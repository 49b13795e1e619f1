// Control characters from a file never reach the terminal raw: escape
// sequences could rewrite what the user sees.

#include "CliRun.h"

namespace {

// Runs eight command lines on a file holding control characters and scans both output streams for
// any that came through raw. The scan works on UTF-8 bytes and lets tab and newline pass, since
// the output itself is built from them. A last run checks that the characters are still shown, as
// escapes, and not just dropped.
bool hasRawControl(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 && c != '\t' && c != '\n') return true;
    // U+0080 to U+009F are two bytes in UTF-8, 0xC2 and then 0x80 to 0x9F; U+009B, for one, is C2
    // 9B.
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9F)
      return true;
  }
  return false;
}

}  // namespace

TEST(ZQCliSafeOutput, ControlCharactersAreWrittenAsEscapes) {
  const std::string file = fixture("control-characters.ged");
  const std::vector<std::vector<std::string>> commands = {
      {"load", file},
      {"record", file, "@I1@"},
      {"record", file, "@I1@", "--xml"},
      {"search", file, "E /Smith/"},
      {"family", file, "@I1@"},
      {"validate", file},
      {"table", file, "--validate"},
      {"outline", file, "@I1@", "--labelled", "--expand-all", "--validate"},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args[0] + (args.size() > 3 ? " " + args[3] : ""));
    const CliRun run = runCli(args);
    EXPECT_FALSE(hasRawControl(run.out)) << run.out;
    EXPECT_FALSE(hasRawControl(run.err)) << run.err;
  }
  const CliRun record = runCli({"record", file, "@I1@"});
  // The expected text has a literal backslash: \x1b stands for one byte in the file and for four
  // characters in the output.
  EXPECT_NE(record.out.find("1 NAME Eve\\x1b[2J /Smith\\x9b/"), std::string::npos) << record.out;
  EXPECT_NE(record.out.find("1 NOTE ring\\x07 the bell"), std::string::npos) << record.out;
}
