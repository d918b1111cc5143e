/*
 * Stores float parameters under integer ids and interns their names in one process-wide table.
 * PropertyToID numbers names in the order they are first asked for, so an id is an index into the
 * name list and names are never removed. That order can differ between runs, so the stored form
 * carries names: reading turns them into ids and writing turns them back.
 */
#include "engine/render/Material.h"

#include <cmath>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// Names live in a deque so the views handed out stay valid as the table grows.
struct PropertyNames {
  // Guards both containers, which must change together: ids maps a name to its id, names maps it
  // back.
  std::mutex mutex;
  std::unordered_map<std::string, int> ids;
  std::deque<std::string> names;
};

PropertyNames& Names() {
  // Built on first use, so PropertyToID also works from the initialisers of other static objects.
  static PropertyNames table;
  return table;
}

}  // namespace

// Read from {"key": name, "value": number} pairs (the store's dictionary form) or a plain
// {"name": number} object. Only Material's fields use this form.
template <>
struct Serde<Material::FloatTable> {
  static void Read(const Json& j, Material::FloatTable& table, ReadContext& c) {
    // Reading replaces the table; parameters set earlier are not merged in.
    table = {};
    auto add = [&](const std::string& name, const Json& value) {
      if (!value.is_number()) c.Fail(fmt::format("parameter '{}' must be a number", name));
      float v = value.get<float>();
      // Tested after narrowing to float, so a number beyond float's range, such as 1e50, is
      // refused as well.
      if (!std::isfinite(v)) c.Fail(fmt::format("parameter '{}' must be a finite number", name));
      int id = Material::PropertyToID(name);
      for (uint8_t i = 0; i < table.count; ++i)
        if (table.entries[i].id == id) c.Fail(fmt::format("parameter '{}' is given twice", name));
      // Comes after the duplicate test, so a ninth pair that repeats a name is reported as a
      // duplicate and not as lack of room.
      if (table.count == Material::kMaxFloats)
        c.Fail(fmt::format("a material holds at most {} float parameters", Material::kMaxFloats));
      table.entries[table.count++] = {id, v};
    };
    if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        ReadContext::Scope s(c, it.key());
        add(it.key(), it.value());
      }
      return;
    }
    if (!j.is_array()) c.Fail("expected an array of {\"key\": name, \"value\": number} pairs");
    for (size_t i = 0; i < j.size(); ++i) {
      ReadContext::Scope s(c, i);
      const Json& pair = j[i];
      if (!pair.is_object() || !pair.contains("key") || !pair.contains("value") || !pair["key"].is_string())
        c.Fail("expected an object with a text \"key\" and a number \"value\"");
      add(pair["key"].get<std::string>(), pair["value"]);
    }
  }
  // Writes the pair form even if the table was read from a plain object. The array keeps the order
  // in which parameters were first set.
  static Json Write(const Material::FloatTable& table, WriteContext&) {
    Json out = Json::array();
    for (uint8_t i = 0; i < table.count; ++i)
      out.push_back({{"key", std::string(Material::PropertyName(table.entries[i].id))},
                     {"value", table.entries[i].value}});
    return out;
  }
};

int Material::PropertyToID(std::string_view name) {
  PropertyNames& table = Names();
  std::lock_guard lock(table.mutex);
  std::string key(name);
  // Lookup and insertion share one lock, so two threads asking for a new name at once get the same
  // id.
  if (auto it = table.ids.find(key); it != table.ids.end()) return it->second;
  // The size before the push is the new index: the first name gets 0, the next 1.
  int id = static_cast<int>(table.names.size());
  table.names.push_back(key);
  table.ids.emplace(std::move(key), id);
  return id;
}

std::string_view Material::PropertyName(int id) {
  PropertyNames& table = Names();
  std::lock_guard lock(table.mutex);
  // Also catches -1, the id of an unused entry.
  if (id < 0 || static_cast<size_t>(id) >= table.names.size()) return {};
  return table.names[static_cast<size_t>(id)];
}

std::shared_ptr<Material> Material::Instantiate(const Material& original) {
  // Only name, colour and floats are carried over; the copy's overflow flag starts clear, so it
  // reports its own first dropped value.
  auto copy = std::make_shared<Material>();
  copy->SetName(original.Name() + " (Instance)");
  copy->_color = original._color;
  copy->_floats = original._floats;
  return copy;
}

void Material::SetFloat(int id, float value) {
  // The scan comes before the room test, so a full table still accepts new values for parameters
  // it already holds.
  for (uint8_t i = 0; i < _floats.count; ++i)
    if (_floats.entries[i].id == id) {
      _floats.entries[i].value = value;
      return;
    }
  if (_floats.count < kMaxFloats) {
    _floats.entries[_floats.count++] = {id, value};
    return;
  }
  if (!_overflowReported) {
    _overflowReported = true;
    Log::ErrorF(
        "Material '{}': no room for the float parameter '{}' (a material holds at most {}); the value is "
        "dropped",
        Name(), PropertyName(id), kMaxFloats);
  }
}

float Material::GetFloat(int id) const {
  const FloatTable::Entry* entry = Find(id);
  // A parameter set to 0 gives the same answer as a missing one; HasFloat tells them apart.
  return entry ? entry->value : 0.0f;
}

void Material::DescribeFields(Fields<Material>& f) {
  // The floats field is stored through the Serde above; the overflow flag is not stored.
  f.Add("color", &Material::_color).Add("floats", &Material::_floats);
}

}  // namespace engine
