// The shipped game as a screenshot shows it: every sprite the scenes name is found, and the
// look the scene data asks for is on the picture (a gradient backdrop, a golden coin by the
// balance, shaded tubes).
#include <gtest/gtest.h>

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
#include "tests/support/TempDir.h"

namespace {

int Brightness(const engine::Rgba8& p) {
  return p.r + p.g + p.b;
}

TEST(ShippedLookTest, AScreenshotOfPlayShowsTheSceneDataLookAndNoSpriteIsMissing) {
  testsupport::TempDir dir;
  engine::ScopedLogCapture log;
  digest::app::Options o;
  o.headless = true;
  o.seconds = 20;
  o.dt = 0.05f;
  o.autoplay = "greedy";
  o.dataDir = (dir.Path() / "save").string();
  o.screenshotFile = (dir.Path() / "shot.png").string();
  ASSERT_EQ(digest::app::Run(o), 0);
  for (const engine::LogEntry& e : log->Entries()) EXPECT_EQ(e.severity, engine::LogSeverity::Info) << e.text;

  std::string error;
  auto image = engine::ReadPng(o.screenshotFile, error);
  ASSERT_TRUE(image) << error;
  ASSERT_EQ(image->Width(), 540);
  // The backdrop: darker at the top edge than at the middle band.
  EXPECT_LT(Brightness(image->At(10, 2)) + 20, Brightness(image->At(10, 400)));
  // The coin left of the balance (reference x 82 of the 600-wide pill centred at the top): gold.
  const engine::Rgba8 coin = image->At(270 - 150 + 41, 60);
  EXPECT_GT(coin.r, 180);
  EXPECT_GT(coin.g, 130);
  EXPECT_LT(coin.b, 110);
  // The first level's tube starts at world (-1.9, 3.2) in #e88a9c: shaded, so across it there is
  // a highlight lighter than its colour and a rim well darker (the backdrop is darker still).
  // Food moves along it, so several columns are looked at: one free of food shows both.
  const int flat = 0xe8 + 0x8a + 0x9c;
  bool shaded = false;
  for (int x = 160; x <= 300 && !shaded; x += 20) {
    int lightest = 0, darkest = 3 * 255;
    for (int y = 130; y < 230; ++y) {
      const engine::Rgba8& p = image->At(x, y);
      if (p.r < 90) continue;  // the backdrop
      lightest = std::max(lightest, Brightness(p));
      darkest = std::min(darkest, Brightness(p));
    }
    shaded = lightest > flat + 40 && darkest < flat - 150;  // a highlight and a darker rim
  }
  EXPECT_TRUE(shaded);
}

}  // namespace
