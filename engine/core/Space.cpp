/*
 * Defines how Space is read from and written to stored data.
 */
#include "engine/core/Space.h"

#include "engine/data/Serde.h"

namespace engine {

ENGINE_UI_DEFINE_ENUM_SERDE(Space, 2)

}  // namespace engine
