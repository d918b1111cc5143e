// Quitting at any frame of start-up (mid-fade, during the hold, the frame the game scene loads,
// the first level's first frames) ends cleanly and keeps the saved game readable. Run under the
// sanitizers, a dangling routine, tween or half-loaded scene shows up here.
#include <gtest/gtest.h>

#include <filesystem>

#include "ads/facade/WaveloSDK.h"
#include "app/App.h"
#include "app/Options.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteStoreBackend.h"
#include "game/digestion/Bowel.h"
#include "game/flow/States.h"
#include "game/score/ScoreManager.h"
#include "game/screen/UiManager.h"
#include "game/upgrades/UpgradeManager.h"
#include "tests/support/EngineFixture.h"

namespace {

class QuitAnytimeTest : public ::testing::TestWithParam<long> {
 protected:
  testsupport::TempDir dir;
};

TEST_P(QuitAnytimeTest, EndsCleanlyAndLeavesAReadableSave) {
  digest::app::Options o;
  o.headless = true;
  o.frames = GetParam();
  o.autoplay = "greedy";
  o.dataDir = (dir.Path() / "save").string();
  EXPECT_EQ(digest::app::Run(o), 0);
  engine::KeyValueStore store(std::make_unique<engine::SqliteStoreBackend>(dir.Path() / "save"));
  EXPECT_GE(store.GetInt("Money", 0), 0);
}

// At 60 frames a second: the logo fades in over frames 1-30, holds, fades out until about frame
// 180, and the game scene loads around frame 183.
INSTANTIATE_TEST_SUITE_P(Frames, QuitAnytimeTest,
                         ::testing::Values(1, 2, 15, 31, 100, 150, 179, 181, 182, 183, 184, 185, 186, 190,
                                           400));

}  // namespace
