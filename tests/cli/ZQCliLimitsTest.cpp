// fernlow-cli on files and machines at their limits: a FIFO in place of a
// file, records nested tens of thousands deep, and too little memory. Each
// run is a child process with a time limit (and a memory limit where
// asked), so a hang or an abort fails the test instead of stopping it.

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "CliRun.h"
#include "TestSupport.h"

namespace {

struct LimitedRun {
  bool exited = false;  // false: killed by a signal (an abort, or the time limit)
  int status = -1;      // the exit status, or the signal
  std::string out;      // empty when only counted
  size_t outLines = 0;
  std::string err;
};

std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Leaves the calling process the first two of the cores it may use.
void keepToTwoCores() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) return;
  cpu_set_t two;
  CPU_ZERO(&two);
  for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < 2; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) {
      CPU_SET(cpu, &two);
      ++kept;
    }
  }
  (void)sched_setaffinity(0, sizeof(two), &two);
}

// Runs fernlow-cli with the arguments, at most `seconds` long and, when
// `addressSpace` is not 0, with that many bytes of address space. With
// `keepOutput` false the output's lines are only counted; with `onTwoCores`
// the run has two cores, however many the machine has.
LimitedRun runLimited(const std::vector<std::string>& args, unsigned seconds, rlim_t addressSpace = 0,
                      bool keepOutput = true, bool onTwoCores = false) {
  const std::string errPath = testing::TempDir() + "fernlow-limits-" + std::to_string(getpid()) + ".err";
  int outPipe[2];
  if (pipe(outPipe) != 0) return {};
  std::vector<std::string> argv{FERNLOW_CLI};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  for (std::string& arg : argv) pointers.push_back(arg.data());
  pointers.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(outPipe[1], 1);
    close(outPipe[0]);
    dup2(err, 2);
    if (addressSpace) {
      // Each thread's heap arena reserves address space of its own, so how
      // much a run reserves would depend on how many threads got work: with
      // few arenas the limit measures what the run takes.
      setenv("MALLOC_ARENA_MAX", "2", 1);
      const rlimit limit{addressSpace, addressSpace};
      setrlimit(RLIMIT_AS, &limit);
    }
    if (onTwoCores) keepToTwoCores();
    alarm(seconds);  // survives exec: the child dies of SIGALRM when late
    execv(pointers[0], pointers.data());
    _exit(127);
  }
  close(outPipe[1]);
  LimitedRun run;
  char buffer[1 << 16];
  for (ssize_t got; (got = read(outPipe[0], buffer, sizeof buffer)) > 0;) {
    run.outLines += static_cast<size_t>(std::count(buffer, buffer + got, '\n'));
    if (keepOutput) run.out.append(buffer, static_cast<size_t>(got));
  }
  close(outPipe[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.exited = WIFEXITED(status);
  run.status = run.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  run.err = readWhole(errPath);
  std::remove(errPath.c_str());
  return run;
}

// A file in the test's temporary folder, removed at the end.
struct TempPath {
  explicit TempPath(const std::string& name) : path(testing::TempDir() + std::to_string(getpid()) + "-" + name) {}
  ~TempPath() { std::remove(path.c_str()); }
  std::string path;
};

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// One person whose NOTE lines nest `depth` levels deep.
std::string deepPerson(int depth) {
  std::string text = "0 HEAD\n0 @I1@ INDI\n1 NAME D /P/\n";
  for (int level = 1; level <= depth; ++level) text += std::to_string(level) + " NOTE d\n";
  return text + "0 TRLR\n";
}

}  // namespace

TEST(ZQCliLimits, AFifoIsNotAFileAndNothingWaitsForIt) {
  TempPath fifo("fifo.ged");
  ASSERT_EQ(mkfifo(fifo.path.c_str(), 0600), 0);
  const std::string gedcom = fixture("cli-load.ged");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"load", fifo.path}, "fernlow-cli: cannot read " + fifo.path + "\n"},
      {{"table", fifo.path}, "fernlow-cli: cannot read " + fifo.path + "\n"},
      {{"validate", gedcom, "--rules", fifo.path}, "fernlow-cli: cannot read or parse the rule file " + fifo.path + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const LimitedRun run = runLimited(c.args, 10);
    ASSERT_TRUE(run.exited) << "killed by signal " << run.status;
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.ends_with(c.message)) << run.err;
  }
}

