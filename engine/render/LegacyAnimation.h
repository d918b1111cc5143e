#pragma once
// Named clips that animate properties of their object over time: the local position and scale of its
// transform, and float channels bound in code (a canvas group's alpha, for instance).
//
// One clip plays at a time. Play starts a clip from its beginning (also when it is already playing)
// and applies its first frame at once; each Update advances it by the scaled frame time. Stop halts
// it and leaves the properties where they are. A "Once" clip stops by itself after applying its
// last frame. With playAutomatically the default clip starts whenever the component is enabled.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/data/FieldsFwd.h"
#include "engine/render/AnimationClip.h"

namespace engine {

class LegacyAnimation final : public MonoBehaviour {
 public:
  std::vector<AnimationClip> clips;
  std::string clip;  // the default clip's name; empty means the first clip
  bool playAutomatically = true;

  // Plays the default clip, or the clip `name`. False (with a warning) when there is no such clip.
  bool Play();
  bool Play(std::string_view name);
  void Stop();
  [[nodiscard]] bool isPlaying() const { return _playing >= 0; }
  [[nodiscard]] bool IsPlaying(std::string_view name) const;
  // Seconds since the playing clip started (unwrapped); 0 when stopped.
  [[nodiscard]] double time() const { return _elapsed; }

  // Lets curves named `property` drive `setter`. An empty setter removes the binding.
  void BindFloat(std::string property, std::function<void(float)> setter);

  void OnEnable() override;
  void Update() override;

  static void DescribeFields(Fields<LegacyAnimation>& f);

 private:
  [[nodiscard]] int FindClip(std::string_view name) const;
  bool PlayIndex(int index);
  void Apply(const AnimationClip& clip, float clipTime);

  std::unordered_map<std::string, std::function<void(float)>> _floatBindings;
  int _playing = -1;  // index into clips
  double _elapsed = 0;
};

}  // namespace engine
