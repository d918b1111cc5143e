#pragma once
// The random generator of the SDK simulations: their own, seeded from their settings, so an ad
// network's fills and failures never draw from (or disturb) the game's random state, and the same
// seed gives the same outcomes on every platform (xoshiro256** seeded by splitmix64; no standard
// distributions, whose results differ between libraries).
#include <cstdint>

namespace sdk {

class SimulationRandom {
 public:
  explicit SimulationRandom(uint64_t seed = 1) { Seed(seed); }

  void Seed(uint64_t seed) {
    for (uint64_t& word : _state) {
      seed += 0x9E3779B97F4A7C15ull;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      word = z ^ (z >> 31);
    }
  }

  uint64_t Next() {
    const uint64_t result = Rotl(_state[1] * 5, 7) * 9;
    const uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = Rotl(_state[3], 45);
    return result;
  }

  // In [0, 1), from the top 53 bits.
  double NextDouble() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  // True with probability p; p <= 0 never, p >= 1 always (a draw is taken either way, so the
  // sequence does not depend on the probabilities).
  bool Chance(double p) { return NextDouble() < p; }
  // In [lo, hi).
  double Range(double lo, double hi) { return lo + (hi - lo) * NextDouble(); }

 private:
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t _state[4];
};

}  // namespace sdk
