#include "ZQCliActivity.h"

#include <cstdio>

#include "ZQCli.h"
#include "platform/ZQLog.h"

namespace {

// Room taken once, so that naming a step rarely allocates.
std::string& current() {
  static std::string* what = [] {
    auto* text = new std::string("run the command");
    text->reserve(4096);
    return text;
  }();
  return *what;
}

}  // namespace

void ZQCliActivity::set(std::string_view what) { current().assign(what); }

int ZQCliActivity::reportOutOfMemory() {
  ZQLog::flush();
  // Plain stdio: the message must not need memory of its own.
  std::fputs("fernlow-cli: not enough memory to ", stderr);
  std::fputs(current().c_str(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  return kCliFailed;
}
