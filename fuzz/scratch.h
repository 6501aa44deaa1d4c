// A private folder for a harness's files, made once and entered, so that a run writes nothing
// where it was started.
#pragma once

#include <filesystem>
#include <string>

namespace zelko::fuzz {

inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path p =
        std::filesystem::temp_directory_path() /
        ("zelko-fuzz-" +
         std::to_string(std::hash<std::string>{}(std::filesystem::current_path().string())));
    std::filesystem::create_directories(p);
    std::filesystem::current_path(p);
    return p;
  }();
  return folder;
}

}  // namespace zelko::fuzz
