// Choosing the fittest element, closest and farthest scene objects, components of sequences, and
// closed generic ancestors of types.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "tests/support/EngineFixture.h"
#include "utility/ComponentQueries.h"
#include "utility/SelectionUtilities.h"
#include "utility/extensions/TypeExtensions.h"

namespace Vantro::Keldra::Common::Utility {
namespace {

using engine::GameObject;
using engine::Vector3;

TEST(SelectFittestTest, TheComparerKeepsOrReplacesTheLeader) {
  // Logs each element handed to the calculation, to show that values are computed once and reused,
  // not recomputed at every comparison.
  std::vector<std::string> calculated;
  const std::vector<std::string> words{"bb", "a", "ccc", "dd", "eee"};
  auto length = [&](const std::string& w) {
    calculated.push_back(w);
    return static_cast<int>(w.size());
  };
  // The comparer receives the leader's value and the candidate's, and true keeps the leader.
  // Lengths run 2, 1, 3, 2, 3: ccc takes over from bb, and eee meets 3 >= 3 and loses.
  EXPECT_EQ(SelectionUtilities::SelectFittest(words, length, [](int leader, int c) { return leader >= c; }),
            "ccc")
      << "ties keep the leader";
  // Must come before the next selection, which appends to the same log.
  EXPECT_EQ(calculated, words) << "one calculation per element, in order";
  // With a strict comparison 3 > 3 is false, so eee replaces ccc at the last step.
  EXPECT_EQ(SelectionUtilities::SelectFittest(words, length, [](int leader, int c) { return leader > c; }),
            "eee")
      << "ties replace it";
  // A lone element wins without needing the comparer's approval, even from one that always answers
  // false.
  EXPECT_EQ(SelectionUtilities::SelectFittest(
                std::vector<int>{7}, [](int v) { return v; }, [](int, int) { return false; }),
            7);
  try {
    (void)SelectionUtilities::SelectFittest(
        std::vector<int>{}, [](int v) { return v; }, std::less<int>());
    ADD_FAILURE() << "no exception";
  } catch (const InvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "Sequence contains no elements");
  }
  // An exception from the calculation reaches the caller unchanged.
  EXPECT_THROW((void)SelectionUtilities::SelectFittest(
                   words, [](const std::string&) -> int { throw std::runtime_error("x"); }, std::less<int>()),
               std::runtime_error);
}

class ComponentQueriesTest : public testsupport::EngineTest {
 protected:
  // The position is set while the object has no parent, so parenting it later with false turns
  // these numbers into local ones.
  GameObject* At(const char* name, Vector3 position) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    return go;
  }
};

TEST_F(ComponentQueriesTest, ClosestAndFarthestByWorldPositionWithTheLastOfEqualsWinning) {
  const std::vector<Vector3> positions{{2, 0, 0}, {0, 1, 0}, {0, 0, -1}};  // distances 2, 1, 1
  EXPECT_EQ(ComponentQueries::SelectClosest(positions, {0, 0, 0}), (Vector3{0, 0, -1}));
  EXPECT_EQ(ComponentQueries::SelectFarthest(positions, {0, 0, 0}), (Vector3{2, 0, 0}));
  // Seen from (2, 0, 0) the first point is at distance 0 and the other two are both at the square
  // root of 5, so the tie goes to the last again.
  EXPECT_EQ(ComponentQueries::SelectFarthest(positions, {2, 0, 0}), (Vector3{0, 0, -1}));

  GameObject* parent = At("Parent", {10, 0, 0});
  GameObject* near = At("Near", {1, 0, 0});
  near->transform()->SetParent(parent->transform(), false);  // now at 11 in the world
  GameObject* far = At("Far", {5, 0, 0});
  // Near is at world x 11, 1 away from the query point, and Far at 5 is 7 away. By local positions
  // Near would be at 1, 11 away, and Far would win, so the result proves that world positions are
  // used.
  const std::vector<GameObject*> objects{near, far};
  EXPECT_EQ(ComponentQueries::SelectClosest(objects, {12, 0, 0}), near);
  const std::vector<engine::Transform*> transforms{near->transform(), far->transform()};
  EXPECT_EQ(ComponentQueries::SelectFarthest(transforms, {12, 0, 0}), far->transform());
  engine::DestroyImmediate(far);
  // A destroyed entry is an error, not something to skip, even though a live candidate remains.
  EXPECT_THROW((void)ComponentQueries::SelectClosest(objects, {}), engine::MissingReferenceError);
}

