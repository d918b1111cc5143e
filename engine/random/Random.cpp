/*
 * Draws pseudo-random numbers from four 32-bit words held in the current engine context, and
 * copies those words out, in and through JSON. Calls that touch the words fetch them through
 * Words, which gives null when no engine is current. Draws pass through NextUInt into Step and
 * advance the words, so the order of draws decides the results. The JSON pair works only on the
 * signed copy and never touches the generator.
 */
#include "engine/random/Random.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <limits>

#include "engine/EngineContext.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// Seed 0 still gives a usable state: s0 is 0, but s1 becomes 0 * kMultiplier + 1 = 1, so the four
// words are never all zero.
void Seed(RandomState& w, uint32_t seed) {
  constexpr uint32_t kMultiplier = 1812433253u;
  w.s0 = seed;
  w.s1 = w.s0 * kMultiplier + 1u;
  w.s2 = w.s1 * kMultiplier + 1u;
  w.s3 = w.s2 * kMultiplier + 1u;
}

// A fresh run gets a different sequence unless the engine seeds it.
uint32_t TimeSeed() {
  auto ticks = std::chrono::system_clock::now().time_since_epoch().count() ^
               std::chrono::steady_clock::now().time_since_epoch().count();
  // Folds the upper half of the tick count into the lower, so a change in either half can alter
  // the seed.
  return static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(static_cast<uint64_t>(ticks) >> 32);
}

// The words stay owned by the context; each caller must handle null.
RandomState* Words(std::string_view call) {
  EngineContext* context = CurrentContext();
  if (!context) DroppedWithoutEngine(call);
  return context ? &context->random : nullptr;
}

uint32_t Step(RandomState& w) {
  // Takes s0 before the shift below overwrites it. From the words 1, 0, 0, 0, t is 1 ^ 2048 = 2049
  // and the new s3 is 2049 ^ 8 = 2057.
  uint32_t t = w.s0 ^ (w.s0 << 11);
  w.s0 = w.s1;
  w.s1 = w.s2;
  w.s2 = w.s3;
  w.s3 = w.s3 ^ (w.s3 >> 19) ^ t ^ (t >> 8);
  return w.s3;
}

// In the order of State's members, because StateFromJson fills its words by index.
constexpr const char* kMembers[] = {"s0", "s1", "s2", "s3"};

// The library's type name is "number" for integers and fractions alike, which would make the "must
// be an integer" message puzzling.
std::string_view KindName(const nlohmann::json& value) {
  if (value.is_number_float()) return "a fractional number";
  return value.type_name();
}

}  // namespace

RandomState::RandomState() {
  Seed(*this, TimeSeed());
}

void Random::InitState(int seed) {
  if (RandomState* w = Words("Random.InitState")) Seed(*w, static_cast<uint32_t>(seed));
}

Random::State Random::GetState() {
  const RandomState* words = Words("Random.GetState");
  const RandomState w = words ? *words : RandomState();
  // The casts keep the bit pattern: 4294967295 leaves as -1, and SetState turns it back into the
  // same word.
  return {static_cast<int32_t>(w.s0), static_cast<int32_t>(w.s1), static_cast<int32_t>(w.s2),
          static_cast<int32_t>(w.s3)};
}

void Random::SetState(State state) {
  if (state == State{}) {
    Log::Warning("Random: refusing the all-zero state (every draw would be 0); keeping the current state");
    return;
  }
  RandomState* w = Words("Random.SetState");
  if (!w) return;
  w->s0 = static_cast<uint32_t>(state.s0);
  w->s1 = static_cast<uint32_t>(state.s1);
  w->s2 = static_cast<uint32_t>(state.s2);
  w->s3 = static_cast<uint32_t>(state.s3);
}

uint32_t Random::NextUInt() {
  if (RandomState* w = Words("Random.NextUInt")) return Step(*w);
  RandomState scratch;  // no engine: a draw of a time-seeded generator
  return Step(scratch);
}

int Random::Range(int min, int max) {
  if (min == max) return min;
  // The span of two ints can exceed INT_MAX but always fits in 32 unsigned bits.
  auto span = static_cast<uint32_t>(static_cast<int64_t>(min < max ? max : min) -
                                    static_cast<int64_t>(min < max ? min : max));
  // Draws below 2^32 mod span would make the low values more likely than the rest.
  uint32_t threshold = (0u - span) % span;
  // For a span of 10 the threshold is 6: draws 0 to 5 are repeated, leaving 4294967290 values,
  // exactly 429496729 for each remainder.
  uint32_t r = NextUInt();
  while (r < threshold) r = NextUInt();
  // The offset stops at span - 1, so `max` is never returned: Range(5, 2) has span 3 and gives 5,
  // 4 or 3. It is 64-bit because it can exceed INT_MAX.
  auto offset = static_cast<int64_t>(r % span);
  return static_cast<int>(min < max ? static_cast<int64_t>(min) + offset
                                    : static_cast<int64_t>(min) - offset);
}

float Random::Range(float min, float max) {
  float t = Value();
  // The weighted form reaches both ends exactly and cannot overflow for wide ranges.
  float result = min * (1.0f - t) + max * t;
  // Rounding can carry the weighted sum just past an end; the ends are put in order first because
  // `min` may be the larger.
  float lo = min < max ? min : max, hi = min < max ? max : min;
  return result < lo ? lo : (result > hi ? hi : result);
}

float Random::Value() {
  // A float holds 23 bits exactly, so the largest masked value divides to exactly 1.
  return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

nlohmann::json Random::StateToJson(State state) {
  return {{"s0", state.s0}, {"s1", state.s1}, {"s2", state.s2}, {"s3", state.s3}};
}

std::optional<Random::State> Random::StateFromJson(std::string_view text, std::string* error) {
  auto fail = [error](std::string message) -> std::optional<State> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    return fail(fmt::format("random state: not valid JSON ({})", e.what()));
  }
  if (!json.is_object())
    return fail(fmt::format("random state: expected a JSON object, got {}", KindName(json)));

  int32_t words[4] = {};
  for (int i = 0; i < 4; ++i) {
    auto it = json.find(kMembers[i]);
    if (it == json.end()) return fail(fmt::format("random state: member \"{}\" is missing", kMembers[i]));
    const nlohmann::json& value = *it;
    if (!value.is_number_integer()) {
      return fail(fmt::format("random state: member \"{}\" must be an integer, got {}", kMembers[i],
                              KindName(value)));
    }
    // An unsigned value is compared as uint64_t, since one above the int64_t maximum would not
    // survive the signed read. The range is that of the signed words: -1 is accepted, 4294967295
    // is not.
    bool inRange = value.is_number_unsigned()
                       ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                       : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                             value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!inRange) {
      return fail(fmt::format("random state: member \"{}\" = {} is outside the 32-bit signed range",
                              kMembers[i], value.dump()));
    }
    words[i] = static_cast<int32_t>(value.get<int64_t>());
  }
  State state{words[0], words[1], words[2], words[3]};
  if (state == State{})
    return fail("random state: all four members are 0, a state the generator never leaves");
  return state;
}

}  // namespace engine
