#pragma once
// Shows a running boost on the game screen: `panel` while any track runs fast, `label` naming the
// boost with the seconds it has left, and `bar` (a horizontally filled image) emptying with them.
// The reward's boost (AutoFastDigestionEvent) outlasts a tap boost, so it is shown while both run.
// Reads the tracks of the loaded scenes each frame (found again only when the hierarchy changed); writes the
// label only when the tenth of a second it shows changes.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "engine/scene/FoundObjects.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class Bowel;

class BoostIndicator : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> label;
  engine::Ref<engine::Image> bar;
  std::string tapFormat = "FAST x2  {0:.1f} s";      // a tap boost; the argument is the seconds left
  std::string rewardFormat = "TURBO x2  {0:.1f} s";  // the reward's boost

  // What the tracks run now: the longest boost left, and whether it is the reward's.
  struct Boost {
    float secondsLeft = 0;
    float duration = 0;
    bool reward = false;
  };
  [[nodiscard]] static Boost Current();
  // The same from tracks found once and kept (what Update reads each frame).
  [[nodiscard]] static Boost Current(engine::FoundObjects<Bowel>& tracks);

  void Update() override;

  static void DescribeFields(engine::Fields<BoostIndicator>& f);

 private:
  int _shownTenths = -1;
  bool _shownReward = false;
  bool _formatReported = false;
  engine::FoundObjects<Bowel> _tracks;
};
