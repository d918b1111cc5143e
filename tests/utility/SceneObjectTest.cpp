// Conveniences over scene objects: coordinates, interpolation, resets, null-safe access, routines
// on hosts, descendants by tag and layer, components behind collision volumes, trigger adapters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineFixture.h"
#include "tests/utility/UtilitySceneFixture.h"
#include "utility/Extensions.h"
#include "utility/TriggerEventAdapter.h"

namespace Vantro::Keldra::Common::Utility {
namespace {

using namespace Extensions;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Allows for the rounding left by scaling and rotating through a parent. Tests use plain equality
// where the expected values come out exactly.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The parent stands at x 10 with scale 2, so the child's local (1, 2, 3) is (12, 4, 6) in the
// world. The expected numbers in the tests follow from this arrangement.
class SceneObjectTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    parent = GameObject::Create("Parent");
    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition({1, 2, 3});
  }
  // The object keeps its local values when parented. A null tag leaves the tag it was created
  // with, while the layer is always written.
  GameObject* MakeChild(const char* name, GameObject* of, const char* tag = nullptr, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(of->transform(), false);
    if (tag) go->SetTag(tag);
    go->SetLayer(layer);
    return go;
  }
  // Keeps the order of the input, so comparing names also checks the traversal order.
  static std::vector<std::string> Names(const std::vector<Transform*>& transforms) {
    std::vector<std::string> out;
    for (Transform* t : transforms) out.push_back(t->gameObject()->Name());
    return out;
  }
  GameObject* parent = nullptr;
  GameObject* child = nullptr;
};

TEST_F(SceneObjectTest, OneCoordinateChangesInItsSpace) {
  // The calls alternate between a GameObject and a Transform argument to cover both overloads.
  SetLocalPosX(child, 5);
  SetLocalPosY(child->transform(), 6);
  SetLocalPosZ(child, 7);
  EXPECT_EQ(child->transform()->localPosition(), (Vector3{5, 6, 7}));
  SetWorldPosX(child, 14);  // local 2 under a parent at 10 scaled by 2
  // The parent's y and z are 0, so only its scale counts here: 2 / 2 gives local 1 and -2 / 2
  // gives local -1.
  SetWorldPosY(child, 2);
  SetWorldPosZ(child, -2);
  ExpectNear(child->transform()->localPosition(), {2, 1, -1});
  // The step is a maximum distance: 2 with step 5 stops at 0 instead of passing it, and 1 with
  // step 0.25 becomes 0.75. A negative step moves nothing, so z stays at -1 rather than being
  // pushed away from zero.
  MoveLocalXTowardsZero(child, 5);
  MoveLocalYTowardsZero(child, 0.25f);
  MoveLocalZTowardsZero(child, -1);
  ExpectNear(child->transform()->localPosition(), {0, 0.75f, -1});

  SetPose(child, {{12, 0, 0}, Quaternion::Euler(0, 90, 0)});
  ExpectNear(child->transform()->position(), {12, 0, 0});
  // The local reset puts the child on its parent, at world x 10. Only the world reset below brings
  // it to the world origin, whatever the parent's position.
  ResetLocalPosRot(child);
  EXPECT_EQ(child->transform()->localPosition(), Vector3());
  EXPECT_EQ(child->transform()->localRotation(), Quaternion::Identity());
  ResetWorldPosRot(child);
  ExpectNear(child->transform()->position(), {});

  // The cast picks the Transform overload, since a bare nullptr would be ambiguous between the two
  // pointer types.
  EXPECT_THROW(SetLocalPosX(static_cast<Transform*>(nullptr), 1), engine::MissingReferenceError);
  // The pointer is kept after destruction on purpose: the helper has to notice the dead object and
  // name itself in the error.
  engine::DestroyImmediate(child);
  try {
    SetWorldPosY(child, 1);
    ADD_FAILURE() << "no exception";
  } catch (const engine::MissingReferenceError& e) {
    EXPECT_STREQ(e.what(), "SetWorldPosY: the transform is missing or destroyed");
  }
}

