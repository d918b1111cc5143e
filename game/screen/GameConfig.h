#pragma once
// The game's own configuration module, registered once on the module registry and reached through
// GameConfig::Instance(). Its values come only from its stored asset "GameConfig".
#include <string_view>

#include "engine/data/FieldsFwd.h"
#include "framework/modules/SingletonModule.h"
#include "game/screen/Constants.h"
#include "game/screen/SharedConfiguration.h"

namespace Vantro::Game::Core {

class GameConfig final : public Keldra::Common::ModuleManagement::SingletonModule<GameConfig> {
 public:
  static constexpr std::string_view TypeName = "GameConfig";
  static constexpr std::string_view MenuName = "Vantro/GAME NAME HERE/GameConfig";

  GameConfig() = default;

  [[nodiscard]] const SharedConfiguration& Shared() const { return _shared; }

  static void DescribeFields(engine::Fields<GameConfig>& f);

 private:
  SharedConfiguration _shared;  // written only when the stored data is loaded
};

static_assert(GameConfig::MenuName.substr(0, Constants::MenuPrefix.size()) == Constants::MenuPrefix &&
              GameConfig::MenuName.substr(Constants::MenuPrefix.size()) == "/GameConfig");

}  // namespace Vantro::Game::Core
