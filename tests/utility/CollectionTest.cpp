// Look-ups, circular walks, random picks, ordering and trimming over sequences and lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/random/Random.h"
#include "tests/support/EngineFixture.h"
#include "utility/EqualityComparer.h"
#include "utility/Extensions.h"
#include "utility/ListUtility.h"

namespace Vantro::Keldra::Common::Utility {
namespace {

using namespace Extensions;
using Strings = std::vector<std::string>;

class CaseInsensitive final : public IEqualityComparer<std::string> {
 public:
  bool Equals(const std::string& a, const std::string& b) const override {
    // With both ends given, std::equal returns false for texts of different length and does not
    // read past the shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower(x) == std::tolower(y); });
  }
  // Texts equal but for case have the same length, so equal items get equal hashes, as a hash
  // must. Collisions such as "abc" and "xyz" are allowed, and Equals settles them.
  size_t GetHashCode(const std::string& s) const override { return s.size(); }
};

TEST(CollectionTest, IndexLookUpsAndCircularWalks) {
  const Strings names{"a", "b", "c"};
  const CaseInsensitive caseInsensitive;
  EXPECT_EQ(IndexOf(names, std::string("b")), 1);
  EXPECT_EQ(IndexOf(names, std::string("B")), -1);
  EXPECT_EQ(IndexOf(names, std::string("B"), &caseInsensitive), 1);
  EXPECT_EQ(IndexOf(std::vector<int>{4, 5, 5}, 5), 1) << "the first match";

  const std::pair<int, bool> contains[] = {{-1, false}, {0, true}, {2, true}, {3, false}};
  for (const auto& [index, expected] : contains) EXPECT_EQ(ContainsIndex(names, index), expected) << index;
  EXPECT_FALSE(ContainsIndex(Strings{}, 0));

  // -1 mod 3 is 2, so stepping back from the first item lands on the last.
  EXPECT_EQ(WrapIndex(names, -1), 2);
  EXPECT_EQ(WrapIndex(names, 3), 0);
  EXPECT_EQ(GetNextIndexCircular(names, 2), 0) << "the last index wraps";
  EXPECT_EQ(GetNextIndexCircular(names, 0), 1);
  EXPECT_EQ(GetNextIndexCircular(names, std::numeric_limits<int>::max()), 2)
      << "2^31 mod 3, without overflow";
  EXPECT_EQ(GetNextIndexCircular(names, "b"), 2);
  EXPECT_EQ(GetNextIndexCircular(names, "zz"), 0) << "an item not in the list counts as -1";
  EXPECT_EQ(GetNextIndexCircular(names, std::string("C"), &caseInsensitive), 0);
  EXPECT_EQ(GetNextItemCircular(names, "c"), "a");
  EXPECT_EQ(GetNextItemCircular(names, 0), "b");
  const std::vector<int> numbers{10, 20, 30};
  EXPECT_EQ(GetNextIndexCircular(numbers, 20), 0) << "for integers an int is an index: 20 wraps to 21 mod 3";
  // Passing a comparer, even a null one, selects the search by item for integers too: 30 is found
  // at index 2 and the walk wraps to 10. Taken as an index, 30 would lead to 31 mod 3, which is 1,
  // and to the item 20.
  EXPECT_EQ(GetNextItemCircular(numbers, 30, static_cast<const IEqualityComparer<int>*>(nullptr)), 10);
}

TEST(CollectionTest, RandomPicksCoverTheListAndAnEmptyListHasNoItem) {
  engine::EngineOptions options;
  options.randomSeed = 7;
  engine::Engine running(std::move(options));
  const Strings names{"a", "b", "c"};
  std::set<std::string> seen;
  // With 200 draws from three items, a fair pick all but surely shows each of them.
  for (int i = 0; i < 200; ++i) {
    const int index = GetRandomIndex(names);
    ASSERT_TRUE(ContainsIndex(names, index));
    seen.insert(GetRandomItem(names));
  }
  EXPECT_EQ(seen.size(), 3u);
  Strings empty;
  // The 0 returned for an empty list is not a valid index into it, so a caller must check for
  // emptiness first; asking for an item throws instead.
  EXPECT_EQ(GetRandomIndex(empty), 0);
  EXPECT_THROW((void)GetRandomItem(empty), std::out_of_range);
}

// Ordered by key only, so equal keys show whether their order is kept.
struct Keyed {
  int key;
  char tag;
  bool operator<(const Keyed& o) const { return key < o.key; }
  // Equality also compares the tag, so a swap of two items with equal keys makes the expected
  // lists differ.
  bool operator==(const Keyed& o) const { return key == o.key && tag == o.tag; }
};

TEST(CollectionTest, MultisetsOrderNullsAndRepeats) {
  using V = std::vector<int>;
  EXPECT_TRUE(HasSameElementsWith(V{1, 2, 2}, V{2, 1, 2}));
  EXPECT_FALSE(HasSameElementsWith(V{1, 2, 2}, V{1, 2}));
  // Both lists have three elements and the same distinct values; only the number of repeats tells
  // them apart.
  EXPECT_FALSE(HasSameElementsWith(V{1, 2, 2}, V{1, 1, 2}));
  EXPECT_TRUE(HasSameElementsWith(V{}, V{}));

  EXPECT_EQ(Order(V{3, 1, 2}), (V{1, 2, 3}));
  // The sort must be stable: the tags b, d and a, c keep their original order within each key.
  EXPECT_EQ(Order(std::vector<Keyed>{{2, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}}),
            (std::vector<Keyed>{{1, 'b'}, {1, 'd'}, {2, 'a'}, {2, 'c'}}));

  int x = 1, y = 2;
  EXPECT_EQ(WhereNotNull(std::vector<int*>{&x, nullptr, &y, nullptr}), (std::vector<int*>{&x, &y}));
  EXPECT_EQ(Repeat(std::string("x"), 3), (Strings{"x", "x", "x"}));
  EXPECT_TRUE(Repeat(5, 0).empty());
  // A count of zero is valid and gives an empty list. A negative one is refused, as it would turn
  // into a huge size if converted to size_t.
  EXPECT_THROW((void)Repeat(5, -1), std::out_of_range);

  std::string key;
  int value = 0;
  Deconstruct(std::pair<std::string, int>("gold", 3), key, value);
  EXPECT_EQ(key, "gold");
  EXPECT_EQ(value, 3);
}

TEST(CollectionTest, RemovalResizingAndTrimming) {
  using V = std::vector<int>;
  V list{1, 2, 3};
  EXPECT_EQ(PopLast(list), 3);
  EXPECT_EQ(ListUtility::RemoveLast(list), 2);
  EXPECT_EQ(list, (V{1}));
  EXPECT_EQ(ListUtility::GetLast(list), 1);
  list.clear();
  // Reading the last item of an empty list is allowed while removing it throws, so a 0 from
  // GetLast may also be a stored value.
  EXPECT_EQ(ListUtility::GetLast(list), 0) << "the default value for an empty list";
  EXPECT_THROW(PopLast(list), std::out_of_range);
  EXPECT_THROW(ListUtility::RemoveLast(list), std::out_of_range);

  struct RemoveCase {
    V list;
    int index;
    V result;
  };
  // The last element fills the gap, which avoids shifting the rest but gives up the order:
  // removing index 1 from {1, 2, 3, 4} puts 4 in the place of 2. Removing the last index only
  // shortens the list.
  const RemoveCase removals[] = {{{1, 2, 3, 4}, 1, {1, 4, 3}}, {{1, 2, 3, 4}, 3, {1, 2, 3}}, {{7}, 0, {}}};
  // Each case is copied, because the removal changes the list and the table is const.
  for (RemoveCase c : removals) {
    ListUtility::RemoveAtFast(c.list, c.index);
    EXPECT_EQ(c.list, c.result) << c.index;
  }
  V two{1, 2};
  // An index equal to the size is already out of range; the last valid one here is 1.
  EXPECT_THROW(ListUtility::RemoveAtFast(two, 2), std::out_of_range);
  EXPECT_THROW(ListUtility::RemoveAtFast(two, -1), std::out_of_range);

  V sized{1, 2, 3};
  // Growing appends the given fill value, and shrinking drops elements from the end.
  ListUtility::Resize(sized, 5, 9);
  EXPECT_EQ(sized, (V{1, 2, 3, 9, 9}));
  ListUtility::Resize(sized, 2);
  EXPECT_EQ(sized, (V{1, 2}));
  EXPECT_THROW(ListUtility::Resize(sized, -1), std::out_of_range);

  // The number says how many elements to keep, not how many to cut. More than the size leaves the
  // list whole, and zero or less empties it.
  const std::pair<int, V> trims[] = {
      {2, {1, 2}}, {10, {1, 2, 3, 4, 5, 6}}, {6, {1, 2, 3, 4, 5, 6}}, {0, {}}, {-3, {}}};
  for (const auto& [keep, result] : trims) {
    V six{1, 2, 3, 4, 5, 6};
    TrimEnd(six, keep);
    EXPECT_EQ(six, result) << keep;
  }
}

class ReferenceComparerTest : public testsupport::EngineTest {};

TEST_F(ReferenceComparerTest, IdentityDecidesAndTheHashIsTheObjectsOwn) {
  // Two objects with the same name, so a comparison by name would wrongly match them.
  engine::GameObject* a = engine::GameObject::Create("same");
  engine::GameObject* b = engine::GameObject::Create("same");
  const auto& comparer = ReferenceEqualityComparer<engine::GameObject>::Default;
  EXPECT_TRUE(comparer.Equals(a, a));
  EXPECT_FALSE(comparer.Equals(a, b));
  // The hash comes from the instance id, not from the address, and null hashes to 0 as it has no
  // id to read.
  EXPECT_EQ(comparer.GetHashCode(a), std::hash<uint64_t>{}(a->InstanceId()));
  EXPECT_EQ(comparer.GetHashCode(nullptr), 0u);
  // One type serves as both hasher and equality of the set; the repeated a is dropped, which
  // leaves two entries.
  std::unordered_set<engine::GameObject*, ReferenceEqualityComparer<engine::GameObject>,
                     ReferenceEqualityComparer<engine::GameObject>>
      set{a, b, a};
  EXPECT_EQ(set.size(), 2u);
  const std::vector<engine::GameObject*> objects{b, a};
  // b stands first under the same name, so finding a at index 1 shows that the look-up goes by
  // identity.
  EXPECT_EQ(IndexOf(objects, a, &comparer), 1);
}

}  // namespace
}  // namespace Vantro::Keldra::Common::Utility
