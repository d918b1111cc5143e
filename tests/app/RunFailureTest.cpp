// Runs that cannot do what they were asked end with a message and a non-zero exit code, never as
// a success and never as a crash: a scene that does not load (in a window, the error is shown before
// it closes), an output file that cannot be written (found before the run), an impossible window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ads/facade/WaveloSDK.h"
#include "app/App.h"
#include "app/Options.h"
#include "engine/log/Log.h"
#include "engine/render/software/Png.h"
#include "game/digestion/Bowel.h"
#include "game/flow/States.h"
#include "game/score/ScoreManager.h"
#include "game/screen/UiManager.h"
#include "game/upgrades/UpgradeManager.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

// Spoils one thing about a run, then checks the exit code together with the logged error. Code 1
// means the run began and a scene failed to load; code 2 means the request was refused up front,
// which the fixture's tests confirm by the save folder not existing. These tests start from the
// same short headless options and keep their files under a temporary folder. The log capture
// gathers entries across runs, so loops over several cases clear it before each one. One run is
// meant to succeed, to show that it writes no saved state.
class RunFailureTest : public ::testing::Test {
 protected:
  // The shipped assets, copied so one scene can be broken.
  std::filesystem::path AssetsWithBrokenScene(const std::string& scene, const std::string& content) {
    const std::filesystem::path assets = dir.Path() / "assets";
    // A recursive copy without an overwrite option throws when a target file already exists. The
    // target must therefore be fresh on each call, and the broken scene is written after the copy.
    std::filesystem::copy(DIGEST_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    engine::test::WriteBytes(assets / "Scenes" / scene, content);
    return assets;
  }

  digest::app::Options Headless() const {
    digest::app::Options o;
    o.headless = true;
    o.seconds = 10;
    // Coarse steps keep the runs short: 10 s at 0.1 s a frame is about 100 frames.
    o.dt = 0.1f;
    o.dataDir = (dir.Path() / "save").string();
    return o;
  }

  engine::ScopedLogCapture log;
  testsupport::TempDir dir;
};

TEST_F(RunFailureTest, ASceneThatCannotBeLoadedStopsTheRunWithItsErrorAndExitCodeOne) {
  struct Case {
    const char* scene;
    const char* content;
    const char* error;
  };
  // The first two are JSON syntax errors, in the opening scene and in the one loaded after the
  // splash. The third parses but names an unknown component type, so its error gives the path
  // inside the document instead of a line.
  const Case cases[] = {
      {"Splash.json", "{\"objects\": [",
       "Scene 'Scenes/Splash.json' failed to load: Scenes/Splash.json: line 1"},
      {"Game.json", "not json",
       "Scene 'Scenes/Game.json' failed to load: Scenes/Game.json: line 1, column 2"},
      {"Game.json", R"({"objects": [{"components": [{"type": "NoSuchType"}]}]})",
       "Scenes/Game.json: /objects/0/components/0: unknown type 'NoSuchType'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + ": " + c.content);
    // Clears the previous case's copy, which would make the next copy throw and would still hold
    // the other broken scene.
    std::filesystem::remove_all(dir.Path() / "assets");
    log->Clear();
    digest::app::Options o = Headless();
    o.assetsDir = AssetsWithBrokenScene(c.scene, c.content).string();
    EXPECT_EQ(digest::app::Run(o), 1);
    EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, c.error))
        << (log->Entries().empty() ? "" : log->Entries().back().text);
    // The run ends at the failure: the splash takes about 3 of the 10 seconds asked for.
    for (const engine::LogEntry& entry : log->Entries())
      if (entry.text.starts_with("digest: ran ")) {
        // The prefix "digest: ran " is 12 characters long, so the number starts at index 12, and
        // stoi stops at the first character after its digits. The splash's 3 s are about 30
        // frames, so 50 separates a run that stopped there from the full 100.
        EXPECT_LT(std::stoi(entry.text.substr(12)), 50) << entry.text;
      }
  }
}

