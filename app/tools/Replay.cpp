/*
 * Runs a recorded session again and finds the first frame where the game's state departs from the
 * recorded one. RunReplay loads the file, passes it to Replay and turns the outcome into messages
 * and an exit code. Replay rebuilds the starting conditions (store, options, clock, screen and
 * random generator), starts an engine, then feeds it the recorded inputs and durations frame by
 * frame. The order of that set-up matters, because a difference in the starting state can show up
 * later as a divergence.
 */
#include "app/tools/Replay.h"

#include <fmt/format.h>

#include <memory>

#include "app/AdsRun.h"
#include "app/Options.h"
#include "app/Registration.h"
#include "app/RunStats.h"
#include "app/SdkSetup.h"
#include "app/tools/TempFolder.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteStoreBackend.h"

namespace digest::app::tools {
namespace {

namespace fs = std::filesystem;

void ApplyScreen(const ScreenFacts& s) {
  engine::Screen::SetWidth(s.width);
  engine::Screen::SetHeight(s.height);
  engine::Screen::SetDpi(s.dpi);
}

// The store the session began with: the recorded entries in a fresh folder, or the given folder's
// store when it holds the same.
std::unique_ptr<engine::KeyValueStore> StartingStore(const Recording& r, const fs::path& dir, bool fresh,
                                                     std::string& error) {
  auto store = std::make_unique<engine::KeyValueStore>(std::make_unique<engine::SqliteStoreBackend>(dir));
  // Only a fresh folder is filled. A folder named by the caller is left as it is and has to match
  // by its hash.
  if (fresh) {
    if (!WriteStoreEntries(r.storeEntries, *store, error)) return nullptr;
    store->CommitDirty();
  }
  // Checked for a fresh store too, which catches recorded entries that don't add up to the
  // recorded hash.
  if (std::string hash = StoreHash(*store); hash != r.storeHash) {
    error = fmt::format(
        "the store in {} does not hold what the session's store held at its start (hash {}, recorded {}); "
        "replay without --data-dir to start from the recorded store",
        dir.string(), hash, r.storeHash);
    return nullptr;
  }
  return store;
}

}  // namespace

ReplayOutcome Replay(const Recording& r, const fs::path& dataDir, const fs::path& assetsDir) {
  ReplayOutcome out;
  // Declared before the store and the engine, so it is destroyed after them and the folder
  // outlasts what is using it.
  std::optional<TempFolder> temp;
  fs::path dir = dataDir;
  if (dir.empty()) {
    temp.emplace("replay");
    if (!temp->Ok()) {
      out.refused = temp->Error();
      return out;
    }
    dir = temp->Path();
  }
  std::string error;
  // The session's own options set the outside services up as they were (ad network, dependency
  // check, analytics, remote values), and they name the ad provider.
  std::optional<Options> session = ParseOptions(r.arguments, error);
  if (!session) {
    out.refused = "the session's options are not this digest's: " + error;
    return out;
  }
  std::unique_ptr<engine::KeyValueStore> store = StartingStore(r, dir, dataDir.empty(), error);
  if (!store) {
    out.refused = error;
    return out;
  }
  // The caller's folder comes first, then the one the session named, then the built-in default.
  fs::path assets = !assetsDir.empty()     ? assetsDir
                    : !r.assetsDir.empty() ? fs::path(r.assetsDir)
                                           : fs::path(DIGEST_DEFAULT_ASSETS_DIR);
  // Changed assets only give a warning, unlike a different store, so a recording can be used to
  // see what a change of data does.
  if (AssetsHash(assets) != r.assetsHash)
    engine::Log::Warning(fmt::format(
        "digest: the assets in {} differ from those the session ran with; the replay shows where that leads",
        assets.string()));

  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<InstalledSdks> sdks;  // declared after the engine: goes before it
  std::unique_ptr<RunStats> stats;
  try {
    engine::EngineOptions options;
    options.assetsDir = assets;
    options.store = std::move(store);
    options.realTimeFromFrames = true;
    // The session's calendar clock at its start, so money earned while away comes out the same.
    options.stampCommits = true;
    if (r.wallClock) options.wallClock = std::make_shared<engine::ManualWallClock>(*r.wallClock);
    engine = std::make_unique<engine::Engine>(std::move(options));
    RegisterAllTypes();
    InstallStartupHooks();
    // A development session had the debug menu's trigger, so its replay has it too.
    if (session->development || r.options.value("development", false))
      engine::Application::SetIsDebugBuild(true);
    sdks = std::make_unique<InstalledSdks>(*session, dir);
    ApplyAdsChoiceToScenes(ParseAdsChoice(session->ads).value_or(AdsChoice::Simulated));
    // Screen and generator are set last before Start, the point at which the recorder noted them.
    // Random numbers drawn during the set-up above therefore don't shift the sequence.
    ApplyScreen(r.screen);
    engine::Random::SetState(r.random);
    engine->Start();
    stats = std::make_unique<RunStats>();
  } catch (const std::exception& e) {
    out.refused = std::string("the start-up failed: ") + e.what();
    // Sets this case apart from the other refusals: RunReplay returns 1 for it and 2 for those.
    out.startupFailed = true;
    return out;
  }

  // The last state the recording gave. Frames without one are compared with it too: with states at
  // frames 1 and 30, a change at frame 12 is reported at 12, not at 30.
  std::optional<GameState> expected;
  // A headless session waited after each frame for the remote values asked for; its replay does too.
  const bool settleRemoteValues = session->headless;
  for (const FrameRecord& f : r.frames) {
    // Screen, quit request and inputs all go in before the step, because a recorded input belongs
    // to the frame that first sees it.
    if (f.screen) ApplyScreen(*f.screen);
    if (f.quit) engine::Application::Quit();
    for (const engine::InjectedInput& in : f.input) engine::Input::Inject(in);
    engine->Step(f.dt);
    if (settleRemoteValues) sdks->SettleRemoteValues();
    ++out.frames;
    if (f.state) expected = f.state;
    out.state = ReadGameState(stats.get());
    if (expected && !(out.state == *expected)) {
      out.divergedAt = f.frame;
      out.differences = Differences(out.state, *expected);
      break;
    }
  }
  if (!out.divergedAt) {
    // Read again so that a recording without frames also has a state to compare. A difference
    // there is reported at frame 0, which still counts as diverged because the optional is set.
    out.state = ReadGameState(stats.get());
    if (!(out.state == r.end)) {
      out.divergedAt = out.frames;
      out.differences = Differences(out.state, r.end);
    }
  }
  // The stats go while the engine still exists, and the services after it has quit; the engine
  // itself is destroyed on return.
  stats.reset();
  engine->Quit();
  sdks.reset();
  return out;
}

// Returns 0 when the replay reaches the recorded end, 1 when it diverged or the start-up failed,
// and 2 when the recording couldn't be loaded or was refused.
int RunReplay(const Options& options) {
  std::string error;
  std::optional<Recording> recording = LoadRecording(options.replayFile, error);
  if (!recording) {
    engine::Log::Error("digest: cannot replay " + error);
    return 2;
  }
  ReplayOutcome out = Replay(*recording, options.dataDir, options.assetsDir);
  if (out.refused) {
    engine::Log::Error(fmt::format("digest: cannot replay {}: {}", options.replayFile, *out.refused));
    return out.startupFailed ? 1 : 2;
  }
  if (out.divergedAt) {
    fmt::print("digest: the replay of {} diverged at frame {} of {}: {}\n", options.replayFile,
               *out.divergedAt, recording->frames.size(), fmt::join(out.differences, "; "));
    return 1;
  }
  fmt::print("digest: replayed {} frames of {} to the recorded end: {}\n", out.frames, options.replayFile,
             Summary(out.state));
  return 0;
}

}  // namespace digest::app::tools
