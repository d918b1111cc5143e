// The data validator on the shipped assets and on a table of broken ones: each broken fixture is
// laid over a copy of the shipped assets and must produce exactly the problems listed, each named by
// file and JSON place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/tools/DataValidator.h"
#include "tests/support/TempDir.h"

namespace data_validator_test {

namespace fs = std::filesystem;
using digest::app::tools::DataProblem;
using digest::app::tools::ValidateAssets;
using digest::app::tools::ValidationReport;

// The file and the place must match exactly, while the text need only contain the fragment, so a
// message can be reworded around it without touching the table. The place is a path into the JSON
// with indices counted from 0; an empty place means the file as a whole.
struct Expected {
  std::string file;
  std::string place;
  std::string fragment;  // found in the problem's text
};

struct BrokenCase {
  std::string fixture;  // folder under tests/fixtures/validator
  // The order does not matter, but the list must be complete, because the number of problems is
  // compared as well.
  std::vector<Expected> problems;
};

// GoogleTest uses this to print the parameter, so a failing case is shown by its folder name
// instead of a dump of bytes.
std::ostream& operator<<(std::ostream& os, const BrokenCase& c) {
  return os << c.fixture;
}

// Starts every problem on a new line, so the result can be appended directly to a failure message;
// an empty list gives an empty string.
std::string Describe(const std::vector<DataProblem>& problems) {
  std::string out;
  for (const DataProblem& p : problems) out += "\n  " + p.file + ": " + p.place + ": " + p.what;
  return out;
}

// The shipped assets with the fixture's files laid over them.
void MakeAssets(const fs::path& target, const std::string& fixture) {
  // The shipped files go first and the fixture second, so the fixture wins where both have a file.
  // Without overwrite_existing the second copy would throw on the first file that is already
  // there. A fixture therefore holds just the files it changes or adds.
  fs::copy(DIGEST_ASSETS_DIR, target, fs::copy_options::recursive);
  fs::copy(fs::path(DIGEST_FIXTURES_DIR) / "validator" / fixture, target,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

TEST(DataValidatorTest, TheShippedAssetsHaveNoProblem) {
  ValidationReport report = ValidateAssets(DIGEST_ASSETS_DIR);
  EXPECT_FALSE(report.unreadable);
  EXPECT_TRUE(report.problems.empty()) << Describe(report.problems);
  // Without this check, a validator that looked at no file at all would pass as having found no
  // problem.
  EXPECT_GT(report.filesChecked, 0u);
}

class BrokenAssetsTest : public ::testing::TestWithParam<BrokenCase> {};

// Compares in both directions: the loop looks for each listed problem among those reported, and
// the count afterwards catches reported ones that are not listed. The loop uses EXPECT, so one run
// names all the missing problems together with what was found instead.
TEST_P(BrokenAssetsTest, EveryProblemIsFoundAndNamed) {
  const BrokenCase& c = GetParam();
  testsupport::TempDir dir;
  // The folder must not exist yet; the copy creates it inside the temporary directory, which keeps
  // the shipped assets untouched.
  fs::path assets = dir.Path() / "assets";
  MakeAssets(assets, c.fixture);
  ValidationReport report = ValidateAssets(assets);
  // The message is evaluated only when the assertion fails, which is when unreadable holds a text
  // to dereference. Stopping here matters because the problem list says little about a folder that
  // could not be read.
  ASSERT_FALSE(report.unreadable) << *report.unreadable;
  // The file and place alone do not settle a match, since one place may carry a different problem
  // from the one meant; the fragment decides.
  for (const Expected& e : c.problems) {
    bool found = false;
    for (const DataProblem& p : report.problems)
      found =
          found || (p.file == e.file && p.place == e.place && p.what.find(e.fragment) != std::string::npos);
    EXPECT_TRUE(found) << "missing: " << e.file << ": " << e.place << ": ..." << e.fragment
                       << "...\ngot:" << Describe(report.problems);
  }
  // Nothing beyond what the fixture broke: the shipped files around it stay clean.
  EXPECT_EQ(report.problems.size(), c.problems.size()) << Describe(report.problems);
}

// Shared by many cases because the registry refers to other assets: when one of those fails to
// load, the registry entry pointing to it is reported too.
const char* const kRegistry = "Resources/ModuleRegistry.json";

// A fault can show up in several files, and a case lists each of them. In invalid_json,
// GameConfig.json has no JSON tree to point into, so its place is empty, and the registry adds a
// second problem at modules/3, the entry that refers to it. In missing_asset the unknown preset is
// reported where it is named, and modules/1 follows because StartupConfigurator then fails to
// load. To add a case, create the folder and list all that follows from it. The folder name
// becomes part of the test name, so it must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, BrokenAssetsTest,
    ::testing::Values(
        // Structure: every problem of one file, not only the first; a reference to a component that
        // could not be made is not reported a second time.
        BrokenCase{
            "many_in_one_file",
            {{"Scenes/Extra.json", "/objects/0/colour", "unknown key 'colour'"},
             {"Scenes/Extra.json", "/objects/0/components/0", "unknown type 'NoSuchComponent'"},
             {"Scenes/Extra.json", "/objects/0/components/1/fields/bowelFoodSpeed", "expected a number"},
             {"Scenes/Extra.json", "/objects/0/components/1/fields/speed", "unknown field 'speed' of Bowel"},
             {"Scenes/Extra.json", "/objects/0/components/1/fields/bowelBefore", "no object with id 99"},
             {"Scenes/Extra.json", "/objects/0/components/4/fields/materials/1",
              "no asset named 'Materials/NoSuchMaterial'"},
             {"Scenes/Extra.json", "/objects/0/components/1/fields/foodAddingTimeInterval",
              "must be above 0"}}},
        BrokenCase{
            "unknown_keys",
            {{"Resources/Presets/WebPreset.json", "/asets", "unknown key 'asets' of a resource file"},
             {"Resources/Presets/WebPreset.json", "/assets/0/label", "unknown key 'label' of an asset"},
             {"Resources/Presets/WebPreset.json", "/assets/0/fields/TargetFrameRate", "expected an integer"},
             {"Resources/Presets/WebPreset.json", "/assets/1", "'Bowel' is not an asset class"},
             // Files that refer to a broken asset say so; what follows from it is not repeated.
             {"Resources/StartupConfigurator.json", "/assets/0/fields/platformPresets/1/value",
              "asset 'Presets/WebPreset' failed to load"},
             {kRegistry, "/assets/0/fields/modules/1", "asset 'StartupConfigurator' failed to load"}}},
        BrokenCase{"invalid_json",
                   {{"Resources/GameConfig.json", "", "not valid JSON"},
                    {kRegistry, "/assets/0/fields/modules/3", "asset 'GameConfig' failed to load"}}},
        BrokenCase{"missing_asset",
                   {{"Resources/StartupConfigurator.json", "/assets/0/fields/fallbackPreset",
                     "no asset named 'Presets/NoSuchPreset'"},
                    {kRegistry, "/assets/0/fields/modules/1", "asset 'StartupConfigurator' failed to load"}}},
        BrokenCase{
            "duplicate_dictionary_key",
            {{"Resources/StartupConfigurator.json", "/assets/0/fields/platformPresets/1", "duplicate key"},
             {"Resources/StartupConfigurator.json", "/assets/0/fields/platformPresets/2/key",
              "unknown platform 'NoSuchPlatform'"},
             {kRegistry, "/assets/0/fields/modules/1", "asset 'StartupConfigurator' failed to load"}}},
        BrokenCase{
            "broken_scene_list",
            {{"Scenes/SceneList.json", "/scenes/1", "the scene 'Scenes/NoSuchScene.json' does not exist"},
             {"Scenes/SceneList.json", "/scenes/2", "expected a scene path"}}},
        // Values the game cannot work with.
        BrokenCase{"enum_out_of_range",
                   {{"Resources/SplashScreenConfigModule.json", "/assets/0/fields/FadeInEase",
                     "99, which is not an easing curve"},
                    {"Resources/SplashScreenConfigModule.json", "/assets/0/fields/SceneLoadBehaviour",
                     "7, which is not a value of its enumeration"}}},
        BrokenCase{
            "prices_and_intervals",
            {{"Scenes/Extra.json", "/objects/0/components/1/fields/startCost", "a price cannot be negative"},
             {"Scenes/Extra.json", "/objects/0/components/2/fields/costMultiplier", "cannot be negative"},
             {"Scenes/Extra.json", "/objects/0/components/2/fields/maxUpgradeLevel", "levels start at 1"},
             {"Scenes/Extra.json", "/objects/0/components/2/fields/upgradeName",
              "'Speed' is used by /objects/0/components/1 too"},
             {"Scenes/Extra.json", "/objects/1/components/0/fields/rewardedShowTimeInterval", "above 0"},
             {"Scenes/Extra.json", "/objects/1/components/1/fields/PopUpClosingTime", "cannot be negative"},
             {"Scenes/Extra.json", "/objects/2/components/0/fields/bowelFoodSpeed", "cannot be negative"},
             {"Scenes/Extra.json", "/objects/2/components/0/fields/digestionSpeedTimer",
              "cannot be negative"},
             {"Scenes/Extra.json", "/objects/2/components/0/fields/startPercent", "not a track position"},
             {"Scenes/Extra.json", "/objects/2/components/0/fields/checkPointArrays/2", "must ascend"},
             {"Scenes/Extra.json", "/objects/2/components/0/fields/checkPointArrays/3",
              "not a track position"}}},
        BrokenCase{"empty_level_database",
                   {{"Resources/PrefabLevelDatabase.json", "/assets/0/fields/Levels", "has no level"}}},
        BrokenCase{
            "splash_names_no_scene",
            {{"Resources/SplashScreenConfigModule.json", "/assets/0/fields/SceneToLoad", "names no scene"},
             {"Resources/SplashScreenConfigModule.json", "/assets/0/fields/FadeInDuration",
              "cannot be negative"}}},
        BrokenCase{"scene_list_too_short",
                   {{"Resources/SplashScreenConfigModule.json", "/assets/0/fields/SceneLoadBehaviour",
                     "position 1 of the scene list, which has 1 scene(s)"}}},
        BrokenCase{
            "duplicate_registry_entries",
            {{kRegistry, "/assets/0/fields/modules/1",
              "lists the module 'EventBusConfigModule' a second time"},
             {kRegistry, "/assets/0/fields/modules/6", "the LevelServiceLocator must be listed before it"},
             {kRegistry, "/assets/0/fields/modules/9", "refers to no module"}}},
        BrokenCase{"duplicate_remote_keys",
                   {{"Resources/WaveloSDKSettings.json",
                     "/assets/0/fields/m_MaxSettings/InitialInterstitialCooldownRemoteConfig/key",
                     "the remote key 'interstitial_cooldown' is read by "
                     "m_MaxSettings/InterstitialCooldownRemoteConfig "
                     "too"}}},
        BrokenCase{"no_registry", {{kRegistry, "", "no ModuleRegistry asset"}}}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.fixture; });

// The command line's exit codes: 0 clean, 1 problems, 2 a folder that cannot be read.
TEST(DataValidatorTest, ExitCodesTellCleanBrokenAndUnreadable) {
  testsupport::TempDir dir;
  fs::path broken = dir.Path() / "assets";
  // This fixture has a single problem, which is enough for exit code 1.
  MakeAssets(broken, "empty_level_database");
  // An existing file given as the folder must end like a path that does not exist: both are
  // unreadable, code 2, and not a folder with problems, code 1.
  fs::path notAFolder = dir.Path() / "file.json";
  std::ofstream(notAFolder) << "{}";
  struct Case {
    std::string assets;
    int code;
  };
  // The cases go through the real argument parsing, so this also covers --validate and --assets.
  // They share one process, which works because Main returns its code instead of ending the
  // program.
  for (const Case& c : {Case{DIGEST_ASSETS_DIR, 0}, Case{broken.string(), 1}, Case{notAFolder.string(), 2},
                        Case{(dir.Path() / "missing").string(), 2}}) {
    std::vector<std::string> args = {"digest", "--validate", "--assets", c.assets};
    // The pointers refer to the strings in args, so args must stay alive and unchanged until Main
    // has returned. Adding an argument after this loop could move the strings and leave the
    // pointers dangling.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    EXPECT_EQ(digest::app::Main(static_cast<int>(argv.size()), argv.data()), c.code) << c.assets;
  }
}

}  // namespace data_validator_test
