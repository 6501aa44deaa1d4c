/*
 * Formats progress as text and prints messages to standard error.
 */
#include "platform/run_observer.h"

#include <cstdio>

namespace zelko {

std::string ProgressText(std::string_view stage, std::int64_t done, std::int64_t total) {
  std::string text(stage);
  // Integer division drops the fraction: 2 of 3 reads 66%.
  if (total > 0) text += ' ' + std::to_string(done * 100 / total) + '%';
  return text;
}

void RunObserver::ShowMessage(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace zelko
