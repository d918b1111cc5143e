/*
 * Checks materials from their parameter table up to the lists a renderer draws with. A parameter
 * can be reached by name or by its interned id, and both lead to the same entry. Materials come
 * from three places here: built directly, registered in memory, or read from JSON in a temporary
 * Resources folder. A MeshRenderer is configured with shared assets but hands out its own
 * instances, and several tests check that a change to an instance does not reach its source.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/data/DataError.h"
#include "engine/data/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class RenderMaterialTest : public testsupport::EngineTest {
 protected:
  void RegisterTypes() override { RegisterRenderTypes(); }
  // Only the empty Resources folder is prepared here; a test writes its assets afterwards and
  // loads them by name.
  void SetUp() override {
    EngineOptions options;
    options.assetsDir = dir.Path();
    MakeEngine(std::move(options));
    std::filesystem::create_directories(dir.Path() / "Resources");
  }

  // The name becomes the file name, and is also what Resources::Load is given.
  void WriteAsset(const std::string& name, const std::string& json) {
    std::ofstream(dir.Path() / "Resources" / (name + ".json")) << json;
  }

  // Resources takes ownership of the material, so the returned pointer is borrowed and must not be
  // deleted.
  static Material* MakeAsset(const std::string& name, Color color) {
    auto material = std::make_unique<Material>();
    material->SetColor(color);
    return static_cast<Material*>(Resources::AddInMemory(name, std::move(material)));
  }

  testsupport::TempDir dir;
};

TEST_F(RenderMaterialTest, PropertyIdsAreInternedOncePerName) {
  int slider = Material::PropertyToID("_Slider");
  EXPECT_EQ(Material::PropertyToID("_Slider"), slider);
  EXPECT_NE(Material::PropertyToID("_Glow"), slider);
  EXPECT_EQ(Material::PropertyName(slider), "_Slider");
  // An id that was never handed out gives an empty name, not a failure.
  EXPECT_EQ(Material::PropertyName(-1), "");

  Material m;
  m.SetFloat("_Slider", 0.25f);
  EXPECT_FLOAT_EQ(m.GetFloat(slider), 0.25f) << "the name and its id address the same parameter";
  m.SetFloat(slider, 0.5f);
  EXPECT_FLOAT_EQ(m.GetFloat("_Slider"), 0.5f);
  // Setting by name and then by id changed one entry; a second one would use up the limited table.
  EXPECT_EQ(m.floatCount(), 1u);
  EXPECT_FALSE(m.HasFloat(Material::PropertyToID("_Glow")));
  EXPECT_FLOAT_EQ(m.GetFloat("_Glow"), 0.0f) << "an unset parameter reads as the default 0";
}

TEST_F(RenderMaterialTest, InstancesCopyTheOriginalAndChangeIndependently) {
  const int slider = Material::PropertyToID("_Slider");
  Material original;
  original.SetName("Bulb");
  original.SetColor({1, 0, 0, 1});
  original.SetFloat(slider, 0.1f);

  // Both instances are made before anything changes, so a later difference can only come from the
  // writes to one of them.
  std::shared_ptr<Material> a = Material::Instantiate(original);
  std::shared_ptr<Material> b = Material::Instantiate(original);
  EXPECT_EQ(a->Name(), "Bulb (Instance)");
  EXPECT_EQ(a->color(), original.color());
  EXPECT_FLOAT_EQ(a->GetFloat(slider), 0.1f);

  a->SetFloat(slider, 0.7f);
  b->SetColor({0, 1, 0, 1});
  EXPECT_FLOAT_EQ(a->GetFloat(slider), 0.7f);
  EXPECT_FLOAT_EQ(b->GetFloat(slider), 0.1f) << "one food's slider never moves another";
  EXPECT_FLOAT_EQ(original.GetFloat(slider), 0.1f) << "the template is untouched";
  EXPECT_EQ(a->color(), (Color{1, 0, 0, 1}));
  EXPECT_NE(a->InstanceId(), b->InstanceId());
}

TEST_F(RenderMaterialTest, AFullParameterTableDropsNewNamesWithOneError) {
  Material m;
  m.SetName("Crowded");
  for (size_t i = 0; i < Material::kMaxFloats; ++i)
    m.SetFloat("_P" + std::to_string(i), static_cast<float>(i));
  // The table is full, so the value is dropped. The second attempt with the same name must stay
  // silent, otherwise code that sets a parameter every frame would flood the log.
  m.SetFloat("_Extra", 1);
  m.SetFloat("_Extra", 2);
  EXPECT_EQ(m.floatCount(), Material::kMaxFloats);
  EXPECT_FALSE(m.HasFloat(Material::PropertyToID("_Extra")));
  EXPECT_EQ(log->Count("Material 'Crowded': no room for the float parameter '_Extra'"), 1u);
  // A full table refuses new names only; _P3 held 3 and takes the 9.
  m.SetFloat("_P3", 9);
  EXPECT_FLOAT_EQ(m.GetFloat("_P3"), 9.0f) << "existing parameters still take values";
}

TEST_F(RenderMaterialTest, AMaterialAssetReadsColourAndParameters) {
  // Here the parameters are a list of key and value pairs; the next asset gives them as one
  // object.
  WriteAsset("Resting", R"({"assets": [{"id": 1, "type": "Material", "name": "Resting",
      "fields": {"color": "#ff0000", "floats": [{"key": "_Slider", "value": 2}, {"key": "_Width", "value": 0.5}]}}]})");
  WriteAsset("Plain", R"({"assets": [{"id": 1, "type": "Material", "name": "Plain",
      "fields": {"floats": {"_Slider": 0.25}}}]})");
  Material* resting = Resources::Load<Material>("Resting");
  ASSERT_NE(resting, nullptr);
  EXPECT_EQ(resting->color(), (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(resting->GetFloat("_Slider"), 2.0f);
  EXPECT_FLOAT_EQ(resting->GetFloat("_Width"), 0.5f);
  Material* plain = Resources::Load<Material>("Plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_FLOAT_EQ(plain->GetFloat("_Slider"), 0.25f) << "an object of name to number is read too";
}

TEST_F(RenderMaterialTest, BadParameterDataFailsNamingTheFileAndPlace) {
  struct Case {
    const char* name;
    const char* floats;
    const char* expected;
  };
  // Each row breaks one rule of the floats field: a repeated key, a value that is text, a missing
  // key, nine names where eight fit, and a value that is neither a list nor an object.
  const Case cases[] = {
      {"Twice", R"([{"key": "_Slider", "value": 1}, {"key": "_Slider", "value": 2}])", "given twice"},
      {"NotNumber", R"([{"key": "_Slider", "value": "high"}])", "must be a number"},
      {"NoKey", R"([{"value": 1}])", "text \"key\""},
      {"TooMany", R"({"a": 1, "b": 2, "c": 3, "d": 4, "e": 5, "f": 6, "g": 7, "h": 8, "i": 9})",
       "at most 8 float parameters"},
      {"Scalar", "3", "expected an array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAsset(
        c.name,
        std::string(R"({"assets": [{"id": 1, "type": "Material", "name": "M", "fields": {"floats": )") +
            c.floats + "}}]}");
    try {
      (void)Resources::Load<Material>(c.name);
      ADD_FAILURE() << "expected a DataError";
    } catch (const DataError& e) {
      // The message has to name the file, the field and the reason, so that whoever edits the data
      // can find the place.
      std::string message = e.what();
      EXPECT_NE(message.find(std::string(c.name) + ".json"), std::string::npos) << message;
      EXPECT_NE(message.find("floats"), std::string::npos) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
  }
}

TEST_F(RenderMaterialTest, RendererDrawsOwnInstancesOfItsConfiguredMaterials) {
  Material* resting = MakeAsset("Resting", {0, 0, 1, 1});
  auto* renderer = GameObject::Create("Track")->AddComponent<MeshRenderer>();
  // A freshly made asset has no _Slider, so the HasFloat check below would reveal a write that
  // leaked through to it.
  renderer->SetSharedMaterial(resting);
  EXPECT_EQ(renderer->sharedMaterial().Get(), resting);

  const MaterialList& list = renderer->materials();
  ASSERT_EQ(list.size(), 1u);
  ASSERT_NE(list[0], nullptr);
  EXPECT_NE(list[0].get(), resting) << "the renderer draws an instance, not the asset";
  EXPECT_EQ(list[0]->color(), resting->color());
  list[0]->SetFloat("_Slider", 0.9f);
  EXPECT_FALSE(resting->HasFloat(Material::PropertyToID("_Slider"))) << "the asset is never changed";
  // Were instances made on each read, the 0.9 set above would be lost with the old one.
  EXPECT_EQ(renderer->materials()[0], list[0]) << "instances are made once, on the first read";
}

TEST_F(RenderMaterialTest, MaterialListIsReplacedAsAWholeAndKeepsDistinctEntries) {
  const int slider = Material::PropertyToID("_Slider");
  Material* resting = MakeAsset("Resting", {0, 0, 1, 1});
  Material bulb;
  bulb.SetColor({1, 1, 0, 1});
  auto* renderer = GameObject::Create("Track")->AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(resting);

  // What a track does for every food: the current entries in order, plus a new bulb at the end.
  for (int food = 0; food < 3; ++food) {
    // This copies the list but not the materials: the entries are shared pointers, so existing
    // instances keep their identity and values when the list is put back.
    MaterialList next = renderer->materials();
    next.push_back(Material::Instantiate(bulb));
    renderer->SetMaterials(std::move(next));
  }
  // The resting entry and three bulbs.
  ASSERT_EQ(renderer->materials().size(), 4u);
  // The values 0.1, 0.2 and 0.3 differ so that a mixed-up or shared entry shows.
  for (size_t i = 1; i < 4; ++i) renderer->materials()[i]->SetFloat(slider, 0.1f * static_cast<float>(i));
  EXPECT_FLOAT_EQ(renderer->materials()[1]->GetFloat(slider), 0.1f);
  EXPECT_FLOAT_EQ(renderer->materials()[3]->GetFloat(slider), 0.3f);

  // Dropping entry 0: the oldest bulb becomes the resting entry and keeps its value.
  std::weak_ptr<Material> dropped = renderer->materials()[0];
  // The weak pointer above does not keep entry 0 alive, while this one holds the bulb so that its
  // identity can be compared after the move.
  std::shared_ptr<Material> oldest = renderer->materials()[1];
  // The shorter list is built in full before the renderer lets go of the old one, so the iterators
  // stay valid while they are read.
  renderer->SetMaterials(MaterialList(renderer->materials().begin() + 1, renderer->materials().end()));
  ASSERT_EQ(renderer->materials().size(), 3u);
  EXPECT_EQ(renderer->materials()[0], oldest);
  EXPECT_FLOAT_EQ(renderer->materials()[0]->GetFloat(slider), 0.1f);
  // The list was the last holder of entry 0; a copy kept elsewhere, in the renderer or here, would
  // make this fail.
  EXPECT_TRUE(dropped.expired()) << "a dropped instance is freed with its last holder";
  EXPECT_EQ(renderer->BaseColor(), bulb.color()) << "entry 0 colours the mesh";

  // An empty list is allowed, and BaseColor then has no entry 0 to read.
  renderer->SetMaterials({});
  EXPECT_EQ(renderer->BaseColor(), renderer->color()) << "no material: the fallback colour";
}

TEST_F(RenderMaterialTest, ARendererReadFromDataInstancesItsAssetMaterials) {
  // Registered before the prefab is loaded, because the prefab refers to it by this name.
  MakeAsset("Resting", {0, 1, 0, 1});
  WriteAsset("TrackPrefab", R"({"prefab": {"id": 1, "name": "Track", "components": [
      {"type": "MeshRenderer", "id": 2, "fields": {"materials": [{"asset": "Resting"}, null],
       "color": "#808080", "sortingOrder": 3}}]}})");
  GameObject* prefab = Resources::Load<GameObject>("TrackPrefab");
  ASSERT_NE(prefab, nullptr);
  auto* renderer = prefab->GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->sortingOrder(), 3);
  ASSERT_EQ(renderer->materials().size(), 2u) << "a missing entry keeps its place";
  ASSERT_NE(renderer->materials()[0], nullptr);
  EXPECT_EQ(renderer->materials()[0]->color(), (Color{0, 1, 0, 1}));
  // The null stays null and no default material takes its place, so code walking the list has to
  // check its entries.
  EXPECT_EQ(renderer->materials()[1], nullptr);
}

}  // namespace
