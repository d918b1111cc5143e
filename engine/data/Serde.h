#pragma once
// How one C++ value is read from and written to JSON. Every serialized field goes through
// Serde<FieldType>; add a specialisation to make a new kind of value storable.
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeName.h"
#include "engine/data/DataError.h"
#include "engine/data/EnumValueCount.h"
#include "engine/data/FieldsFwd.h"
#include "engine/math/Vector.h"

namespace engine {

using Json = nlohmann::json;

// The state of one read: where we are (for messages) and the objects of the file (for references).
class ReadContext {
 public:
  explicit ReadContext(std::string file) : _file(std::move(file)) {}

  [[nodiscard]] const std::string& File() const { return _file; }
  [[nodiscard]] std::string Where() const;
  [[noreturn]] void Fail(std::string_view what) const;
  // The current place, kept for a failure found later (in a fix-up), and that failure.
  [[nodiscard]] const std::vector<std::string>& Place() const { return _path; }
  [[noreturn]] void FailAt(const std::vector<std::string>& place, std::string_view what) const;

  // Marks a place in the document for messages while it is alive.
  class Scope {
   public:
    Scope(ReadContext& c, std::string segment) : _c(c) { _c._path.push_back(std::move(segment)); }
    Scope(ReadContext& c, size_t index) : Scope(c, std::to_string(index)) {}
    ~Scope() { _c._path.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ReadContext& _c;
  };

  // Objects of this file by their "id"; references resolve after the whole file is read.
  void RegisterId(int64_t id, Object* object);
  [[nodiscard]] Object* FindId(int64_t id) const;
  void Defer(std::function<void()> fixup) { _fixups.push_back(std::move(fixup)); }
  // Runs every deferred fixup once, in order; when gathering, a failing one does not stop the rest.
  void RunFixups();

  // Checking a file (the data validator): problems are gathered into `sink` instead of ending the
  // read at the first. Readers call Recover where they can go on past a bad value; what they made
  // is then incomplete, fit for checking only, and the caller discards it.
  void GatherProblems(std::vector<DataError>* sink) { _problems = sink; }
  [[nodiscard]] bool Gathering() const { return _problems != nullptr; }
  // True, with the problem kept, when gathering; false otherwise, and the caller rethrows.
  bool Recover(const DataError& problem);
  // Runs one step of a read. A DataError in it is gathered (and false returned) when gathering;
  // otherwise it propagates.
  template <typename F>
  bool Attempt(F&& step) {
    try {
      step();
      return true;
    } catch (const DataError& e) {
      if (!Recover(e)) throw;
      return false;
    }
  }
  // An id whose object could not be made: references to it are not reported as a second problem.
  void MarkBrokenId(int64_t id) { _brokenIds.push_back(id); }
  [[nodiscard]] bool IsBrokenId(int64_t id) const;
  // When set, each object made from the file is noted with its place in the document.
  std::unordered_map<const Object*, std::string>* places = nullptr;
  void NotePlace(const Object* object) {
    if (places) (*places)[object] = Where();
  }

  // Objects outside a cloned hierarchy, referenced as {"ext": index}.
  std::vector<Object*> externals;
  // Set when copying live objects: their values (an infinite "best so far") need not be finite.
  bool copyingLiveObjects = false;

