/*
 * Takes scene files, resource files and template copies through a whole engine, reading fixture
 * files from disk. TestLinker and TestAsset supply the fields those files fill in, among them
 * references between components, objects and assets. The fixture registers both types and builds
 * an engine with two scenes and two resource roots. LoadScene returns a handle at once, but the
 * scene is filled when a frame runs, so tests call Frames(1) before looking at the result.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/ScriptableObject.h"
#include "engine/data/DataError.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Find.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class TestAsset : public ScriptableObject {
 public:
  int value = 0;
  Ref<TestAsset> other;
  static void DescribeFields(Fields<TestAsset>& f) {
    f.Add("value", &TestAsset::value).Add("other", &TestAsset::other);
  }
};

class TestLinker : public MonoBehaviour {
 public:
  int count = 0;
  float speed = 0;
  std::string label;
  std::vector<float> values;
  Ref<TestLinker> other;
  Ref<GameObject> target;
  Ref<TestAsset> asset;
  // Tells three cases apart: -1 means Awake has not run, -2 means it ran while `other` was unset,
  // and anything else is the count `other` had at that moment.
  int awakeSawCount = -1;
  void Awake() override { awakeSawCount = other ? other->count : -2; }
  // These names are the keys a file may use; any other key is refused as an unknown field.
  // awakeSawCount is left out, so its value can come only from Awake.
  static void DescribeFields(Fields<TestLinker>& f) {
    f.Add("count", &TestLinker::count)
        .Add("speed", &TestLinker::speed)
        .Add("label", &TestLinker::label)
        .Add("values", &TestLinker::values)
        .Add("other", &TestLinker::other)
        .Add("target", &TestLinker::target)
        .Add("asset", &TestLinker::asset);
  }
};

class DataTest : public testsupport::EngineTest {
 protected:
  void RegisterTypes() override {
    TypeRegistry::Register<TestAsset, ScriptableObject>("TestAsset");
    TypeRegistry::Register<TestLinker, MonoBehaviour>("TestLinker");
  }
  // Does not call the base SetUp: the engine is made here, with options of its own.
  void SetUp() override {
    EngineOptions options;
    options.assetsDir = Fixture("engine");
    // The position in this list is the number LoadScene takes: 0 is Linked, 1 is Other.
    options.buildScenes = {"scenes/Linked.json", "scenes/Other.json"};
    MakeEngine(std::move(options));
    // The order matters: objects from rootA come before those from rootB, which is why Config
    // gives 7 and then 8.
    Resources::SetRoots({Fixture("engine/rootA"), Fixture("engine/rootB")});
  }
  static size_t ObjectCount(Scene scene) { return SceneManager::Data(scene)->objects.size(); }
};

TEST_F(DataTest, ASceneFileBuildsObjectsWithResolvedReferencesBeforeAwake) {
  Scene scene = SceneManager::LoadScene(0);
  EXPECT_TRUE(scene.IsValid());
  EXPECT_FALSE(scene.isLoaded()) << "loads finish at the end of the frame";
  Frames(1);
  ASSERT_TRUE(scene.isLoaded());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Linked");
  auto linkers = FindObjectsByType<TestLinker>();
  ASSERT_EQ(linkers.size(), 2u);
  TestLinker* first = linkers[0];
  EXPECT_EQ(first->count, 3);
  EXPECT_FLOAT_EQ(first->speed, 1.5f);
  EXPECT_EQ(first->label, "first");
  EXPECT_EQ(first->values, (std::vector<float>{0.2f, 0.5f}));
  EXPECT_EQ(first->other.Get(), linkers[1]);
  EXPECT_EQ(first->target->Name(), "Child");
  EXPECT_FALSE(first->target->activeSelf());
  EXPECT_EQ(first->asset->value, 7) << "the first root's asset";
  // A result of 0 instead of -2 shows that `other` was already set when Awake ran.
  EXPECT_EQ(first->awakeSawCount, 0) << "Awake runs after every reference of the file is set";
  // The search returned this linker although it is disabled, so the count of 2 above includes
  // disabled components.
  EXPECT_FALSE(linkers[1]->enabled());
  EXPECT_EQ(linkers[1]->other.Get(), linkers[1]) << "a reference to an object means its component";
  EXPECT_EQ(first->transform()->localPosition(), (Vector3{1, 2, 3}));
}

TEST_F(DataTest, SingleLoadsReplaceScenesAndPersistentObjectsSurvive) {
  SceneManager::LoadScene(0);
  Frames(1);
  GameObject* keeper = GameObject::Create("keeper");
  DontDestroyOnLoad(keeper);
  // A Ref turns false once its object is destroyed, whereas a raw pointer would dangle. That makes
  // it possible to ask after the load which of the two objects survived.
  Ref<GameObject> keeperRef(keeper);
  Ref<TestLinker> old(FindFirstObjectByType<TestLinker>());
  SceneManager::LoadScene("scenes/Other.json");
  Frames(1);
  EXPECT_FALSE(old);
  EXPECT_TRUE(keeperRef);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Other");
  // The surviving keeper does not add a scene to the count.
  EXPECT_EQ(SceneManager::sceneCount(), 1);

  Scene additive = SceneManager::LoadScene(0, LoadSceneMode::Additive);
  Frames(1);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Other");
  // Linked brings two linkers and Other has one, so 3 together; unloading Linked leaves 1.
  EXPECT_EQ(FindObjectsByType<TestLinker>().size(), 3u);
  // The true result says only that the unload was accepted. The handle stays valid until the next
  // frame has run.
  EXPECT_TRUE(SceneManager::UnloadSceneAsync(additive));
  EXPECT_TRUE(additive.IsValid());
  Frames(1);
  EXPECT_FALSE(additive.IsValid());
  EXPECT_EQ(FindObjectsByType<TestLinker>().size(), 1u);
}

// A scene file that has to fail, with a fragment of the error expected in the log.
struct BadScene {
  const char* path;
  const char* message;
};

class BadSceneTest : public DataTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneTest, FailsWithTheFileAndPlaceAndLeavesNothingBehind) {
  Scene scene = SceneManager::LoadScene(GetParam().path);
  // The load fails inside the frame, so the error arrives in the log and not as an exception to
  // the caller.
  Frames(1);
  EXPECT_TRUE(log->Contains(LogSeverity::Error, GetParam().message)) << GetParam().path;
  EXPECT_TRUE(log->Contains(LogSeverity::Error, GetParam().path));
  // The scene itself outlives the failed load: ObjectCount dereferences its data, which has to
  // exist for the count of 0 to be read.
  EXPECT_EQ(ObjectCount(scene), 0u);
  EXPECT_EQ(FindFirstObjectByType<TestLinker>(), nullptr);
}

// The unknown type is in the second object, so a loader that kept the objects before a fault would
// be caught by that row.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSceneTest,
    ::testing::Values(
        BadScene{"scenes/Malformed.json", "not valid JSON"},
        BadScene{"scenes/UnknownType.json", "/objects/1/components/0: unknown type 'NoSuchComponent'"},
        BadScene{"scenes/UnknownField.json", "/fields/speeed: unknown field 'speeed' of TestLinker"},
        BadScene{"scenes/Dangling.json", "/fields/other: no object with id 99 in this file"},
        BadScene{"scenes/WrongKind.json", "/fields/count: expected an integer"},
        BadScene{"scenes/Missing.json", "cannot open"}));

TEST_F(DataTest, ResourcesLoadEveryObjectOfANameAcrossRoots) {
  auto all = Resources::LoadAll<TestAsset>("Config");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->value, 7);
  EXPECT_EQ(all[1]->value, 8);
  // Compares pointers, not values: the second call has to return the very same object.
  EXPECT_EQ(Resources::LoadAll<TestAsset>("Config")[0], all[0]) << "loaded once, then cached";
  EXPECT_TRUE(Resources::LoadAll<TestAsset>("Nothing").empty());
  EXPECT_TRUE(Resources::LoadAll<TestAsset>("../rootB/Config").empty()) << "names cannot leave the roots";
  // Unlike a missing name, which gives an empty list, a file that exists but is faulty throws, and
  // it does so straight to the caller.
  EXPECT_THROW(Resources::LoadAll<TestAsset>("BadRef"), DataError);
  try {
    Resources::LoadAll<TestAsset>("Cycle");
    FAIL();
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("cycle"), std::string::npos) << e.what();
  }
}

TEST_F(DataTest, InstantiatedTemplatesRemapInnerReferencesAndKeepOuterOnes) {
  SceneManager::LoadScene(1);
  Frames(1);
  GameObject* widget = Resources::Load<GameObject>("Widget");
  ASSERT_NE(widget, nullptr);
  // The Widget template has a TestLinker too, yet the search returns the scene's own.
  EXPECT_EQ(FindFirstObjectByType<TestLinker>()->gameObject()->Name(), "OtherRoot")
      << "templates are not found";
  GameObject* a = Instantiate(widget);
  GameObject* b = Instantiate(widget);
  auto* la = a->GetComponent<TestLinker>();
  auto* lb = b->GetComponent<TestLinker>();
  EXPECT_EQ(a->Name(), "Widget(Clone)");
  // The template's target is its own child, so each copy has to point at its own child and not at
  // the template's or the other copy's.
  EXPECT_EQ(la->target.Get(), a->transform()->GetChild(0)->gameObject());
  EXPECT_EQ(lb->target.Get(), b->transform()->GetChild(0)->gameObject());
  EXPECT_EQ(la->asset.Get(), lb->asset.Get()) << "assets are shared, not copied";
  EXPECT_EQ(a->transform()->localPosition(), (Vector3{5, 0, 0}));
  la->count = 41;
  // Copying a component returns the matching component of the copy. The value 41 was set at run
  // time, so the copy takes the live state and not that of the template.
  auto* lc = Instantiate(la);
  EXPECT_EQ(lc->count, 41);
  EXPECT_NE(lc, la);
  EXPECT_EQ(a->scene(), SceneManager::GetActiveScene());
}

}  // namespace
