#pragma once
// One problem found in a file, in words a genealogist can read: made beside
// the diagnostic log (which stays as it is) by the load, the reference check,
// the decoding and Validate, and shown in the window's problems panel and by
// `fernlow-cli problems`.

#include <cstdint>
#include <string>

enum class ZQProblemSeverity : uint8_t {
  Error,    // the data is broken or contradicts itself
  Warning,  // the data is legal but doubtful or not standard
};

struct ZQProblem {
  ZQProblemSeverity severity = ZQProblemSeverity::Error;
  std::string kind;     // a short stable identifier: "missing-record", "bad-level" ...
  int32_t line = 0;     // the file's line number, 0 when the problem has none
  std::string key;      // the key of the record it belongs to, at-signs included; empty when none
  std::string message;  // UTF-8, plain words with the keys and names involved
};

inline const char* problemSeverityName(ZQProblemSeverity severity) {
  return severity == ZQProblemSeverity::Error ? "error" : "warning";
}
