// One engine, one world: what a run changes lives in its engine and is gone with it, and the
// facades without an engine read defaults, drop settings with an error and refuse to hand out
// objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/RunLocal.h"
#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScriptableObject.h"
#include "engine/data/DataError.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

// An empty component whose sole use is to be registered by name.
class ContextProbe : public MonoBehaviour {};

// State a layer above keeps in the run.
struct RunCounter {
  // Zero means untouched: the reader in Changes takes any other value as a leftover from an
  // earlier run.
  int value = 0;
};

// One piece of per-run state: how a run changes it, and whether a reader still sees the change.
struct Change {
  // Names the state in failure messages.
  const char* what;
  std::function<void()> make;
  // Must be true right after make and false in an engine where make did not run, so each change
  // has to pick a value other than the default.
  std::function<bool()> seen;
};

// The calls are stored and not run here, because make needs a running engine and seen is asked in
// two different ones. A new kind of per-run state is covered by adding a row.
std::vector<Change> Changes() {
  return {
      {"time scale", [] { Time::SetTimeScale(3.0f); }, [] { return Time::TimeScale() == 3.0f; }},
      {"frames", [] { Time::BeginFrame(0.5f); }, [] { return Time::FrameCount() > 0; }},
      {"screen", [] { Screen::SetWidth(77); }, [] { return Screen::Width() == 77; }},
      {"application", [] { Application::SetTargetFrameRate(12); },
       [] { return Application::TargetFrameRate() == 12; }},
      {"quit request", [] { Application::Quit(); }, [] { return Application::QuitRequested(); }},
      {"held key",
       [] {
         // The injected press is followed by BeginFrame so that the key counts as held when GetKey
         // is asked.
         Input::InjectKeyDown(KeyCode::Space);
         Input::BeginFrame();
       },
       [] { return Input::GetKey(KeyCode::Space); }},
      {"registered type", [] { TypeRegistry::Register<ContextProbe, MonoBehaviour>("ContextProbe"); },
       [] { return TypeRegistry::Find("ContextProbe") != nullptr; }},
      {"resource", [] { Resources::AddInMemory("Kept", std::make_unique<ScriptableObject>()); },
       [] { return !Resources::LoadAllObjects("Kept").empty(); }},
      {"scene object", [] { GameObject::Create("Left behind"); },
       [] { return SceneManager::GetActiveScene().IsValid(); }},
      {"build scenes", [] { SceneManager::SetBuildScenes({"Scenes/A.json"}); },
       [] { return !SceneManager::BuildScenes().empty(); }},
      {"tween",
       [] {
         // Static because the tween keeps using its getter and setter after this lambda has
         // returned, when a local variable would be gone.
         static float value = 0;
         Tweens::To([] { return value; }, [](float v) { value = v; }, 1.0f, 10.0f);
       },
       [] { return Tweens::ActiveCount() > 0; }},
      {"stored key", [] { PlayerPrefs::SetInt("k", 1); }, [] { return PlayerPrefs::HasKey("k"); }},
      {"event system", [] { GameObject::Create("ES")->AddComponent<EventSystem>(); },
       [] { return EventSystem::current() != nullptr; }},
      {"muted sound", [] { Audio::SetMuted(true); }, [] { return Audio::Muted(); }},
      {"a layer's run state", [] { RunLocal<RunCounter>().value = 3; },
       [] { return RunLocal<RunCounter>().value != 0; }},
  };
}

TEST(EngineContextTest, ANewEngineIsAFreshWorld) {
  for (const Change& c : Changes()) {
    {
      // The inner scope destroys this engine before the second is built, since two cannot run at
      // once.
      Engine first;
      c.make();
      // Guards against an empty pass: a change that did nothing would also look as if it had not
      // leaked.
      ASSERT_TRUE(c.seen()) << c.what << ": the change did not take in its own engine";
    }
    Engine second;
    EXPECT_FALSE(c.seen()) << c.what << " leaked into the next engine";
  }
}

TEST(EngineContextTest, TheRandomGeneratorIsSeededPerEngine) {
  auto firstDraws = [](std::optional<int> seed) {
    EngineOptions options;
    options.randomSeed = seed;
    Engine e(std::move(options));
    // Braced initialisers are evaluated left to right, so the draws are stored in the order they
    // were made. The engine is destroyed when the lambda returns, which lets the next call start
    // its own.
    return std::vector<uint32_t>{Random::NextUInt(), Random::NextUInt(), Random::NextUInt()};
  };
  EXPECT_EQ(firstDraws(42), firstDraws(42)) << "a seed replays the same draws in a new engine";
  // Three draws are compared because a single one could match by chance; all three 32-bit values
  // would have to agree for a false failure.
  EXPECT_NE(firstDraws(std::nullopt), firstDraws(std::nullopt)) << "without a seed each run differs";
}

