#include "platform/replace_together.h"

#include <cerrno>
#include <string>

#include "platform/aside_files.h"
#include "platform/errors.h"

namespace zelko {
namespace {

struct Step {
  TextWriter* writer;  // nullptr: a file to remove with the others
  std::string target;
  std::string moved_to;  // where the earlier target stands while the new ones go in
  AsideFile moved;
  bool placed = false;
  FileIdentity placed_file;  // the new file, once in place
};

// What a failed step tells the person: the operating system's reason, and on Windows the
// likeliest cause of a refused replace.
std::string Reason(IoOp op, const std::string& path, int err) {
  std::string text = MakeIoError(op, path, err).what();
#ifdef _WIN32
  if (err == EACCES) text += "（ほかのプログラムで開かれているかもしれません）";
#endif
  return text;
}

}  // namespace

void ReplaceTogether(FileSystem& files, const std::vector<TextWriter*>& writers,
                     const std::vector<std::string>& removals,
                     std::vector<std::string>* moved_aside) {
  std::vector<Step> steps;
  steps.reserve(writers.size() + removals.size());
  for (TextWriter* writer : writers) {
    writer->Close();
    if (!writer->Target().empty()) steps.push_back({writer, writer->Target(), {}, {}, false, {}});
  }
  for (const std::string& removal : removals)
    steps.push_back({nullptr, removal, {}, {}, false, {}});
  // Everything done so far undone, in reverse: the new files out, the earlier ones back. Returns
  // what could not be put back, for the error.
  auto undo = [&]() {
    std::string stuck;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
      if (step->placed) {
        step->placed = false;
        // Another run that writes the same file may have put its own in place meanwhile: that
        // one is whole and newer, and stays.
        if (!files.Identify(step->target).SameFileAs(step->placed_file)) {
          if (!step->moved_to.empty()) files.Remove(step->moved_to);
          step->moved.Release();
          step->moved_to.clear();
          continue;
        }
        files.Rename(step->target, step->writer->TempPath());  // its Discard removes it
      }
      if (!step->moved_to.empty()) {
        if (files.Rename(step->moved_to, step->target))
          step->moved.Release();
        else
          stuck += "、" + step->target + " は " + step->moved_to + " にあります";
      }
    }
    return stuck.empty() ? "（出力ファイルはどれも変換前のままです）"
                         : "（元に戻せなかったファイル: " + stuck.substr(3) + "）";
  };
  for (Step& step : steps) {
    if (files.IsFolder(step.target))
      throw IoError(Reason(IoOp::kReplace, step.target, EISDIR) + undo());
    if (!files.Exists(step.target)) continue;
    // A name nobody has: a file left by another run is never taken for this one's.
    std::string aside;
    for (int tries = 1;; ++tries) {
      aside = AsideName(step.target, kMovedAsideKind);
      if (!files.Exists(aside)) break;
      if (tries == 100) throw IoError(Reason(IoOp::kReplace, step.target, EEXIST) + undo());
    }
    if (!files.Rename(step.target, aside)) {
      const int err = errno;
      throw IoError(Reason(IoOp::kReplace, step.target, err) + undo());
    }
    step.moved_to = aside;
    step.moved = AsideFile::MovedAside(aside, step.target);
  }
  for (Step& step : steps) {
    if (step.writer == nullptr) continue;
    if (!step.moved_to.empty()) files.CopyPermissions(step.moved_to, step.writer->TempPath());
    if (!files.Rename(step.writer->TempPath(), step.target)) {
      const int err = errno;
      throw IoError(Reason(IoOp::kReplace, step.target, err) + undo());
    }
    step.placed = true;
    step.placed_file = files.Identify(step.target);
  }
  for (Step& step : steps) {
    if (step.writer != nullptr) step.writer->Placed();
    if (!step.moved_to.empty()) {
      if (moved_aside != nullptr)
        moved_aside->push_back(step.moved_to);
      else
        files.Remove(step.moved_to);
    }
    step.moved.Release();
  }
}

}  // namespace zelko
