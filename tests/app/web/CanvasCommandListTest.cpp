/*
 * Checks how drawing calls are encoded as a flat list of 32-bit words with the text bytes kept in
 * a separate buffer. Each call adds an operation number, a packed color and its operands, with
 * floats stored as their bit patterns. A clear throws away the words before it, and calls that
 * would draw nothing add no words at all. A change to the word order here has to be matched by the
 * reader of the list.
 */
#include "app/web/CanvasCommandList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace digest::app::web {
namespace {

using engine::Color;
using engine::Vector2;

// The float's exact bit pattern, copied with memcpy because reading it through a cast pointer
// would be undefined behaviour.
uint32_t Bits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Copies the list's words into a vector, which can be compared whole.
std::vector<uint32_t> Words(const CanvasCommandList& list) {
  return {list.Words().begin(), list.Words().end()};
}

TEST(CanvasCommandListTest, PackColorRoundsAndClampsEachChannel) {
  EXPECT_EQ(PackColor({1, 0, 0, 1}), 0xff0000ffu);
  // Red is the highest byte and alpha the lowest. 0.5 * 255 = 127.5 rounds up to 0x80 and 0.25 *
  // 255 = 63.75 to 0x40; 1.5 and -1 are clamped to 0xff and 0.
  EXPECT_EQ(PackColor({0.5f, 0.25f, 1.5f, -1}), 0x8040ff00u);
  // NaN has no place in the range and becomes 0, while infinity clamps to 0xff.
  EXPECT_EQ(PackColor({NAN, INFINITY, 0.001f, 0.999f}), 0x00ff00ffu);
}

// The words are what the page's replayer reads (library_digest.js): this pins their layout.
TEST(CanvasCommandListTest, EachCallBecomesItsWordsInOrder) {
  CanvasCommandList list;
  const Color red{1, 0, 0, 1}, half{0, 0, 1, 0.5f};
  list.Clear({0.2f, 0.2f, 0.2f, 1});
  list.FillRect({1, 2, 3, 4}, red);
  list.FillCircle({5, 6}, 7, half);
  const Vector2 points[] = {{0, 0}, {10, 0}, {10, 10}};
  list.StrokePolyline(points, 8, red, true);
  list.DrawText("h\xc3\xa9", {20, 30}, 40, red, engine::TextAlign::Center);
  list.DrawText("ok", {1, 1}, 12, red, engine::TextAlign::Right);
  // A polyline carries its width, a closed flag and a point count before the points. A text
  // carries position, size, alignment, then byte offset and byte length in the text buffer: the
  // accented letter takes two bytes, so the first text is 3 long and the second starts at 3.
  const std::vector<uint32_t> expected = {
      1, 0x333333ff, 2,        0xff0000ff, Bits(1),  Bits(2), Bits(3),    Bits(4),
      3, 0x0000ff80, Bits(5),  Bits(6),    Bits(7),  4,       0xff0000ff, Bits(8),
      1, 3,          Bits(0),  Bits(0),    Bits(10), Bits(0), Bits(10),   Bits(10),
      5, 0xff0000ff, Bits(20), Bits(30),   Bits(40), 1,       0,          3,
      5, 0xff0000ff, Bits(1),  Bits(1),    Bits(12), 2,       3,          2,
  };
  EXPECT_EQ(Words(list), expected);
  EXPECT_EQ(std::string(list.Texts().begin(), list.Texts().end()), "h\xc3\xa9ok");
}

TEST(CanvasCommandListTest, CallsThatDrawNothingAreDroppedAndAClearStartsAfresh) {
  CanvasCommandList list;
  const Color red{1, 0, 0, 1};
  list.FillRect({0, 0, 5, 5}, red);
  list.Clear(red);  // hides what came before
  list.FillRect({0, 0, 5, 5}, {1, 1, 1, 0});
  list.FillRect({NAN, 0, 5, 5}, red);
  list.FillRect({0, 0, 0, 5}, red);
  list.FillCircle({0, 0}, -1, red);
  list.FillCircle({0, INFINITY}, 1, red);
  // One bad point drops the whole line, not just that point.
  const Vector2 bad[] = {{0, 0}, {NAN, 1}};
  list.StrokePolyline(bad, 4, red, false);
  list.StrokePolyline({}, 4, red, false);
  const Vector2 two[] = {{0, 0}, {1, 1}};
  list.StrokePolyline(two, 0, red, false);
  list.DrawText("", {0, 0}, 10, red, engine::TextAlign::Left);
  list.DrawText("x", {0, 0}, NAN, red, engine::TextAlign::Left);
  // Only the clear is left, so neither the rectangle before it nor one of the dropped calls added
  // a word.
  EXPECT_EQ(Words(list), (std::vector<uint32_t>{1, 0xff0000ff}));

  // One point of a polyline is a dot as wide as the line.
  const Vector2 one[] = {{3, 4}};
  // Encoded as a filled circle, operation 3, whose radius is half the line's width: 6 becomes 3.
  list.StrokePolyline(one, 6, red, false);
  EXPECT_EQ(Words(list), (std::vector<uint32_t>{1, 0xff0000ff, 3, 0xff0000ff, Bits(3), Bits(4), Bits(3)}));

  list.Reset();
  EXPECT_TRUE(list.Words().empty());
  EXPECT_TRUE(list.Texts().empty());
}

}  // namespace
}  // namespace digest::app::web
