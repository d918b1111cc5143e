#pragma once
// Live floating-number pop-ups, recycled. Records sit in one array of slots; a spawn takes a free slot
// and writes the number into the record's own buffer, so once the pool holds the peak number alive
// at a time a spawn allocates nothing. The pool keeps that peak; it is never trimmed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/FloatingNumber.h"

namespace engine {

struct FloatingNumberPopUp {
  static constexpr size_t kTextCapacity = FloatingNumberStyle::kMaxPrefix + 12;  // prefix and "-2147483648"

  Vector3 origin;    // where it was spawned
  Vector3 position;  // where it is now
  float alpha = 1;   // opacity multiplier, 1 to 0
  float scale = 1;   // size multiplier: popScale at spawn, 1 once settled
  float age = 0;     // seconds since spawn
  int value = 0;
  Color color;
  float fontSize = 0;
  float riseDistance = 0;
  float lifetime = 0;
  float fadeDuration = 0;
  float popScale = 1;
  float popDuration = 0;
  float drift = 0;  // signed: this pop-up's side
  Color shadowColor;
  std::array<char, kTextCapacity> text{};
  uint8_t textLength = 0;

  [[nodiscard]] std::string_view Text() const { return {text.data(), textLength}; }
};

class FloatingNumberPool {
 public:
  // Starts a pop-up at `worldPosition`. The reference stays valid until the next Spawn or Update.
  // A lifetime that is not positive (or not finite) ends the pop-up at its first update.
  FloatingNumberPopUp& Spawn(const FloatingNumberStyle& style, Vector3 worldPosition, int value);
  // Ages every live pop-up by `dt` seconds (negative or NaN counts as 0), moves and fades it, and
  // returns those whose lifetime is over to the free slots.
  void Update(float dt);
  // Makes sure `count` slots exist, so the first `count` live pop-ups allocate nothing.
  void Reserve(size_t count);
  void Clear();  // ends every pop-up; slots are kept

  [[nodiscard]] size_t LiveCount() const { return _live.size(); }
  [[nodiscard]] size_t SlotCount() const { return _slots.size(); }
  // Slots added since construction: steady once warm.
  [[nodiscard]] size_t Growths() const { return _growths; }

  // Calls visit(const FloatingNumberPopUp&) for each live pop-up, oldest first.
  template <typename F>
  void ForEachLive(F&& visit) const {
    for (uint32_t index : _live) visit(_slots[index]);
  }

 private:
  uint32_t TakeSlot();

  std::vector<FloatingNumberPopUp> _slots;
  std::vector<uint32_t> _free;  // slot indices, taken from the back
  std::vector<uint32_t> _live;  // slot indices in spawn order
  size_t _growths = 0;
  bool _driftLeft = false;  // the side of the next spawn's drift
};

}  // namespace engine
