#pragma once
// The state a recording and its replay must agree on after every frame: the economy, the levels,
// the foods and payouts, the random generator and a hash of the store's whole contents.
#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class KeyValueStore;
}

namespace digest::app {
class RunStats;
}

namespace digest::app::tools {

// A whole number read from a recording, as T. Anything else (a fraction, a text, a number past T's
// range) throws std::invalid_argument naming `what`: converting a huge fraction to an integer is
// undefined, and a wrapped one would replay another session.
template <typename T>
[[nodiscard]] T WholeNumber(const nlohmann::json& j, std::string_view what) {
  if (j.is_number_unsigned() &&
      j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
    return static_cast<T>(j.get<std::uint64_t>());
  if (j.is_number_integer() && !j.is_number_unsigned() &&
      j.get<std::int64_t>() >= std::numeric_limits<T>::min() &&
      j.get<std::int64_t>() <= std::numeric_limits<T>::max())
    return static_cast<T>(j.get<std::int64_t>());
  throw std::invalid_argument(fmt::format("{} is {}, not a whole number from {} to {}", what, j.dump(),
                                          std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

struct GameState {
  std::optional<long long> money;                     // none while no score manager is loaded
  std::vector<std::pair<std::string, int>> upgrades;  // name and level of each button, scene order
  std::optional<int> levelIndex;                      // the active loader's running level number
  long foodsOnTracks = 0;
  long foodsAdded = 0;
  long foodsDigested = 0;
  long payouts = 0;
  long long earned = 0;
  std::string random;     // the generator's state, hashed
  std::string storeHash;  // see StoreHash

  bool operator==(const GameState&) const = default;
};

// Reads the running game; `stats` counts the foods and payouts (none: those read as 0).
[[nodiscard]] GameState ReadGameState(const RunStats* stats);

// The active level loader's running level number (0 = the first); none without one.
[[nodiscard]] std::optional<int> ReadLevelIndex();
// The database index of the loaded level (0 = the first of the database); none as above.
[[nodiscard]] std::optional<int> ReadDatabaseLevelIndex();

// A hash of every key, kind and value of the store, independent of their order.
[[nodiscard]] std::string StoreHash(const engine::KeyValueStore& store);
// Every entry as [key, "int"|"float"|"string", value], sorted by key.
[[nodiscard]] nlohmann::json StoreEntries(const engine::KeyValueStore& store);
// Writes such entries into `store`; false with `error` on a malformed entry.
bool WriteStoreEntries(const nlohmann::json& entries, engine::KeyValueStore& store, std::string& error);

[[nodiscard]] nlohmann::json ToJson(const GameState& state);
// Nothing, with `error` filled, when the JSON is not a state.
[[nodiscard]] std::optional<GameState> GameStateFromJson(const nlohmann::json& j, std::string& error);

// What differs, one text per difference ("money 120, recorded 100"); empty when equal.
[[nodiscard]] std::vector<std::string> Differences(const GameState& replayed, const GameState& recorded);
// A one-line summary: money, upgrade levels, level, foods, payouts, store hash.
[[nodiscard]] std::string Summary(const GameState& state);

}  // namespace digest::app::tools
