#include "platform/background_task.h"

#include <chrono>
#include <system_error>
#include <utility>

namespace zelko {

BackgroundTask::BackgroundTask(Work work) {
  auto run = [this](const Work& w) {
    std::exception_ptr error;
    try {
      w(stop_);
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    error_ = std::move(error);  // no reference left behind for this thread to drop later
    done_ = true;
    done_cv_.notify_all();
  };
  try {
    thread_ = std::thread([run, work] { run(work); });
  } catch (const std::system_error&) {
    run(work);  // no thread to be had (a process at its limit): the work is done here, in line
  }
}

BackgroundTask::~BackgroundTask() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void BackgroundTask::Wait(const std::function<void()>& idle) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!done_cv_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; })) {
      if (!idle) continue;
      lock.unlock();
      idle();
      lock.lock();
    }
  }
  if (thread_.joinable()) thread_.join();
  if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

}  // namespace zelko