TEST(EngineContextTest, WithoutAnEngineReadsGiveDefaultsAndSettingsAreDroppedWithAnError) {
  // An engine left running by another test would answer the reads below and make the results
  // meaningless.
  ASSERT_EQ(Engine::Current(), nullptr);
  ScopedLogCapture log;
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(Time::FrameCount(), 0);
  EXPECT_EQ(Screen::Width(), Screen::kDefaultWidth);
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_EQ(TypeRegistry::Find("GameObject"), nullptr);
  EXPECT_TRUE(Resources::LoadAllObjects("Anything").empty());
  EXPECT_FALSE(SceneManager::GetActiveScene().IsValid());
  // The call still returns a handle, but an inactive one, so callers can go on using it without a
  // null check.
  EXPECT_FALSE(Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).IsActive());
  EXPECT_EQ(PlayerPrefs::Current(), nullptr);
  Application::Quit();  // from a signal handler after the run: nothing to do, nothing logged
  EXPECT_FALSE(Application::QuitRequested());

  struct Dropped {
    std::function<void()> call;
    // The complete log text, compared for equality and not as a fragment.
    const char* expected;
  };
  const Dropped cases[] = {
      {[] { Time::SetTimeScale(2.0f); }, "Time.SetTimeScale was dropped: no engine is running"},
      {[] { Screen::SetWidth(10); }, "Screen.SetWidth was dropped: no engine is running"},
      {[] { Input::InjectKeyDown(KeyCode::A); }, "Input.InjectKeyDown was dropped: no engine is running"},
      {[] { Application::SetTargetFrameRate(30); },
       "Application.SetTargetFrameRate was dropped: no engine is running"},
      {[] { Random::InitState(3); }, "Random.InitState was dropped: no engine is running"},
  };
  for (const Dropped& d : cases) {
    // Empties the log so that the count of one belongs to this call alone. The count is asserted
    // before entry 0 is read, as an empty log would make that access invalid.
    log->Clear();
    d.call();
    ASSERT_EQ(log->Entries().size(), 1u) << d.expected;
    EXPECT_EQ(log->Entries()[0].severity, LogSeverity::Error);
    EXPECT_EQ(log->Entries()[0].text, d.expected);
  }
  // The dropped values must not be kept for later: after SetTimeScale(2) the scale still reads 1.
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(Screen::Width(), Screen::kDefaultWidth);
}

TEST(EngineContextTest, WithoutAnEngineCallsThatHandBackAnObjectRaiseNamingTheCall) {
  ASSERT_EQ(Engine::Current(), nullptr);
  struct Refused {
    std::function<void()> call;
    // A fragment that the exception text must contain, so the reader of the error can tell which
    // call was made too early.
    const char* named;
  };
  const Refused cases[] = {
      {[] { GameObject::Create("Orphan"); }, "GameObject::Create(\"Orphan\")"},
      {[] { TypeRegistry::Register<ContextProbe, MonoBehaviour>("ContextProbe"); }, "'ContextProbe'"},
      {[] { Resources::AddInMemory("A", std::make_unique<ScriptableObject>()); }, "Resources.AddInMemory"},
      {[] { SceneManager::LoadScene("Scenes/A.json"); }, "SceneManager.LoadScene"},
      {[] { Engine::AddBeforeFirstSceneHook([] {}); }, "Engine::AddBeforeFirstSceneHook"},
      {[] { (void)RunLocal<RunCounter>(); }, "RunLocal<RunCounter>"},
  };
  for (const Refused& r : cases) {
    // Caught by hand because the message is checked too: it must name the call and give the
    // reason. An exception that is not a logic_error leaves the loop and fails the test.
    try {
      r.call();
      ADD_FAILURE() << r.named << " did not raise";
    } catch (const std::logic_error& e) {
      EXPECT_NE(std::string(e.what()).find(r.named), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("no engine is running"), std::string::npos) << e.what();
    }
  }
}

TEST(EngineContextTest, OneEngineAtATimeAndAFailedStartLeavesNoneBehind) {
  {
    Engine running;
    // The refused second engine must also leave the first one registered as current, which the
    // next line checks.
    EXPECT_THROW(Engine second, std::logic_error);
    EXPECT_EQ(Engine::Current(), &running);
  }
  testsupport::TempDir assets;
  std::filesystem::create_directories(assets.Path() / "Scenes");
  // The list is given as a string, so the start fails on its data. The temporary stream closes at
  // the end of the statement, so the file is complete before the engine reads it.
  std::ofstream(assets.Path() / "Scenes" / "SceneList.json") << R"({"scenes": "not a list"})";
  EngineOptions options;
  options.assetsDir = assets.Path();
  EXPECT_THROW(Engine broken(std::move(options)), DataError);
  // The constructor threw, so the caller has no engine to destroy; the failed start itself has to
  // clear the current one, or no later engine could start.
  EXPECT_EQ(Engine::Current(), nullptr);
  EXPECT_NO_THROW(Engine next) << "the failed engine still counts as running";
}

TEST(EngineContextTest, RealTimeFromFramesStartsAtZeroSoRunsRepeatExactly) {
  for (int run = 0; run < 2; ++run) {
    Engine e;  // real time from frames is the default
    EXPECT_EQ(Time::RealtimeSinceStartup(), 0.0) << "run " << run;
    // A quarter is exact in binary, so the clock can be compared with plain equality. The second
    // run must begin at 0 again, not at the 0.25 where the first one ended.
    e.Step(0.25f);
    EXPECT_EQ(Time::RealtimeSinceStartup(), 0.25) << "run " << run;
  }
}

TEST(EngineContextTest, StartupHooksBelongToTheirEngine) {
  // Declared outside both engines because the hook holds a reference to it, which stays valid even
  // if the hook wrongly runs in the second engine.
  std::vector<std::string> ran;
  {
    Engine first;
    // The first engine is destroyed without being started, so its hook is still waiting when it
    // goes. Starting the second engine would reveal a hook list shared between them.
    Engine::AddBeforeFirstSceneHook([&] { ran.push_back("first's hook"); });
  }
  Engine second;
  second.Start();
  EXPECT_TRUE(ran.empty()) << "a hook of an engine that is gone ran in the next one";
}

}  // namespace
}  // namespace engine
