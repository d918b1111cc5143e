/*
 * Boots the application on JSON written for each case and checks which frame rate preset the
 * configurator applies and what it logs. The fixture writes the three presets and the registry,
 * and Boot adds the configurator's own data, makes a fresh engine and starts it, which runs the
 * bootstrap hook. The choice is then read back from the application's target frame rate and the
 * captured log. Tests that boot several times must forget the module singletons between boots
 * themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/app/Application.h"
#include "engine/app/RuntimePlatform.h"
#include "engine/data/DataError.h"
#include "engine/log/Log.h"
#include "framework/configuration/StartupConfigurator.h"
#include "tests/framework/StartupTestSupport.h"

namespace startup_configurator_test {

using engine::Application;
using engine::LogSeverity;
using engine::RuntimePlatform;
using startup_test::StartupTest;
using Vantro::Keldra::Common::Configuration::StartupConfigurator;

// One boot and its expected outcome. The presets have different rates, so the frame rate alone
// tells which was taken: 30 is the platform entry, 60 the fallback and 120 the editor preset.
struct ChoiceCase {
  const char* name;
  RuntimePlatform platform;
  bool editor;
  const char* fields;  // the configurator's stored fields
  int expectedFrameRate;
  // Falling back is logged as a warning, also in the editor when it has no preset of its own; a
  // platform entry or the editor preset is logged as info.
  LogSeverity severity;
  const char* expectedLine;
};

// Presets: Thirty (30 fps), Sixty (60), Editor (120).
const ChoiceCase kCases[] = {
    {"PlatformEntry", RuntimePlatform::LinuxPlayer, false,
     R"({"fallbackPreset": {"asset": "Sixty"}, "editorPreset": {"asset": "Editor"},
         "platformPresets": [{"key": "LinuxPlayer", "value": {"asset": "Thirty"}}]})",
     30, LogSeverity::Info, "StartupConfigurator: using platform preset for LinuxPlayer"},
    {"NoEntryOutsideTheEditor", RuntimePlatform::Android, false,
     R"({"fallbackPreset": {"asset": "Sixty"}, "editorPreset": {"asset": "Editor"},
         "platformPresets": [{"key": "LinuxPlayer", "value": {"asset": "Thirty"}}]})",
     60, LogSeverity::Warning, "StartupConfigurator: using fallbackPreset"},
    {"EditorPreset", RuntimePlatform::LinuxEditor, true,
     R"({"fallbackPreset": {"asset": "Sixty"}, "editorPreset": {"asset": "Editor"},
         "platformPresets": [{"key": "LinuxPlayer", "value": {"asset": "Thirty"}}]})",
     120, LogSeverity::Info, "StartupConfigurator: using editorPreset"},
    {"PlatformEntryWinsInTheEditor", RuntimePlatform::LinuxEditor, true,
     R"({"fallbackPreset": {"asset": "Sixty"}, "editorPreset": {"asset": "Editor"},
         "platformPresets": [{"key": "LinuxEditor", "value": {"asset": "Thirty"}}]})",
     30, LogSeverity::Info, "StartupConfigurator: using platform preset for LinuxEditor"},
    {"EditorWithoutEditorPreset", RuntimePlatform::LinuxEditor, true,
     R"({"fallbackPreset": {"asset": "Sixty"}, "platformPresets": []})", 60, LogSeverity::Warning,
     "StartupConfigurator: using fallbackPreset"},
};

class StartupConfiguratorTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    WriteResource("EventBusConfigModule", startup_test::kQuietBus);
    // Each pair becomes a resource of its own, for example Resources/Thirty.json with a
    // TargetFrameRate of 30, which the cases refer to by the asset name "Thirty".
    for (auto [name, fps] : {std::pair{"Thirty", 30}, {"Sixty", 60}, {"Editor", 120}})
      WriteResource(
          name, std::string(
                    R"({"assets": [{"type": "StartupConfigurationPreset", "fields": {"TargetFrameRate": )") +
                    std::to_string(fps) + "}}]}");
    // The registry keeps this order, so the bus configuration comes ahead of the configurator.
    WriteRegistry({"EventBusConfigModule", "StartupConfigurator"});
  }

  // Boots the application with the configurator's `fields` on `platform`.
  void Boot(const std::string& fields, RuntimePlatform platform, bool editor) {
    // `fields` is pasted in as raw JSON, so it must be a complete object, braces included. Each
    // boot overwrites the file of the boot before.
    WriteResource("StartupConfigurator",
                  R"({"assets": [{"type": "StartupConfigurator", "fields": )" + fields + "}]}");
    MakeEngineOnAssets();
    // Platform and editor flag must be in place before Start, because the hook that makes the
    // choice runs inside it. They are set after the engine is made, so they apply to the new one.
    Application::SetPlatform(platform);
    Application::SetIsEditor(editor);
    engine->Start();
  }
};

TEST_F(StartupConfiguratorTest, ChoosesOnePresetAndAppliesItsFrameRate) {
  for (const ChoiceCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // One log serves the whole loop; without clearing it, lines of earlier cases would spoil the
    // count of exactly one below.
    log->Clear();
    Boot(c.fields, c.platform, c.editor);
    EXPECT_EQ(Application::TargetFrameRate(), c.expectedFrameRate);
    EXPECT_TRUE(log->Contains(c.severity, c.expectedLine));
    // Exactly one line about the choice: a boot that reported both a platform entry and the
    // fallback would fail here.
    EXPECT_EQ(log->Count("StartupConfigurator: using"), 1u);
    // The fixture forgets the singletons only between tests, while this loop boots once per case,
    // so they are reset by hand before the next boot registers its own.
    StartupConfigurator::ResetInstanceForTests();
    Vantro::Keldra::Common::EventBus::EventBusConfigModule::ResetInstanceForTests();
  }
}

TEST_F(StartupConfiguratorTest, AnEmptyChoiceKeepsThePlatformDefaultWithAnError) {
  struct EmptyCase {
    const char* name;
    const char* fields;
  };
  // The choice can be empty in two ways: there is no fallback to take, or the platform's entry
  // exists but holds null. In the second case the entry still wins, so the result is -1 and not
  // the fallback's 60.
  const EmptyCase cases[] = {
      {"NoFallback", R"({})"},
      {"EntryWithoutPreset", R"({"fallbackPreset": {"asset": "Sixty"},
                                 "platformPresets": [{"key": "LinuxPlayer", "value": null}]})"},
  };
  for (const EmptyCase& c : cases) {
    SCOPED_TRACE(c.name);
    log->Clear();
    Boot(c.fields, RuntimePlatform::LinuxPlayer, false);
    EXPECT_EQ(Application::TargetFrameRate(), -1);  // the platform's default, untouched
    EXPECT_TRUE(
        log->Contains(LogSeverity::Error,
                      "StartupConfigurator: the chosen preset is empty; keeping the platform's default "
                      "target frame rate (-1). Make sure 'StartupConfigurator' has a fallbackPreset"));
    StartupConfigurator::ResetInstanceForTests();
    Vantro::Keldra::Common::EventBus::EventBusConfigModule::ResetInstanceForTests();
  }
}

TEST_F(StartupConfiguratorTest, AnUnknownPlatformNameIsALoadErrorNamingFileAndPlace) {
  WriteResource("StartupConfigurator", R"({"assets": [{"type": "StartupConfigurator", "fields": {
      "fallbackPreset": {"asset": "Sixty"},
      "platformPresets": [{"key": "LinuxPlayer", "value": {"asset": "Thirty"}},
                          {"key": "Amiga", "value": {"asset": "Thirty"}}]}}]})");
  // No platform is set, as the bad key must fail the load whatever the platform is.
  MakeEngineOnAssets();
  try {
    engine->Start();
    // Without this, a start-up that accepted the unknown name would skip the message checks
    // unnoticed.
    FAIL() << "start-up should have failed";
  } catch (const engine::DataError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("StartupConfigurator.json"), std::string::npos) << message;
    // Places count from 0: the bad key is in the second entry, hence platformPresets/1, of the
    // file's first asset, hence assets/0.
    EXPECT_NE(message.find("/assets/0/fields/platformPresets/1/key"), std::string::npos) << message;
    EXPECT_NE(message.find("unknown platform 'Amiga'"), std::string::npos) << message;
  }
  // The failed load must not apply anything, neither the valid entry's 30 nor the fallback's 60.
  EXPECT_EQ(Application::TargetFrameRate(), -1);
}

}  // namespace startup_configurator_test
