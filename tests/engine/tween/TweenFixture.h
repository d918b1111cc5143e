#pragma once
// Shared by the tween suites: every test runs on a new engine (no tween alive, the default ease)
// and drives time by hand.
#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace engine::testing {

class TweenFixture : public testsupport::EngineTest {
 protected:
  // `count` frames of `dt` seconds, scaled and unscaled alike.
  static void Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) Tweens::Update(dt, dt);
  }
};

}  // namespace engine::testing
