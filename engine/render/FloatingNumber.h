#pragma once
// The look and motion of a floating-number pop-up, and the template component that carries it.
//
// A pop-up shows `prefix` followed by its number, rises `riseDistance` world units (easing out) over
// `lifetime` seconds of scaled time, and fades to transparent during the last `fadeDuration` seconds.
// It pops: it appears at `popScale` times its size and settles to its size over `popDuration`
// seconds; and it drifts `drift` world units sideways over its life, to the right and to the left
// by turns, so numbers spawned at one place fan out. A `shadowColor` with alpha draws the text a
// second time under it, offset by a tenth of its size, so it reads over any background.
// `fontSize` is in pixels at the reference resolution (1080x1920) and scales with the screen height.
#include <string>

#include "engine/core/Component.h"
#include "engine/data/FieldsFwd.h"
#include "engine/math/Vector.h"

namespace engine {

struct FloatingNumberPopUp;

struct FloatingNumberStyle {
  // Pop-ups keep the text in a fixed buffer: a longer prefix is cut to this many characters.
  static constexpr size_t kMaxPrefix = 16;

  Color color{1.0f, 0.84f, 0.0f, 1.0f};
  float fontSize = 64;
  float riseDistance = 1;
  float lifetime = 1;
  float fadeDuration = 0.5f;
  std::string prefix;
  float popScale = 1;
  float popDuration = 0.15f;
  float drift = 0;
  Color shadowColor = Color::Clear();

  static void DescribeFields(Fields<FloatingNumberStyle>& f);
};

// Placed on a template object; Spawn shows a pop-up in this style. The component itself is never
// copied: pop-ups are plain pooled records (see FloatingNumbers).
class FloatingNumber final : public Behaviour {
 public:
  FloatingNumberStyle style;

  // Reference valid until the next Spawn or pop-up update.
  const FloatingNumberPopUp& Spawn(Vector3 worldPosition, int value) const;

  static void DescribeFields(Fields<FloatingNumber>& f);
};

}  // namespace engine