TEST(ZQCliLimits, DeepRecordsWriteOutputThatGrowsWithTheirLines) {
  // 5,000 levels at two spaces a level would be 25 MB of indentation.
  constexpr int kDepth = 5000;
  TempPath file("deep.ged");
  writeFile(file.path, deepPerson(kDepth));
  const std::string deepest = std::to_string(kDepth) + " NOTE d\n";
  const std::string capped(200, ' ');
  struct Case {
    std::vector<std::string> args;
    std::string lastLine;  // the deepest line, indented as deep as the cap
  };
  const Case cases[] = {
      {{"outline", file.path, "@I1@", "--expand-all"}, capped + deepest},
      {{"outline", file.path, "@I1@", "--expand-all", "--validate", "--labelled"}, "red\t" + capped + "Note: d\n"},
      {{"validate", file.path}, "bad\t" + capped + deepest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    const LimitedRun run = runLimited(c.args, 60);
    ASSERT_TRUE(run.exited) << "killed by signal " << run.status;
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.outLines, static_cast<size_t>(kDepth + 2));
    EXPECT_LT(run.out.size(), static_cast<size_t>(kDepth) * (200 + 40));
    EXPECT_TRUE(run.out.ends_with(c.lastLine)) << run.out.substr(run.out.size() - std::min<size_t>(run.out.size(), 300));
  }

  const LimitedRun xml = runLimited({"record", file.path, "@I1@", "--xml"}, 60);
  ASSERT_TRUE(xml.exited);
  EXPECT_EQ(xml.status, 0);
  EXPECT_EQ(xml.outLines, static_cast<size_t>(2 * kDepth + 2));  // an opening and a closing line per NOTE but the last
  EXPECT_LT(xml.out.size(), static_cast<size_t>(kDepth) * (2 * 200 + 40));
  EXPECT_NE(xml.out.find("\n" + capped + "<NOTE>d</NOTE>\n" + capped + "</NOTE>\n"), std::string::npos);
  // Shallow lines keep their two spaces a level.
  EXPECT_TRUE(xml.out.starts_with("<INDI>\n  <NAME>D /P/</NAME>\n  <NOTE>d\n    <NOTE>d\n")) << xml.out.substr(0, 80);
}

namespace {

// Persons in threes with their families: enough lines that a few hundred
// megabytes run out in every step.
std::string manyPersons(int persons) {
  std::string text = "0 HEAD\n1 CHAR UTF-8\n";
  for (int n = 1; n <= persons; ++n) {
    text += "0 @I" + std::to_string(n) + "@ INDI\n1 NAME John" + std::to_string(n) + " /Smith" +
            std::to_string(n % 997) + "/\n1 SEX M\n1 BIRT\n2 DATE 1 JAN " + std::to_string(1800 + n % 200) +
            "\n2 PLAC Town" + std::to_string(n % 5000) + "\n1 FAMC @F" + std::to_string((n - 1) / 3 + 1) + "@\n";
  }
  for (int family = 1; family <= (persons + 2) / 3; ++family) {
    text += "0 @F" + std::to_string(family) + "@ FAM\n";
    for (int child = 3 * family - 2; child <= std::min(3 * family, persons); ++child)
      text += "1 CHIL @I" + std::to_string(child) + "@\n";
  }
  return text + "0 TRLR\n";
}

// One person with `notes` NOTE lines. The load keeps a few dozen bytes a
// line; writing the record makes its tree and its whole text, clearly more
// than the load took, so a band of limits runs out after the load.
std::string widePerson(int notes) {
  std::string text = "0 HEAD\n0 @I1@ INDI\n1 NAME W /P/\n";
  for (int n = 0; n < notes; ++n) text += "1 NOTE w\n";
  return text + "0 TRLR\n";
}

enum class MemoryOutcome { Through, LoadRanOut, LaterStepRanOut };

// Runs a command (its file second) under `megabytes` of address space, on
// two cores: with a thread per core the load's threads would reserve most
// of the address space, and what the later steps add would shrink. A run
// that fails must say which step ran out of memory, after the load's own
// report when it was the load.
void runUnderLimit(const std::vector<std::string>& args, rlim_t megabytes, MemoryOutcome& outcome) {
  SCOPED_TRACE(args[0] + " under " + std::to_string(megabytes) + " MB");
  const bool logOnOutput = args[0] == "load";
  const LimitedRun run = runLimited(args, 60, megabytes << 20, logOnOutput, true);
  ASSERT_TRUE(run.exited) << "killed by signal " << run.status << "\n"
                          << run.err.substr(run.err.size() - std::min<size_t>(run.err.size(), 300));
  outcome = MemoryOutcome::Through;
  if (run.status == 0) return;
  EXPECT_EQ(run.status, 1);
  const std::string prefix = "fernlow-cli: not enough memory to ";
  const size_t message = run.err.rfind(prefix);
  ASSERT_NE(message, std::string::npos) << run.err;
  EXPECT_TRUE(run.err.ends_with("\n"));
  outcome = MemoryOutcome::LaterStepRanOut;
  if (run.err.compare(message, std::string::npos, prefix + "read " + args[1] + "\n") == 0) {
    outcome = MemoryOutcome::LoadRanOut;
    const std::string& log = logOnOutput ? run.out : run.err;
    EXPECT_NE(log.find("cantReadSource"), std::string::npos);
  }
}

}  // namespace