TEST_F(SceneObjectTest, InterpolationClampsItsFraction) {
  Transform* t = child->transform();
  // Halfway from (1, 2, 3) to (3, 2, 3) is (2, 2, 3), which is both returned and stored. The next
  // call starts from that stored value, and its fraction of -1 counts as 0, so it returns the same
  // position.
  EXPECT_EQ(LerpLocalPosition(t, {3, 2, 3}, 0.5f), (Vector3{2, 2, 3}));
  EXPECT_EQ(LerpLocalPosition(t, {9, 9, 9}, -1), (Vector3{2, 2, 3}));
  // A fraction of 2 counts as 1 and lands on the target instead of going past it. This pair works
  // in world space, so the parent's offset and scale do not show in the result.
  ExpectNear(LerpPosition(t, {20, 0, 0}, 2), {20, 0, 0});
  ExpectNear(t->position(), {20, 0, 0});
  // The child's scale was never set and starts at 1, so halfway to 3 is 2.
  EXPECT_EQ(LerpLocalScale(t, {3, 3, 3}, 0.5f), (Vector3{2, 2, 2}));
  const Quaternion half = SlerpLocalRotation(t, Quaternion::Euler(0, 0, 90), 0.5f);
  EXPECT_NEAR(half.EulerAngles().z, 45, 1e-3f);
  SlerpRotation(t, Quaternion::Euler(0, 0, 90), 7);
  EXPECT_NEAR(t->rotation().EulerAngles().z, 90, 1e-3f);
}

TEST_F(SceneObjectTest, NullSafeAccessorsAndHosts) {
  auto* image = child->AddComponent<engine::Image>();
  SetColorAlpha(image, 0.25f);
  EXPECT_EQ(image->color().a, 0.25f);
  EXPECT_EQ(MaybeGameObject(image), child);
  EXPECT_EQ(MaybeTransform(child), child->transform());
  EXPECT_EQ(MaybeGetComponent<engine::Image>(child->transform()), image);
  EXPECT_EQ(Maybe(
                child, [](GameObject& g) { return g.Name(); }, std::string("none")),
            "Child");
  int ran = 0;
  // The counter is a parameter and not a capture because a coroutine copies its parameters into
  // its frame, while captures stay in the lambda object and would dangle if the frame outlived it.
  auto routine = [](int* count) -> engine::Coroutine {
    ++*count;
    co_return;
  };
  EXPECT_TRUE(StartCoroutineIn(routine(&ran), image).IsValid());
  // No frame has been run yet, so the routine's body runs inside the start call itself, up to its
  // first suspension or its end.
  EXPECT_EQ(ran, 1);

  // Destroying the object takes its image with it. Both pointers are still held, and from here on
  // each helper must treat them as null: setters do nothing, accessors return null, and Maybe
  // returns its fallback.
  engine::DestroyImmediate(child);
  SetColorAlpha(image, 1);  // nothing
  EXPECT_EQ(MaybeGameObject(image), nullptr);
  EXPECT_EQ(MaybeTransform(child), nullptr);
  EXPECT_EQ(MaybeGetComponent<engine::Image>(child), nullptr);
  EXPECT_EQ(Maybe(
                child, [](GameObject& g) { return g.Name(); }, std::string("none")),
            "none");
  EXPECT_FALSE(StartCoroutineIn(routine(&ran), image).IsValid());
  // Stopping an empty handle on a dead host must also pass quietly.
  StopCoroutineIn({}, image);
  EXPECT_EQ(ran, 1) << "a destroyed host drops the routine unrun";
}

TEST_F(SceneObjectTest, DescendantsByTagAndLayerInPreOrder) {
  // The tree is A with A1 and A2 below it, then B with B1. A, A1 and B1 are tagged; A, A2 and B1
  // are on layer 3; B1 is inactive. The fixture's own child has neither the tag nor the layer.
  GameObject* a = MakeChild("A", parent, "Enemy", 3);
  MakeChild("A1", a, "Enemy");
  MakeChild("A2", a, nullptr, 3);
  GameObject* b = MakeChild("B", parent);
  MakeChild("B1", b, "Enemy", 3)->SetActive(false);
  // Tagging the root separates the two kinds of query: GetChildsWithTag leaves the root out and
  // includes inactive objects, while GetComponentsInChildrenWithTag does the opposite on both
  // counts.
  parent->SetTag("Enemy");
  EXPECT_EQ(Names(GetChildsWithTag(parent, "Enemy")), (std::vector<std::string>{"A", "A1", "B1"}));
  EXPECT_EQ(Names(GetChildsWithLayer(parent->transform(), 3)), (std::vector<std::string>{"A", "A2", "B1"}));
  EXPECT_TRUE(GetChildsWithTag(child, "Enemy").empty());

  std::vector<std::string> tagged;
  for (Transform* t : GetComponentsInChildrenWithTag<Transform>(parent->transform(), "Enemy"))
    tagged.push_back(t->gameObject()->Name());
  // Sorting keeps the check independent of the order in which components are collected.
  std::sort(tagged.begin(), tagged.end());
  EXPECT_EQ(tagged, (std::vector<std::string>{"A", "A1", "Parent"})) << "the object itself, active ones only";
  // The search starts at A, so the two hits are A itself and A2.
  EXPECT_EQ(GetComponentsInChildrenWithLayer<Transform>(a->transform(), 3).size(), 2u);
}

