#pragma once
// The three upgrade actions the upgrade buttons are bound to in the scene data. Each announces its
// upgrade; the tracks and the number spawners apply it and store the upgraded value.
#include "engine/data/FieldsFwd.h"
#include "framework/singletons/SceneSingleton.h"

class UpgradeManager : public Vantro::Keldra::Common::SceneSingleton<UpgradeManager> {
 public:
  // Food arrives sooner on every track.
  void FoodEating();
  // Every track digests faster.
  void DigestingSpeed();
  // Every checkpoint pays one more.
  void EnzymeScoreIncreaser();

  static void DescribeFields(engine::Fields<UpgradeManager>& f);
};
