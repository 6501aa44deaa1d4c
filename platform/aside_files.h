// Files a run keeps beside its outputs for a while: the temporary files its writers fill, and the
// earlier outputs it moves aside while it puts the new ones in place. Their names are the
// output's with ".<process>-<n>.zelko-tmp" or ".zelko-old" after it: unique to the run, and never
// an output's. An interrupted program (Ctrl-C, SIGTERM, a closed console) takes them back before
// it ends: temporary files are removed, earlier outputs moved back where they were.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace zelko {

// A name beside `target` that this process has not given before: "<target>.<pid>-<n>.<kind>".
// Whether a file is there already is the caller's to find out (by creating it exclusively).
std::string AsideName(const std::string& target, std::string_view kind);

inline constexpr std::string_view kTempKind = "zelko-tmp";
inline constexpr std::string_view kMovedAsideKind = "zelko-old";

// One file registered for the interruption handlers while this object lives. Move-only.
class AsideFile {
 public:
  AsideFile() = default;
  // A temporary file at `path`: removed on interruption.
  static AsideFile Temporary(const std::string& path);
  // An earlier output moved from `target` to `path`: moved back on interruption.
  static AsideFile MovedAside(const std::string& path, const std::string& target);
  AsideFile(AsideFile&& other) noexcept;
  AsideFile& operator=(AsideFile&& other) noexcept;
  AsideFile(const AsideFile&) = delete;
  AsideFile& operator=(const AsideFile&) = delete;
  ~AsideFile() { Release(); }

  // No longer taken back on interruption (it was put in place, or removed).
  void Release() noexcept;

  struct Slot;

 private:
  explicit AsideFile(Slot* slot) : slot_(slot) {}
  Slot* slot_ = nullptr;
};

// Installs, once, the handlers that take every registered file back when the program is
// interrupted, before it ends as the interruption would have ended it.
void TakeBackAsideFilesOnInterrupt();

// What the handlers do, for a test: every registered file taken back now.
void TakeBackAsideFilesNow();

}  // namespace zelko
