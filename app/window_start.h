// What the window program answers before it opens a window: --help and --version on the
// console (a caller asking them waits for no window), and batch mode refused where its settings
// file is missing, naming the file it looked for.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/user_language.h"

namespace zelko {

// The exit status where the program ends here, having written to `out` or `err` (UTF-8);
// nullopt where it goes on to its window. `settings_file` is where its values are kept.
std::optional<int> AnswerBeforeWindow(const std::vector<std::string>& params,
                                      const std::string& settings_file, FileSystem& files,
                                      std::ostream& out, std::ostream& err, Language language);

}  // namespace zelko
