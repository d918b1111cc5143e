#include <gtest/gtest.h>

#include <memory>

#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

namespace engine {
namespace {

using testing::TweenFixture;

class TweenPooling : public TweenFixture {
 protected:
  float a = 0, b = 0;
  Vector3 scale = Vector3::One();
  int money = 0;
  int frame = 0;

  // What the pop-up and snapshot code does every frame: a few short tweens, a punch and a sequence.
  void SpawnFrame() {
    ++frame;
    Tweens::To([this] { return a; }, [this](float v) { a = v; }, static_cast<float>(frame), 0.05f);
    Tweens::To([this] { return money; }, [this](int v) { money = v; }, frame, 0.03f).SetDelay(0.02f);
    Tweens::Punch([this] { return scale; }, [this](Vector3 v) { scale = v; }, Vector3{0.1f, 0.1f, 0.1f},
                  0.04f);
    Tweens::Sequence()
        .Append(Tweens::To([this] { return b; }, [this](float v) { b = v; }, 1.0f, 0.02f))
        .Join(Tweens::To([this] { return b; }, [this](float v) { b = v; }, 2.0f, 0.03f))
        .AppendCallback([this] { ++callbacks; });
    Tweens::Update(0.01f, 0.01f);
  }
  int callbacks = 0;
};

TEST_F(TweenPooling, ASteadyStreamOfTweensAllocatesNothingOnceWarm) {
  const size_t before = Tweens::Stats().allocations;
  for (int i = 0; i < 50; ++i) SpawnFrame();
  const size_t warm = Tweens::Stats().allocations;
  EXPECT_GT(warm,
            before);  // the counter does count: warming up needed objects (unless earlier tests left some)
  const size_t alive = Tweens::ActiveCount();
  EXPECT_GT(alive, 0u);

  for (int i = 0; i < 500; ++i) SpawnFrame();
  EXPECT_EQ(Tweens::Stats().allocations, warm);
  EXPECT_EQ(Tweens::ActiveCount(), alive);  // as many finish per frame as start
  EXPECT_GT(callbacks, 400);
  EXPECT_GT(Tweens::Stats().pooled, 0u);
}

TEST_F(TweenPooling, KilledTweensReleaseTheirCallbacksAndAreReused) {
  auto owned = std::make_shared<int>(0);
  TweenHandle h = Tweens::To([owned] { return static_cast<float>(*owned); }, [owned](float) {}, 1.0f, 1.0f)
                      .OnComplete([owned] {});
  EXPECT_EQ(owned.use_count(), 4);
  h.Kill();
  EXPECT_EQ(owned.use_count(), 1);  // nothing the pooled object holds keeps captures alive

  const size_t allocations = Tweens::Stats().allocations;
  const size_t pooled = Tweens::Stats().pooled;
  ASSERT_GT(pooled, 0u);
  float v = 0;
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
  EXPECT_EQ(Tweens::Stats().allocations, allocations);
  EXPECT_EQ(Tweens::Stats().pooled, pooled - 1);
}

}  // namespace
}  // namespace engine
