/*
 * Covers the edge cases of reading scenes and templates from JSON: optional references, destroyed
 * templates, extreme nesting, and references and enumeration values that must be refused. Scene
 * tests pass a text to ReadScene, which parses it, reads it into a newly created scene and returns
 * the message of a DataError for comparison. Template tests write files to a temporary folder and
 * load them by name through Resources. The texts name the component class by its registered name,
 * EdgePointer, so the fixture registers it before any text is read.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneData.h"
#include "engine/data/DataError.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// One byte wide, so 257 narrowed to it would become 1, a valid value. A range check made after the
// conversion would miss that.
enum class Mode : uint8_t { Off = 0, On = 1 };

}  // namespace

// Two values, so 0 and 1 are accepted. The specialization stands outside the unnamed namespace, as
// the language asks, and has to come before the first use that needs the count for Mode.
template <>
struct engine::EnumValueCount<Mode> : std::integral_constant<int, 2> {};

namespace {

class Pointer : public MonoBehaviour {
 public:
  std::optional<Ref<GameObject>> maybe;
  Mode mode = Mode::Off;
  static void DescribeFields(Fields<Pointer>& f) {
    f.Add("maybe", &Pointer::maybe).Add("mode", &Pointer::mode);
  }
};

class DataReadingTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    TypeRegistry::Register<Pointer, MonoBehaviour>("EdgePointer");
  }
  // Reads `text` as a scene into a fresh scene; returns the error message, empty on success.
  static std::string ReadScene(const std::string& text, Scene* out = nullptr) {
    Scene scene = SceneManager::CreateScene("edge");
    // Handed out before reading, so the caller can look at the scene even when the read throws.
    if (out) *out = scene;
    ReadContext ctx("edge.json");
    // DataError alone becomes a message. Malformed JSON makes Json::parse throw a different type,
    // which would leave this function, so the texts given here have to be well formed.
    try {
      SceneLoader::ReadScene(Json::parse(text), ctx, *SceneManager::Data(scene));
    } catch (const DataError& e) {
      return e.what();
    }
    return {};
  }
};

TEST_F(DataReadingTest, OptionalReferencesResolve) {
  Scene scene;
  ASSERT_EQ(ReadScene(R"({"objects": [{"id": 1, "name": "target"},
      {"name": "holder", "components": [{"type": "EdgePointer", "fields": {"maybe": {"ref": 1}}}]}]})",
                      &scene),
            "");
  auto* p = FindFirstObjectByType<Pointer>();
  ASSERT_NE(p, nullptr);
  // Two separate steps: the optional has to be filled, and the reference inside it has to lead to
  // the object with id 1.
  ASSERT_TRUE(p->maybe.has_value());
  ASSERT_TRUE(*p->maybe);
  EXPECT_EQ((*p->maybe)->Name(), "target");
}

TEST_F(DataReadingTest, DestroyedTemplatesAreNoLongerLoaded) {
  testsupport::TempDir dir;
  { std::ofstream(dir.Path() / "Thing.json") << R"({"prefab": {"name": "Thing"}})"; }
  Resources::SetRoots({dir.Path()});
  GameObject* prefab = Resources::Load<GameObject>("Thing");
  ASSERT_NE(prefab, nullptr);
  Destroy(prefab);
  Frames(2);
  // The file is still on disk, yet the result is null: a destroyed template is neither handed out
  // again nor read anew.
  EXPECT_EQ(Resources::Load<GameObject>("Thing"), nullptr);
}

// Builds the openings, the core and the closings in turn: "[", "" and "]" at depth 2 give "[[]]".
std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  text += inner;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

TEST_F(DataReadingTest, DeeplyNestedFilesFailWithAMessageInsteadOfExhaustingTheStack) {
  const int depth = 20000;
  Scene scene;
  std::string error =
      ReadScene(R"({"objects": [)" + Nested(R"({"children": [)", "", "]}", depth) + "]}", &scene);
  // Looks for the start of the place only, since the whole pointer grows with every level. The
  // failure output is cut to 200 characters for the same reason.
  EXPECT_NE(error.find("edge.json: /objects/0/children/0/children/0"), std::string::npos)
      << error.substr(0, 200);
  EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error.substr(error.size() - 200);
  // The outer objects were valid, so a reader that kept what it had built before failing would
  // leave them here.
  EXPECT_EQ(SceneManager::Data(scene)->objects.size(), 0u);

  // The outermost array holds one array instead of three numbers, so the message stops at position
  // and names no index below it.
  error = ReadScene(R"({"objects": [{"transform": {"position": )" + Nested("[", "", "]", depth) + "}}]}");
  EXPECT_NE(error.find("/objects/0/transform/position: expected an array of 3 numbers"), std::string::npos)
      << error;

  testsupport::TempDir dir;
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before Load reads it.
  std::ofstream(dir.Path() / "Deep.json")
      << R"({"prefab": )" + Nested(R"({"children": [)", "", "]}", depth) + "}";
  Resources::SetRoots({dir.Path()});
  try {
    (void)Resources::Load<GameObject>("Deep");
    ADD_FAILURE() << "a too deep template loaded";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("nested deeper than"), std::string::npos);
  }
  // Templates are kept in the asset holder rather than in a scene, so this is where a half-built
  // one would show.
  EXPECT_TRUE(SceneManager::AssetHolder().objects.empty());
}

TEST_F(DataReadingTest, BadExternalReferenceIsADataError) {
  std::string error = ReadScene(
      R"({"objects": [{"components": [{"type": "EdgePointer", "fields": {"maybe": {"ext": "x"}}}]}]})");
  EXPECT_NE(error.find("/objects/0/components/0/fields/maybe"), std::string::npos) << error;
}

TEST_F(DataReadingTest, EnumerationValuesOutOfRangeFailInsteadOfWrapping) {
  // The valid value comes first, to show that the text's shape is fine and that the refusals below
  // are due to the number alone.
  EXPECT_EQ(ReadScene(R"({"objects": [{"components": [{"type": "EdgePointer", "fields": {"mode": 1}}]}]})"),
            "");
  EXPECT_EQ(FindFirstObjectByType<Pointer>()->mode, Mode::On);
  // Past the underlying type (it would wrap), past the last value, and below the first.
  for (const char* value : {"257", "2", "-1"}) {
    // fmt turns each doubled brace into one, and the single {} takes the value, so "257" gives
    // {"mode": 257}.
    std::string error = ReadScene(fmt::format(
        R"({{"objects": [{{"components": [{{"type": "EdgePointer", "fields": {{"mode": {}}}}}]}}]}})",
        value));
    EXPECT_NE(error.find(fmt::format(
                  "/objects/0/components/0/fields/mode: {} is not a value of Mode (0 to 1)", value)),
              std::string::npos)
        << error;
  }
}

}  // namespace
