/*
 * Checks PNG writing and reading through real files in a temporary directory. One test sends a
 * small picture out and back and compares its size and pixels. The other provokes failed writes
 * and reads, looking for the file's name in an error string that its calls share.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/software/Png.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

TEST(PngTest, APictureSurvivesAWriteAndARead) {
  testsupport::TempDir dir;
  RgbaImage image(7, 5);
  // Row 0 and column 0 get alpha 0 while their colours still vary, so colour under full
  // transparency must survive too. The largest product, 6 * 4 * 9 = 216, fits a byte.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x)
      image.At(x, y) = {static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 50), 200,
                        static_cast<uint8_t>(x * y * 9)};
  std::string error;
  const auto file = dir.Path() / "picture.png";
  ASSERT_TRUE(WritePng(file, image, error)) << error;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "picture.png.tmp"));

  auto back = ReadPng(file, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->Width(), 7);
  EXPECT_EQ(back->Height(), 5);
  EXPECT_EQ(back->Pixels(), image.Pixels());
}

TEST(PngTest, FailuresNameTheFileAndLeaveNothingBehind) {
  testsupport::TempDir dir;
  std::string error;
  RgbaImage image(2, 2);
  EXPECT_FALSE(WritePng(dir.Path() / "missing" / "shot.png", image, error));
  EXPECT_NE(error.find("shot.png"), std::string::npos) << error;

  EXPECT_FALSE(WritePng(dir.Path() / "empty.png", RgbaImage(), error));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "empty.png"));

  EXPECT_FALSE(ReadPng(dir.Path() / "none.png", error));
  EXPECT_NE(error.find("none.png"), std::string::npos) << error;

  // A damaged file: a PNG cut in half, then plain text.
  const auto good = dir.Path() / "good.png";
  ASSERT_TRUE(WritePng(good, RgbaImage(64, 64), error)) << error;
  std::string bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  for (const std::string& damaged : {bytes.substr(0, bytes.size() / 2), std::string("not a picture")}) {
    const auto file = dir.Path() / "damaged.png";
    std::ofstream(file, std::ios::binary) << damaged;
    // Cleared so that the second pass cannot find the file name left by the first.
    error.clear();
    EXPECT_FALSE(ReadPng(file, error));
    EXPECT_NE(error.find("damaged.png"), std::string::npos) << error;
  }
}

}  // namespace
