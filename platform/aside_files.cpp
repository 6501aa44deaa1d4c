/*
 * Keeps a process-wide list of files to take back if the program is interrupted. Register fills a
 * slot and then marks it live, Release frees it, and TakeBackAsideFilesNow passes the paths of
 * live slots to TakeBackFile. They meet only through atomic slot states, with no lock, so the walk
 * never waits for a thread that is still registering.
 */
#include "platform/aside_files.h"

#include <cstring>
#include <memory>
#include <mutex>

#include "platform/file_handle.h"
#include "platform/interrupt.h"

namespace zelko {

// A registered file. Slots are never freed: an interruption handler may walk them at any moment,
// so they stay for the whole process and are used again once released.
struct AsideFile::Slot {
  // A claimed slot belongs to the one thread writing its texts, and the walk skips it until it is
  // live.
  enum State { kFree, kClaimed, kLive };
  std::atomic<int> state{kFree};
  Slot* next = nullptr;  // set before the slot is published, never changed
  std::unique_ptr<char[]> path, target;
  size_t path_room = 0, target_room = 0;
};

namespace {

std::atomic<AsideFile::Slot*> slots{nullptr};
std::atomic<std::uint64_t> names_given{0};

void Copy(std::unique_ptr<char[]>& buffer, size_t& room, const std::string& text) {
  if (room < text.size() + 1) {
    // Room only grows: 100 characters get 256 bytes, 300 get 301.
    room = text.size() + 1 < 256 ? 256 : text.size() + 1;
    buffer = std::make_unique<char[]>(room);
  }
  std::memcpy(buffer.get(), text.c_str(), text.size() + 1);
}

AsideFile::Slot* Claim() {
  for (AsideFile::Slot* s = slots.load(std::memory_order_acquire); s != nullptr; s = s->next) {
    int expected = AsideFile::Slot::kFree;
    // The exchange succeeds for one thread only, so two cannot take the same slot.
    if (s->state.compare_exchange_strong(expected, AsideFile::Slot::kClaimed)) return s;
  }
  auto fresh = std::make_unique<AsideFile::Slot>();
  fresh->state.store(AsideFile::Slot::kClaimed);
  fresh->next = slots.load(std::memory_order_relaxed);
  // A failed exchange stores the current head in fresh->next, so the empty body is enough to try
  // again.
  while (!slots.compare_exchange_weak(fresh->next, fresh.get(), std::memory_order_release)) {
  }
  return fresh.release();  // lives as long as the process, in the list
}

AsideFile::Slot* Register(const std::string& path, const std::string& target) {
  AsideFile::Slot* s = Claim();
  Copy(s->path, s->path_room, path);
  Copy(s->target, s->target_room, target);
  // Set last and with release order, so a walk that sees kLive also sees both texts complete.
  s->state.store(AsideFile::Slot::kLive, std::memory_order_release);
  return s;
}

}  // namespace

std::string AsideName(const std::string& target, std::string_view kind) {
  // The first name for "a.sim" in process 1234 is "a.sim.1234-1.zelko-tmp".
  const std::uint64_t n = names_given.fetch_add(1) + 1;
  return target + "." + std::to_string(ProcessNumber()) + "-" + std::to_string(n) + "." +
         std::string(kind);
}

AsideFile AsideFile::Temporary(const std::string& path) {
  return AsideFile(Register(path, ""));
}

AsideFile AsideFile::MovedAside(const std::string& path, const std::string& target) {
  return AsideFile(Register(path, target));
}

AsideFile::AsideFile(AsideFile&& other) noexcept : slot_(other.slot_) {
  other.slot_ = nullptr;
}

AsideFile& AsideFile::operator=(AsideFile&& other) noexcept {
  if (this != &other) {
    // The slot held so far is freed first; otherwise it would stay live with no owner.
    Release();
    slot_ = other.slot_;
    other.slot_ = nullptr;
  }
  return *this;
}

void AsideFile::Release() noexcept {
  if (slot_ == nullptr) return;
  // Only the registration ends; the file is not touched, and the buffers stay for the next user.
  slot_->state.store(Slot::kFree, std::memory_order_release);
  slot_ = nullptr;
}

void TakeBackAsideFilesNow() {
  for (AsideFile::Slot* s = slots.load(std::memory_order_acquire); s != nullptr; s = s->next)
    if (s->state.load(std::memory_order_acquire) == AsideFile::Slot::kLive)
      TakeBackFile(s->path.get(), s->target.get());
}

void TakeBackAsideFilesOnInterrupt() {
  static std::once_flag installed;
  std::call_once(installed, InstallInterruptHandlers);
}

}  // namespace zelko
