#pragma once
// Recordings of a session, for a deterministic replay (Replay.h). A recording is JSON lines:
//   1. the header: {"recording": "digest", "version": 2, "seed", "random", "screen", "options",
//      "arguments", "assets", "assetsHash", "store": {"hash", "entries"}}: everything the session
//      began with;
//   2. one line per frame in order: {"f": n, "dt": seconds, "in": [input...], "screen": [w, h, dpi]
//      when it changed before the frame, "quit": true when quitting was asked, "s": {state} when
//      the state after the frame differs from the last one written};
//   3. the end: {"end": {"frames": n, "state": {state}}}.
// Input items repeat the engine's Inject calls: ["kd"|"ku", key], ["pd"|"pu", button, x, y],
// ["pm", x, y], ["tb"|"tm"|"te"|"tc", finger, x, y]. Each belongs to the frame that first sees it.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/GameState.h"
#include "engine/input/InjectedInput.h"
#include "engine/random/Random.h"

namespace digest::app {
struct Options;
class RunStats;
}  // namespace digest::app

namespace digest::app::tools {

// 2: the session's arguments, so its replay installs the same outside services.
inline constexpr int kRecordingVersion = 2;

struct ScreenFacts {
  int width = 0;
  int height = 0;
  float dpi = 0;
  bool operator==(const ScreenFacts&) const = default;
};

struct FrameRecord {
  long frame = 0;  // from 1
  float dt = 0;    // the frame's unscaled duration
  std::vector<engine::InjectedInput> input;
  std::optional<ScreenFacts> screen;  // set before this frame
  bool quit = false;                  // quitting was asked by the end of this frame
  std::optional<GameState> state;     // after this frame, when it changed
};

struct Recording {
  int seed = 0;
  engine::Random::State random;  // right after seeding, before the start-up
  ScreenFacts screen;
  nlohmann::json options;              // the session's options, for people reading the file
  std::vector<std::string> arguments;  // the session's command line, without the program
  std::string assetsDir;               // as the session named it; empty for the shipped assets
  std::string assetsHash;
  nlohmann::json storeEntries;      // the store at the start (see StoreEntries)
  std::optional<double> wallClock;  // the calendar clock at the start (money earned while away)
  std::string storeHash;
  std::vector<FrameRecord> frames;
  GameState end;
};

// Reads and checks a whole recording before anything runs. Nothing, with `error` naming the file,
// the line and the fault, when it is damaged, incomplete or of another version.
[[nodiscard]] std::optional<Recording> LoadRecording(const std::filesystem::path& file, std::string& error);

// A hash of every file under the assets folder, so a replay can tell that the data changed.
[[nodiscard]] std::string AssetsHash(const std::filesystem::path& assetsDir);

// A seed for a recorded session that was given none.
[[nodiscard]] int ChooseSeed();

// The screen as the engine has it now.
[[nodiscard]] ScreenFacts CurrentScreen();

// Records a session as it runs. Make it after the engine exists and the generator is seeded, before
// the engine starts; it watches every injected input from then on. The file appears under its name
// only when Finish succeeds (it is written beside it until then).
class Recorder {
 public:
  Recorder(std::string path, const Options& options, int seed);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // False, with Error() telling why, when the file cannot be written.
  [[nodiscard]] bool Ok() const { return _error.empty(); }
  [[nodiscard]] const std::string& Error() const { return _error; }

  // After each engine step.
  void AfterFrame(const RunStats* stats);
  // After the last frame: writes the end, stops watching input and moves the file into place.
  // False, logged, when the recording could not be written.
  bool Finish(const RunStats* stats);

 private:
  struct Pending {
    long frame;  // the frame that sees it
    engine::InjectedInput input;
  };
  void Write(const nlohmann::json& line);

  std::string _path;
  std::string _tempPath;
  std::ofstream _out;
  std::string _error;
  std::vector<Pending> _pending;
  long _frames = 0;
  ScreenFacts _screen;
  bool _quitWritten = false;
  std::optional<GameState> _lastState;
  bool _finished = false;
};

}  // namespace digest::app::tools
