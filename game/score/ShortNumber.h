#pragma once
// Amounts as a player reads them at a glance: "999", "1.2K" for 1234, "2K" for 1999, "2.5M",
// "1aa" for 10^15; below 1, "0". The value in its power of a thousand, cut (not rounded) to two
// decimals, then written with at most one, rounded half away from zero. The money label, the
// prices and the welcome-back amount use it.
//
// The same rules as the framework utilities' FormatNumber; when that lands in utility/, this
// forwards to it and callers stay as they are.
#include <string>

namespace Vantro::Game {

[[nodiscard]] std::string ShortNumber(double value);

}  // namespace Vantro::Game
