// The executable itself, as a player's machine would treat it: killed at any moment, run out of
// disk, given a save it may only read or a data folder it cannot use. Every save left behind is
// sound and never older than the one before; a session that cannot be saved says so, on screen
// and in its exit code, and loses nothing it could keep.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

#include <chrono>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/software/Png.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteStoreBackend.h"
#include "game/upgrades/UpgradeCost.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace {

using nlohmann::json;

struct Launch {
  std::vector<std::string> args = {};
  std::optional<rlim_t> fileSizeLimit = std::nullopt;  // the largest file the run may write, in bytes
  bool unprivileged = false;                           // as nobody when the suite runs as root
  std::optional<std::chrono::microseconds> killAfter = std::nullopt;
};

struct Outcome {
  bool killed = false;
  int code = -1;
  std::string output;
};

// Runs the executable with `launch`, its output into a file of `dir`.
Outcome RunDigest(const Launch& launch, const std::filesystem::path& dir) {
  const std::filesystem::path output = dir / "output.txt";
  const pid_t child = fork();
  if (child == 0) {
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    if (launch.fileSizeLimit) {
      // A write past the limit fails (EFBIG) instead of raising SIGXFSZ, as a full disk refuses it.
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{*launch.fileSizeLimit, *launch.fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (launch.unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    std::vector<char*> argv{const_cast<char*>(DIGEST_EXECUTABLE)};
    for (const std::string& a : launch.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(DIGEST_EXECUTABLE, argv.data());
    _exit(91);
  }
  if (launch.killAfter) {
    std::this_thread::sleep_for(*launch.killAfter);
    kill(child, SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  Outcome out;
  out.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  out.output = engine::test::ReadBytes(output);
  return out;
}

// The three upgrades of the shipped game: stored level and price keys, start price, multiplier.
struct UpgradeSpec {
  std::string name;
  int startCost;
  float multiplier;
};

std::vector<UpgradeSpec> ShippedUpgrades() {
  std::ifstream in(std::filesystem::path(DIGEST_ASSETS_DIR) / "Scenes" / "Game.json");
  const json scene = json::parse(in);
  std::vector<UpgradeSpec> out;
  std::function<void(const json&)> walk = [&](const json& object) {
    for (const json& c : object.value("components", json::array()))
      if (c.value("type", "") == "UpgradeButton") {
        const json& f = c["fields"];
        out.push_back({f["upgradeName"], f["startCost"], f["costMultiplier"]});
      }
    for (const json& child : object.value("children", json::array())) walk(child);
  };
  for (const json& object : scene["objects"]) walk(object);
  return out;
}

// What a save holds of the player's progress: upgrade levels, and worth, the money plus what the
// bought levels cost. A payout raises worth, a purchase only moves it from money into a level, so
// worth never falls unless progress was lost.
struct Progress {
  std::map<std::string, int> levels;
  long long worth = 0;
};

Progress ReadProgress(const std::filesystem::path& saveDir, const std::vector<UpgradeSpec>& upgrades,
                      std::string& problem) {
  engine::KeyValueStore store(std::make_unique<engine::SqliteStoreBackend>(saveDir));
  const auto& backend = dynamic_cast<const engine::SqliteStoreBackend&>(store.Backend());
  if (!backend.IsOpen()) problem = "the save does not open";
  if (!backend.MovedAsidePath().empty()) problem = "the save was damaged and moved aside";
  if (!backend.CopiedLogPath().empty()) problem = "the save's log lost commits";
  Progress p;
  p.worth = store.GetInt("Money", 0);
  for (const UpgradeSpec& u : upgrades) {
    const int level = store.GetInt(u.name, 1);
    p.levels[u.name] = level;
    int price = u.startCost;
    for (int l = 1; l < level; ++l) {
      p.worth += price;
      price = NextUpgradeCost(price, u.multiplier);
    }
    if (store.HasKey(u.name + "cost") && store.GetInt(u.name + "cost") != price)
      problem = fmt::format("{} is at level {} but its stored price {} is not the price of that level, {}",
                            u.name, level, store.GetInt(u.name + "cost"), price);
  }
  return p;
}

class SaveFaultRunTest : public ::testing::Test {
 protected:
  std::vector<std::string> Headless(std::vector<std::string> more = {}) const {
    std::vector<std::string> args = {"--headless", "--dt",       "0.05",       "--autoplay",
                                     "greedy",     "--data-dir", save.string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  testsupport::TempDir dir;
  std::filesystem::path save = dir.Path() / "save";
  engine::ScopedLogCapture log;
};

TEST_F(SaveFaultRunTest, TwentyKillsAtRandomMomentsEachLeaveASoundSaveThatNeverGoesBackwards) {
  const std::vector<UpgradeSpec> upgrades = ShippedUpgrades();
  ASSERT_EQ(upgrades.size(), 3u);
  std::mt19937 random(std::random_device{}());
  Progress last;
  int advanced = 0;
  // A busy machine starts the game more slowly: a round that saved nothing new widens the window of
  // the next (up to 8 s), so enough rounds reach play however loaded the machine is.
  int window = 1'000'000;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Anywhere from the first instruction through start-up (the store opening, the splash) into play.
    const auto at = std::chrono::microseconds(std::uniform_int_distribution<int>(0, window)(random));
    const Outcome run = RunDigest({.args = Headless({"--seconds", "100000"}), .killAfter = at}, dir.Path());
    ASSERT_TRUE(run.killed) << "the run ended by itself with " << run.code << ": " << run.output;
    std::filesystem::path file = save / engine::SqliteStoreBackend::kFileName;
    if (std::filesystem::exists(file)) {
      EXPECT_EQ(engine::test::RawDb(file).Column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    }
    std::string problem;
    const Progress now = ReadProgress(save, upgrades, problem);
    EXPECT_EQ(problem, "");
    EXPECT_GE(now.worth, last.worth) << "killed after " << at.count() << " us, the save went back";
    for (const auto& [name, level] : now.levels)
      EXPECT_GE(level, last.levels[name]) << name << " went back a level";
    advanced += now.worth > last.worth ? 1 : 0;
    window = now.worth > last.worth ? 1'000'000 : std::min(window * 2, 8'000'000);
    last = now;
  }
  EXPECT_GE(advanced, 5) << "too few runs got far enough to save progress: the test would prove nothing";
  EXPECT_GT(last.worth, 0);
}

TEST_F(SaveFaultRunTest, AFullDiskIsShownOnScreenAndTheRunEndsNonZeroSayingWhatWasLost) {
  const std::filesystem::path shot = dir.Path() / "full.png";
  // Each commit adds a page to the log: past 256 KiB no file may grow, as on a full disk. Frames
  // that come while a batch is written join the next one, so a quick frame loop commits less often:
  // small steps (12000 frames) give the log enough commits to fill up however fast the frames run.
  const Outcome run = RunDigest({.args = Headless({"--seconds", "120", "--dt", "0.01", "--window", "270x480",
                                                   "--screenshot", shot.string()}),
                                 .fileSizeLimit = 256 * 1024},
                                dir.Path());
  EXPECT_EQ(run.code, 1) << run.output;
  EXPECT_NE(run.output.find("Could not save the store to " + (save / "store.sqlite3").string()),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("changed value(s) of this session were not saved to"), std::string::npos)
      << run.output;
  std::string error;
  auto picture = engine::ReadPng(shot, error);
  ASSERT_TRUE(picture) << error;
  // The banner across the top: a strong red.
  const engine::Rgba8 banner = picture->At(3, 3);
  EXPECT_GT(banner.r, 100);
  EXPECT_LT(banner.g, 60);
  EXPECT_LT(banner.b, 60);
}

TEST_F(SaveFaultRunTest, AReadOnlySaveIsPlayedWithoutSavingOnlyWhenThatIsAsked) {
  // A save worth something, then made read-only.
  ASSERT_EQ(RunDigest({.args = Headless({"--seconds", "60"})}, dir.Path()).code, 0);
  int saved = 0;
  {
    engine::KeyValueStore store(std::make_unique<engine::SqliteStoreBackend>(save));
    saved = store.GetInt("Money");
  }
  ASSERT_GT(saved, 0);
  const std::string before = engine::test::ReadBytes(save / "store.sqlite3");
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
  std::filesystem::permissions(save, std::filesystem::perms(0555));
  for (const auto& entry : std::filesystem::directory_iterator(save))
    std::filesystem::permissions(entry.path(), std::filesystem::perms(0444));

  // Headless, it would be a whole session lost: refused at the start.
  const Outcome refused =
      RunDigest({.args = Headless({"--seconds", "10"}), .unprivileged = true}, dir.Path());
  EXPECT_EQ(refused.code, 2) << refused.output;
  EXPECT_NE(
      refused.output.find("the saved game cannot be written: the folder " + save.string() + " is read-only"),
      std::string::npos)
      << refused.output;
  EXPECT_NE(refused.output.find("Pass --no-save to play without saving"), std::string::npos);

  // Asked for, it plays from the save and writes nothing.
  const std::filesystem::path report = dir.Path() / "out" / "report.json";
  std::filesystem::create_directories(report.parent_path());
  std::filesystem::permissions(report.parent_path(), std::filesystem::perms::all);
  const Outcome played = RunDigest(
      {.args = Headless({"--seconds", "10", "--no-save", "--report", report.string()}), .unprivileged = true},
      dir.Path());
  EXPECT_EQ(played.code, 0) << played.output;
  std::ifstream in(report);
  ASSERT_TRUE(in.good());
  EXPECT_EQ(json::parse(in)["moneyAtStart"], saved) << "the progress was not loaded";
  EXPECT_EQ(engine::test::ReadBytes(save / "store.sqlite3"), before);
  std::filesystem::permissions(save, std::filesystem::perms::all);
}

TEST_F(SaveFaultRunTest, ADataFolderThatCannotBeOneIsRefusedAtTheStart) {
  const std::filesystem::path blocker = dir.Path() / "a-file";
  engine::test::WriteBytes(blocker, "not a folder");
  for (const std::filesystem::path& bad : {blocker, blocker / "below"}) {
    SCOPED_TRACE(bad.string());
    const Outcome run =
        RunDigest({.args = {"--headless", "--frames", "5", "--data-dir", bad.string()}}, dir.Path());
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_NE(run.output.find("digest: the data folder " + bad.string() + " cannot hold the saved game"),
              std::string::npos)
        << run.output;
    const Outcome unsaved = RunDigest(
        {.args = {"--headless", "--frames", "5", "--data-dir", bad.string(), "--no-save"}}, dir.Path());
    EXPECT_EQ(unsaved.code, 0) << unsaved.output;
  }
  EXPECT_EQ(engine::test::ReadBytes(blocker), "not a folder");
}

}  // namespace
