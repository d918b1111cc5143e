#pragma once
// Types known to the serializer by name, with the fields each stores. A class lists its stored
// fields once, in `static void DescribeFields(engine::Fields<T>& f)`, and is registered by the
// registration function of its top-level folder (one per folder, named after it: RegisterFrameworkTypes,
// RegisterGameTypes, ...), each of which registers the folders below it first:
//   engine::TypeRegistry::RegisterIfAbsent<Door, engine::MonoBehaviour>("Door");
// Each engine has its own registry, empty at first; the engine registers every engine class when it
// is made, and the layers above register theirs into the running engine. Registering with no engine
// running raises std::logic_error; lookups then find nothing.
// Include this header only in .cpp files: it brings in the JSON library.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/data/Serde.h"
#include "engine/log/MessageText.h"

namespace engine {

namespace detail {
// Objects travel as Object* (so multiple bases adjust correctly), plain records as their own pointer.
template <typename T>
T* SelfAs(void* self) {
  if constexpr (std::is_base_of_v<Object, T>)
    return static_cast<T*>(static_cast<Object*>(self));
  else
    return static_cast<T*>(self);
}
template <typename T>
const T* SelfAs(const void* self) {
  if constexpr (std::is_base_of_v<Object, T>)
    return static_cast<const T*>(static_cast<const Object*>(self));
  else
    return static_cast<const T*>(self);
}
}  // namespace detail

// For an Object, `self` is the Object* of the instance; for a record, a pointer to the record.
struct FieldInfo {
  std::string name;
  std::function<void(void* self, const Json&, ReadContext&)> read;
  std::function<Json(const void* self, WriteContext&)> write;
};

// An operation that data can name: delayed calls by name, configurable callback lists.
struct MethodInfo {
  std::string name;
  std::function<void(Object* self)> call;
};

template <typename T>
class Fields {
 public:
  explicit Fields(std::vector<FieldInfo>& out, std::vector<MethodInfo>* methods = nullptr)
      : _out(out), _methods(methods) {}

  // Makes a parameterless operation callable by name (ignored for plain records).
  template <typename R>
  Fields& Method(std::string_view name, R (T::*method)()) {
    if (_methods)
      _methods->push_back(MethodInfo{std::string(name), [method](Object* self) {
                                       if (auto* t = dynamic_cast<T*>(self)) (t->*method)();
                                     }});
    return *this;
  }

  template <typename M>
  Fields& Add(std::string_view name, M T::*member) {
    _out.push_back(FieldInfo{
        std::string(name),
        [member](void* self, const Json& j, ReadContext& c) {
          Serde<M>::Read(j, detail::SelfAs<T>(self)->*member, c);
        },
        [member](const void* self, WriteContext& w) {
          return Serde<M>::Write(detail::SelfAs<T>(self)->*member, w);
        },
    });
    return *this;
  }

  // A field whose stored value must pass `valid`; `rule` says what it must be ("a size above 0").
  template <typename M, typename Valid>
  Fields& Add(std::string_view name, M T::*member, Valid valid, std::string_view rule) {
    _out.push_back(FieldInfo{
        std::string(name),
        [member, valid, rule = std::string(rule)](void* self, const Json& j, ReadContext& c) {
          M value{};
          Serde<M>::Read(j, value, c);
          // A copy of a live object takes its current values as they are.
          if (!c.copyingLiveObjects && !valid(value))
            c.Fail(fmt::format("expected {}, not {}", rule, CutForMessage(j.dump())));
          detail::SelfAs<T>(self)->*member = std::move(value);
        },
        [member](const void* self, WriteContext& w) {
          return Serde<M>::Write(detail::SelfAs<T>(self)->*member, w);
        },
    });
    return *this;
  }

  // A field read and written through accessors, for values kept behind a property.
  template <typename M, typename Get, typename Set>
  Fields& Property(std::string_view name, Get get, Set set) {
    _out.push_back(FieldInfo{
        std::string(name),
        [set](void* self, const Json& j, ReadContext& c) {
          M value{};
          Serde<M>::Read(j, value, c);
          set(*detail::SelfAs<T>(self), std::move(value));
        },
        [get](const void* self, WriteContext& w) {
          return Serde<M>::Write(get(*detail::SelfAs<T>(self)), w);
        },
    });
    return *this;
  }

