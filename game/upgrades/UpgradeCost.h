#pragma once
// The price after a purchase: the single-precision product of the multiplier and the old price,
// rounded to the nearest integer with halves to the even neighbour (3 x 1.5 = 4.5 gives 4, 5 x 1.5 =
// 7.5 gives 8), applied step by step. A product beyond the 32-bit range stops at its end; a
// multiplier that is not a number leaves the price as it is.
[[nodiscard]] int NextUpgradeCost(int cost, float costMultiplier);
