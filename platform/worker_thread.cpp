#include "platform/worker_thread.h"

#include <system_error>
#include <utility>

namespace zelko {

WorkerThread::~WorkerThread() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait(lock, [this] { return !working_; });
    quit_ = true;
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void WorkerThread::Start(std::function<void()> work) {
  if (!thread_.joinable() && !in_line_) {
    try {
      thread_ = std::thread([this] { Serve(); });
    } catch (const std::system_error&) {
      in_line_ = true;  // a process at its limit: the pieces are done here, in line
    }
  }
  if (in_line_) {
    try {
      work();
    } catch (...) {
      error_ = std::current_exception();
    }
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    work_ = std::move(work);
    working_ = true;
  }
  cv_.notify_all();
}

void WorkerThread::Serve() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      cv_.wait(lock, [this] { return working_ || quit_; });
      if (!working_) return;
      work = std::move(work_);
    }
    std::exception_ptr error;
    try {
      work();
    } catch (...) {
      error = std::current_exception();
    }
    work = nullptr;  // what the piece holds is let go before the owner hears that it ended
    {
      // Moved, not copied: a reference left here would be dropped after the owner may have
      // caught and freed the exception, and the counts inside the C++ library are out of a
      // race checker's sight.
      std::lock_guard<std::mutex> lock(mutex_);
      error_ = std::move(error);
      working_ = false;
    }
    cv_.notify_all();
  }
}

void WorkerThread::Wait() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait(lock, [this] { return !working_; });
  }
  if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

}  // namespace zelko
