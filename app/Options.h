#pragma once
// Command-line options of the digest executable.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class IWallClock;
}

namespace digest::app {

// Bounds of the numeric options: a frame of less than 0.1 ms would never get through a game second,
// and a window side beyond 8192 pixels is no screen's.
inline constexpr float kMinDt = 1e-4f;
inline constexpr float kMaxDt = 1.0f;
inline constexpr int kMinWindowSide = 16;
inline constexpr int kMaxWindowSide = 8192;

struct Options {
  bool headless = false;
  std::optional<long> frames;     // run this many frames, then quit
  std::optional<double> seconds;  // or this much game time
  float dt = 1.0f / 60.0f;        // fixed step of headless runs
  std::string dataDir;            // the store's folder; empty = the user's data directory
  bool noSave = false;            // read the saved game but never write it
  std::optional<int> seed;
  std::string reportFile;
  std::string logFile;
  std::string assetsDir;    // empty = the shipped assets
  std::string autoplay;     // "", "greedy"
  std::string ads = "sim";  // the ad provider: "sim" (the simulated network), "mock" or "off"
  bool adsDemo = false;     // play the ad providers' demo scene (with the mock provider) instead
  std::string screenshotFile;
  std::string plotFile;
  int windowWidth = 540;
  int windowHeight = 960;
  bool help = false;
  bool verbose = false;      // information lines on the terminal too
  bool traceEvents = false;  // the event bus logs every emission with its members
  bool mute = false;         // start with the sound off (M toggles it in the window)
  // Not an option of the command line: the calendar clock of the run (tests move it between
  // runs); the machine's when empty.
  std::shared_ptr<engine::IWallClock> wallClock;
  bool validate = false;               // check the assets folder instead of running the game
  std::string recordFile;              // record the session (seed, options, frame times, input, states)
  std::string replayFile;              // replay a recording headlessly instead of playing
  std::vector<std::string> arguments;  // as given; a recording keeps them to set its replay up alike
  std::optional<uint32_t> playerSeed;  // the autoplayer plays as one of many players (--player-seed)
  bool pacing = false;                 // autoplay `runs` seeds at once and tabulate the pacing
  int runs = 8;                        // of --pacing
  std::string pacingOut = "pacing";    // --pacing writes pacingOut.csv and pacingOut.svg
  // The simulated outside SDKs (sdk/), over their settings asset.
  std::optional<double> adFill;     // 0..1, every load's chance of an ad
  std::optional<double> adLatency;  // seconds a load takes
  bool adsOffline = false;          // the ad network is unreachable
  std::string dependencyStatus;     // the app services' dependency check answers this status
  bool analyticsOff = false;        // no analytics events are kept
  std::string remoteConfig;         // remote values from this JSON file or http(s):// address
  // A development run (as a debug build is one): the hidden debug menu and its corner trigger.
  bool development = false;
  std::optional<double> completeEvery;  // the autoplayer completes a level every this many game minutes
};

// The assets folder a run loads: --assets, or the shipped assets.
[[nodiscard]] std::filesystem::path AssetsDirOf(const Options& options);

// Parses argv; on a bad option returns nullopt and fills `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();

}  // namespace digest::app
