#pragma once
// The default remote values the game registers with the remote configuration at start-up: the asset
// "RemoteConfigParamaters" in the resources, one table per kind of value. Each table keeps the order
// of its file, and a key may stand in only one of the four tables (FirebaseRemoteConfigIntegration
// refuses the start-up otherwise).
//
// Stored as, per table, an array of pairs (a key twice in one table is an error of the file):
//   {"StringParamaters": [{"key": "greeting", "value": "hello"}],
//    "IntegerParamaters": [{"key": "interstitial_cooldown", "value": 30}],
//    "BooleanParamaters": [{"key": "enable_banner", "value": false}],
//    "FloatParamaters": []}
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/ScriptableObject.h"
#include "engine/data/FieldsFwd.h"

namespace WaveloSDK {

// A dictionary that keeps its entries in the order they were stored.
template <typename V>
struct ParamaterTable {
  std::vector<std::pair<std::string, V>> entries;

  [[nodiscard]] bool empty() const { return entries.empty(); }
  [[nodiscard]] size_t size() const { return entries.size(); }
  [[nodiscard]] auto begin() const { return entries.begin(); }
  [[nodiscard]] auto end() const { return entries.end(); }
  void Add(std::string key, V value) { entries.emplace_back(std::move(key), std::move(value)); }
};

class RemoteConfigParamaters final : public engine::ScriptableObject {
 public:
  static constexpr std::string_view TypeName = "RemoteConfigParamaters";
  static constexpr std::string_view MenuName = "RemoteConfigParamaters";

  ParamaterTable<std::string> StringParamaters;
  ParamaterTable<int32_t> IntegerParamaters;
  ParamaterTable<bool> BooleanParamaters;
  ParamaterTable<float> FloatParamaters;

  // The asset of that name from the resources, or null when there is none. A file that does not
  // load is logged as an error naming it, and also gives null. Main thread.
  [[nodiscard]] static RemoteConfigParamaters* Load();

  static void DescribeFields(engine::Fields<RemoteConfigParamaters>& f);
};

}  // namespace WaveloSDK
