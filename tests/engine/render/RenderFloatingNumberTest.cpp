/*
 * Checks how number pop-ups age, move, fade and are reused, first in a bare FloatingNumberPool and
 * then through the engine. The pool tests call Spawn and pass time by hand with Update, so
 * positions and alphas can be worked out exactly. The engine tests spawn through a component or
 * through FloatingNumbers, and both end up in the pool of one FloatingNumberLayer, which the
 * frames advance.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/render/FloatingNumber.h"
#include "engine/render/FloatingNumberLayer.h"
#include "engine/render/FloatingNumberPool.h"
#include "engine/render/FloatingNumbers.h"
#include "engine/scene/Find.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

FloatingNumberStyle Style(float lifetime = 1, float fade = 0.5f, float rise = 2) {
  FloatingNumberStyle style;
  style.lifetime = lifetime;
  style.fadeDuration = fade;
  style.riseDistance = rise;
  style.color = {1, 0.8f, 0, 1};
  return style;
}

// Copies the texts in the order the pool visits its live pop-ups, so the result stays valid when
// slots are reused.
std::vector<std::string> LiveTexts(const FloatingNumberPool& pool) {
  std::vector<std::string> out;
  pool.ForEachLive([&](const FloatingNumberPopUp& p) { out.emplace_back(p.Text()); });
  return out;
}

TEST(RenderFloatingNumberPoolTest, APopUpRisesAndFadesOverItsLifetimeThenEnds) {
  FloatingNumberPool pool;
  FloatingNumberPopUp& p = pool.Spawn(Style(1, 0.5f, 2), {3, 4, 0}, 7);
  EXPECT_EQ(p.Text(), "7");
  EXPECT_EQ(p.position, (Vector3{3, 4, 0}));
  EXPECT_FLOAT_EQ(p.alpha, 1);

  // At 0.25 s the rise is 2 * (1 - 0.75 * 0.75) = 0.875, so y is 4.875. The fade takes the last
  // 0.5 s of a 1 s life and has not begun.
  pool.Update(0.25f);
  const FloatingNumberPopUp* live = nullptr;
  pool.ForEachLive([&](const FloatingNumberPopUp& q) { live = &q; });
  ASSERT_NE(live, nullptr);
  EXPECT_FLOAT_EQ(live->position.y, 4 + 2 * (1 - 0.75f * 0.75f)) << "eased out";
  EXPECT_FLOAT_EQ(live->alpha, 1) << "no fade before the last half second";
  // At 0.75 s half of the fade is over. The pointer taken above can still be read because a live
  // pop-up stays in its slot.
  pool.Update(0.5f);
  EXPECT_NEAR(live->alpha, 0.5f, 1e-5f);
  EXPECT_EQ(pool.LiveCount(), 1u);
  pool.Update(0.25f);
  EXPECT_EQ(pool.LiveCount(), 0u) << "ended at exactly its lifetime";
}

TEST(RenderFloatingNumberPoolTest, APopUpPopsAndDriftsToAlternateSides) {
  FloatingNumberStyle style = Style(1, 0.5f, 2);
  style.popScale = 1.5f;
  style.popDuration = 0.2f;
  style.drift = 0.4f;
  FloatingNumberPool pool;
  EXPECT_FLOAT_EQ(pool.Spawn(style, {0, 0, 0}, 1).scale, 1.5f) << "it appears large";
  pool.Spawn(style, {0, 0, 0}, 2);
  pool.Update(0.1f);  // halfway through the pop: a quarter of the extra size left (eased out)
  std::vector<const FloatingNumberPopUp*> live;
  pool.ForEachLive([&](const FloatingNumberPopUp& q) { live.push_back(&q); });
  ASSERT_EQ(live.size(), 2u);
  // The extra size is 0.5 and a quarter of it is left: 1 + 0.5 * 0.25.
  EXPECT_FLOAT_EQ(live[0]->scale, 1.125f);
  // Drift is eased over the whole 1 s life, not over the pop: after 0.1 s it has covered 0.19 of
  // its 0.4.
  const float eased = 1 - 0.9f * 0.9f;
  EXPECT_FLOAT_EQ(live[0]->position.x, 0.4f * eased) << "the first drifts right";
  EXPECT_FLOAT_EQ(live[1]->position.x, -0.4f * eased) << "the next one left";
  pool.Update(0.2f);
  EXPECT_FLOAT_EQ(live[0]->scale, 1) << "settled after the pop";
  pool.Update(0.7f);
  EXPECT_EQ(pool.LiveCount(), 0u);
  // A pop that is not a number, or not positive, is no pop instead of a poisoned size.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), -2.0f, 0.0f}) {
    style.popScale = bad;
    EXPECT_FLOAT_EQ(pool.Spawn(style, {0, 0, 0}, 3).scale, 1) << bad;
  }
}

TEST(RenderFloatingNumberPoolTest, AWarmPoolReusesItsSlotsWithoutGrowing) {
  FloatingNumberPool pool;
  for (int i = 0; i < 10; ++i) pool.Spawn(Style(), {}, i);
  // Nothing has ended between these spawns, so each needed a new slot.
  EXPECT_EQ(pool.Growths(), 10u);
  pool.Update(2);
  EXPECT_EQ(pool.LiveCount(), 0u);

  // A round lasts 1.1 s, longer than the 1 s lifetime, so the ten slots are free again before the
  // next round.
  for (int round = 0; round < 50; ++round) {
    for (int i = 0; i < 10; ++i) pool.Spawn(Style(), {}, round * 10 + i);
    pool.Update(0.5f);
    pool.Update(0.6f);
  }
  EXPECT_EQ(pool.Growths(), 10u) << "the peak was ten alive at once";
  EXPECT_EQ(pool.SlotCount(), 10u);

  FloatingNumberPool reserved;
  reserved.Reserve(32);
  for (int i = 0; i < 32; ++i) reserved.Spawn(Style(), {}, i);
  // Reserving counts as growth too: 32 slots made up front, none by the 32 spawns, and one more
  // for the next.
  EXPECT_EQ(reserved.Growths(), 32u) << "only the reserved slots";
  reserved.Spawn(Style(), {}, 99);
  EXPECT_EQ(reserved.Growths(), 33u);
}

TEST(RenderFloatingNumberPoolTest, LivePopUpsKeepSpawnOrderAcrossReuse) {
  FloatingNumberPool pool;
  pool.Spawn(Style(1), {}, 1);
  pool.Spawn(Style(3), {}, 2);
  pool.Spawn(Style(1), {}, 3);
  pool.Update(1.5f);
  EXPECT_EQ(LiveTexts(pool), (std::vector<std::string>{"2"}));
  // The first and third slots are free now. A pop-up reusing the first slot must still come after
  // "2", as the order follows spawning and not slot position.
  pool.Spawn(Style(), {}, 4);
  pool.Spawn(Style(), {}, 5);
  EXPECT_EQ(LiveTexts(pool), (std::vector<std::string>{"2", "4", "5"}));
  EXPECT_EQ(pool.SlotCount(), 3u);
}

TEST(RenderFloatingNumberPoolTest, TextAndOddStylesAreHandled) {
  FloatingNumberPool pool;
  FloatingNumberStyle style = Style();
  style.prefix = "+$";
  EXPECT_EQ(pool.Spawn(style, {}, 12).Text(), "+$12");
  style.prefix = "";
  // The lowest int has no positive counterpart, so formatting cannot simply negate it. It is
  // written as a subtraction because 2147483648 does not fit an int.
  EXPECT_EQ(pool.Spawn(style, {}, -2147483647 - 1).Text(), "-2147483648");
  style.prefix = std::string(40, 'x');
  // A long prefix is cut, and the number after it stays whole.
  EXPECT_EQ(pool.Spawn(style, {}, 5).Text(), std::string(FloatingNumberStyle::kMaxPrefix, 'x') + "5");

  FloatingNumberStyle broken = Style(std::nanf(""), -1, std::nanf(""));
  pool.Spawn(broken, {1, 1, 0}, 1);
  // Even a step of zero ends the pop-up with the NaN lifetime; the three spawned above remain.
  pool.Update(0);
  EXPECT_EQ(pool.LiveCount(), 3u) << "a lifetime that is not a positive number ends at the first update";
  pool.Update(-5);
  EXPECT_EQ(pool.LiveCount(), 3u) << "negative time does not age";
}

class RenderFloatingNumbersTest : public testsupport::EngineTest {};

TEST_F(RenderFloatingNumbersTest, SpawnUsesALayerThatTheFramesAdvance) {
  FloatingNumber* gold = GameObject::Create("PopUpGoldText")->AddComponent<FloatingNumber>();
  gold->style = Style(1, 0.5f, 1);
  const FloatingNumberPopUp& shown = gold->Spawn({2, 3, 0}, 5);
  EXPECT_EQ(shown.Text(), "5");

  auto layers = FindObjectsByType<FloatingNumberLayer>();
  ASSERT_EQ(layers.size(), 1u) << "made on first use";
  FloatingNumberLayer* layer = layers[0];
  FloatingNumbers::Spawn(gold->style, {0, 0, 0}, 6);
  EXPECT_EQ(FindObjectsByType<FloatingNumberLayer>().size(), 1u) << "and reused";
  EXPECT_EQ(layer->pool().LiveCount(), 2u);

  // 30 frames make 0.6 s, still within the 1 s lifetime; the next 25 bring it to 1.1 s.
  Frames(30, 0.02f);
  EXPECT_EQ(layer->pool().LiveCount(), 2u);
  Frames(25, 0.02f);
  EXPECT_EQ(layer->pool().LiveCount(), 0u);
  EXPECT_EQ(layer->pool().Growths(), 2u);
}

TEST_F(RenderFloatingNumbersTest, APlacedLayerIsUsedAndAGoneLayerIsReplaced) {
  auto* placed = GameObject::Create("Numbers")->AddComponent<FloatingNumberLayer>();
  FloatingNumbers::Spawn(Style(), {}, 1);
  EXPECT_EQ(placed->pool().LiveCount(), 1u);

  // The layer goes at once, with no frame in between, so the next Spawn has to notice that the one
  // it used before is gone.
  DestroyImmediate(placed->gameObject());
  FloatingNumbers::Spawn(Style(), {}, 2);
  auto layers = FindObjectsByType<FloatingNumberLayer>();
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_EQ(LiveTexts(layers[0]->pool()), (std::vector<std::string>{"2"}));
}

}  // namespace
