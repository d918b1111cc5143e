#pragma once
// Everything one run of the engine owns, in one place. The Engine holds one EngineContext; the
// static facades (Time, Input, Screen, Application, Audio, Random, TypeRegistry, Resources,
// SceneManager, the UI router and EventSystem, Tweens, FloatingNumbers, PlayerPrefs, routines, the
// main-thread queue and the quit hooks) act on the current engine's. A new Engine starts from a
// default-constructed context, so it is a fresh world.
//
// With no engine running: reads give the defaults of the state below; writes of a setting (a time
// scale, a screen size, an injected key) are dropped with an error in the log; calls that would
// hand back something to use (an object, a scene, a registered type, a loaded asset) raise
// std::logic_error naming the call.
//
// The layers above keep their run's state here too, through engine/RunLocal.h (the singletons'
// quitting flags, the present ad providers, the level hook, the framework's preference entries).
//
// What stays the process's, and why: the pointer to the running engine itself; the log (it serves
// before and after any engine, and other threads); the interned material property names (ids are
// cached in statics and must mean the same name for the whole process); the counters of object ids
// and of hierarchy and arrangement changes (none comes back, so nothing of an earlier engine is
// mistaken for a later one's); the per-type caches of type tests and the receiver-gone hooks of the event
// bus's per-type storage (facts of the program's types, the same in every run).
//
// Engine-internal: game code goes through the facades. Main thread only, except the quit flag.
#include <atomic>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/RunLocal.h"
#include "engine/app/ApplicationState.h"
#include "engine/app/QuitHooks.h"
#include "engine/audio/AudioState.h"
#include "engine/core/Object.h"
#include "engine/data/ResourceState.h"
#include "engine/data/TypeRegistryState.h"
#include "engine/input/InputState.h"
#include "engine/random/RandomState.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneState.h"
#include "engine/store/KeyValueStore.h"
#include "engine/thread/MainThreadQueue.h"
#include "engine/time/TimeState.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiState.h"

namespace engine {

class FloatingNumberLayer;

// Members are destroyed in reverse order; the Engine destroys every object, routine and tween
// first, while its context is still current, so no callback meets a half-destroyed context.
struct EngineContext {
  TypeRegistryState types;
  ApplicationState application;
  ScreenState screen;
  AudioState audio;
  TimeState time;
  RandomState random;
  InputState input;
  std::unique_ptr<KeyValueStore> store;  // never null while the engine lives
  ResourceState resources;
  SceneState scenes;
  UiState ui;
  TweenManager tweens;
  RoutineScheduler routines;
  // Shared with worker threads and hook holders that may outlive the engine.
  std::shared_ptr<MainThreadQueue> mainQueue = std::make_shared<MainThreadQueue>();
  std::shared_ptr<QuitHookList> quitHooks = std::make_shared<QuitHookList>();
  Ref<FloatingNumberLayer> floatingNumberLayer;         // the layer FloatingNumbers spawns into
  std::vector<std::function<void()>> beforeFirstScene;  // start-up hooks, in the order added
  std::vector<std::function<void()>> afterFirstScene;
  // The layers above keep theirs here (engine/RunLocal.h); last, so it goes first.
  RunLocalValues runLocal;
};

namespace detail {
// The running engine's context, which the Engine sets and clears; read through CurrentContext.
extern std::atomic<EngineContext*> g_runningContext;
}  // namespace detail

// The context of the running engine; null when none is running. Inline: every facade call reads it.
[[nodiscard]] inline EngineContext* CurrentContext() {
  return detail::g_runningContext.load(std::memory_order_relaxed);
}

// Logs, as an error, that `call` was dropped because no engine is running.
void DroppedWithoutEngine(std::string_view call);

}  // namespace engine
