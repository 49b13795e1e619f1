// The bash completion of fernlow-cli, run in bash with the bash-completion
// package's helpers, against the fernlow-cli of this build.

#include <filesystem>

#include "CliRun.h"

namespace {

// The script sources this file first, for the helpers of the package; where it does not exist the
// test is skipped, not failed.
const char* const kBashCompletion = "/usr/share/bash-completion/bash_completion";

// What the completion offers for the words, the last one being completed.
std::string completions(const std::vector<std::string>& words) {
  // The folder of this build's binary goes to the front of PATH, so a lookup of fernlow-cli by
  // name finds it before an installed one.
  std::string script = std::string("source ") + kBashCompletion + "\nsource " + FERNLOW_SOURCE_DIR +
                       "/app/cli/fernlow-cli.bash-completion\nPATH=" +
                       std::filesystem::path(FERNLOW_CLI).parent_path().string() + ":$PATH\nCOMP_WORDS=(";
  // An empty word must stay an array element of its own: COMP_CWORD is the count less one, so
  // {"fernlow-cli", ""} has to give 1.
  for (const std::string& word : words) script += " " + ::quoted(word);
  // Bash sets the COMP_ variables itself when a user presses TAB; here they are set by hand, with
  // the cursor at the end of the line. The echo joins the offers with spaces and adds the line end
  // that each expected string has.
  script += " )\nCOMP_CWORD=$((${#COMP_WORDS[@]} - 1))\nCOMP_LINE=\"${COMP_WORDS[*]}\"\nCOMP_POINT=${#COMP_LINE}\n"
            "_fernlow_cli\necho \"${COMPREPLY[*]}\"\n";
  // popen hands its command to sh, so the whole script is quoted once more to reach bash as a
  // single argument.
  std::FILE* pipe = popen(("bash -c " + ::quoted(script)).c_str(), "r");
  std::string out;
  char buffer[512];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  pclose(pipe);
  return out;
}

}  // namespace

TEST(ZQCliCompletion, CommandsOptionsAndValues) {
  if (!std::filesystem::exists(kBashCompletion)) GTEST_SKIP() << "no " << kBashCompletion << " (bash-completion)";
  struct Case {
    std::vector<std::string> words;
    const char* offered;
  };
  const Case cases[] = {
      {{"fernlow-cli", ""}, "load record search family validate table outline problems person pedigree\n"},
      {{"fernlow-cli", "--"}, "--deliverable --help --quiet --version\n"},
      {{"fernlow-cli", "--deliverable", "p"}, "powerpc\n"},
      {{"fernlow-cli", "--deliverable", "intel", "se"}, "search\n"},
      {{"fernlow-cli", "table", "x.ged", "--"}, "--click --validate --rules --against --format --header --help\n"},
      {{"fernlow-cli", "search", "x.ged", "A", "--format", ""}, "tsv csv json\n"},
      {{"fernlow-cli", "table", "x.ged", "--click", "de"}, "deathYear deathPlace\n"},
      {{"fernlow-cli", "outline", "x.ged", "@I1@", "--e"}, "--expand-all\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[1] + " ... " + c.words.back());
    EXPECT_EQ(completions(c.words), c.offered);
  }
}
