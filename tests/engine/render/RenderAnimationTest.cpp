/*
 * Steps hand-made clips through the engine's frames and checks what they leave on a transform or
 * in a bound float. A test builds an object with a LegacyAnimation, starts a clip with Play,
 * advances time with Frames(count, seconds) and reads the result back. Play itself applies the
 * first key, so values can be checked before a frame has run. The last test takes the same
 * component from a scene file instead, where loading and automatic playing have to work together.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/render/LegacyAnimation.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// The scale runs linearly from 1 at 0 s to 3 at 1 s, so at clip time t a test expects 1 + 2t; at
// 0.25 s that is 1.5.
AnimationClip ScaleClip(std::string name, AnimationWrapMode mode) {
  AnimationClip clip;
  clip.name = std::move(name);
  clip.wrapMode = mode;
  clip.curves.push_back({"localScale", {{0, {1, 1, 1}}, {1, {3, 3, 3}}}});
  return clip;
}

class RenderAnimationTest : public testsupport::EngineTest {
 protected:
  void RegisterTypes() override { RegisterRenderTypes(); }
  // The object stays inactive until its clips and playAutomatically are set, so whatever
  // activation reads is already the final configuration.
  LegacyAnimation* MakeAnimation(std::vector<AnimationClip> clips, bool playAutomatically = false) {
    GameObject* go = GameObject::Create("Label");
    go->SetActive(false);
    auto* animation = go->AddComponent<LegacyAnimation>();
    animation->clips = std::move(clips);
    animation->playAutomatically = playAutomatically;
    go->SetActive(true);
    return animation;
  }
  static float ScaleX(const LegacyAnimation* a) { return a->transform()->localScale().x; }
};

TEST_F(RenderAnimationTest, PlayAppliesTheFirstFrameAndUpdatesAdvanceIt) {
  LegacyAnimation* a = MakeAnimation({ScaleClip("Pop", AnimationWrapMode::Once)});
  a->transform()->SetLocalScale({5, 5, 5});
  EXPECT_FALSE(a->isPlaying());
  ASSERT_TRUE(a->Play());
  EXPECT_TRUE(a->isPlaying());
  EXPECT_TRUE(a->IsPlaying("Pop"));
  EXPECT_FLOAT_EQ(ScaleX(a), 1) << "the first frame is applied at once";
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(ScaleX(a), 1.5f);
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(ScaleX(a), 2.5f);
  // The frames add up to 1.25 s, past the clip's 1 s end: the scale must stop at 3 instead of
  // running on to 3.5.
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(ScaleX(a), 3) << "a once clip ends on its last frame";
  EXPECT_FALSE(a->isPlaying());
  Frames(3, 0.5f);
  EXPECT_FLOAT_EQ(ScaleX(a), 3);
}

TEST_F(RenderAnimationTest, StopHaltsWhereverTheClipIs) {
  LegacyAnimation* a = MakeAnimation({ScaleClip("Pulse", AnimationWrapMode::Loop)});
  a->Play("Pulse");
  Frames(1, 0.5f);
  a->Stop();
  EXPECT_FALSE(a->isPlaying());
  // Another second of frames would move a running loop, so an unchanged 2 shows that time no
  // longer reaches the clip.
  Frames(4, 0.25f);
  EXPECT_FLOAT_EQ(ScaleX(a), 2) << "stopping leaves the properties as they were";
  a->Play();
  EXPECT_FLOAT_EQ(ScaleX(a), 1) << "playing again starts over";
}

TEST_F(RenderAnimationTest, WrapModesMapElapsedTimeIntoTheClip) {
  struct Case {
    AnimationWrapMode mode;
    float elapsed;
    float scale;
    bool playing;
  };
  // With a 1 s clip, Loop at 1.25 s reads clip time 0.25, giving 1.5. PingPong at 1.25 s is on its
  // way back at 0.75, giving 2.5, and at 2.5 s it is halfway through its third pass, giving 2.
  // ClampForever and Once both hold 3, but ClampForever still counts as playing.
  const Case cases[] = {
      {AnimationWrapMode::Loop, 1.25f, 1.5f, true},    {AnimationWrapMode::PingPong, 1.25f, 2.5f, true},
      {AnimationWrapMode::PingPong, 2.5f, 2.0f, true}, {AnimationWrapMode::ClampForever, 4.0f, 3.0f, true},
      {AnimationWrapMode::Once, 4.0f, 3.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    SCOPED_TRACE(c.elapsed);
    LegacyAnimation* a = MakeAnimation({ScaleClip("Clip", c.mode)});
    a->Play();
    // The whole elapsed time comes in a single frame, so the wrapping has to cope with a step
    // longer than the clip.
    Frames(1, c.elapsed);
    EXPECT_NEAR(ScaleX(a), c.scale, 1e-5f);
    EXPECT_EQ(a->isPlaying(), c.playing);
  }
}

TEST_F(RenderAnimationTest, PlayingAnotherClipReplacesTheFirstAndBoundFloatsAreDriven) {
  AnimationClip fade;
  fade.name = "Fade";
  // The three numbers of a key are equal, so the check on the float does not depend on which one
  // drives it.
  fade.curves.push_back({"alpha", {{0, {1, 1, 1}}, {2, {0, 0, 0}}}});
  fade.curves.push_back({"localPosition", {{0, {0, 0, 0}}, {2, {0, 4, 0}}}});
  LegacyAnimation* a = MakeAnimation({ScaleClip("Pulse", AnimationWrapMode::Loop), fade});
  // The clip gives values from 1 down to 0, so -1 would show that the callback never ran.
  float alpha = -1;
  a->BindFloat("alpha", [&](float v) { alpha = v; });
  a->Play("Pulse");
  a->Play("Fade");
  EXPECT_FALSE(a->IsPlaying("Pulse"));
  EXPECT_TRUE(a->IsPlaying("Fade"));
  // A quarter of the 2 s clip: alpha is 1 - 0.25 and the height is 4 * 0.25.
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(alpha, 0.75f);
  EXPECT_FLOAT_EQ(a->transform()->localPosition().y, 1);
  EXPECT_FLOAT_EQ(ScaleX(a), 1) << "the replaced clip no longer runs";
}

TEST_F(RenderAnimationTest, MissingClipsAndUnboundChannelsAreReported) {
  LegacyAnimation* none = MakeAnimation({});
  EXPECT_FALSE(none->Play());
  EXPECT_TRUE(log->Contains(LogSeverity::Warning, "LegacyAnimation on 'Label': there is no clip to play"));
  LegacyAnimation* a = MakeAnimation({ScaleClip("Pop", AnimationWrapMode::Once)});
  EXPECT_FALSE(a->Play("Missing"));
  EXPECT_TRUE(log->Contains(LogSeverity::Warning, "no clip named 'Missing'"));
  EXPECT_FALSE(a->isPlaying());

  AnimationClip glow;
  glow.name = "Glow";
  glow.curves.push_back({"glow", {{0, {1, 1, 1}}}});
  a->clips.push_back(glow);
  // An unbound channel is only a warning, so Play still succeeds. The clip was added after
  // activation, which shows that names are looked up in the current list.
  EXPECT_TRUE(a->Play("Glow"));
  EXPECT_TRUE(log->Contains(LogSeverity::Warning, "clip 'Glow' animates 'glow', which nothing is bound to"));
}

TEST_F(RenderAnimationTest, ClipsReadFromDataPlayAutomaticallyWhenEnabled) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "Scenes");
  std::ofstream(dir.Path() / "Scenes" / "Anim.json")
      << R"({"objects": [{"id": 1, "name": "Bar", "components": [
      {"type": "LegacyAnimation", "id": 2, "fields": {"clip": "Grow", "clips": [
        {"name": "Shrink", "curves": [{"property": "localScale", "keys": [{"time": 0, "value": 1}]}]},
        {"name": "Grow", "wrapMode": 1, "curves": [{"property": "localScale",
          "keys": [{"time": 2, "value": [3, 3, 1]}, {"time": 0, "value": 1}]}]}]}}]}]})";
  EngineOptions options;
  options.assetsDir = dir.Path();
  options.buildScenes = {"Scenes/Anim.json"};
  MakeEngine(std::move(options));
  SceneManager::LoadScene(0);
  // A frame of zero length lets the clip start while its time stays at 0, so the next frame lands
  // on exactly 1 s.
  Frames(1, 0.0f);
  auto* a = FindFirstObjectByType<LegacyAnimation>();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->IsPlaying("Grow"));
  Frames(1, 1.0f);
  // The keys are stored as 2 s, then 0 s. In order, 1 s is halfway from 1 to 3 on x, while z goes
  // from 1 to 1; the single number 1 stands for every axis.
  EXPECT_FLOAT_EQ(ScaleX(a), 2) << "keys are put in time order";
  EXPECT_FLOAT_EQ(a->transform()->localScale().z, 1);
}

}  // namespace
