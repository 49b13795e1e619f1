#pragma once
// Which of the two executables this process is. Set once by main before
// anything else runs, read only where the two deliverables behave
// differently.

enum class ZQDeliverableKind { Intel, PowerPC };

class ZQDeliverable {
 public:
  static ZQDeliverableKind current() { return current_; }
  static bool isPowerPC() { return current_ == ZQDeliverableKind::PowerPC; }
  static void set(ZQDeliverableKind kind) { current_ = kind; }

 private:
  static inline ZQDeliverableKind current_ = ZQDeliverableKind::Intel;
};
