#include <gtest/gtest.h>

#include <map>

#include "engine/core/TypeName.h"

namespace outer::inner {
struct Event {};
template <typename A, typename B>
struct Pair {};
}  // namespace outer::inner

namespace {
struct Hidden {};
}  // namespace

TEST(TypeName, ShortNamesDropEveryQualifierAndKeepArguments) {
  EXPECT_EQ(engine::TypeShortName<outer::inner::Event>(), "Event");
  EXPECT_EQ((engine::TypeShortName<outer::inner::Pair<outer::inner::Event, int>>()), "Pair<Event, int>");
  EXPECT_EQ(engine::TypeShortName<Hidden>(), "Hidden");
  EXPECT_EQ(engine::TypeFullName<outer::inner::Event>(), "outer::inner::Event");
  EXPECT_EQ(engine::ShortenTypeName("a::b::X<c::Y,  d::Z>"), "X<Y, Z>");
}
