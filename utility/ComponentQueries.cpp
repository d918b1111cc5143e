/*
 * Finds the world position of a game object or component for the distance comparisons of
 * SelectClosest and SelectFarthest, checking that the element is alive before its transform is
 * used, so a missing element ends the whole selection with an error.
 */
#include "utility/ComponentQueries.h"

#include "engine/core/Transform.h"

namespace Vantro::Keldra::Common::Utility {

engine::Vector3 ComponentQueries::PositionOf(const engine::GameObject* object) {
  if (!engine::IsAlive(object))
    throw engine::MissingReferenceError("ComponentQueries: a game object is missing");
  return object->transform()->position();
}

engine::Vector3 ComponentQueries::PositionOf(const engine::Component* component) {
  if (!engine::IsAlive(component))
    throw engine::MissingReferenceError("ComponentQueries: a component is missing");
  return component->transform()->position();
}

}  // namespace Vantro::Keldra::Common::Utility
