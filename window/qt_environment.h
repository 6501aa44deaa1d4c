// What Qt needs from the environment before the application object is made.
#pragma once

namespace zelko {

// Batch mode without a display runs off screen (schedulers, servers). Without a session's
// runtime folder, one of this user's own is set up, so that Qt has it and a normal run prints
// only Zelko's own lines.
void PrepareQtEnvironment(bool batch);

}  // namespace zelko
