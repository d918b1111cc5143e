/*
 * Condenses the running game into one comparable GameState and carries it to and from JSON.
 * ReadGameState gathers its values from the level loader, the bowels in the scene, the run's
 * counters, the random generator and the current store, the last two as hashes, so that a large
 * state shrinks to a short text. ToJson and GameStateFromJson mirror each other and must change
 * together, as must StoreEntries and WriteStoreEntries. A field added to GameState also needs a
 * place in ReadGameState and in Differences, or a mismatch in it goes unreported.
 */
#include "app/tools/GameState.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "app/GameReadout.h"
#include "app/RunStats.h"
#include "engine/random/Random.h"
#include "engine/scene/Find.h"
#include "engine/store/KeyValueStore.h"
#include "game/digestion/Bowel.h"
#include "levels/interfaces/ILevelLoader.h"
#include "levels/progression/LevelServiceLocator.h"

namespace digest::app::tools {
namespace {

using Json = nlohmann::json;

// FNV-1a, 64 bits: small, stable across platforms and builds.
class Fnv {
 public:
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      // The order matters: FNV-1a takes the xor before the multiplication. The product wraps
      // modulo 2^64, which is well defined for an unsigned type.
      _h ^= bytes[i];
      _h *= 1099511628211ull;
    }
  }
  // The length goes in before the characters, so neighbouring texts keep their borders: "ab" then
  // "c" feeds other bytes than "a" then "bc".
  void Add(std::string_view text) {
    uint64_t n = text.size();
    Add(&n, sizeof n);
    Add(text.data(), text.size());
  }
  [[nodiscard]] std::string Hex() const { return fmt::format("{:016x}", _h); }

 private:
  uint64_t _h = 14695981039346656037ull;
};

std::string RandomHash() {
  engine::Random::State s = engine::Random::GetState();
  Fnv h;
  h.Add(&s, sizeof s);
  return h.Hex();
}

// These words go into the store hash and into the JSON entries, and WriteStoreEntries matches on
// them. Renaming one changes the hashes and makes entries saved earlier unreadable.
const char* KindText(const engine::StoreValue& v) {
  switch (engine::KindOf(v)) {
    case engine::StoreValueKind::Int:
      return "int";
    case engine::StoreValueKind::Float:
      return "float";
    case engine::StoreValueKind::String:
      return "string";
  }
  return "?";
}

template <typename T>
std::string OptionalText(const std::optional<T>& v) {
  return v ? fmt::format("{}", *v) : std::string("none");
}

template <typename T>
Json OptionalJson(const std::optional<T>& v) {
  return v ? Json(*v) : Json(nullptr);
}

}  // namespace

std::optional<int> ReadLevelIndex() {
  using Vantro::Keldra::Common::LevelManagement::LevelServiceLocator;
  try {
    if (auto* loader = LevelServiceLocator::Instance().ActiveLoader())
      return loader->VirtualCurrentLevelIndex();
  } catch (const std::exception&) {
    // No locator registered (a start-up that failed, a test scene): no level to tell.
  }
  return std::nullopt;
}

// A negative index from the loader counts as no level, so a caller gets either none or a number
// from 0 up.
std::optional<int> ReadDatabaseLevelIndex() {
  using Vantro::Keldra::Common::LevelManagement::LevelServiceLocator;
  try {
    if (auto* loader = LevelServiceLocator::Instance().ActiveLoader())
      if (loader->CurrentLevelIndex() >= 0) return loader->CurrentLevelIndex();
  } catch (const std::exception&) {
    // as ReadLevelIndex
  }
  return std::nullopt;
}

