// The go-between of a run on a worker thread and the window that started it. The run reports
// here, never to the window, whose toolkit may be used from its own thread only; the window's
// thread picks the reports up while it waits for the run, and can ask the run to stop.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/run_observer.h"

namespace zelko {

class RunRelay : public RunObserver {
 public:
  // The run's side, from any of its threads. Each report is also where a stop takes effect:
  // once one is asked for, the next report raises RunStopped.
  void ProcessMessages() override;
  void Progress(std::string_view stage, std::int64_t done, std::int64_t total) override;
  // Kept for the window, which shows it when it next looks.
  void ShowMessage(const std::string& text) override;

  // The window's side.
  // Before a run: no stop asked, nothing reported by an earlier one.
  void Reset();
  void RequestStop() { stop_ = true; }
  bool StopRequested() const { return stop_; }
  // The progress text (UTF-8), when it has changed since the last call.
  std::optional<std::string> TakeProgress();
  std::vector<std::string> TakeMessages();

 private:
  void StopIfAsked() const;

  std::atomic<bool> stop_{false};
  std::mutex mutex_;  // guards the three below
  std::string progress_;
  bool progress_changed_ = false;
  std::vector<std::string> messages_;
};

}  // namespace zelko
