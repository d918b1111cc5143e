#include "app/App.h"

#include <chrono>
#include <csignal>
#include <memory>
#include <new>
#include <optional>

#include "app/AdsRun.h"
#include "app/Autoplayer.h"
#include "app/EconomyPlot.h"
#include "app/GameReadout.h"
#include "app/OutputPaths.h"
#include "app/ProgressLine.h"
#include "app/Registration.h"
#include "app/Report.h"
#include "app/RunStats.h"
#include "app/Screenshot.h"
#include "app/SdkSetup.h"
#include "app/tools/DataValidator.h"
#include "app/tools/GameState.h"
#include "app/tools/Pacing.h"
#include "app/tools/Recording.h"
#include "app/tools/Replay.h"
#include "debug/DebugMenuSecretTrigger.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/audio/Audio.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SqliteStoreBackend.h"
#include "engine/time/Time.h"
#include "framework/event_bus/EventBusConfigModule.h"
#include "game/score/ScoreManager.h"

#ifdef DIGEST_HAS_DESKTOP
#include "app/desktop/DesktopFrontEnd.h"
#endif

#include <unistd.h>  // isatty

namespace digest::app {
namespace {

// The folder name of the game's data under the user's data directory.
constexpr std::string_view kProductName = "digest";

extern "C" void OnTerminateSignal(int) {
  engine::Application::Quit();
}

std::filesystem::path DataDir(const Options& options) {
  return options.dataDir.empty() ? engine::DefaultDataDirectory(kProductName)
                                 : std::filesystem::path(options.dataDir);
}

std::unique_ptr<engine::Engine> MakeEngine(const Options& options, bool realTimeFromFrames) {
  engine::EngineOptions e;
  e.assetsDir = AssetsDirOf(options);
  engine::SqliteStoreOptions stored;
  stored.readOnly = options.noSave;
  // The frame's changes go to a writer thread: the game never waits for the disk.
  e.store = std::make_unique<engine::KeyValueStore>(
      std::make_unique<engine::SqliteStoreBackend>(DataDir(options), stored),
      engine::KeyValueStoreOptions{engine::StoreCommits::WriterThread, {}});
  e.realTimeFromFrames = realTimeFromFrames;
  if (options.adsDemo) e.buildScenes = {"Scenes/AdsDemo.json"};
  e.stampCommits = true;  // the time of the last save, for the money earned while away
  e.wallClock = options.wallClock;
  return std::make_unique<engine::Engine>(std::move(e));
}

// The saved game's folder is a folder, or can be made one. False with `why` when not.
bool UsableDataFolder(const std::filesystem::path& dir, std::string& why) {
  std::error_code ec;
  if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) {
    why = "it is not a folder";
    return false;
  }
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  return true;
}

bool Finished(const Options& options, long frames) {
  if (engine::Application::QuitRequested()) return true;
  if (const engine::Engine* engine = engine::Engine::Current(); engine && !engine->FatalError().empty())
    return true;
  if (options.frames && frames >= *options.frames) return true;
  if (options.seconds && engine::Time::TimeSinceStart() >= *options.seconds - 1e-9) return true;
  return false;
}

// The economy as the game screen shows it at the end of the run.
void ReadOutcome(RunFacts& facts) {
  facts.money = ReadMoney();
  for (const UpgradeReading& u : ReadUpgrades())
    facts.upgrades.push_back({u.name, u.level, u.price, u.maxed});
  facts.ads = ReadAdCounts();
  facts.level = tools::ReadLevelIndex();
  facts.levelIndex = tools::ReadDatabaseLevelIndex();
}

// The last frame of a headless run, drawn as the window would draw it.
int WriteHeadlessScreenshot(const Options& options) {
  std::unique_ptr<engine::ITextRasteriser> font = OpenFrontEndFont();
  std::string error;
  if (!SaveScreenshot(options.screenshotFile, options.windowWidth, options.windowHeight, font.get(), error)) {
    engine::Log::Error("digest: " + error);
    return 1;
  }
  engine::Log::Info("digest: wrote the last frame to " + options.screenshotFile);
  return 0;
}

// --trace-events: after the bootstrap has loaded the event bus configuration, before any scene.
void TraceEventsAfterBootstrap() {
  engine::Engine::AddBeforeFirstSceneHook([] {
    using Vantro::Keldra::Common::EventBus::EventBusConfigModule;
    try {
      EventBusConfigModule& bus = EventBusConfigModule::Instance();
      bus.SetLogEmit(true);
      bus.SetLogArguments(true);
    } catch (const std::exception& e) {
      engine::Log::Warning(
          std::string("digest: --trace-events has no event bus configuration to switch on: ") + e.what());
    }
  });
}

}  // namespace

