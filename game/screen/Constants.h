#pragma once
// The game's name as its configuration assets are filed in the authoring tools.
#include <string_view>

namespace Vantro::Game::Core {

struct Constants {
  Constants() = delete;

  static constexpr std::string_view GameName = "GAME NAME HERE";
  static constexpr std::string_view MenuPrefix = "Vantro/GAME NAME HERE";  // "Vantro/" + GameName
};

static_assert(Constants::MenuPrefix.substr(0, 7) == "Vantro/" &&
              Constants::MenuPrefix.substr(7) == Constants::GameName);

}  // namespace Vantro::Game::Core
