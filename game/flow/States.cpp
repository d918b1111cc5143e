/*
 * Ties the three private state references to the field names used in serialized data.
 */
#include "game/flow/States.h"

#include "engine/data/TypeRegistry.h"

namespace Vantro::Game {

void States::DescribeFields(engine::Fields<States>& f) {
  f.Add("_tapToPlayState", &States::_tapToPlayState)
      .Add("_gameplayState", &States::_gameplayState)
      .Add("_winState", &States::_winState);
}

}  // namespace Vantro::Game
