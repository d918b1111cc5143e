#include <gtest/gtest.h>

#include <filesystem>

#include "app/App.h"
#include "engine/log/Log.h"
#include "engine/render/software/Png.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Rgba8;

constexpr Rgba8 kBackground{32, 32, 32, 255};
constexpr Rgba8 kTrack{51, 102, 255, 255};

// A headless run of the fixture scene: a camera at 100 pixels per unit (at 540 x 960), a track
// from (-2, 0) to (2, 0) 0.4 units wide in one flat colour (no shading), and a white title label
// across the top 200 layout units.
class ScreenshotTest : public ::testing::Test {
 protected:
  int RunWith(std::vector<std::string> extra) {
    std::vector<std::string> args = {"--headless",
                                     "--frames",
                                     "2",
                                     "--assets",
                                     std::string(DIGEST_FIXTURES_DIR) + "/app_screenshot",
                                     "--data-dir",
                                     (dir.Path() / "data").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::string error;
    auto options = digest::app::ParseOptions(args, error);
    EXPECT_TRUE(options) << error;
    return options ? digest::app::Run(*options) : -1;
  }

  std::optional<engine::RgbaImage> Read(const std::filesystem::path& file) {
    std::string error;
    auto image = engine::ReadPng(file, error);
    EXPECT_TRUE(image) << error;
    return image;
  }

  testsupport::TempDir dir;
  engine::ScopedLogCapture log;
};

TEST_F(ScreenshotTest, TheLastFrameShowsTheTrackWhereTheSceneHasItAndTheLabel) {
  const auto file = dir.Path() / "shot.png";
  ASSERT_EQ(RunWith({"--screenshot", file.string()}), 0);
  auto image = Read(file);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->Width(), 540);
  ASSERT_EQ(image->Height(), 960);

  // The tube: x 70..470 around y 480, 20 pixels either side, round at the ends.
  for (auto [x, y] : {std::pair{270, 480}, {80, 480}, {460, 480}, {270, 463}, {270, 496}, {485, 480}})
    EXPECT_EQ(image->At(x, y), kTrack) << x << "," << y;
  for (auto [x, y] : {std::pair{270, 505}, {270, 455}, {40, 480}, {500, 480}, {270, 700}})
    EXPECT_EQ(image->At(x, y), kBackground) << x << "," << y;

  // The label: bright letters in the top 100 pixels, centred, and nothing bright elsewhere.
  int bright = 0, brightElsewhere = 0, left = 540, right = -1;
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 540; ++x) {
      const Rgba8& p = image->At(x, y);
      if (p.r < 200 || p.g < 200 || p.b < 200) continue;
      if (y < 100) {
        ++bright;
        left = std::min(left, x);
        right = std::max(right, x);
      } else {
        ++brightElsewhere;
      }
    }
  EXPECT_GT(bright, 300);
  EXPECT_EQ(brightElsewhere, 0);
  EXPECT_NEAR((left + right) / 2.0, 270, 6);
  EXPECT_TRUE(log->Contains("wrote the last frame"));
}

TEST_F(ScreenshotTest, TheWindowOptionSetsThePictureSize) {
  const auto file = dir.Path() / "small.png";
  ASSERT_EQ(RunWith({"--screenshot", file.string(), "--window", "300x400"}), 0);
  auto image = Read(file);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Width(), 300);
  EXPECT_EQ(image->Height(), 400);
  // 400 / 9.6 pixels per unit: the track's centre line crosses the middle.
  EXPECT_EQ(image->At(150, 200), kTrack);
}

// Found before the run starts, as a usage error.
TEST_F(ScreenshotTest, AnUnwritableFileFailsTheRunWithAMessageNamingIt) {
  const auto file = dir.Path() / "no" / "such" / "folder" / "shot.png";
  EXPECT_EQ(RunWith({"--screenshot", file.string()}), 2);
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "shot.png"));
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