 private:
  std::string _file;
  std::vector<std::string> _path;
  std::unordered_map<int64_t, Object*> _ids;
  std::vector<std::function<void()>> _fixups;
  std::vector<DataError>* _problems = nullptr;
  std::vector<int64_t> _brokenIds;
};

// The state of one write: objects that get ids in the output; anything else becomes external.
class WriteContext {
 public:
  std::unordered_map<const Object*, int64_t> ids;
  std::vector<Object*> externals;
  // Assets are written by name when set (saving to files); otherwise as externals (cloning).
  std::function<std::optional<std::string>(const Object*)> assetName;
  Json ReferenceTo(const Object* object);
};

template <typename T, typename Enable = void>
struct Serde;  // Read(const Json&, T&, ReadContext&); Json Write(const T&, WriteContext&)

// A class with `static void DescribeFields(engine::Fields<T>&)` lists its stored fields there.

template <typename T>
concept HasDescribedFields = requires(Fields<T>& f) { T::DescribeFields(f); };

// Resolves an asset reference by resource name and type (the resource layer implements it).
Object* ResolveAssetReference(std::string_view name, const std::function<bool(Object*)>& isWanted,
                              ReadContext& ctx);
// A reference to a game object where a component is wanted means that object's first such component.
Object* WantedComponentOn(Object* object, const std::function<bool(Object*)>& isWanted);

namespace detail {
template <typename T>
std::string_view JsonKindName() {
  if constexpr (std::is_same_v<T, bool>) return "a boolean";
  else if constexpr (std::is_integral_v<T>) return "an integer";
  else if constexpr (std::is_floating_point_v<T>) return "a number";
  else return "a value";
}
}  // namespace detail

template <>
struct Serde<bool> {
  static void Read(const Json& j, bool& v, ReadContext& c) {
    if (!j.is_boolean()) c.Fail("expected a boolean");
    v = j.get<bool>();
  }
  static Json Write(const bool& v, WriteContext&) { return v; }
};

template <typename T>
struct Serde<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const Json& j, T& v, ReadContext& c) {
    if (j.is_number_integer()) {
      auto wide = j.get<int64_t>();
      if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        c.Fail("integer out of range");
      if (wide < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
          (wide > 0 && static_cast<uint64_t>(wide) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
        c.Fail(fmt::format("integer {} out of range", wide));
      v = static_cast<T>(wide);
      return;
    }
    c.Fail("expected an integer");
  }
  static Json Write(const T& v, WriteContext&) { return v; }
};

namespace detail {
// A number of the file as T: finite, and within T's range (1e300 is no float), unless live values
// are being copied.
template <typename T>
T ReadFinite(const Json& j, ReadContext& c, std::string_view expected) {
  if (!j.is_number()) c.Fail(expected);
  const double wide = j.get<double>();
  if (c.copyingLiveObjects) return static_cast<T>(wide);
  if (!std::isfinite(wide) || std::fabs(wide) > static_cast<double>(std::numeric_limits<T>::max()))
    c.Fail(fmt::format("expected a finite number, not {}", j.dump()));
  return static_cast<T>(wide);
}
}  // namespace detail

template <typename T>
struct Serde<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(const Json& j, T& v, ReadContext& c) {
    v = detail::ReadFinite<T>(j, c, "expected a number");
  }
  static Json Write(const T& v, WriteContext&) { return v; }
};

// An enumeration with a declared EnumValueCount takes only its values; one without keeps any value
// of its underlying type, for code that reports an unknown value where it meets it.
template <typename T>
struct Serde<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Read(const Json& j, T& v, ReadContext& c) {
    if (!j.is_number_integer()) c.Fail("expected an integer (enumeration value)");
    if constexpr (HasEnumValueCount<T>) {
      constexpr int kCount = EnumValueCount<T>::value;
      const bool inRange = j.is_number_unsigned() ? j.get<uint64_t>() < static_cast<uint64_t>(kCount)
                                                  : j.get<int64_t>() >= 0 && j.get<int64_t>() < kCount;
      if (!inRange)
        c.Fail(fmt::format("{} is not a value of {} (0 to {})", j.dump(), TypeShortName<T>(), kCount - 1));
      v = static_cast<T>(j.get<int64_t>());
    } else {
      // Through the integer reader, so a value out of the underlying type's range fails instead of wrapping.
      std::underlying_type_t<T> raw{};
      Serde<std::underlying_type_t<T>>::Read(j, raw, c);
      v = static_cast<T>(raw);
    }
  }
  static Json Write(const T& v, WriteContext&) { return static_cast<std::underlying_type_t<T>>(v); }
};

template <>
struct Serde<std::string> {
  static void Read(const Json& j, std::string& v, ReadContext& c) {
    if (!j.is_string()) c.Fail("expected a string");
    v = j.get<std::string>();
  }
  static Json Write(const std::string& v, WriteContext&) { return v; }
};

namespace detail {
template <size_t N>
void ReadFloats(const Json& j, float (&out)[N], ReadContext& c) {
  if (!j.is_array() || j.size() != N) c.Fail(fmt::format("expected an array of {} numbers", N));
  for (size_t i = 0; i < N; ++i) {
    ReadContext::Scope s(c, i);
    out[i] = ReadFinite<float>(j[i], c, fmt::format("expected an array of {} numbers", N));
  }
}
}  // namespace detail

template <>
struct Serde<Vector2> {
  static void Read(const Json& j, Vector2& v, ReadContext& c) {
    float f[2];
    detail::ReadFloats(j, f, c);
    v = {f[0], f[1]};
  }
  static Json Write(const Vector2& v, WriteContext&) { return Json::array({v.x, v.y}); }
};

template <>
struct Serde<Vector3> {
  static void Read(const Json& j, Vector3& v, ReadContext& c) {
    float f[3];
    detail::ReadFloats(j, f, c);
    v = {f[0], f[1], f[2]};
  }
  static Json Write(const Vector3& v, WriteContext&) { return Json::array({v.x, v.y, v.z}); }
};

