#include "game/screen/GameConfig.h"

#include "engine/data/TypeRegistry.h"

namespace Vantro::Game::Core {

void SharedConfiguration::DescribeFields(engine::Fields<SharedConfiguration>&) {}

void GameConfig::DescribeFields(engine::Fields<GameConfig>& f) {
  f.Add("Shared", &GameConfig::_shared);
}

}  // namespace Vantro::Game::Core
