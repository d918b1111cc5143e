#pragma once
// Shared by the tween suites: every test starts and ends with no tween alive and the default ease,
// and drives time by hand.
#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"

namespace engine::testing {

class TweenFixture : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  // `count` frames of `dt` seconds, scaled and unscaled alike.
  static void Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) Tweens::Update(dt, dt);
  }

 private:
  static void Reset() {
    Tweens::KillAll();
    Tweens::SetDefaultEase(Ease::OutQuad);
  }
};

}  // namespace engine::testing
