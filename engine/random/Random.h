#pragma once
// The application-wide random generator: xorshift128 with a readable, settable and JSON-storable
// state, so a saved state replays the same draws. Each engine has its own, seeded from the time
// unless EngineOptions::randomSeed says otherwise. With no engine running, calls are logged as
// errors; draws then come from a generator seeded from the time, and state changes are dropped. Main thread
// only.
#include <nlohmann/json_fwd.hpp>  // the JSON form of the state; users of it include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Random {
 public:
  // The generator's complete state. All four zero is the one state xorshift never leaves (every draw
  // would be 0), so it is refused wherever a state comes in.
  struct State {
    int32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    bool operator==(const State&) const = default;
  };

  // s0 = seed and each following word = previous * 1812433253 + 1 (32-bit wrap-around).
  static void InitState(int seed);
  [[nodiscard]] static State GetState();
  // Refuses the all-zero state with a warning and keeps the current one.
  static void SetState(State state);

  // The raw 32-bit draw every operation below is built on: one xorshift128 step, returns the new s3.
  static uint32_t NextUInt();

  // [min, max) for min < max; (max, min] for min > max; min itself when equal (no draw). Uniform:
  // draws that would bias the modulo are redrawn, which for spans far below 2^32 almost never happens.
  [[nodiscard]] static int Range(int min, int max);
  // [min, max] with both ends reachable (also when min > max: then [max, min]).
  [[nodiscard]] static float Range(float min, float max);
  // [0, 1] with both ends reachable: the low 23 bits of one draw divided by 2^23 - 1.
  [[nodiscard]] static float Value();

  // {"s0":..,"s1":..,"s2":..,"s3":..} with signed 32-bit integers.
  [[nodiscard]] static nlohmann::json StateToJson(State state);
  // Parses that form. On failure returns nothing and, when `error` is given, says what is wrong.
  // Never throws. Members other than s0..s3 are ignored.
  [[nodiscard]] static std::optional<State> StateFromJson(std::string_view text, std::string* error);
};

}  // namespace engine
