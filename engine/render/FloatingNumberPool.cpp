/*
 * Keeps pop-ups in one slot array and moves their indices between a free list and a live list. A
 * spawn takes an index, fills the record and appends the index to the live list; an update ages
 * the records and hands expired indices back. Between calls an index sits in exactly one of the
 * two lists, which is what keeps two pop-ups from sharing a record.
 */
#include "engine/render/FloatingNumberPool.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

float NonNegative(float v) {
  return std::isfinite(v) && v > 0 ? v : 0.0f;
}

// Moves, fades and sizes a pop-up to its age: the rise and the drift ease out (quadratic), the fade
// is linear, the pop settles from popScale to 1 easing out.
void Place(FloatingNumberPopUp& p) {
  float progress = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  // Halfway through its life (progress 0.5) a pop-up has already covered 0.75 of its way.
  float eased = 1.0f - (1.0f - progress) * (1.0f - progress);
  p.position = p.origin + Vector3{p.drift * eased, p.riseDistance * eased, 0};
  // With lifetime 1 and fadeDuration 0.25, alpha stays 1 until age 0.75 and is 0.5 at age 0.875.
  p.alpha = p.fadeDuration > 0 ? std::clamp((p.lifetime - p.age) / p.fadeDuration, 0.0f, 1.0f) : 1.0f;
  const float popLeft = p.popDuration > 0 ? std::clamp(1.0f - p.age / p.popDuration, 0.0f, 1.0f) : 0.0f;
  // With popScale 1.5, halfway through the pop this gives 1 + 0.5 * 0.25 = 1.125.
  p.scale = 1.0f + (p.popScale - 1.0f) * popLeft * popLeft;
}

}  // namespace

uint32_t FloatingNumberPool::TakeSlot() {
  if (!_free.empty()) {
    uint32_t index = _free.back();
    _free.pop_back();
    return index;
  }
  _slots.emplace_back();
  ++_growths;
  // Both index lists can then hold every slot, so later spawns and updates never grow them.
  _free.reserve(_slots.capacity());
  _live.reserve(_slots.capacity());
  return static_cast<uint32_t>(_slots.size() - 1);
}

void FloatingNumberPool::Reserve(size_t count) {
  if (count <= _slots.size()) return;
  _slots.reserve(count);
  _free.reserve(_slots.capacity());
  _live.reserve(_slots.capacity());
  // Highest first, so the lowest new slot is taken first.
  size_t first = _slots.size();
  _slots.resize(count);
  _growths += count - first;
  // Reserve(3) on an empty pool pushes 2, 1, 0, and TakeSlot then takes 0 from the back.
  for (size_t i = count; i > first; --i) _free.push_back(static_cast<uint32_t>(i - 1));
}

FloatingNumberPopUp& FloatingNumberPool::Spawn(const FloatingNumberStyle& style, Vector3 worldPosition,
                                               int value) {
  uint32_t index = TakeSlot();
  // Taken only after TakeSlot, which may move the whole slot array when it grows.
  FloatingNumberPopUp& p = _slots[index];
  p.origin = worldPosition;
  p.age = 0;
  p.value = value;
  p.color = style.color;
  p.fontSize = NonNegative(style.fontSize);
  p.riseDistance = std::isfinite(style.riseDistance) ? style.riseDistance : 0.0f;
  p.lifetime = NonNegative(style.lifetime);
  p.fadeDuration = NonNegative(style.fadeDuration);
  p.popScale = std::isfinite(style.popScale) && style.popScale > 0 ? style.popScale : 1.0f;
  p.popDuration = NonNegative(style.popDuration);
  const float drift = std::isfinite(style.drift) ? style.drift : 0.0f;
  p.drift = _driftLeft ? -drift : drift;
  _driftLeft = !_driftLeft;
  p.shadowColor = style.shadowColor;

  size_t prefix = std::min(style.prefix.size(), FloatingNumberStyle::kMaxPrefix);
  std::memcpy(p.text.data(), style.prefix.data(), prefix);
  // The buffer has 12 bytes past the longest prefix and a 32-bit int needs at most 11, so the
  // conversion fits. No terminator is written; textLength marks the end.
  auto result = std::to_chars(p.text.data() + prefix, p.text.data() + p.text.size(), value);
  p.textLength = static_cast<uint8_t>(result.ptr - p.text.data());

  // Sets position, alpha and scale for age 0, so the pop-up can be drawn before its first Update.
  Place(p);
  _live.push_back(index);
  return p;
}

void FloatingNumberPool::Update(float dt) {
  // Written as a negated test because NaN fails every comparison and so lands here too.
  if (!(dt > 0)) dt = 0;
  size_t kept = 0;
  for (uint32_t index : _live) {
    FloatingNumberPopUp& p = _slots[index];
    p.age += dt;
    if (p.age >= p.lifetime) {
      _free.push_back(index);
      continue;
    }
    Place(p);
    // Compacts the list in place: kept never passes the read position, and the survivors stay in
    // spawn order.
    _live[kept++] = index;
  }
  _live.resize(kept);
}

void FloatingNumberPool::Clear() {
  for (uint32_t index : _live) _free.push_back(index);
  _live.clear();
}

}  // namespace engine