TEST_F(SceneObjectTest, ComponentsBehindAVolumeComeFromItsBody) {
  auto* volume = child->AddComponent<engine::Collider>();
  engine::Image* found = nullptr;
  EXPECT_FALSE(GenericTryGetFromCollider(volume, found));
  auto* own = child->AddComponent<engine::Image>();
  EXPECT_TRUE(GenericTryGetFromCollider(volume, found));
  EXPECT_EQ(found, own);
  // From here the volume belongs to the parent's body, so the image beside the volume no longer
  // counts, although it is still there and was found a moment ago.
  parent->AddComponent<engine::Rigidbody>();
  EXPECT_FALSE(GenericTryGetFromCollider(volume, found)) << "with a body, only the body's object counts";
  auto* body = parent->AddComponent<engine::Image>();
  EXPECT_TRUE(GenericTryGetFromCollider(volume, found));
  EXPECT_EQ(found, body);
  // A null volume is a plain miss, and the output is cleared rather than keeping the body's image
  // from the call before.
  EXPECT_FALSE(GenericTryGetFromCollider<engine::Image>(nullptr, found));
  EXPECT_EQ(found, nullptr);
}

TEST_F(SceneObjectTest, ATriggerAdapterPassesReportsToItsLists) {
  auto* zone = child->AddComponent<engine::Collider>();
  zone->isTrigger = true;
  auto* adapter = child->AddComponent<TriggerEventAdapter>();
  auto* ball = GameObject::Create("Ball")->AddComponent<engine::Collider>();
  std::vector<std::string> heard;
  adapter->onTriggerEnter.AddListener(
      [&](engine::Collider* c) { heard.push_back("enter " + c->gameObject()->Name()); });
  adapter->onTriggerStay.AddListener(
      [&](engine::Collider* c) { heard.push_back("stay " + c->gameObject()->Name()); });
  adapter->onTriggerExit.AddListener(
      [&](engine::Collider* c) { heard.push_back("exit " + c->gameObject()->Name()); });
  engine::Physics::ReportTriggerEnter(*zone, *ball);
  engine::Physics::ReportTriggerStay(*zone, *ball);
  engine::Physics::ReportTriggerExit(*zone, *ball);
  // A disabled adapter passes nothing on, so the enter report that follows must not add a fourth
  // entry.
  adapter->SetEnabled(false);
  engine::Physics::ReportTriggerEnter(*zone, *ball);
  EXPECT_EQ(heard, (std::vector<std::string>{"enter Ball", "stay Ball", "exit Ball"}));
}

class Counter : public engine::MonoBehaviour {
 public:
  int count = 0;
  void Count() { ++count; }
  // Publishes the method under a name, which is how a call stored in scene data can refer to it.
  static void DescribeFields(engine::Fields<Counter>& f) { f.Method("Count", &Counter::Count); }
};

class TriggerSceneTest : public testsupport::UtilitySceneTest {
 protected:
  // The scene refers to its components by registered name, so Counter has to be registered
  // alongside the fixture's own types.
  void RegisterTypes() override {
    UtilitySceneTest::RegisterTypes();
    engine::TypeRegistry::Register<Counter, engine::MonoBehaviour>("UtilityTestCounter");
  }
};

TEST_F(TriggerSceneTest, ATriggerAdapterPlacedInSceneDataCallsItsStoredCalls) {
  const auto& objects = LoadScene("Triggers");
  ASSERT_EQ(objects.size(), 2u);
  auto* counter = objects[0]->GetComponent<Counter>();
  auto* zone = objects[1]->GetComponent<engine::Collider>();
  ASSERT_NE(zone, nullptr);
  auto* ball = GameObject::Create("Ball")->AddComponent<engine::Collider>();
  // Both an enter and an exit are reported, yet the count ends at 1: the stored call hangs on one
  // of the two events, not on both.
  engine::Physics::ReportTriggerEnter(*zone, *ball);
  engine::Physics::ReportTriggerExit(*zone, *ball);
  EXPECT_EQ(counter->count, 1);
}

}  // namespace
}  // namespace Vantro::Keldra::Common::Utility
