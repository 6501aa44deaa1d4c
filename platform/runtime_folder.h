// The per-user runtime folder ($XDG_RUNTIME_DIR) that window toolkits keep their sockets and
// locks in.
#pragma once

#include <string>

namespace zelko {

// The session's runtime folder when one is set. Otherwise "<tmp>/zelko-runtime-<uid>", created
// for this user alone and accepted only when it is a real folder (not a link) that this user
// owns and no one else may enter. Empty when neither is there, and on Windows, which has none.
std::string UserRuntimeFolder();

}  // namespace zelko
