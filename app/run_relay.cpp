/*
 * Carries progress text and messages from the run's thread to another under a mutex, and a stop
 * request back through an atomic flag read without it; taking a report also clears it, so none is
 * handed over twice.
 */
#include "app/run_relay.h"

#include <utility>

#include "platform/errors.h"

namespace zelko {

void RunRelay::StopIfAsked() const {
  if (stop_) throw RunStopped();
}

void RunRelay::ProcessMessages() {
  StopIfAsked();
}

void RunRelay::Progress(std::string_view stage, std::int64_t done, std::int64_t total) {
  {
    std::string text = ProgressText(stage, done, total);
    std::lock_guard<std::mutex> lock(mutex_);
    if (text != progress_) {
      progress_ = std::move(text);
      progress_changed_ = true;
    }
  }
  // Comes after the text is stored and the lock released, so the last progress before a stop can
  // still be picked up.
  StopIfAsked();
}

void RunRelay::ShowMessage(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  messages_.push_back(text);
}

void RunRelay::Reset() {
  stop_ = false;
  std::lock_guard<std::mutex> lock(mutex_);
  progress_.clear();
  progress_changed_ = false;
  messages_.clear();
}

std::optional<std::string> RunRelay::TakeProgress() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!progress_changed_) return std::nullopt;
  progress_changed_ = false;
  return progress_;
}

std::vector<std::string> RunRelay::TakeMessages() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(messages_, {});
}

}  // namespace zelko
