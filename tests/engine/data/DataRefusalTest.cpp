// Data files that must not load: each fails with a message naming the file, the place (a JSON
// pointer into the file as written, or a line and column) and what is wrong, and leaves nothing
// behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneData.h"
#include "engine/data/DataError.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

// One file that has to be refused. The rows are filled by position, so the order of the members
// matters. `expected` need only be the beginning of what follows the file name, which lets a row
// stop before the parser's detailed wording.
struct RefusalCase {
  const char* name;
  bool resource;         // a Resources file (loaded by name) rather than a scene file
  std::string text;      // the file's content
  std::string expected;  // the message after "<file>: "
};

// Wraps the given components in a single object, so their places begin with
// /objects/0/components/0.
std::string Objects(const std::string& components) {
  return R"({"objects": [{"name": "A", "components": [)" + components + "]}]}";
}

// Lines and columns count from 1 and point at the start of the offending token: in the first row,
// 28 characters precede 1e400 on the second line, hence column 29. In a JSON pointer "~" is
// written ~0 and "/" is written ~1, so the key a/b~c becomes a~1b~0c. Values such as -1e39 are
// valid doubles but lie beyond a float's range of about 3.4e38, so they pass the parser and have
// to be refused by the field's reader.
const RefusalCase kCases[] = {
    {"a number beyond a double in a resource file", true,
     "{\"assets\": [\n  {\"type\": \"Material\", \"x\": 1e400}]}",
     "line 2, column 29: not valid JSON: number overflow parsing '1e400'"},
    {"a number beyond a double in a scene file", false, "{\"objects\": [{\"name\": 1e400}]}",
     "line 1, column 23: not valid JSON: number overflow parsing '1e400'"},
    {"a syntax error", false, "{\"objects\": [\n  }", "line 2, column 3: not valid JSON: syntax error"},
    {"a fault inside a prefab names the prefab's own place", true,
     R"({"prefab": {"name": "P", "children": [{"name": "C", "components": [{"type": "Nope"}]}]}})",
     "/prefab/children/0/components/0: unknown type 'Nope'"},
    {"a place through a key holding a slash", false,
     R"({"objects": [{"name": "A", "transform": {"a/b~c": 1}}]})",
     "/objects/0/transform/a~1b~0c: unknown field 'a/b~c' of Transform"},
    {"a second Transform", false, Objects(R"({"type": "Transform"})"),
     "/objects/0/components/0: 'Transform' is part of every object; give its fields under \"transform\" "
     "instead"},
    {"an enumeration value below the first", false,
     Objects(R"({"type": "LegacyAnimation", "fields": {"clips": [{"name": "c", "wrapMode": -1}]}})"),
     "/objects/0/components/0/fields/clips/0/wrapMode: -1 is not a value of AnimationWrapMode (0 to 3)"},
    {"an enumeration value past the last", false,
     Objects(R"({"type": "LegacyAnimation", "fields": {"clips": [{"name": "c", "wrapMode": 4}]}})"),
     "/objects/0/components/0/fields/clips/0/wrapMode: 4 is not a value of AnimationWrapMode (0 to 3)"},
    {"a vector part beyond a float", false, R"({"objects": [{"transform": {"position": [0, 1e300, 0]}}]})",
     "/objects/0/transform/position/1: expected a finite number, not 1e+300"},
    {"a rotation part beyond a float", false, R"({"objects": [{"transform": {"rotation": [0, 0, -1e39]}}]})",
     "/objects/0/transform/rotation/2: expected a finite number, not -1e+39"},
    {"a colour part beyond a float", false,
     Objects(R"({"type": "Camera", "fields": {"backgroundColor": [1, 1e300, 0]}})"),
     "/objects/0/components/0/fields/backgroundColor/1: expected a finite number, not 1e+300"},
    {"a camera size of 0", false, Objects(R"({"type": "Camera", "fields": {"orthographicSize": 0}})"),
     "/objects/0/components/0/fields/orthographicSize: expected a size above 0, not 0"},
    {"a negative camera size", false, Objects(R"({"type": "Camera", "fields": {"orthographicSize": -5}})"),
     "/objects/0/components/0/fields/orthographicSize: expected a size above 0, not -5"},
};

class DataRefusalTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterRenderTypes();
    Resources::SetRoots({temp.Path()});
  }

  // The message of loading `c`, and whether the load left any object behind.
  std::string Load(const RefusalCase& c, const std::string& fileName) {
    const std::filesystem::path file = temp.Path() / fileName;
    engine::test::WriteBytes(file, c.text);
    try {
      // A resource is asked for by its stem, Case0 for Case0.json, and is found through the root
      // set in SetUp. A scene file is given by path together with the name to show in messages.
      if (c.resource) {
        (void)Resources::LoadAllObjects(file.stem().string());
      } else {
        // The scene is not removed after a failed read, so LiveObjects still sees whatever was put
        // into it.
        Scene scene = SceneManager::CreateScene(fileName);
        SceneLoader::ReadSceneFile(file, fileName, *SceneManager::Data(scene));
      }
    } catch (const DataError& e) {
      return e.what();
    }
    // No row expects this text, so a file that loads by mistake fails the comparison with a
    // readable reason.
    return "(it loaded)";
  }

  // Adds up the loaded scenes and the asset holder, because a failed resource file would leave its
  // objects in the holder and not in a scene. Objects already destroyed but still listed do not
  // count.
  static size_t LiveObjects() {
    size_t live = 0;
    std::vector<SceneData*> scenes = SceneManager::LoadedScenes(true);
    scenes.push_back(&SceneManager::AssetHolder());
    for (SceneData* scene : scenes)
      for (const auto& object : scene->objects) live += object->IsAlive() ? 1 : 0;
    return live;
  }

  testsupport::TempDir temp;
};

TEST_F(DataRefusalTest, EachFaultNamesTheFileThePlaceAndWhatIsWrong) {
  int n = 0;
  for (const RefusalCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each row gets a name of its own, since all files share one folder and one engine during the
    // loop. The numbers follow the table: the first row is Case0.json.
    const std::string fileName = "Case" + std::to_string(n++) + ".json";
    const std::string message = Load(c, fileName);
    // Resource messages begin with the full normalized path, scene messages with the name passed
    // to ReadSceneFile.
    const std::string display = c.resource ? (temp.Path() / fileName).lexically_normal().string() : fileName;
    // rfind from position 0 can match only at the very start, so this is a starts-with test; a
    // match further along gives npos.
    EXPECT_EQ(message.rfind(display + ": " + c.expected, 0), 0u) << message;
    // Checked after every row because the scenes pile up over the loop: the first row with a count
    // above 0 is the one that left something.
    EXPECT_EQ(LiveObjects(), 0u) << "a half-loaded file was left";
  }
}

TEST_F(DataRefusalTest, AHugeValueQuotedInAMessageIsCutWithItsSizeNoted) {
  // 1024 * 1024 = 1048576, the byte count the messages have to state.
  const std::string huge(1024 * 1024, 'T');
  // `expected` stays empty because Load does not read it; the message is checked piece by piece
  // below.
  const RefusalCase c{"a 1 MB type name", false, Objects(R"({"type": ")" + huge + R"("})"), ""};
  const std::string message = Load(c, "Huge.json");
  EXPECT_LT(message.size(), 300u);
  EXPECT_NE(message.find("Huge.json: /objects/0/components/0: unknown type 'TTTT"), std::string::npos)
      << message;
  EXPECT_NE(message.find("... (1048576 bytes)'"), std::string::npos) << message;

  // An unknown key is named twice, in the place and in the quoted field name, so both have to be
  // cut. That is why the limit is 400 here and not 300.
  const RefusalCase key{"a 1 MB key", false, R"({"objects": [{"transform": {")" + huge + R"(": 1}}]})", ""};
  const std::string keyMessage = Load(key, "HugeKey.json");
  EXPECT_LT(keyMessage.size(), 400u);
  EXPECT_NE(keyMessage.find("(1048576 bytes)"), std::string::npos) << keyMessage;
}

}  // namespace
