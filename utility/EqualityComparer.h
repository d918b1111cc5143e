#pragma once
// Equality comparers: how a look-up decides that two elements are the same one.
//   IEqualityComparer<T>         — the interface the collection helpers take (null: operator==);
//   ReferenceEqualityComparer<T> — identity of the objects, whatever their operator== says.
#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/core/Object.h"

namespace Vantro::Keldra::Common::Utility {

template <typename T>
class IEqualityComparer {
 public:
  virtual ~IEqualityComparer() = default;
  [[nodiscard]] virtual bool Equals(const T& a, const T& b) const = 0;
  [[nodiscard]] virtual size_t GetHashCode(const T& obj) const = 0;
};

// Compares T* by address. The hash is the object's own: an engine object's instance id, else
// its address. A shared instance is `Default`; it also serves as the hash and equality of
// unordered containers (`std::unordered_set<T*, ReferenceEqualityComparer<T>, ...>`).
template <typename T>
class ReferenceEqualityComparer final : public IEqualityComparer<T*> {
 public:
  static const ReferenceEqualityComparer Default;

  [[nodiscard]] bool Equals(T* const& a, T* const& b) const override { return a == b; }
  [[nodiscard]] size_t GetHashCode(T* const& obj) const override {
    if (!obj) return 0;
    if constexpr (std::is_base_of_v<engine::Object, T>)
      return std::hash<uint64_t>{}(obj->InstanceId());
    else
      return std::hash<const T*>{}(obj);
  }
  [[nodiscard]] size_t operator()(T* obj) const { return GetHashCode(obj); }
  [[nodiscard]] bool operator()(T* a, T* b) const { return a == b; }
};

template <typename T>
inline const ReferenceEqualityComparer<T> ReferenceEqualityComparer<T>::Default{};

}  // namespace Vantro::Keldra::Common::Utility
