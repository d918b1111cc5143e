#pragma once
// Settings the game shares between its parts, kept in the GameConfig module's stored data. It has
// no settings yet.
#include "engine/data/FieldsFwd.h"

namespace Vantro::Game::Core {

struct SharedConfiguration {
  static void DescribeFields(engine::Fields<SharedConfiguration>& f);
};

}  // namespace Vantro::Game::Core
