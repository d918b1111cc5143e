#pragma once
// Reading a stored number the game cannot trust blindly: a damaged or edited save may hold a
// negative price or payout, which would pay the player on every purchase or drain the balance at
// every checkpoint. A value outside its valid range is refused with a warning naming the key, and
// the configured value serves instead.
#include <string_view>

namespace Vantro::Game {

// The stored integer under `key` when it lies in [min, max], else `configured` (also when nothing
// is stored). `owner` names the component in the warning ("UpgradeButton 'Speed'").
[[nodiscard]] int ReadStoredIntInRange(std::string_view key, int configured, int min, int max,
                                       std::string_view owner);

}  // namespace Vantro::Game
