#pragma once
// Runs fernlow-cli as a separate process for the end-to-end tests.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "TestSupport.h"

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

inline std::string quoted(const std::string& arg) {
  std::string out = "'";
  for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs fernlow-cli with the arguments; standard error goes through a file.
inline CliRun runCli(const std::vector<std::string>& args) {
  // One file per test process: ctest runs tests side by side.
  const std::string errPath = testing::TempDir() + "fernlow-cli-stderr-" + std::to_string(getpid()) + ".txt";
  std::string command = quoted(FERNLOW_CLI);
  for (const std::string& arg : args) command += " " + quoted(arg);
  command += " 2>" + quoted(errPath);
  CliRun run;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "", ""};
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errPath);
  std::stringstream text;
  text << err.rdbuf();
  run.err = text.str();
  std::remove(errPath.c_str());
  return run;
}

inline std::string fixture(const char* name) { return std::string(FERNLOW_SOURCE_DIR) + "/tests/data/" + name; }
