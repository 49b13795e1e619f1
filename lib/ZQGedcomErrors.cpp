/*
 * Turns each report into a log line and one step of the count, leaving the problems list to be
 * filled separately.
 */
#include "ZQGedcomErrors.h"

#include <fmt/format.h>

#include "platform/ZQLog.h"

void ZQGedcomErrors::addError(ZQTextView kind, int32_t line) {
  ZQLog::write(fmt::format("just added error {} at line {}", toUtf8(kind), line));
  // Counted whether or not the log is on.
  ++numErrors_;
}

void ZQGedcomErrors::addError(ZQTextView kind, int32_t line, const ZQOptText& argument) {
  ZQLog::write(fmt::format("just added error {} at line {} with arg {}", toUtf8(kind), line, logText(argument)));
  ++numErrors_;
}

void ZQGedcomErrors::addObject(const ZQOptText& message) {
  ZQLog::write(fmt::format("DEPRECATED call to ZQGedcomErrors addObject with string: {}", logText(message)));
  ++numErrors_;
}
