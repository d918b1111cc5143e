/*
 * Drives an object's position, scale and bound floats from one clip at a time. Both Play overloads
 * end in PlayIndex, which sorts the keys, resets the clock and applies time 0. Update then adds
 * frame time and applies the wrapped time, until a clip that neither repeats nor holds reaches its
 * duration. The playing clip is remembered by index, so reordering clips during play changes which
 * one is applied.
 */
#include "engine/render/LegacyAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
constexpr std::string_view kLocalPosition = "localPosition";
constexpr std::string_view kLocalScale = "localScale";
}  // namespace

// When names repeat, the first clip in the list wins.
int LegacyAnimation::FindClip(std::string_view name) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return static_cast<int>(i);
  return -1;
}

bool LegacyAnimation::Play() {
  if (clip.empty()) {
    if (clips.empty()) {
      Log::WarningF("LegacyAnimation on '{}': there is no clip to play",
                    gameObject() ? gameObject()->Name() : "");
      return false;
    }
    return PlayIndex(0);
  }
  return Play(clip);
}

bool LegacyAnimation::Play(std::string_view name) {
  int index = FindClip(name);
  // A failed lookup returns before any state changes, so a clip already playing goes on.
  if (index < 0) {
    Log::WarningF("LegacyAnimation on '{}': no clip named '{}'", gameObject() ? gameObject()->Name() : "",
                  name);
    return false;
  }
  return PlayIndex(index);
}

bool LegacyAnimation::PlayIndex(int index) {
  AnimationClip& c = clips[static_cast<size_t>(index)];
  // Sorting happens here and not in Update, so keys edited while the clip plays are not sorted
  // again until the next Play.
  c.SortKeys();
  // An unbound curve is only reported and the clip still plays. Apply looks bindings up each time,
  // so a setter bound later takes effect from the next update.
  for (const AnimationCurve& curve : c.curves)
    if (curve.property != kLocalPosition && curve.property != kLocalScale &&
        !_floatBindings.count(curve.property))
      Log::WarningF("LegacyAnimation on '{}': clip '{}' animates '{}', which nothing is bound to",
                    gameObject() ? gameObject()->Name() : "", c.name, curve.property);
  _playing = index;
  _elapsed = 0;
  Apply(c, 0);
  return true;
}

bool LegacyAnimation::IsPlaying(std::string_view name) const {
  return _playing >= 0 && clips[static_cast<size_t>(_playing)].name == name;
}

void LegacyAnimation::Stop() {
  _playing = -1;
  _elapsed = 0;
}

void LegacyAnimation::BindFloat(std::string property, std::function<void(float)> setter) {
  if (setter)
    _floatBindings[std::move(property)] = std::move(setter);
  else
    _floatBindings.erase(property);
}

void LegacyAnimation::OnEnable() {
  // The emptiness test spares a component without clips the warning that Play would log on each
  // enable.
  if (playAutomatically && !clips.empty()) Play();
}

void LegacyAnimation::Update() {
  if (_playing < 0) return;
  if (static_cast<size_t>(_playing) >= clips.size()) {  // the clip list was changed under us
    Stop();
    return;
  }
  const AnimationClip& c = clips[static_cast<size_t>(_playing)];
  float dt = Time::DeltaTime();
  // The clock runs on unwrapped, and a negative or NaN step leaves it where it is.
  if (dt > 0) _elapsed += dt;
  Apply(c, c.WrapTime(_elapsed));
  bool keepsPlaying = c.wrapMode == AnimationWrapMode::Loop || c.wrapMode == AnimationWrapMode::PingPong ||
                      c.wrapMode == AnimationWrapMode::ClampForever;
  // Tested after Apply, so a frame that jumps past the end still applies the clip once more before
  // Stop resets the clock.
  if (!keepsPlaying && _elapsed >= c.Duration()) Stop();
}

void LegacyAnimation::Apply(const AnimationClip& c, float clipTime) {
  Transform* t = transform();
  for (const AnimationCurve& curve : c.curves) {
    // A curve without keys leaves its property untouched instead of setting it to some default.
    if (curve.keys.empty()) continue;
    Vector3 value = curve.Evaluate(clipTime);
    if (curve.property == kLocalPosition) {
      if (t) t->SetLocalPosition(value);
    } else if (curve.property == kLocalScale) {
      if (t) t->SetLocalScale(value);
    } else if (auto it = _floatBindings.find(curve.property); it != _floatBindings.end()) {
      // Keys hold vectors for every curve; a float channel uses only x.
      it->second(value.x);
    }
  }
}

void LegacyAnimation::DescribeFields(Fields<LegacyAnimation>& f) {
  f.Add("clips", &LegacyAnimation::clips)
      .Add("clip", &LegacyAnimation::clip)
      .Add("playAutomatically", &LegacyAnimation::playAutomatically);
}

}  // namespace engine
