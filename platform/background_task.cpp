#include "platform/background_task.h"

#include <chrono>
#include <utility>

namespace zelko {

BackgroundTask::BackgroundTask(Work work)
    : thread_([this, work = std::move(work)] {
        std::exception_ptr error;
        try {
          work(stop_);
        } catch (...) {
          error = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        error_ = error;
        done_ = true;
        done_cv_.notify_all();
      }) {}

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
  thread_.join();
  if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

}  // namespace zelko