TEST_F(ComponentQueriesTest, ComponentsOfObjectsComponentsAndHits) {
  GameObject* plain = At("Plain", {});
  GameObject* box = At("Box", {});
  auto* volume = box->AddComponent<engine::Collider>();
  const std::vector<GameObject*> objects{plain, box};
  // The result has one entry per input in the same order, with null where the component is absent,
  // so indexes still line up with the source.
  EXPECT_EQ(ComponentQueries::SelectComponent<engine::Collider>(objects),
            (std::vector<engine::Collider*>{nullptr, volume}));
  const std::vector<engine::Transform*> transforms{plain->transform(), box->transform()};
  // FirstComponent passes over the entries without the component and returns the first real one.
  EXPECT_EQ(ComponentQueries::FirstComponent<engine::Collider>(transforms), volume);
  // The first hit has no collider and yields null; the second is resolved through the object its
  // collider sits on.
  const std::vector<engine::RaycastHit> hits{{engine::Ref<engine::Collider>(), {}, {}, 1},
                                             {engine::Ref<engine::Collider>(volume), {}, {}, 2}};
  EXPECT_EQ(ComponentQueries::SelectComponent<engine::Transform>(hits),
            (std::vector<engine::Transform*>{nullptr, box->transform()}));
  const std::vector<GameObject*> none{plain};
  // Finding nothing gives null from the OrDefault form and an exception from the plain one.
  EXPECT_EQ(ComponentQueries::FirstComponentOrDefault<engine::Collider>(none), nullptr);
  EXPECT_THROW((void)ComponentQueries::FirstComponent<engine::Collider>(none), InvalidOperationError);
}

// Leaf reaches Generic<int> only through Middle, so finding it requires a walk over more than one
// level.
template <typename T>
struct Generic {};
// Two parameters, to check that the lookup also accepts generics with more than one argument.
template <typename A, typename B>
struct Pair {};
struct Middle : Generic<int> {};
struct Leaf : Middle {};
struct Unrelated {};

TEST(TypeExtensionsTest, TheClosedFormOfAGenericAmongATypesAncestors) {
  // Starts with an unrelated type so that the first success has to overwrite it.
  std::optional<std::type_index> found = std::type_index(typeid(void));
  // The extra parentheses are needed because the macro would otherwise split its argument at the
  // comma in the template list.
  EXPECT_TRUE((Extensions::TryGetClosedGenericAncestorType<Generic, Leaf>(found)));
  EXPECT_EQ(found, std::type_index(typeid(Generic<int>)));
  EXPECT_TRUE((Extensions::TryGetClosedGenericAncestorType<Generic, Generic<float>>(found)))
      << "the type itself";
  EXPECT_EQ(found, std::type_index(typeid(Generic<float>)));
  EXPECT_TRUE((Extensions::TryGetClosedGenericAncestorType<Pair, Pair<int, char>>(found)));
  EXPECT_FALSE((Extensions::TryGetClosedGenericAncestorType<Generic, Unrelated>(found)));
  // A miss empties the output, which still held the Pair type from the call before.
  EXPECT_FALSE(found.has_value());
  EXPECT_FALSE((Extensions::TryGetClosedGenericAncestorType<Pair, Leaf>(found)));
}

}  // namespace
}  // namespace Vantro::Keldra::Common::Utility