GameState ReadGameState(const RunStats* stats) {
  GameState s;
  s.money = ReadMoney();
  for (const UpgradeReading& u : ReadUpgrades()) s.upgrades.emplace_back(u.name, u.level);
  s.levelIndex = ReadLevelIndex();
  // Counts what lies on the tracks right now, from the scene itself; the totals below come from
  // the run's counters and need `stats`.
  for (Bowel* b : engine::FindObjectsByType<Bowel>()) s.foodsOnTracks += static_cast<long>(b->foods.size());
  if (stats) {
    for (const TrackStats& t : stats->Tracks()) {
      s.foodsAdded += t.foodsAdded;
      s.foodsDigested += t.foodsDigested;
      s.payouts += t.payouts;
      s.earned += t.earned;
    }
  }
  s.random = RandomHash();
  // Without a current store the hash keeps its default, so two states read without one still
  // compare equal here.
  if (engine::KeyValueStore* store = engine::PlayerPrefs::Current()) s.storeHash = StoreHash(*store);
  return s;
}

std::string StoreHash(const engine::KeyValueStore& store) {
  // Holds pointers to the values rather than copies, so the store must not change until the hash
  // is done.
  std::vector<std::pair<std::string, const engine::StoreValue*>> entries;
  // The time of the last commit is the save's bookkeeping, written by every commit, not game state.
  store.ForEach([&](const std::string& key, const engine::StoreValue& value) {
    if (key != engine::KeyValueStore::kCommitStampKey) entries.emplace_back(key, &value);
  });
  // The sort is what makes the hash independent of the order in which ForEach walks the store.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Fnv h;
  for (const auto& [key, value] : entries) {
    h.Add(key);
    // The kind is hashed too, because values of different kinds can share their bytes, as a zero
    // int and a zero float do.
    h.Add(KindText(*value));
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::string>) {
            h.Add(v);
          } else {
            // Numbers are hashed by their bytes, not by their printed text, so even 0.0 and -0.0
            // give different hashes.
            V copy = v;
            h.Add(&copy, sizeof copy);
          }
        },
        *value);
  }
  return h.Hex();
}

// Unlike StoreHash this keeps every key, the commit stamp included, so that writing the entries
// back restores the whole store.
Json StoreEntries(const engine::KeyValueStore& store) {
  Json out = Json::array();
  store.ForEach([&](const std::string& key, const engine::StoreValue& value) {
    std::visit([&](const auto& v) { out.push_back(Json::array({key, KindText(value), v})); }, value);
  });
  std::sort(out.begin(), out.end(), [](const Json& a, const Json& b) { return a[0] < b[0]; });
  return out;
}

// Entries are written as they are checked: on false, those before the malformed one are already in
// `store`. Nothing is cleared first, so keys that `entries` does not name keep their values.
bool WriteStoreEntries(const Json& entries, engine::KeyValueStore& store, std::string& error) {
  // The comma expression fills `error` and then returns false; the returns below use the same
  // form.
  if (!entries.is_array()) return error = "the store's entries are not an array", false;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Json& e = entries[i];
    if (!e.is_array() || e.size() != 3 || !e[0].is_string() || !e[1].is_string())
      return error = fmt::format("store entry {} is not [key, kind, value]", i), false;
    const std::string key = e[0].get<std::string>(), kind = e[1].get<std::string>();
    // The kind decides the setter, not the JSON type alone: ["a", "float", 3] is stored as the
    // float 3, while ["a", "int", 3.5] is refused.
    if (kind == "int" && e[2].is_number_integer())
      store.SetInt(key, WholeNumber<int>(e[2], "a stored int"));
    else if (kind == "float" && e[2].is_number())
      store.SetFloat(key, e[2].get<float>());
    else if (kind == "string" && e[2].is_string())
      store.SetString(key, e[2].get<std::string>());
    else
      return error = fmt::format("store entry {} ('{}') has no {} value", i, key, kind), false;
  }
  return true;
}

// Absent money or level is written as null, not left out, since GameStateFromJson requires every
// key to be there.
Json ToJson(const GameState& s) {
  Json upgrades = Json::array();
  for (const auto& [name, level] : s.upgrades) upgrades.push_back(Json::array({name, level}));
  return {{"money", OptionalJson(s.money)},
          {"upgrades", std::move(upgrades)},
          {"level", OptionalJson(s.levelIndex)},
          {"foodsOnTracks", s.foodsOnTracks},
          {"foodsAdded", s.foodsAdded},
          {"foodsDigested", s.foodsDigested},
          {"payouts", s.payouts},
          {"earned", s.earned},
          {"random", s.random},
          {"store", s.storeHash}};
}

