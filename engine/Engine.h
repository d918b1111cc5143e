#pragma once
// One engine object owns the clock, the scenes, the routines and the store, and runs the frame:
//  1. input for the frame;
//  2. Start for every enabled behaviour not started yet;
//  3. Update for every enabled behaviour of every active object, in creation order;
//  4. timed routines and delayed calls that are due; the main-thread queue's due items
//     (engine/thread/MainThreadQueue.h); tweens;
//  5. destruction at end of frame; queued scene loads and unloads;
//  6. rendering (when a renderer is attached); the store's dirty keys are committed.
// Tests drive it with Step(dt) and read the captured log.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

class MonoBehaviour;
class GameObject;
class MainThreadQueue;
class QuitHookList;

// Drawing backends implement this; the engine calls it once per frame after the frame's logic.
class IFrameRenderer {
 public:
  virtual ~IFrameRenderer() = default;
  virtual void RenderFrame() = 0;
};

struct EngineOptions {
  std::filesystem::path assetsDir;        // holds Resources/ and the scene files
  std::unique_ptr<KeyValueStore> store;   // the persistent store; none = a memory store
  std::vector<std::string> buildScenes;   // empty = read assetsDir/Scenes/SceneList.json if present
  // Real time advances by each frame's duration (tests, headless runs) instead of the wall clock.
  bool realTimeFromFrames = true;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  [[nodiscard]] static Engine* Current();

  // Hooks of start-up: before the first scene is loaded, and after it.
  static void AddBeforeFirstSceneHook(std::function<void()> hook);
  static void AddAfterFirstSceneHook(std::function<void()> hook);
  static void ClearStartupHooks();

  // Runs the before-first-scene hooks, loads scene 0 of the list (if any), runs the after hooks.
  // Exceptions of the hooks propagate (the start-up failed).
  void Start();
  // One frame with `unscaledDt` seconds of real time.
  void Step(float unscaledDt);
  // OnApplicationQuit on every live behaviour, then the quit hooks (engine/app/QuitHooks.h), then
  // commits the store. Idempotent. Items still waiting in the main-thread queue do not run.
  void Quit();
  [[nodiscard]] bool HasQuit() const { return _quit; }

  // Stops the run: something the game cannot do without failed (a scene that does not load). The
  // engine quits at the end of the frame; the first message is kept for the front-end to show and
  // the executable exits non-zero.
  void Fail(std::string message);
  [[nodiscard]] const std::string& FatalError() const { return _fatalError; }

  void SetRenderer(IFrameRenderer* renderer) { _renderer = renderer; }
  [[nodiscard]] KeyValueStore& Store() { return *_store; }
  [[nodiscard]] RoutineScheduler& Routines() { return _routines; }
  [[nodiscard]] const std::filesystem::path& AssetsDir() const { return _assetsDir; }
  // Shared so that worker threads can post after the engine is gone: the queue is closed by then.
  [[nodiscard]] const std::shared_ptr<MainThreadQueue>& MainQueue() const { return _mainQueue; }
  [[nodiscard]] const std::shared_ptr<QuitHookList>& QuitHooks() const { return _quitHooks; }

  // ---- used by the object model ----
  void RegisterBehaviour(MonoBehaviour* behaviour);
  void QueueDestroy(Object* object);
  void Bury(std::unique_ptr<Object> object);  // freed at the end of the frame
  // Creation callbacks are held back while a data file is being read, then run in file order.
  [[nodiscard]] bool LifecycleSuspended() const { return _suspendLifecycle > 0; }
  void SuspendLifecycle() { ++_suspendLifecycle; }
  void ResumeLifecycle() { --_suspendLifecycle; }
  void NotifyActivated(MonoBehaviour* behaviour);
  void NotifyDeactivated(MonoBehaviour* behaviour);
  void NotifyDestroyed(MonoBehaviour* behaviour);
  // Calls a lifecycle callback; an exception is logged with the behaviour's name and swallowed,
  // so one faulty component cannot stop the frame.
  template <typename F>
  void SafeCall(MonoBehaviour* behaviour, const char* what, F&& f);
  void ReportCallbackError(MonoBehaviour* behaviour, const char* what, const std::exception& error);
  void RunEndOfFrameDestruction();

 private:
  void RunStarts();
  void RunUpdates();
  void CompactBehaviourLists();

  std::filesystem::path _assetsDir;
  std::unique_ptr<KeyValueStore> _store;
  RoutineScheduler _routines;
  std::shared_ptr<MainThreadQueue> _mainQueue;
  std::shared_ptr<QuitHookList> _quitHooks;
  IFrameRenderer* _renderer = nullptr;
  std::vector<Ref<MonoBehaviour>> _unstarted;
  std::vector<Ref<MonoBehaviour>> _updaters;
  std::vector<Ref<MonoBehaviour>> _all;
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
