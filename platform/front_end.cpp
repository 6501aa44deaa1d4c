/*
 * Passes messages, window updates and progress on to one process-wide front end, reached through a
 * pointer that is never null. The two frequent calls go through a throttle first, where 255 calls
 * in 256 end after a counter test.
 */
#include "platform/front_end.h"

#include <chrono>
#include <cstdio>

namespace zelko {
namespace {

class StderrFrontEnd : public FrontEnd {
 public:
  void MessageBox(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
};

StderrFrontEnd default_front_end;
FrontEnd* current = &default_front_end;

// Reading the clock on every call would dominate a loop over millions of vertices; look at it
// every 256 calls only.
class Throttle {
 public:
  bool Due() {
    if ((++calls_ & 0xFF) != 0) return false;
    auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(50)) return false;
    last_ = now;
    return true;
  }

 private:
  unsigned calls_ = 0;
  std::chrono::steady_clock::time_point last_{};
};

// Each has its own counter, so frequent progress reports cannot use up the message pump's turns.
Throttle pump_throttle;
Throttle progress_throttle;

}  // namespace

FrontEnd& CurrentFrontEnd() {
  return *current;
}

FrontEnd* SetFrontEnd(FrontEnd* front_end) {
  // The default comes back as nullptr, so passing the result to SetFrontEnd again restores the
  // earlier state.
  FrontEnd* previous = current == &default_front_end ? nullptr : current;
  current = front_end ? front_end : &default_front_end;
  return previous;
}

void PumpMessages() {
  if (pump_throttle.Due()) current->ProcessMessages();
}

void ReportProgress(std::string_view stage, std::int64_t done, std::int64_t total) {
  if (progress_throttle.Due()) current->Progress(stage, done, total);
}

}  // namespace zelko