 private:
  std::vector<FieldInfo>& _out;
  std::vector<MethodInfo>* _methods;
};

enum class TypeKind { Asset, Component, Record };

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  const TypeInfo* base = nullptr;
  TypeKind kind = TypeKind::Asset;
  std::vector<FieldInfo> fields;                    // this class's own fields, declaration order
  std::vector<MethodInfo> methods;                  // operations callable by name
  std::function<std::unique_ptr<Object>()> create;  // empty for abstract classes
  std::function<void*(Object*)> cast;               // Object* to this class, null if not one

  [[nodiscard]] const FieldInfo* FindField(std::string_view field) const;     // searches bases too
  [[nodiscard]] const MethodInfo* FindMethod(std::string_view method) const;  // searches bases too
  [[nodiscard]] bool IsA(const TypeInfo& other) const;
};

class TypeRegistry {
 public:
  // Registers T under `name` with the registered class Base as its base (registered first).
  template <typename T, typename Base>
  static TypeInfo& Register(std::string name) {
    static_assert(std::is_base_of_v<Base, T>);
    return Add(Describe<T>(std::move(name), Find(typeid(Base))));
  }
  // The same, unless T is registered already: then its registration stays and nothing is described
  // again. What registration functions use, since each may run again (it registers its bases).
  template <typename T, typename Base>
  static const TypeInfo& RegisterIfAbsent(std::string name) {
    if (const TypeInfo* known = Find(typeid(T))) return *known;
    return Register<T, Base>(std::move(name));
  }

  // Registers an engine root class (Object, Component, MonoBehaviour, ...) without a base.
  template <typename T>
  static TypeInfo& RegisterRoot(std::string name) {
    return Add(Describe<T>(std::move(name), nullptr));
  }

  [[nodiscard]] static const TypeInfo* Find(std::string_view name);
  [[nodiscard]] static const TypeInfo* Find(std::type_index type);
  // The most derived registered class of a live object.
  [[nodiscard]] static const TypeInfo* Of(const Object& object);

  // Reads `fields` (a JSON object of name → value) into `self`, a `type` object.
  // Unknown field names are errors.
  static void ReadFields(const TypeInfo& type, void* self, const Json& fields, ReadContext& ctx);
  static Json WriteFields(const TypeInfo& type, const void* self, WriteContext& ctx);

  // Calls the operation `method` registered for the object's class; false when there is none.
  static bool InvokeMethod(Object& object, std::string_view method);

 private:
  template <typename T>
  static constexpr TypeKind KindOf();
  template <typename T>
  static std::unique_ptr<TypeInfo> Describe(std::string name, const TypeInfo* base) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    info->base = base;
    info->kind = KindOf<T>();
    if constexpr (HasDescribedFields<T>) {
      Fields<T> f(info->fields, &info->methods);
      T::DescribeFields(f);
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info->create = [] {
        auto* made = new T();
        ConfigureNewBehaviour(made);
        return std::unique_ptr<Object>(made);
      };
    info->cast = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    return info;
  }
  static TypeInfo& Add(std::unique_ptr<TypeInfo> info);
};

template <typename T>
constexpr TypeKind TypeRegistry::KindOf() {
  if constexpr (std::is_base_of_v<Component, T>)
    return TypeKind::Component;
  else
    return TypeKind::Asset;
}

namespace detail {
void ReadFieldList(const std::vector<FieldInfo>& fields, void* self, const Json& j, ReadContext& c,
                   std::string_view typeName);
Json WriteFieldList(const std::vector<FieldInfo>& fields, const void* self, WriteContext& w);
}  // namespace detail

template <typename T>
requires(HasDescribedFields<T> && !std::is_base_of_v<Object, T>) void Serde<T>::Read(const Json& j, T& v,
                                                                                     ReadContext& c) {
  static const std::vector<FieldInfo> fields = [] {
    std::vector<FieldInfo> out;
    Fields<T> f(out);
    T::DescribeFields(f);
    return out;
  }();
  detail::ReadFieldList(fields, &v, j, c, TypeShortName<T>());
}

template <typename T>
requires(HasDescribedFields<T> && !std::is_base_of_v<Object, T>) Json Serde<T>::Write(const T& v,
                                                                                      WriteContext& w) {
  static const std::vector<FieldInfo> fields = [] {
    std::vector<FieldInfo> out;
    Fields<T> f(out);
    T::DescribeFields(f);
    return out;
  }();
  return detail::WriteFieldList(fields, &v, w);
}

}  // namespace engine
