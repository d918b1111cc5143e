#pragma once
// Looking a type's ancestry up for a template: the C++ form of walking a type's base types for a
// constructed form of a generic definition. The answer is known at compile time; the run-time form
// reports it as a std::type_index. Part of the Extensions collection.
//   std::optional<std::type_index> found;
//   TryGetClosedGenericAncestorType<SceneSingleton, Bowel>(found);  // true, typeid(SceneSingleton<Bowel>)
#include <optional>
#include <type_traits>
#include <typeindex>

namespace Vantro::Keldra::Common::Utility::Extensions {

namespace detail {
template <template <typename...> class Generic, typename... Args>
Generic<Args...>* ClosedFormOf(const Generic<Args...>*);  // chosen for Generic<...> and its descendants
template <template <typename...> class Generic>
void ClosedFormOf(const void*);
}  // namespace detail

// Generic<Args...> when T is one or derives from exactly one such form, else void.
template <template <typename...> class Generic, typename T>
using ClosedGenericAncestor =
    std::remove_pointer_t<decltype(detail::ClosedFormOf<Generic>(static_cast<const T*>(nullptr)))>;

// True, with `found` set to the constructed form of `Generic` that T is or derives from; false with
// `found` empty when there is none.
template <template <typename...> class Generic, typename T>
bool TryGetClosedGenericAncestorType(std::optional<std::type_index>& found) {
  using Ancestor = ClosedGenericAncestor<Generic, T>;
  if constexpr (std::is_void_v<Ancestor>) {
    found.reset();
    return false;
  } else {
    found = std::type_index(typeid(Ancestor));
    return true;
  }
}

}  // namespace Vantro::Keldra::Common::Utility::Extensions
