/*
 * Either hands messages straight on to the log and observer or stores them with the object count
 * reached, for a later in-order replay through the same direct path.
 */
#include "mapinfo/reader_messages.h"

#include <utility>

namespace zelko {

void DirectMessages::Log(const Fields& f) {
  log_.LogError(f[0], f[1], f[2], f[3], f[4], f[5]);
}

void DirectMessages::Notice(std::string text) {
  if (observer_ != nullptr) observer_->Notice(std::move(text));
}

void HeldMessages::Log(const Fields& f) {
  // The fields are only views, so their text is copied to outlive the call.
  held_.push_back({objects_read_,
                   true,
                   {std::string(f[0]), std::string(f[1]), std::string(f[2]), std::string(f[3]),
                    std::string(f[4]), std::string(f[5])}});
}

void HeldMessages::Notice(std::string text) {
  held_.push_back({objects_read_, false, {std::move(text)}});
}

void HeldMessages::Deliver(std::int32_t objects, ErrorLog& log, RunObserver& observer) {
  DirectMessages direct(log, &observer);
  // With messages held at counts 0, 3 and 7, Deliver(3) hands on two and the next call resumes at
  // the third.
  for (; delivered_ < held_.size() && held_[delivered_].after <= objects; ++delivered_) {
    Held& h = held_[delivered_];
    if (h.to_log)
      direct.Log({h.fields[0], h.fields[1], h.fields[2], h.fields[3], h.fields[4], h.fields[5]});
    else
      direct.Notice(std::move(h.fields[0]));
  }
}

}  // namespace zelko
