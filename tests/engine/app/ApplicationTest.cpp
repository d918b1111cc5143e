/*
 * Checks the settings reached through the static Application and Screen calls: their defaults,
 * reading back what was set, and refusal of unusable values. The state belongs to the running
 * engine, so replacing the engine with MakeEngine brings the defaults back. Each test therefore
 * starts from the defaults, provided the fixture sets up its engine first.
 */
#include "engine/app/Application.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/app/Screen.h"
#include "engine/log/Log.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

using ApplicationTest = testsupport::EngineTest;

TEST_F(ApplicationTest, PlatformNamesRoundTrip) {
  struct Case {
    RuntimePlatform platform;
    const char* name;
  };
  const Case cases[] = {
      {RuntimePlatform::WindowsPlayer, "WindowsPlayer"}, {RuntimePlatform::WindowsEditor, "WindowsEditor"},
      {RuntimePlatform::OSXPlayer, "OSXPlayer"},         {RuntimePlatform::OSXEditor, "OSXEditor"},
      {RuntimePlatform::LinuxPlayer, "LinuxPlayer"},     {RuntimePlatform::LinuxEditor, "LinuxEditor"},
      {RuntimePlatform::WebGLPlayer, "WebGLPlayer"},     {RuntimePlatform::Android, "Android"},
      {RuntimePlatform::IPhonePlayer, "IPhonePlayer"},
  };
  // Both directions are checked against one table, so a name that differs between the two
  // conversions shows up.
  for (const Case& c : cases) {
    EXPECT_EQ(PlatformName(c.platform), c.name);
    EXPECT_EQ(PlatformFromName(c.name), c.platform) << c.name;
  }
  // Matching is case-sensitive, and an unknown or empty name gives no platform instead of a
  // default one.
  EXPECT_EQ(PlatformFromName("android"), std::nullopt);
  EXPECT_EQ(PlatformFromName(""), std::nullopt);
}

// The expected platform and debug flag follow the macros this test is compiled with. On a target
// that is neither Emscripten nor Linux the platform is not checked.
TEST_F(ApplicationTest, DefaultsDescribeThisBuild) {
#if defined(__EMSCRIPTEN__)
  EXPECT_EQ(Application::Platform(), RuntimePlatform::WebGLPlayer);
#elif defined(__linux__)
  EXPECT_EQ(Application::Platform(), RuntimePlatform::LinuxPlayer);
#endif
#if defined(NDEBUG)
  EXPECT_FALSE(Application::IsDebugBuild());
#else
  EXPECT_TRUE(Application::IsDebugBuild());
#endif
  EXPECT_FALSE(Application::IsEditor());
  // -1 means that no rate was asked for and the platform's default applies.
  EXPECT_EQ(Application::TargetFrameRate(), -1);
  EXPECT_FALSE(Application::QuitRequested());
  EXPECT_FALSE(Application::IsQuitting());
  EXPECT_EQ(Application::DataPath(), "assets");
  EXPECT_EQ(Screen::Width(), 1080);
  EXPECT_EQ(Screen::Height(), 1920);
  EXPECT_EQ(Screen::Dpi(), 326.0f);
}

TEST_F(ApplicationTest, SettersAreReadBackAndANewEngineStartsFromTheDefaults) {
  Application::SetPlatform(RuntimePlatform::Android);
  Application::SetIsEditor(true);
  // Inverts the flag instead of setting a fixed value, so the change is real in debug and release
  // builds alike.
  Application::SetIsDebugBuild(!Application::IsDebugBuild());
  bool debug = Application::IsDebugBuild();
  Application::SetTargetFrameRate(60);
  Application::SetDataPath("/tmp/digest-assets");
  EXPECT_EQ(Application::Platform(), RuntimePlatform::Android);
  EXPECT_TRUE(Application::IsEditor());
  EXPECT_EQ(Application::TargetFrameRate(), 60);
  EXPECT_EQ(Application::DataPath(), "/tmp/digest-assets");

  // Replaces the engine. The debug flag must then differ from the inverted value saved above,
  // which means it is back at the build's own default.
  MakeEngine({});
  EXPECT_NE(Application::Platform(), RuntimePlatform::Android);
  EXPECT_FALSE(Application::IsEditor());
  EXPECT_NE(Application::IsDebugBuild(), debug);
  EXPECT_EQ(Application::TargetFrameRate(), -1);
}

// Asking to quit and being in the middle of quitting are separate flags; Quit sets the first and
// leaves the second alone.
TEST_F(ApplicationTest, QuitOnlyRaisesTheFlag) {
  Application::Quit();
  EXPECT_TRUE(Application::QuitRequested());  // still running: the test got here
  EXPECT_FALSE(Application::IsQuitting());
  Application::SetIsQuitting(true);
  EXPECT_TRUE(Application::IsQuitting());
}

TEST_F(ApplicationTest, ScreenRefusesSizesAndDensitiesThatCannotBeUsed) {
  // Valid values other than the defaults go in first, so a refused value that reset the field to
  // its default would be noticed.
  Screen::SetWidth(720);
  Screen::SetHeight(1280);
  Screen::SetDpi(160.0f);
  ScopedLogCapture log;
  Screen::SetWidth(0);
  Screen::SetHeight(-5);
  for (float bad :
       {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    Screen::SetDpi(bad);
  }
  EXPECT_EQ(Screen::Width(), 720);
  EXPECT_EQ(Screen::Height(), 1280);
  EXPECT_EQ(Screen::Dpi(), 160.0f);
  // One entry per refusal: the width, the height and four densities.
  EXPECT_EQ(log->Entries().size(), 6u);
  EXPECT_TRUE(log->Contains(LogSeverity::Warning, "Screen: width 0 refused"));
  EXPECT_TRUE(log->Contains(LogSeverity::Warning, "Screen: height -5 refused"));
}

}  // namespace
}  // namespace engine
