#pragma once
// `digest --replay FILE`: runs a recording's frames headlessly with its seed, screen, frame times
// and input, from a store holding exactly what the session's store held, and checks after every
// frame that the game is in the state the session was in. The first frame that differs ends the
// replay with what differed.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/GameState.h"
#include "app/tools/Recording.h"

namespace digest::app {
struct Options;
}

namespace digest::app::tools {

struct ReplayOutcome {
  std::optional<std::string> refused;  // the replay could not start: why
  bool startupFailed = false;          // ... because the game's start-up failed
  std::optional<long> divergedAt;      // the first frame whose state differs
  std::vector<std::string> differences;
  long frames = 0;  // frames replayed
  GameState state;  // after the last frame replayed
};

// `dataDir` empty: a fresh temporary folder holding the recorded store; otherwise that folder's
// store, which must hold what the session's held. `assetsDir` empty: the recording's.
[[nodiscard]] ReplayOutcome Replay(const Recording& recording, const std::filesystem::path& dataDir,
                                   const std::filesystem::path& assetsDir);

// Loads options.replayFile and replays it; prints the outcome. Exit code: 0 the same end state,
// 1 a divergence (or a start-up that failed), 2 a recording that cannot be replayed.
int RunReplay(const Options& options);

}  // namespace digest::app::tools