int Run(const Options& options) {
  auto wallStart = std::chrono::steady_clock::now();
  if (!options.headless) {
#ifdef DIGEST_HAS_DESKTOP
    if (!desktop::DisplayNamed()) {
      engine::Log::Error(desktop::kNoDisplayMessage);
      return 2;
    }
#else
    engine::Log::Error(
        "digest: this build has no window. Run it without a display: ./play --headless --seconds 60");
    return 2;
#endif
  }
  if (options.headless && !options.frames && !options.seconds) {
    engine::Log::Error("digest: a headless run needs --frames N or --seconds S");
    return 2;
  }
  if (std::string error; !CheckOutputPaths(options, error)) {
    engine::Log::Error("digest: " + error);
    return 2;
  }
  if (const std::filesystem::path assets = AssetsDirOf(options); !std::filesystem::is_directory(assets)) {
    engine::Log::ErrorF("digest: the assets folder {} is not a folder the game can read (--assets)",
                        assets.string());
    return 2;
  }
  // A session that cannot be saved is refused before it starts, unless it was asked for.
  if (std::string why; !options.noSave && !UsableDataFolder(DataDir(options), why)) {
    engine::Log::ErrorF(
        "digest: the data folder {} cannot hold the saved game: {}. Pass --no-save to play "
        "without saving",
        DataDir(options).string(), why);
    return 2;
  }
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<tools::Recorder> recorder;
  std::unique_ptr<InstalledSdks> sdks;  // declared after the engine: goes before it
  RunFacts facts;
  try {
    // A window runs on the wall clock; a headless run on its frames, so it is reproducible. A
    // recorded window's real time follows its frames too, so its replay sees the same clock.
    const bool recording = !options.recordFile.empty();
    engine = MakeEngine(options, options.headless || recording);
    RegisterAllTypes();
    InstallStartupHooks();
    if (options.traceEvents) TraceEventsAfterBootstrap();
    engine::Audio::SetMuted(options.mute);
    // A window plays on and says so on screen; a headless run would be a whole session lost.
    if (const std::string why = engine->Store().Backend().CannotSaveReason();
        options.headless && !options.noSave && !why.empty()) {
      engine::Log::ErrorF(
          "digest: the saved game cannot be written: {}. Pass --no-save to play without saving", why);
      return 2;
    }
    if (options.development) engine::Application::SetIsDebugBuild(true);
    if (options.completeEvery && !Vantro::Keldra::Common::DebugMenuSecretTrigger::IsDevelopmentRun()) {
      engine::Log::Error(
          "digest: --complete-every completes levels through the debug menu, which only development runs "
          "have: "
          "add --development");
      return 2;
    }
    sdks = std::make_unique<InstalledSdks>(options, DataDir(options));
    // The demo screen drives the mock provider.
    const std::string provider = options.adsDemo ? "mock" : options.ads;
    ApplyAdsChoiceToScenes(ParseAdsChoice(provider).value_or(AdsChoice::Simulated));
    facts.adProvider = provider;
    if (!options.headless) {
      engine::Screen::SetWidth(options.windowWidth);
      engine::Screen::SetHeight(options.windowHeight);
    }
    std::optional<int> seed = options.seed;
    if (!seed && recording) seed = tools::ChooseSeed();
    if (seed) engine::Random::InitState(*seed);
    if (recording) {
      recorder = std::make_unique<tools::Recorder>(options.recordFile, options, *seed);
      if (!recorder->Ok()) {
        engine::Log::Error("digest: " + recorder->Error());
        return 2;
      }
    }
    engine->Start();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("digest: start-up failed: ") + e.what());
    return 1;
  }
  // A window shows the error before it closes; a headless run has nobody to show it to.
  if (options.headless && !engine->FatalError().empty()) {
    engine::Log::Error("digest: start-up failed: " + engine->FatalError());
    return 1;
  }
  facts.startupMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
  facts.moneyAtStart = engine::PlayerPrefs::GetInt(Vantro::Game::ScoreManager::kMoneyKey, 0);
  std::unique_ptr<RunStats> stats;
  try {
    stats = std::make_unique<RunStats>();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("digest: the report cannot count foods and payouts: ") + e.what());
  }
  std::unique_ptr<Autoplayer> autoplayer;
  if (options.autoplay == "greedy") {
    Autoplayer::PressSink sink;
#ifdef DIGEST_HAS_DESKTOP
    // In a window the autoplayer clicks through the window's events, as a player does.
    if (!options.headless)
      sink = [](bool down, engine::Vector2 at) { desktop::QueueMouseButton(down, 0, at); };
#endif
    autoplayer =
        std::make_unique<Autoplayer>(4.0f, std::move(sink), options.playerSeed, options.completeEvery);
  }
  std::optional<EconomyPlot> plot;
  if (!options.plotFile.empty()) plot.emplace();
  std::signal(SIGINT, OnTerminateSignal);
  std::signal(SIGTERM, OnTerminateSignal);
  long frames = 0;
  int code = 0;
  if (options.headless) {
    ProgressLine progress(ProgressLine::Wanted(options, isatty(STDERR_FILENO) != 0) ? stderr : nullptr,
                          options.seconds.value_or(0));
    const auto loopStart = std::chrono::steady_clock::now();
    while (!Finished(options, frames)) {
      if (autoplayer) autoplayer->BeforeFrame();
      engine->Step(options.dt);
      if (sdks) sdks->SettleRemoteValues();
      ++frames;
      if (recorder) recorder->AfterFrame(stats.get());
      if (plot) plot->MaybeSample(engine::Time::TimeSinceStart());
      progress.Update(engine::Time::TimeSinceStart(), frames,
                      std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count());
    }
    progress.Finish();
    if (!options.screenshotFile.empty()) code = WriteHeadlessScreenshot(options);
  } else {
#ifdef DIGEST_HAS_DESKTOP
    desktop::FrameHooks hooks;
    hooks.beforeFrame = [&] {
      if (autoplayer) autoplayer->BeforeFrame();
    };
    hooks.finished = [&](long n) {
      frames = n;
      if (recorder) recorder->AfterFrame(stats.get());
      if (plot) plot->MaybeSample(engine::Time::TimeSinceStart());
      return Finished(options, n);
    };
    code = desktop::RunWindow(*engine, options, hooks);
#endif
  }
  if (recorder && !recorder->Finish(stats.get())) code = 1;
  ReadOutcome(facts);
  if (stats) {
    facts.tracks = stats->Tracks();
    facts.effects = stats->Effects();
    facts.levels = stats->Levels();
  }
  if (autoplayer) facts.autoplay = autoplayer->counts();
  autoplayer.reset();
  stats.reset();
  engine->Quit();
  // Quitting tried once more; what is still unsaved is lost, and a headless run says so in its code.
  if (engine::KeyValueStore& store = engine->Store(); store.HasPendingChanges() && !options.noSave) {
    engine::Log::ErrorF("digest: {} changed value(s) of this session were not saved to {}: {}",
                        store.UnsavedKeys(), store.Backend().Location(), store.NotSavingReason());
    if (options.headless) code = 1;
  }
  facts.analyticsEventsWritten = sdks->AnalyticsEventsWritten();
  facts.frames = frames;
  facts.gameSeconds = engine::Time::TimeSinceStart();
  facts.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  // The one line a quiet terminal shows of a run that went well; the log has it too.
  const std::string summary = fmt::format("digest: ran {} frames, {:.2f} s of game time in {:.3f} s",
                                          facts.frames, facts.gameSeconds, facts.wallSeconds);
  engine::Log::Info(summary);
  if (!options.verbose) fmt::print(stderr, "{}\n", summary);
  if (!engine->FatalError().empty()) {
    engine::Log::Error("digest: the run stopped: " + engine->FatalError());
    code = 1;
  }
  if (!options.reportFile.empty() && !WriteReport(options.reportFile, BuildReport(facts))) code = 1;
  if (plot && !plot->Write(options.plotFile)) code = 1;
  sdks.reset();
  engine.reset();
  return code;
}

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The terminal shows warnings and errors (and, with --verbose, information lines); --log FILE
  // records everything.
  const bool terminal = isatty(STDERR_FILENO) != 0;
  auto console = std::make_shared<engine::ConsoleLogSink>(engine::LogSeverity::Warning, terminal);
  engine::Log::AddSink(console);
  auto detach = [&console](const std::shared_ptr<engine::FileLogSink>& file) {
    engine::Log::RemoveSink(console);
    if (file) engine::Log::RemoveSink(file);
  };
  std::string error;
  auto options = ParseOptions(args, error);
  if (!options) {
    engine::Log::Error("digest: " + error);
    fmt::print(stderr, "{}", UsageText());
    detach(nullptr);
    return 2;
  }
  if (options->help) {
    fmt::print("{}", UsageText());
    detach(nullptr);
    return 0;
  }
  if (options->verbose) console->SetMinimum(engine::LogSeverity::Info);
  std::shared_ptr<engine::FileLogSink> file;
  if (!options->logFile.empty()) {
    file = std::make_shared<engine::FileLogSink>(options->logFile);
    if (!file->IsOpen()) {
      engine::Log::Error("digest: cannot open the log file " + options->logFile);
      detach(nullptr);
      return 2;
    }
    engine::Log::AddSink(file);
  }
  int code = 1;
  // Nothing may leave as a crash: an allocation that fails (a huge picture, a huge data file) or
  // any other escaped error ends the run with a message and exit code 1.
  try {
    code = options->validate              ? tools::RunValidate(AssetsDirOf(*options))
           : !options->replayFile.empty() ? tools::RunReplay(*options)
           : options->pacing              ? tools::RunPacing(*options, tools::SelfExecutable())
                                          : Run(*options);
  } catch (const std::bad_alloc&) {
    engine::Log::Error("digest: ran out of memory; the run stopped");
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("digest: the run stopped: ") + e.what());
  }
  detach(file);
  return code;
}

}  // namespace digest::app
