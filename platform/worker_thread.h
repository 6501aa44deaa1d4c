// One second thread for a run of pieces of work given one after the other (the log lines of each
// run of corners, the blocks of each run of parcels). Starting a thread per piece cost a
// Windows process tens of thousands of page faults per city: each new thread's stack is
// touched afresh.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace zelko {

// Threads: Start, Wait and the destructor belong to one thread, the owner. What a piece reads,
// the owner must not change until Wait has returned, and what it writes is the owner's to read
// only after that.
class WorkerThread {
 public:
  WorkerThread() = default;
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  // Waits for the piece at work, dropping its exception, and ends the thread.
  ~WorkerThread();

  // Starts `work` on the thread (made at the first piece); the piece before must have been
  // waited for. Where no thread can be started, does it before returning.
  void Start(std::function<void()> work);
  // Waits until the piece started last ends, then raises its exception, if any.
  void Wait();

 private:
  void Serve();

  std::mutex mutex_;
  std::condition_variable cv_;
  std::function<void()> work_;
  bool working_ = false;  // from Start until the piece has ended
  bool quit_ = false;
  bool in_line_ = false;  // no thread could be started
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace zelko
