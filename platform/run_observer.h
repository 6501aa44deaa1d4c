// What a conversion run tells the program that drives it: a chance for the window to repaint, a
// message box, and (for terminals) progress. Each front end hands the run
// an observer of its own; this base one shows messages on standard error and nothing else.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelko {

// "stage 42%", or the stage alone when its size is unknown: how a run's progress reads.
std::string ProgressText(std::string_view stage, std::int64_t done, std::int64_t total);

// Threads: a run calls its observer from the run's own thread only; work it does on a second
// thread (BackgroundTask) reports nothing. An observer that hands the reports to another thread
// (RunRelay, for a window) does its own locking.
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  virtual void ProcessMessages() {}
  // A simple modal message with one OK button; `text` is UTF-8.
  virtual void ShowMessage(const std::string& text);
  // How far a stage has come; `total` 0 when unknown.
  virtual void Progress(std::string_view /*stage*/, std::int64_t /*done*/, std::int64_t /*total*/) {
  }
  // A step of the run has ended (for timings; `step` is an English name).
  virtual void StepEnd(std::string_view /*step*/) {}

  // Something about the data that the person who ran the conversion should know, though it
  // is no problem line of the log (UTF-8). Kept until TakeNotices.
  void Notice(std::string text) { notices_.push_back(std::move(text)); }
  std::vector<std::string> TakeNotices() { return std::exchange(notices_, {}); }

  // ProcessMessages at most every 50 ms however often this is called, so that tight loops can
  // call it per item at almost no cost.
  void PumpMessages() {
    if (pump_.Due()) ProcessMessages();
  }
  // Progress at most every 50 ms; same cost rule as PumpMessages.
  void ReportProgress(std::string_view stage, std::int64_t done, std::int64_t total) {
    if (progress_.Due()) Progress(stage, done, total);
  }
  // Both, for a loop whose every turn is a large piece of work (a megabyte parsed): there, the
  // clock is looked at on every call, or whole seconds would pass between reports.
  void ReportChunk(std::string_view stage, std::int64_t done, std::int64_t total) {
    if (!chunks_.Due(1)) return;
    Progress(stage, done, total);
    ProcessMessages();
  }

 private:
  // Reading the clock on every call would dominate a loop over millions of vertices; it is
  // looked at every 256 calls only.
  class Throttle {
   public:
    // `check_every`: a power of two.
    bool Due(unsigned check_every = 256) {
      if ((++calls_ & (check_every - 1)) != 0) return false;
      auto now = std::chrono::steady_clock::now();
      if (now - last_ < std::chrono::milliseconds(50)) return false;
      last_ = now;
      return true;
    }

   private:
    unsigned calls_ = 0;
    std::chrono::steady_clock::time_point last_{};
  };

  Throttle pump_;
  Throttle progress_;
  Throttle chunks_;
  std::vector<std::string> notices_;
};

}  // namespace zelko