TEST(ZQCliLimits, RunningOutOfMemoryIsAMessage) {
#if defined(FERNLOW_SANITIZER_RESERVES_ADDRESS_SPACE)
  GTEST_SKIP() << "the sanitizer needs more address space than any limit leaves";
#endif
  TempPath many("many.ged");
  writeFile(many.path, manyPersons(100000));
  TempPath wide("wide.ged");
  writeFile(wide.path, widePerson(300000));
  const std::vector<std::vector<std::string>> commands = {
      {"load", many.path},
      {"table", many.path, "--validate", "--click", "name", "--click", "birthPlace"},
      {"validate", many.path},
      {"outline", many.path, "@I5@", "--validate", "--expand-all"},
      {"record", wide.path, "@I1@"},
  };
  std::set<MemoryOutcome> seen;
  for (const std::vector<std::string>& args : commands) {
    // Limits rising in steps of 32 MB until the command gets through, the
    // lowest limit it gets through then found to the megabyte, and a few
    // limits just below that: what a later step takes beyond the load may
    // be only a few megabytes, a band that fixed steps would miss.
    constexpr rlim_t kStep = 32;
    rlim_t failing = 0;
    rlim_t through = 0;
    MemoryOutcome outcome{};
    for (rlim_t megabytes = 96; megabytes <= 1504 && !through; megabytes += kStep) {
      ASSERT_NO_FATAL_FAILURE(runUnderLimit(args, megabytes, outcome));
      seen.insert(outcome);
      (outcome == MemoryOutcome::Through ? through : failing) = megabytes;
    }
    if (!through || !failing) continue;
    while (through - failing > 1) {
      const rlim_t middle = failing + (through - failing) / 2;
      ASSERT_NO_FATAL_FAILURE(runUnderLimit(args, middle, outcome));
      seen.insert(outcome);
      (outcome == MemoryOutcome::Through ? through : failing) = middle;
    }
    for (const rlim_t below : {2, 4}) {
      ASSERT_NO_FATAL_FAILURE(runUnderLimit(args, through - below, outcome));
      seen.insert(outcome);
    }
  }
  EXPECT_TRUE(seen.contains(MemoryOutcome::LoadRanOut));
  EXPECT_TRUE(seen.contains(MemoryOutcome::LaterStepRanOut));
}

TEST(ZQCliLimits, TheLogOfRandomBytesTakesAFewBuffers) {
#if defined(FERNLOW_SANITIZER_RESERVES_ADDRESS_SPACE)
  GTEST_SKIP() << "the sanitizer needs more address space than any limit leaves";
#endif
  // 10 MB of random bytes log some 12 million lines; held until the end of
  // their step they took about 500 MB.
  TempPath file("random.ged");
  std::mt19937 random(25);
  std::string bytes(10 << 20, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  writeFile(file.path, bytes);

  const LimitedRun free = runLimited({"load", file.path}, 120, 0, false);
  ASSERT_TRUE(free.exited);
  ASSERT_EQ(free.status, 0) << free.err;
  EXPECT_GT(free.outLines, size_t{10000000});
  const LimitedRun limited = runLimited({"load", file.path}, 120, rlim_t{640} << 20, false);
  ASSERT_TRUE(limited.exited) << "killed by signal " << limited.status;
  EXPECT_EQ(limited.status, 0) << limited.err;
  EXPECT_EQ(limited.outLines, free.outLines);
}
