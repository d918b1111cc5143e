#pragma once
// Closest and farthest elements and component look-ups over sequences of scene objects.
//
// Elements are world positions (engine::Vector3), game objects, transforms or components (their
// object's position). A null or destroyed element is a MissingReferenceError.
#include <ranges>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "utility/InvalidOperationError.h"
#include "utility/SelectionUtilities.h"

namespace Vantro::Keldra::Common::Utility {

class ComponentQueries {
 public:
  // The element whose world position is nearest to `reference` (squared distance); among equally
  // near elements the last wins. Empty: InvalidOperationError.
  template <std::ranges::input_range R>
  [[nodiscard]] static std::ranges::range_value_t<R> SelectClosest(R&& source, engine::Vector3 reference) {
    return SelectByDistance(std::forward<R>(source), reference,
                            [](float leader, float contender) { return leader < contender; });
  }
  // The element farthest from `reference`; among equally far elements the last wins.
  template <std::ranges::input_range R>
  [[nodiscard]] static std::ranges::range_value_t<R> SelectFarthest(R&& source, engine::Vector3 reference) {
    return SelectByDistance(std::forward<R>(source), reference,
                            [](float leader, float contender) { return leader > contender; });
  }

  // Each element's T (for a hit, the T on the hit volume's object), null where there is none.
  template <typename T, std::ranges::input_range R>
  [[nodiscard]] static std::vector<T*> SelectComponent(R&& source) {
    std::vector<T*> out;
    for (const auto& element : source) out.push_back(ComponentOf<T>(element));
    return out;
  }
  // The first non-null SelectComponent result; InvalidOperationError when there is none.
  template <typename T, std::ranges::input_range R>
  [[nodiscard]] static T* FirstComponent(R&& source) {
    if (T* found = FirstComponentOrDefault<T>(std::forward<R>(source))) return found;
    throw InvalidOperationError("Sequence contains no matching element");
  }
  // The same, or null.
  template <typename T, std::ranges::input_range R>
  [[nodiscard]] static T* FirstComponentOrDefault(R&& source) {
    for (const auto& element : source)
      if (T* found = ComponentOf<T>(element)) return found;
    return nullptr;
  }

  // World position of an element.
  [[nodiscard]] static engine::Vector3 PositionOf(engine::Vector3 position) { return position; }
  [[nodiscard]] static engine::Vector3 PositionOf(const engine::GameObject* object);
  [[nodiscard]] static engine::Vector3 PositionOf(const engine::Component* component);

 private:
  template <typename R, typename Better>
  static std::ranges::range_value_t<R> SelectByDistance(R&& source, engine::Vector3 reference,
                                                        Better better) {
    return SelectionUtilities::SelectFittest(
        std::forward<R>(source),
        [reference](const auto& element) {
          const engine::Vector3 d = PositionOf(element) - reference;
          return d.x * d.x + d.y * d.y + d.z * d.z;
        },
        better);
  }

  template <typename T>
  static T* ComponentOf(const engine::Component* component) {
    return engine::IsAlive(component) ? component->GetComponent<T>() : nullptr;
  }
  template <typename T>
  static T* ComponentOf(const engine::GameObject* object) {
    return engine::IsAlive(object) ? object->GetComponent<T>() : nullptr;
  }
  template <typename T>
  static T* ComponentOf(const engine::RaycastHit& hit) {
    return ComponentOf<T>(static_cast<const engine::Component*>(hit.collider()));
  }
};

}  // namespace Vantro::Keldra::Common::Utility
