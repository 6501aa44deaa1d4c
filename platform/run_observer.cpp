#include "platform/run_observer.h"

#include <cstdio>

namespace zelko {

void RunObserver::ShowMessage(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace zelko
