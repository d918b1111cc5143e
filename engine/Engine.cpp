#include "engine/Engine.h"

#include <algorithm>
#include <atomic>

#include "engine/EngineContext.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/data/DataError.h"
#include "engine/data/EngineTypes.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/random/Random.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStoreBackend.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiElementList.h"
#include "engine/ui/UiRouter.h"
#include "engine/ui/UiTypes.h"

namespace engine {
namespace {

// The one engine alive, which the facades act on. Atomic because Application::Quit reads it from
// signal handlers; everything else reads it on the main thread.
std::atomic<Engine*> g_current{nullptr};

std::vector<std::string> ReadSceneList(const std::filesystem::path& assetsDir) {
  std::filesystem::path file = assetsDir / "Scenes" / "SceneList.json";
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return {};
  Json j = ReadJsonFile(file, file.string());
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
    throw DataError(file.string() + ": expected {\"scenes\": [\"Scenes/Name.json\", ...]}");
  std::vector<std::string> out;
  for (size_t i = 0; i < j["scenes"].size(); ++i) {
    if (!j["scenes"][i].is_string())
      throw DataError(fmt::format("{}: /scenes/{}: expected a scene path", file.string(), i));
    out.push_back(j["scenes"][i].get<std::string>());
  }
  return out;
}

}  // namespace

namespace detail {
std::atomic<EngineContext*> g_runningContext{nullptr};
}  // namespace detail

void DroppedWithoutEngine(std::string_view call) {
  Log::ErrorF("{} was dropped: no engine is running", call);
}

ObjectWorld* ObjectWorld::Current() {
  return g_current.load(std::memory_order_relaxed);
}

Engine::Engine(EngineOptions options)
    : _context(std::make_unique<EngineContext>()), _assetsDir(std::move(options.assetsDir)) {
  Engine* none = nullptr;
  if (!g_current.compare_exchange_strong(none, this))
    throw std::logic_error("Only one Engine may exist at a time");
  detail::g_runningContext.store(_context.get());
  try {
    Setup(options);
  } catch (...) {
    Teardown();  // a constructor that throws runs no destructor
    throw;
  }
}

void Engine::Setup(EngineOptions& options) {
  EngineContext& c = *_context;
  c.store = options.store ? std::move(options.store)
                          : std::make_unique<KeyValueStore>(std::make_unique<MemoryStoreBackend>());
  _wallClock = options.wallClock ? std::move(options.wallClock) : std::make_shared<SystemWallClock>();
  if (options.stampCommits) c.store->StampCommits(_wallClock);
  // Every engine class, folder by folder; the layers above register theirs into this engine.
  RegisterEngineTypes();
  RegisterAudioTypes();
  RegisterPhysicsTypes();
  RegisterRenderTypes();
  RegisterUiTypes();
  // A run whose real time follows its frames starts at exactly 0, so it replays to the microsecond.
  c.time.fixedRealTime = options.realTimeFromFrames;
  c.time.frameRealTime = 0.0;
  if (options.randomSeed) Random::InitState(*options.randomSeed);
  if (!_assetsDir.empty()) {
    Application::SetDataPath(_assetsDir.string());
    Resources::SetRoots({_assetsDir / "Resources"});
  }
  SceneManager::SetBuildScenes(options.buildScenes.empty() && !_assetsDir.empty() ? ReadSceneList(_assetsDir)
                                                                                  : options.buildScenes);
  std::filesystem::path assets = _assetsDir;
  SceneManager::SetSceneReader([assets](SceneData& scene, const std::string& path) {
    SceneLoader::ReadSceneFile(assets / path, path, scene);
  });
}

Engine::~Engine() {
  Quit();
  Teardown();
}

void Engine::Teardown() {
  // Everything that can run a callback goes while this engine is still current.
  _context->mainQueue->Close();
  _context->routines.Clear();
  Tweens::KillAll();
  SceneManager::Reset();
  Resources::Clear();
  _pendingDestroy.clear();
  _graveyard.clear();
  _unstarted.clear();
  _updaters.clear();
  _guiDrawers.clear();
  _all.clear();
  detail::g_runningContext.store(nullptr);
  g_current.store(nullptr);
}

Engine* Engine::Current() {
  return g_current.load(std::memory_order_relaxed);
}

KeyValueStore& Engine::Store() {
  return *_context->store;
}
RoutineScheduler& Engine::Routines() {
  return _context->routines;
}
const std::shared_ptr<MainThreadQueue>& Engine::MainQueue() const {
  return _context->mainQueue;
}
const std::shared_ptr<QuitHookList>& Engine::QuitHooks() const {
  return _context->quitHooks;
}

namespace {

EngineContext& RunningContext(const char* call) {
  EngineContext* context = CurrentContext();
  if (!context) throw std::logic_error(std::string(call) + ": no engine is running; make the Engine first");
  return *context;
}

}  // namespace

void Engine::AddBeforeFirstSceneHook(std::function<void()> hook) {
  RunningContext("Engine::AddBeforeFirstSceneHook").beforeFirstScene.push_back(std::move(hook));
}
void Engine::AddAfterFirstSceneHook(std::function<void()> hook) {
  RunningContext("Engine::AddAfterFirstSceneHook").afterFirstScene.push_back(std::move(hook));
}

void Engine::Start() {
  if (_started) return;
  _started = true;
  for (size_t i = 0; i < _context->beforeFirstScene.size(); ++i) _context->beforeFirstScene[i]();
  if (!SceneManager::BuildScenes().empty()) {
    SceneManager::LoadScene(0);
    SceneManager::ProcessPending();
  }
  for (size_t i = 0; i < _context->afterFirstScene.size(); ++i) _context->afterFirstScene[i]();
}

void Engine::Step(float unscaledDt) {
  if (_quit) return;
  Time::BeginFrame(unscaledDt);
  Input::BeginFrame();
  // What is due to start starts before pointer events are routed, so a control shown last frame
  // has wired its listeners when its first tap arrives; what the handlers make starts after them.
  RunStarts();
  UiRouter::Route();
  UiElementList::ForgetDrawn();  // the frame's logic begins: what was drawn goes stale
  RunStarts();
  RunUpdates();
  _context->routines.Tick();
  _context->mainQueue->Drain(Time::RealtimeSinceStartup());
  Tweens::Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
  RunEndOfFrameDestruction();
  if (SceneManager::HasPending()) SceneManager::ProcessPending();
  _graveyard.clear();
  CompactBehaviourLists();
  if (_renderer) {
    UiElementList::BuildForDrawing();  // once: drawn now, and hit-tested by the next frame's input
    _renderer->RenderFrame();
  }
  _context->store->CommitDirty();
  if (Application::QuitRequested() || !_fatalError.empty()) Quit();
}

void Engine::Fail(std::string message) {
  if (_fatalError.empty()) _fatalError = std::move(message);
}

void Engine::Quit() {
  if (_quit) return;
  _quit = true;
  Application::SetIsQuitting(true);
  for (size_t i = 0; i < _all.size(); ++i)
    if (MonoBehaviour* mb = _all[i].Get())
      SafeCall(mb, "OnApplicationQuit", [mb] { mb->OnApplicationQuit(); });
  _context->quitHooks->RunAll();
  // The hooks asked their writers to stop; this one is asked too before any is joined, so the
  // threads end side by side while the caller goes on.
  _context->store->StopWriter();
}

SceneData& Engine::SceneForNewObject(Scene scene) {
  if (SceneData* data = SceneManager::Data(scene)) return *data;
  if (SceneData* active = SceneManager::Data(SceneManager::GetActiveScene())) return *active;
  // No scene yet (a test, or code running before the first load): make one.
  return *SceneManager::Data(SceneManager::CreateScene("Untitled"));
}

SceneData& Engine::PersistentScene() {
  return SceneManager::PersistentScene();
}

void Engine::RegisterBehaviour(MonoBehaviour* behaviour) {
  _all.emplace_back(behaviour);
  _unstarted.emplace_back(behaviour);
  if (behaviour->WantsUpdate()) _updaters.emplace_back(behaviour);
  if (behaviour->WantsGui()) _guiDrawers.emplace_back(behaviour);
}

void Engine::RunOnGui() {
  size_t count = _guiDrawers.size();  // behaviours made while drawing wait for the next draw
  for (size_t i = 0; i < count; ++i) {
    MonoBehaviour* mb = _guiDrawers[i].Get();
    if (!mb || !mb->_awoken || !mb->isActiveAndEnabled()) continue;
    SafeCall(mb, "OnGUI", [mb] { mb->OnGUI(); });
  }
}

void Engine::QueueDestroy(Object* object) {
  _pendingDestroy.emplace_back(object);
}

void Engine::Bury(std::unique_ptr<Object> object) {
  _graveyard.push_back(std::move(object));
}

void Engine::NotifyActivated(MonoBehaviour* mb) {
  if (!mb->IsAlive()) return;
  if (!mb->_awoken) {
    mb->_awoken = true;
    GameObject::NoteArrangementChanged();  // it may be due to start
    SafeCall(mb, "Awake", [mb] { mb->Awake(); });
  }
  if (!mb->IsAlive() || !mb->enabled() || mb->_enableNotified) return;
  if (!mb->gameObject() || !mb->gameObject()->activeInHierarchy()) return;
  mb->_enableNotified = true;
  SafeCall(mb, "OnEnable", [mb] { mb->OnEnable(); });
}

void Engine::NotifyDeactivated(MonoBehaviour* mb) {
  if (!mb->_enableNotified) return;
  mb->_enableNotified = false;
  SafeCall(mb, "OnDisable", [mb] { mb->OnDisable(); });
  // Deactivating the object (not just disabling the behaviour) stops its routines.
  if (mb->gameObject() && !mb->gameObject()->activeInHierarchy()) _context->routines.StopAllOf(mb);
}

void Engine::NotifyDestroyed(MonoBehaviour* mb) {
  // A destroy reached again from the behaviour's own OnDestroy (or a child's) must not recurse.
  if (mb->_destroyNotified) return;
  mb->_destroyNotified = true;
  _context->routines.StopAllOf(mb);
  _context->routines.CancelInvokesOf(mb);
  if (mb->_awoken) SafeCall(mb, "OnDestroy", [mb] { mb->OnDestroy(); });
}

void Engine::ReportCallbackError(MonoBehaviour* mb, const char* what, const std::exception& error) {
  std::string where = "?";
  if (mb) {
    const TypeInfo* type = TypeRegistry::Of(*mb);
    where = fmt::format("{} on '{}'", type ? type->name : std::string("component"),
                        mb->gameObject() ? mb->gameObject()->Name() : std::string());
  }
  Log::Error(fmt::format("Exception in {} of {}: {}", what, where, error.what()));
}

void Engine::RunStarts() {
  // Read before the pass: what its Start calls change makes the next pass a full one.
  const uint64_t version = GameObject::ArrangementVersion();
  if (version == _startsCheckedAt) return;
  _startsCheckedAt = version;
  for (size_t i = 0; i < _unstarted.size(); ++i) {
    MonoBehaviour* mb = _unstarted[i].Get();
    if (!mb || mb->_started || !mb->_awoken || !mb->isActiveAndEnabled()) continue;
    mb->_started = true;
    SafeCall(mb, "Start", [mb] { mb->Start(); });
  }
  _unstarted.erase(std::remove_if(_unstarted.begin(), _unstarted.end(),
                                  [](const Ref<MonoBehaviour>& r) { return !r || r->_started; }),
                   _unstarted.end());
}

void Engine::RunUpdates() {
  size_t count = _updaters.size();  // behaviours added during Update wait for their Start
  for (size_t i = 0; i < count; ++i) {
    MonoBehaviour* mb = _updaters[i].Get();
    if (!mb || !mb->_started || !mb->enabled() || !mb->gameObject()->activeInHierarchy()) continue;
    SafeCall(mb, "Update", [mb] { mb->Update(); });
  }
}

void Engine::RunEndOfFrameDestruction() {
  // Destruction can queue more destruction (OnDestroy destroying others): run until empty.
  while (!_pendingDestroy.empty()) {
    std::vector<Ref<Object>> batch = std::move(_pendingDestroy);
    _pendingDestroy.clear();
    for (auto& ref : batch)
      if (Object* o = ref.Get()) DestroyImmediate(o);
  }
}

void Engine::CompactBehaviourLists() {
  if (GameObject::HierarchyVersion() == _compactedAt) return;
  _compactedAt = GameObject::HierarchyVersion();
  auto dead = [](const Ref<MonoBehaviour>& r) { return !r; };
  _updaters.erase(std::remove_if(_updaters.begin(), _updaters.end(), dead), _updaters.end());
  _guiDrawers.erase(std::remove_if(_guiDrawers.begin(), _guiDrawers.end(), dead), _guiDrawers.end());
  _all.erase(std::remove_if(_all.begin(), _all.end(), dead), _all.end());
}

}  // namespace engine
