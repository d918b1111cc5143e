#pragma once
// The engine of one run. It owns that run's whole state in one EngineContext (engine/EngineContext.h):
// the clock, the scenes and their objects, input, resources and registered types, screen and
// application facts, the sound's route, the user-interface input, the random generator, tweens,
// the floating-number layer, routines, the main-thread queue, the quit hooks, the store and the
// start-up hooks. The static facades the game calls (Time, SceneManager, PlayerPrefs, ...) act on
// the current engine: at most one exists at a time, and a new one is a fresh world; the layers
// above keep their run's state in it too (engine/RunLocal.h). The process keeps only the log, the
// interned material property names, the counters of object ids and hierarchy changes and per-type
// caches (see EngineContext.h for why).
//
// Each Step runs one frame:
//  1. time and input for the frame;
//  2. Start for every enabled behaviour not started yet; then the frame's pointer events are routed
//     to the user-interface controls (so a control shown last frame takes the first tap), and what
//     their handlers made or enabled starts too;
//  3. Update for every enabled behaviour of every active object, in creation order;
//  4. timed routines and delayed calls that are due; the main-thread queue's due items
//     (engine/thread/MainThreadQueue.h); tweens;
//  5. destruction at end of frame; queued scene loads and unloads;
//  6. rendering (when a renderer is attached: the frame's user-interface list is built once, drawn,
//     and hit-tested by the next frame's input); the store's dirty keys are committed.
// Tests drive it with Step(dt) and read the captured log.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ObjectWorld.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

class MainThreadQueue;
class MonoBehaviour;
class QuitHookList;
struct EngineContext;

// Drawing backends implement this; the engine calls it once per frame after the frame's logic.
class IFrameRenderer {
 public:
  virtual ~IFrameRenderer() = default;
  virtual void RenderFrame() = 0;
};

struct EngineOptions {
  std::filesystem::path assetsDir;       // holds Resources/ and the scene files
  std::unique_ptr<KeyValueStore> store;  // the persistent store; none = a memory store
  std::vector<std::string> buildScenes;  // empty = read assetsDir/Scenes/SceneList.json if present
  // Real time starts at 0 and advances by each frame's duration (tests, headless runs) instead of
  // following the wall clock.
  bool realTimeFromFrames = true;
  std::optional<int> randomSeed;  // none = a time-based seed (see Random::InitState)
  // The calendar clock (null: the machine's). With stampCommits the store keeps the time of its
  // last commit with the save (KeyValueStore::StampCommits): off by default, so tests compare
  // stores without it.
  std::shared_ptr<IWallClock> wallClock;
  bool stampCommits = false;
};

class Engine final : public ObjectWorld {
 public:
  // Makes this engine the current one; std::logic_error while another exists. A bad scene list
  // raises DataError naming the file, and leaves no engine behind.
  explicit Engine(EngineOptions options = {});
  // Quits (if not yet), then destroys every object, routine, tween and asset while still current.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  [[nodiscard]] static Engine* Current();

  // Hooks of start-up, on the current engine: before the first scene is loaded, and after it.
  // std::logic_error with no engine running.
  static void AddBeforeFirstSceneHook(std::function<void()> hook);
  static void AddAfterFirstSceneHook(std::function<void()> hook);

  // Runs the before-first-scene hooks, loads scene 0 of the list (if any), runs the after hooks.
  // Exceptions of the hooks propagate (the start-up failed).
  void Start();
  // One frame with `unscaledDt` seconds of real time.
  void Step(float unscaledDt);
  // OnApplicationQuit on every live behaviour, then the quit hooks (engine/app/QuitHooks.h), then
  // commits the store and tells its writer thread to end (later commits run on the main thread).
  // Idempotent. Items still waiting in the main-thread queue do not run.
  void Quit();
  [[nodiscard]] bool HasQuit() const { return _quit; }

  // Stops the run: something the game cannot do without failed (a scene that does not load). The
  // engine quits at the end of the frame; the first message is kept for the front-end to show and
  // the executable exits non-zero.
  void Fail(std::string message);
  [[nodiscard]] const std::string& FatalError() const { return _fatalError; }

  // OnGUI of every behaviour that overrides it and is awake, enabled and active, in creation order
  // (ImmediateGuiDrawer calls it while it draws).
  void RunOnGui();

  void SetRenderer(IFrameRenderer* renderer) { _renderer = renderer; }
  [[nodiscard]] KeyValueStore& Store();
  [[nodiscard]] RoutineScheduler& Routines();
  [[nodiscard]] const IWallClock& WallClock() const { return *_wallClock; }
  [[nodiscard]] const std::filesystem::path& AssetsDir() const { return _assetsDir; }
  // Shared so that worker threads can post after the engine is gone: the queue is closed by then.
  [[nodiscard]] const std::shared_ptr<MainThreadQueue>& MainQueue() const;
  [[nodiscard]] const std::shared_ptr<QuitHookList>& QuitHooks() const;
  [[nodiscard]] EngineContext& Context() { return *_context; }

  // ---- used by the object model (ObjectWorld) and the scene manager ----
  SceneData& SceneForNewObject(Scene scene) override;
  SceneData& PersistentScene() override;
  void RegisterBehaviour(MonoBehaviour* behaviour) override;
  void QueueDestroy(Object* object) override;
  void Bury(std::unique_ptr<Object> object) override;  // freed at the end of the frame
  [[nodiscard]] bool LifecycleSuspended() const override { return _suspendLifecycle > 0; }
  void SuspendLifecycle() { ++_suspendLifecycle; }
  void ResumeLifecycle() { --_suspendLifecycle; }
  void NotifyActivated(MonoBehaviour* behaviour) override;
  void NotifyDeactivated(MonoBehaviour* behaviour) override;
  void NotifyDestroyed(MonoBehaviour* behaviour) override;
  // Calls a lifecycle callback; an exception is logged with the behaviour's name and swallowed,
  // so one faulty component cannot stop the frame.
  template <typename F>
  void SafeCall(MonoBehaviour* behaviour, const char* what, F&& f);
  void ReportCallbackError(MonoBehaviour* behaviour, const char* what, const std::exception& error);
  void RunEndOfFrameDestruction();

 private:
  void Setup(EngineOptions& options);
  void Teardown();
  void RunStarts();
  void RunUpdates();
  void CompactBehaviourLists();

  std::unique_ptr<EngineContext> _context;
  std::filesystem::path _assetsDir;
  std::shared_ptr<IWallClock> _wallClock;
  IFrameRenderer* _renderer = nullptr;
  std::vector<Ref<MonoBehaviour>> _unstarted;
  std::vector<Ref<MonoBehaviour>> _updaters;
  std::vector<Ref<MonoBehaviour>> _guiDrawers;
  std::vector<Ref<MonoBehaviour>> _all;
  // GameObject::ArrangementVersion at the last pass over _unstarted: a behaviour becomes due to
  // start only through a change that moves it (made, awoken, activated, enabled), so an equal
  // version means the pass would start nothing.
  uint64_t _startsCheckedAt = 0;
  // GameObject::HierarchyVersion at the last compaction: destruction moves it.
  uint64_t _compactedAt = 0;
  std::vector<Ref<Object>> _pendingDestroy;
  std::vector<std::unique_ptr<Object>> _graveyard;
  int _suspendLifecycle = 0;
  std::string _fatalError;
  bool _started = false;
  bool _quit = false;
};

template <typename F>
void Engine::SafeCall(MonoBehaviour* behaviour, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    ReportCallbackError(behaviour, what, e);
  }
}

}  // namespace engine
