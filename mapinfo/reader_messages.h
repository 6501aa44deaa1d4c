// Where a reader's messages go besides its table: a problem line for the log (a column the file
// lacks) and notices for the person running the conversion. A reader on the run's own thread
// hands them on at once; one that reads ahead on another thread holds them until the run reaches
// the place in the file where they arose.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error_log.h"
#include "platform/run_observer.h"

namespace zelko {

class ReaderMessages {
 public:
  virtual ~ReaderMessages() = default;
  // A log line of `message` about the file `file` (both Shift-JIS), its other fields empty.
  void Log(std::string_view message, std::string_view file) { Log({message, file, {}, {}, {}, {}}); }
  // A log line of six fields (Shift-JIS).
  using Fields = std::array<std::string_view, 6>;
  virtual void Log(const Fields& fields) = 0;
  // A notice (UTF-8).
  virtual void Notice(std::string text) = 0;
};

// To the run's log and observer (no notices without an observer).
class DirectMessages : public ReaderMessages {
 public:
  DirectMessages(ErrorLog& log, RunObserver* observer) : log_(log), observer_(observer) {}
  using ReaderMessages::Log;
  void Log(const Fields& fields) override;
  void Notice(std::string text) override;

 private:
  ErrorLog& log_;
  RunObserver* observer_;
};

// Kept in order, each with the number of objects read before it arose (set by the reader's loop
// through ObjectsRead), and handed on by Deliver.
class HeldMessages : public ReaderMessages {
 public:
  using ReaderMessages::Log;
  void Log(const Fields& fields) override;
  void Notice(std::string text) override;

  void ObjectsRead(std::int32_t count) { objects_read_ = count; }
  // Hands on, in the order they arose, the messages that arose once at most `objects` objects
  // had been read and that have not been handed on yet.
  void Deliver(std::int32_t objects, ErrorLog& log, RunObserver& observer);

 private:
  struct Held {
    std::int32_t after;  // objects read before it
    bool to_log;
    std::array<std::string, 6> fields;  // a notice's text in the first
  };
  std::int32_t objects_read_ = 0;
  std::vector<Held> held_;
  size_t delivered_ = 0;
};

}  // namespace zelko
