/*
 * Checks how type names are shortened, at run time from a spelled-out name and at compile time as
 * constants, and that both routes agree. The sample types sit in a nested and in an unnamed
 * namespace, so both kinds of qualifier have to go, inside template arguments as well as in front.
 */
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
  // The list is respelled as well as cut: two spaces after the comma come out as one.
  EXPECT_EQ(engine::ShortenTypeName("a::b::X<c::Y,  d::Z>"), "X<Y, Z>");
}

// The compiler's own shortening gives the same names, with no work left for the start of the program.
TEST(TypeName, ConstantShortNamesMatchTheShortenedSpelling) {
  // Being a static_assert, a mismatch here stops the build instead of failing the test.
  static_assert(engine::kTypeShortName<outer::inner::Event>.View() == "Event");
  EXPECT_EQ((engine::kTypeShortName<outer::inner::Pair<outer::inner::Event, std::map<int, Hidden>>>.View()),
            "Pair<Event, map<int, Hidden>>");
  EXPECT_EQ(
      (engine::kTypeShortName<outer::inner::Pair<outer::inner::Event, std::map<int, Hidden>>>.View()),
      (engine::ShortenTypeName(
          engine::detail::RawTypeName<outer::inner::Pair<outer::inner::Event, std::map<int, Hidden>>>())));
  EXPECT_EQ(engine::kTypeShortName<Hidden>.View(), "Hidden");
  constexpr auto message = engine::JoinConstantTexts(
      engine::LiteralText("No "), engine::kTypeShortName<Hidden>, engine::LiteralText("!"));
  EXPECT_EQ(message.View(), "No Hidden!");
  // The array's last element is the terminator, which View() leaves out; without it the text would
  // end in '!'.
  EXPECT_EQ(message.text.back(), '\0');
}
