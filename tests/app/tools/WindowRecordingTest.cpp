// A window session, with the autoplayer's clicks travelling as SDL events through the window's
// input path, recorded on SDL's dummy video driver and replayed headlessly to the same state.
#ifdef DIGEST_HAS_DESKTOP

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "app/tools/Recording.h"
#include "tests/app/tools/ChildSession.h"
#include "tests/support/TempDir.h"

namespace window_recording_test {

namespace fs = std::filesystem;
using digest::app::tools::FrameRecord;
using digest::app::tools::LoadRecording;
using digest::app::tools::Recording;
using engine::InjectedInput;

TEST(WindowRecordingTest, AWindowSessionReplaysHeadlesslyToTheSameState) {
  testsupport::TempDir dir;
  const fs::path file = dir.Path() / "window.jsonl";
  // Set for the child sessions, which inherit it.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  int code =
      childsession::RunMain({"--autoplay", "greedy", "--frames", "330", "--window", "270x480", "--seed", "5",
                             "--data-dir", (dir.Path() / "session").string(), "--record", file.string()});
  unsetenv("SDL_VIDEODRIVER");
  ASSERT_EQ(code, 0);
  std::string error;
  std::optional<Recording> r = LoadRecording(file, error);
  ASSERT_TRUE(r) << error;
  ASSERT_EQ(r->frames.size(), 330u);

  // A window's session: frames timed by the wall clock, the window's size as the screen, and
  // clicks that came in as the window's mouse events (at pixel centres).
  std::set<float> frameTimes;
  long clicks = 0;
  for (const FrameRecord& f : r->frames) {
    frameTimes.insert(f.dt);
    for (const InjectedInput& in : f.input)
      if (in.kind == InjectedInput::Kind::PointerDown) {
        ++clicks;
        EXPECT_EQ(in.position.x - std::floor(in.position.x), 0.5f);
      }
  }
  EXPECT_GT(frameTimes.size(), 1u);
  EXPECT_EQ(r->screen.width, 270);
  EXPECT_EQ(r->screen.height, 480);
  EXPECT_GT(clicks, 3);
  // The clicks started the level and sped digestion up: the game moved on.
  EXPECT_FALSE(r->end.upgrades.empty());
  EXPECT_GT(r->end.foodsAdded, 0);

  childsession::Replayed out = childsession::ReplayInChild(*r, {}, dir.Path() / "outcome.json");
  ASSERT_EQ(out.code, 0);
  ASSERT_FALSE(out.refused) << *out.refused;
  EXPECT_FALSE(out.divergedAt) << "frame " << *out.divergedAt << ": " << out.differences;
  EXPECT_EQ(out.state, digest::app::tools::ToJson(r->end));
}

}  // namespace window_recording_test

#endif