// Rotations are stored as Euler angles in degrees [x, y, z], or as a quaternion [x, y, z, w].
template <>
struct Serde<Quaternion> {
  static void Read(const Json& j, Quaternion& v, ReadContext& c) {
    if (j.is_array() && j.size() == 4) {
      float f[4];
      detail::ReadFloats(j, f, c);
      v = {f[0], f[1], f[2], f[3]};
      return;
    }
    float f[3];
    detail::ReadFloats(j, f, c);
    v = Quaternion::Euler(f[0], f[1], f[2]);
  }
  static Json Write(const Quaternion& v, WriteContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};

// Colours are [r, g, b] or [r, g, b, a] in 0..1, or a "#rrggbb" / "#rrggbbaa" text.
template <>
struct Serde<Color> {
  static void Read(const Json& j, Color& v, ReadContext& c);
  static Json Write(const Color& v, WriteContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <typename T>
struct Serde<std::vector<T>> {
  static void Read(const Json& j, std::vector<T>& v, ReadContext& c) {
    if (!j.is_array()) c.Fail("expected an array");
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      ReadContext::Scope s(c, i);
      c.Attempt([&] { Serde<T>::Read(j[i], v[i], c); });
    }
  }
  static Json Write(const std::vector<T>& v, WriteContext& w) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(Serde<T>::Write(e, w));
    return out;
  }
};

template <typename T>
struct Serde<std::optional<T>> {
  static void Read(const Json& j, std::optional<T>& v, ReadContext& c) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    // Read in place: a reference inside resolves later and must find its field where it stays.
    v.emplace();
    Serde<T>::Read(j, *v, c);
  }
  static Json Write(const std::optional<T>& v, WriteContext& w) {
    return v ? Serde<T>::Write(*v, w) : Json(nullptr);
  }
};

// Dictionaries are stored as an array of {"key": .., "value": ..} pairs, so keys of any kind work.
template <typename K, typename V>
struct Serde<std::map<K, V>> {
  static void Read(const Json& j, std::map<K, V>& v, ReadContext& c) {
    if (!j.is_array()) c.Fail("expected an array of {\"key\", \"value\"} pairs");
    v.clear();
    for (size_t i = 0; i < j.size(); ++i) {
      ReadContext::Scope s(c, i);
      c.Attempt([&] {
        if (!j[i].is_object() || !j[i].contains("key") || !j[i].contains("value"))
          c.Fail("expected an object with \"key\" and \"value\"");
        K key{};
        {
          ReadContext::Scope sk(c, "key");
          Serde<K>::Read(j[i]["key"], key, c);
        }
        if (v.count(key)) c.Fail("duplicate key");
        ReadContext::Scope sv(c, "value");
        Serde<V>::Read(j[i]["value"], v[key], c);
      });
    }
  }
  static Json Write(const std::map<K, V>& v, WriteContext& w) {
    Json out = Json::array();
    for (const auto& [k, val] : v) out.push_back({{"key", Serde<K>::Write(k, w)}, {"value", Serde<V>::Write(val, w)}});
    return out;
  }
};

// References: null, {"ref": id} for an object of the same file, {"asset": "Name"} for an asset
// loaded by resource name, {"ext": index} for an object outside a cloned hierarchy.
template <typename T>
struct Serde<Ref<T>> {
  static void Read(const Json& j, Ref<T>& v, ReadContext& c) {
    v.Reset();
    if (j.is_null()) return;
    if (!j.is_object()) c.Fail("expected null or a reference object ({\"ref\": id} or {\"asset\": name})");
    if (auto it = j.find("ref"); it != j.end()) {
      if (!it->is_number_integer()) c.Fail("\"ref\" must be an integer id");
      int64_t id = it->get<int64_t>();
      std::string where = c.Where();
      ReadContext* ctx = &c;
      c.Defer([ctx, id, where, &v] {
        Object* o = ctx->FindId(id);
        if (!o && ctx->IsBrokenId(id)) return;  // its own problem is reported already
        if (!o) throw DataError(ctx->File(), where, fmt::format("no object with id {} in this file", id));
        T* t = dynamic_cast<T*>(o);
        if (!t) t = dynamic_cast<T*>(WantedComponentOn(o, [](Object* x) { return dynamic_cast<T*>(x) != nullptr; }));
        if (!t)
          throw DataError(ctx->File(), where, fmt::format("object {} is not a {}", id, TypeShortName<T>()));
        v = Ref<T>(t);
      });
      return;
    }
    if (auto it = j.find("asset"); it != j.end()) {
      if (!it->is_string()) c.Fail("\"asset\" must be a resource name");
      Object* o = ResolveAssetReference(
          it->get<std::string>(), [](Object* x) { return dynamic_cast<T*>(x) != nullptr; }, c);
      v = Ref<T>(dynamic_cast<T*>(o));
      return;
    }
    if (auto it = j.find("ext"); it != j.end()) {
      if (!it->is_number_unsigned() || it->get<uint64_t>() >= c.externals.size())
        c.Fail("external reference out of range");
      auto index = it->get<size_t>();
      v = Ref<T>(dynamic_cast<T*>(c.externals[index]));
      return;
    }
    c.Fail("a reference needs \"ref\", \"asset\" or \"ext\"");
  }
  static Json Write(const Ref<T>& v, WriteContext& w) { return w.ReferenceTo(v.Get()); }
};

// Plain records (level entries, scene references): read field by field through DescribeFields.
template <typename T>
  requires(HasDescribedFields<T> && !std::is_base_of_v<Object, T>)
struct Serde<T> {
  static void Read(const Json& j, T& v, ReadContext& c);
  static Json Write(const T& v, WriteContext& w);
};

}  // namespace engine
