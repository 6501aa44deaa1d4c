// What a conversion run needs of the program that drives it: the busy panel, a chance for the
// window to repaint, a message box, and (for terminals) progress. The window, the command line
// and the tests each supply their own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelko {

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  virtual void ShowBusy() {}
  virtual void HideBusy() {}
  virtual void ProcessMessages() {}
  // A simple modal message with one OK button; `text` is UTF-8.
  virtual void MessageBox(const std::string& text) = 0;
  // How far a stage has come; `total` 0 when unknown.
  virtual void Progress(std::string_view /*stage*/, std::int64_t /*done*/, std::int64_t /*total*/) {
  }
};

// The front end in use; until one is set, messages go to standard error.
FrontEnd& CurrentFrontEnd();
// Sets the front end for the process; nullptr restores the default. Returns the previous one.
FrontEnd* SetFrontEnd(FrontEnd* front_end);

// Lets the front end process pending messages, at most every 50 ms however often it is called,
// so that tight loops can call it per item at almost no cost.
void PumpMessages();

// Reports progress at most every 50 ms; same cost rule as PumpMessages.
void ReportProgress(std::string_view stage, std::int64_t done, std::int64_t total);

}  // namespace zelko
