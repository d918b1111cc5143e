/*
 * Loads the asset of default values and defines how its tables are stored. DescribeFields names
 * the four tables, and the Serde specialization reads and writes each one as an array of pairs,
 * which keeps the order of the entries. The specialization has to stay ahead of DescribeFields,
 * since it must be declared before anything makes the compiler instantiate it.
 */
#include "analytics/remote/RemoteConfigParamaters.h"

#include <exception>

#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"

namespace engine {

// Read and written as the engine stores dictionaries (an array of {"key", "value"} pairs), in order.
template <typename V>
struct Serde<WaveloSDK::ParamaterTable<V>> {
  static void Read(const Json& j, WaveloSDK::ParamaterTable<V>& table, ReadContext& c) {
    if (!j.is_array()) c.Fail("expected an array of {\"key\", \"value\"} pairs");
    // Reading replaces what the table held, so loading into a filled table does not mix old and
    // new entries.
    table.entries.clear();
    for (size_t i = 0; i < j.size(); ++i) {
      ReadContext::Scope s(c, i);
      c.Attempt([&] {
        if (!j[i].is_object() || !j[i].contains("key") || !j[i].contains("value"))
          c.Fail("expected an object with \"key\" and \"value\"");
        std::string key;
        {
          ReadContext::Scope sk(c, "key");
          Serde<std::string>::Read(j[i]["key"], key, c);
        }
        // Looks only at the entries already added to this table. A key shared by two tables passes
        // here and is caught later by DefaultsOf.
        for (const auto& entry : table.entries)
          if (entry.first == key) c.Fail(fmt::format("duplicate key \"{}\"", key));
        V value{};
        {
          ReadContext::Scope sv(c, "value");
          Serde<V>::Read(j[i]["value"], value, c);
        }
        table.Add(std::move(key), std::move(value));
      });
    }
  }
  static Json Write(const WaveloSDK::ParamaterTable<V>& table, WriteContext& w) {
    Json out = Json::array();
    for (const auto& [key, value] : table.entries)
      out.push_back({{"key", key}, {"value", Serde<V>::Write(value, w)}});
    return out;
  }
};

}  // namespace engine

namespace WaveloSDK {

void RemoteConfigParamaters::DescribeFields(engine::Fields<RemoteConfigParamaters>& f) {
  f.Add("StringParamaters", &RemoteConfigParamaters::StringParamaters);
  f.Add("IntegerParamaters", &RemoteConfigParamaters::IntegerParamaters);
  f.Add("BooleanParamaters", &RemoteConfigParamaters::BooleanParamaters);
  f.Add("FloatParamaters", &RemoteConfigParamaters::FloatParamaters);
}

RemoteConfigParamaters* RemoteConfigParamaters::Load() {
  // A load that throws ends as null, like a missing asset, so the caller needs only one check and
  // start-up can go on without defaults.
  try {
    return engine::Resources::Load<RemoteConfigParamaters>(TypeName);
  } catch (const std::exception& e) {
    engine::Log::ErrorF("RemoteConfigParamaters: the default remote values do not load: {}", e.what());
    return nullptr;
  }
}

}  // namespace WaveloSDK