#ifdef DIGEST_HAS_DESKTOP
TEST_F(RunFailureTest, InAWindowTheErrorIsOnScreenBeforeItCloses) {
  // SDL's dummy driver opens a window without a display. SDL reads the variable when its video
  // starts, so it is set before Run; it is unset before the first assertion, since a failing
  // ASSERT returns early and would leave it set for later tests.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  digest::app::Options o = Headless();
  o.headless = false;
  o.frames = 300;
  // Clears the 10 s taken from Headless, leaving the frame count as the run's only limit.
  o.seconds.reset();
  o.windowWidth = 200;
  o.windowHeight = 300;
  o.assetsDir = AssetsWithBrokenScene("Splash.json", "[").string();
  o.screenshotFile = (dir.Path() / "stopped.png").string();
  const int code = digest::app::Run(o);
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(code, 1);
  std::string error;
  auto picture = engine::ReadPng(o.screenshotFile, error);
  // ASSERT rather than EXPECT, because the lines below dereference the picture.
  ASSERT_TRUE(picture) << error;
  // The error panel covers the screen: a dark red-black wash, with lighter text on it.
  const engine::Rgba8 corner = picture->At(2, 2);
  EXPECT_LT(corner.r, 40);
  EXPECT_LT(corner.g, 40);
  // Counts pixels whose green is above 150, far from the wash's limit of 40, so the background
  // cannot add to it. Asking for just over 50 pixels of a 200 by 300 picture leaves the wording
  // and the font free to change.
  int lit = 0;
  for (int y = 0; y < picture->Height(); ++y)
    for (int x = 0; x < picture->Width(); ++x) lit += picture->At(x, y).g > 150 ? 1 : 0;
  EXPECT_GT(lit, 50) << "no text on the error panel";
}
#endif

TEST_F(RunFailureTest, AnOutputFileThatCannotBeWrittenIsFoundBeforeTheRun) {
  const std::filesystem::path folder = dir.Path() / "out";
  std::filesystem::create_directories(folder);
  struct Case {
    const char* option;
    std::filesystem::path path;
    const char* why;
  };
  // The first two paths lie in a folder that was never created; the third exists but is itself a
  // folder.
  const Case cases[] = {
      {"--report", dir.Path() / "missing" / "r.json", "does not exist"},
      {"--plot", dir.Path() / "missing" / "p.svg", "does not exist"},
      {"--screenshot", folder, "it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    log->Clear();
    digest::app::Options o = Headless();
    // One output option is set per case, so the error can only concern that one.
    if (std::string(c.option) == "--report") o.reportFile = c.path.string();
    if (std::string(c.option) == "--plot") o.plotFile = c.path.string();
    if (std::string(c.option) == "--screenshot") o.screenshotFile = c.path.string();
    EXPECT_EQ(digest::app::Run(o), 2);
    EXPECT_TRUE(log->Contains(engine::LogSeverity::Error,
                              fmt::format("digest: {} {} cannot be written: ", c.option, c.path.string())));
    EXPECT_TRUE(log->Contains(c.why));
    // The folder is shared by all the cases, so a run that began in one of them would fail this
    // check in the later ones too.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "save")) << "the run started before the check";
  }
}

TEST_F(RunFailureTest, AnAssetsFolderThatIsNotOneIsNamedBeforeTheRun) {
  const std::filesystem::path file = dir.Path() / "a-file";
  engine::test::WriteBytes(file, "not a folder");
  // A missing path and an ordinary file must both give the same message.
  for (const std::filesystem::path& bad : {dir.Path() / "missing", file}) {
    SCOPED_TRACE(bad.string());
    log->Clear();
    digest::app::Options o = Headless();
    o.assetsDir = bad.string();
    EXPECT_EQ(digest::app::Run(o), 2);
    EXPECT_TRUE(log->Contains(engine::LogSeverity::Error,
                              fmt::format("digest: the assets folder {} is not a folder", bad.string())));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "save")) << "the run started before the check";
  }
}

TEST_F(RunFailureTest, ARunThatSavesNothingLeavesNothingInTheDataFolder) {
  digest::app::Options o = Headless();
  o.noSave = true;
  // The full run has to succeed first: one that stopped early could leave the folder empty for the
  // wrong reason.
  ASSERT_EQ(digest::app::Run(o), 0);
  const std::filesystem::path save = dir.Path() / "save";
  std::vector<std::string> written;
  // The folder may be absent or present but empty. directory_iterator throws on a missing path,
  // hence the test before it. Collecting names instead of a count makes a failure print which
  // files were written.
  if (std::filesystem::exists(save))
    for (const auto& entry : std::filesystem::directory_iterator(save))
      written.push_back(entry.path().filename().string());
  EXPECT_EQ(written, std::vector<std::string>{}) << "no store, analytics or remote state is written";
}

TEST(RunExitCodeTest, AnImpossibleWindowIsAUsageErrorNotACrash) {
  // Goes through Main because the window size is text that has to be parsed; each side is far over
  // the 8192 pixels the option accepts.
  std::vector<std::string> args = {"digest", "--window", "100000x100000", "--screenshot", "x.png"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  EXPECT_EQ(digest::app::Main(static_cast<int>(argv.size()), argv.data()), 2);
}

}  // namespace