std::optional<GameState> GameStateFromJson(const Json& j, std::string& error) {
  // A missing key, a wrong type and a number out of range all throw inside this block, so they all
  // end in the one message below and no half-filled state gets out.
  try {
    if (!j.is_object()) throw std::invalid_argument("not an object");
    GameState s;
    if (!j.at("money").is_null()) s.money = WholeNumber<long long>(j.at("money"), "money");
    for (const Json& u : j.at("upgrades")) {
      if (!u.is_array() || u.size() != 2) throw std::invalid_argument("an upgrade is not [name, level]");
      s.upgrades.emplace_back(u[0].get<std::string>(), WholeNumber<int>(u[1], "an upgrade level"));
    }
    if (!j.at("level").is_null()) s.levelIndex = WholeNumber<int>(j.at("level"), "the level");
    s.foodsOnTracks = WholeNumber<long>(j.at("foodsOnTracks"), "foodsOnTracks");
    s.foodsAdded = WholeNumber<long>(j.at("foodsAdded"), "foodsAdded");
    s.foodsDigested = WholeNumber<long>(j.at("foodsDigested"), "foodsDigested");
    s.payouts = WholeNumber<long>(j.at("payouts"), "payouts");
    s.earned = WholeNumber<long long>(j.at("earned"), "earned");
    s.random = j.at("random").get<std::string>();
    s.storeHash = j.at("store").get<std::string>();
    return s;
  } catch (const std::exception& e) {
    error = std::string("not a game state: ") + e.what();
    return std::nullopt;
  }
}

std::vector<std::string> Differences(const GameState& a, const GameState& b) {
  std::vector<std::string> out;
  // Takes the replayed value first; swapping the arguments would swap the two sides in the
  // message.
  auto differ = [&](const char* what, const auto& replayed, const auto& recorded) {
    if (replayed != recorded) out.push_back(fmt::format("{} {}, recorded {}", what, replayed, recorded));
  };
  // Optionals are compared as they are, so none differs from 0, and go through OptionalText for
  // the message.
  if (a.money != b.money)
    out.push_back(fmt::format("money {}, recorded {}", OptionalText(a.money), OptionalText(b.money)));
  // The lists are compared in order, so the same levels in another button order count as a
  // difference.
  if (a.upgrades != b.upgrades) {
    auto text = [](const GameState& s) {
      std::string t;
      for (const auto& [name, level] : s.upgrades)
        t += fmt::format("{}{} {}", t.empty() ? "" : ", ", name, level);
      return t.empty() ? std::string("none") : t;
    };
    out.push_back(fmt::format("upgrade levels {}, recorded {}", text(a), text(b)));
  }
  if (a.levelIndex != b.levelIndex)
    out.push_back(
        fmt::format("level {}, recorded {}", OptionalText(a.levelIndex), OptionalText(b.levelIndex)));
  differ("foods on the tracks", a.foodsOnTracks, b.foodsOnTracks);
  differ("foods added", a.foodsAdded, b.foodsAdded);
  differ("foods digested", a.foodsDigested, b.foodsDigested);
  differ("payouts", a.payouts, b.payouts);
  differ("money earned", a.earned, b.earned);
  differ("random state", a.random, b.random);
  differ("store hash", a.storeHash, b.storeHash);
  return out;
}

// Leaves out the random state, the money earned and the foods now on the tracks; equal summaries
// therefore do not prove equal states.
std::string Summary(const GameState& s) {
  std::string upgrades;
  for (const auto& [name, level] : s.upgrades) upgrades += fmt::format(" {} {}", name, level);
  return fmt::format("money {}, upgrades{}, level {}, foods {} added {} digested, {} payouts, store {}",
                     OptionalText(s.money), upgrades.empty() ? " none" : upgrades, OptionalText(s.levelIndex),
                     s.foodsAdded, s.foodsDigested, s.payouts, s.storeHash);
}

}  // namespace digest::app::tools
