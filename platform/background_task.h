// Work on a second thread, for a run that has two things to do at once on a machine with two
// cores. The work is given a flag that asks it to stop; its exception is kept and raised by
// Wait on the thread that started it, so an error reaches the run as if the work had been done
// in line.
#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace zelko {

// Threads: the constructor, Wait and the destructor belong to the thread that starts the work.
// The work runs on its own thread; what it reads, the starting thread must not change until
// Wait has returned, and what it writes is the starting thread's to read only after that.
class BackgroundTask {
 public:
  using Work = std::function<void(const std::atomic<bool>& stop)>;

  // Starts `work`; where no thread can be started, does it before returning.
  explicit BackgroundTask(Work work);
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;
  // Asks the work to stop and waits for it: an error elsewhere ends the run without leaving a
  // thread behind. Its exception, if it had one, is dropped.
  ~BackgroundTask();

  // Waits until the work ends, calling `idle` about every 50 ms meanwhile (a window repaints, a
  // terminal shows progress), then raises the work's exception, if any. Once only.
  void Wait(const std::function<void()>& idle = {});

 private:
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::exception_ptr error_;
  std::thread thread_;  // started once the members above exist
};

}  // namespace zelko
