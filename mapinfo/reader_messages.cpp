#include "mapinfo/reader_messages.h"

#include <utility>

namespace zelko {

void DirectMessages::Log(std::string_view message, std::string_view file) {
  log_.LogError(message, file, "", "", "", "");
}

void DirectMessages::Notice(std::string text) {
  if (observer_ != nullptr) observer_->Notice(std::move(text));
}

void HeldMessages::Log(std::string_view message, std::string_view file) {
  held_.push_back({objects_read_, true, std::string(message), std::string(file)});
}

void HeldMessages::Notice(std::string text) {
  held_.push_back({objects_read_, false, std::move(text), {}});
}

void HeldMessages::Deliver(std::int32_t objects, ErrorLog& log, RunObserver& observer) {
  DirectMessages direct(log, &observer);
  for (; delivered_ < held_.size() && held_[delivered_].after <= objects; ++delivered_) {
    Held& h = held_[delivered_];
    if (h.to_log)
      direct.Log(h.text, h.file);
    else
      direct.Notice(std::move(h.text));
  }
}

}  // namespace zelko
