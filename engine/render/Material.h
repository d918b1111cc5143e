#pragma once
// A material: a colour and a few named float parameters, as a shader would read them.
//
// Parameters are addressed by an id interned once per name (PropertyToID), so setting one per frame is
// a scan of a small inline table: no string work, no allocation. A material holds at most
// kMaxFloats parameters; that bound keeps a copy a flat memcpy-sized value.
//
// Ownership: materials loaded as assets belong to Resources and are never changed by the game.
// Renderers draw instances (Instantiate), shared through std::shared_ptr: an instance lives while
// some renderer's list (or the code that made it) holds it, and is freed with its last holder.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/ScriptableObject.h"
#include "engine/data/FieldsFwd.h"
#include "engine/math/Vector.h"

namespace engine {

class Material final : public ScriptableObject {
 public:
  static constexpr size_t kMaxFloats = 8;

  // Parameter table of one material: ids in the order first set. Stored as "floats".
  struct FloatTable {
    struct Entry {
      int id = -1;
      float value = 0;
    };
    std::array<Entry, kMaxFloats> entries{};
    uint8_t count = 0;
  };

  Material() = default;

  // The id of a parameter name, the same for the whole process. Thread-safe; call once and keep it.
  [[nodiscard]] static int PropertyToID(std::string_view name);
  // The name behind an id; empty for an id never handed out.
  [[nodiscard]] static std::string_view PropertyName(int id);

  // A new material with the original's colour, parameters and name (followed by " (Instance)").
  [[nodiscard]] static std::shared_ptr<Material> Instantiate(const Material& original);

  [[nodiscard]] Color color() const { return _color; }
  void SetColor(Color color) { _color = color; }

  // Sets a parameter, adding it on first use. When the table is full the value is dropped with one
  // error in the log per material.
  void SetFloat(int id, float value);
  void SetFloat(std::string_view name, float value) { SetFloat(PropertyToID(name), value); }
  // The parameter's value; 0 when it was never set (a shader's default).
  [[nodiscard]] float GetFloat(int id) const;
  [[nodiscard]] float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }
  [[nodiscard]] bool HasFloat(int id) const { return Find(id) != nullptr; }
  [[nodiscard]] size_t floatCount() const { return _floats.count; }

  static void DescribeFields(Fields<Material>& f);

 private:
  [[nodiscard]] const FloatTable::Entry* Find(int id) const {
    for (uint8_t i = 0; i < _floats.count; ++i)
      if (_floats.entries[i].id == id) return &_floats.entries[i];
    return nullptr;
  }

  Color _color;
  FloatTable _floats;
  bool _overflowReported = false;
};

}  // namespace engine
