/*
 * Keeps the scenes of the current engine and carries out loads and unloads in two steps. LoadScene
 * and UnloadSceneAsync only queue a request, though a load adds its SceneData record and handle at
 * once. ProcessPending later unloads, then fills each waiting record through the installed reader,
 * activates its components and calls the listeners. Callers hold integer handles, which Data turns
 * into a record or null, so a handle whose scene is gone finds nothing. Destroying and activating
 * objects runs callbacks that may come back into these functions, which is why loops here work on
 * copied lists.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <filesystem>

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneData.h"
#include "engine/data/DataError.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

using PendingLoad = SceneState::PendingLoad;

// With no engine running there are no scenes; reads find nothing.
const SceneState& NoEngine() {
  // Static, because BuildScenes returns a reference into this state when no engine is running.
  static const SceneState none;
  return none;
}

SceneState* Current() {
  EngineContext* context = CurrentContext();
  return context ? &context->scenes : nullptr;
}

const SceneState& Read() {
  SceneState* s = Current();
  return s ? *s : NoEngine();
}

// Changes need a running engine: without one they raise std::logic_error naming the call.
SceneState& S(const char* call = "SceneManager") {
  SceneState* s = Current();
  if (!s) throw std::logic_error(std::string(call) + ": no engine is running; make the Engine first");
  return *s;
}

std::string NameOfPath(std::string_view path) {
  // "Scenes/Splash.json" gives "Splash".
  return std::filesystem::path(path).stem().string();
}

void DestroySceneObjects(SceneData& data) {
  // Roots only: each takes its children along. Callbacks may create objects in the scene while it
  // goes; they are destroyed too, in further rounds (bounded, against a callback that always adds).
  for (int round = 0; round < 8; ++round) {
    // The roots are collected before any is destroyed, so changes to data.objects can't disturb
    // the walk. They are held as Refs because destroying one root may run a callback that destroys
    // another.
    std::vector<Ref<GameObject>> roots;
    for (auto& o : data.objects)
      if (o->IsAlive() && !o->transform()->parent()) roots.emplace_back(o.get());
    if (roots.empty()) return;
    for (const Ref<GameObject>& root : roots) DestroyImmediate(root.Get());
  }
}

std::unique_ptr<SceneData> TakeScene(int handle) {
  auto& scenes = S().scenes;
  auto it = std::find_if(scenes.begin(), scenes.end(), [&](auto& s) { return s->handle == handle; });
  if (it == scenes.end()) return nullptr;
  // Moved out before the erase, so the record outlives its place in the list and the caller
  // decides when it is freed.
  std::unique_ptr<SceneData> out = std::move(*it);
  scenes.erase(it);
  return out;
}

void UnloadNow(int handle) {
  SceneData* data = SceneManager::Data(handle);
  if (!data) return;
  DestroySceneObjects(*data);
  // Destroyed objects moved to the engine's graveyard; the scene record can go now.
  std::unique_ptr<SceneData> gone = TakeScene(handle);
  // The earliest remaining scene takes over: with scenes 2, 3 and 4 and 2 unloaded, 3 becomes
  // active. It may still be waiting for its load; ProcessPending allows for that when it picks the
  // active scene. Handle 0 stands for no scene, as handles are given out from 1.
  if (S().activeHandle == handle) S().activeHandle = S().scenes.empty() ? 0 : S().scenes.front()->handle;
}

}  // namespace

SceneState::SceneState() = default;
SceneState::~SceneState() = default;

void SceneManager::SetBuildScenes(std::vector<std::string> paths) {
  S("SceneManager.SetBuildScenes").buildScenes = std::move(paths);
}
const std::vector<std::string>& SceneManager::BuildScenes() {
  return Read().buildScenes;
}

std::string SceneManager::GetScenePathByBuildIndex(int index) {
  auto& list = Read().buildScenes;
  if (index < 0 || index >= static_cast<int>(list.size())) return {};
  return list[static_cast<size_t>(index)];
}

Scene SceneManager::LoadScene(std::string_view path, LoadSceneMode mode) {
  SceneState& state = S("SceneManager.LoadScene");
  auto& list = state.buildScenes;
  auto it = std::find(list.begin(), list.end(), path);
  auto data = std::make_unique<SceneData>();
  data->handle = state.nextHandle++;
  data->path = std::string(path);
  data->name = NameOfPath(path);
  // Position in the build list, or -1 for a path that is not listed; such a path is loaded all the
  // same.
  data->buildIndex = it == list.end() ? -1 : static_cast<int>(it - list.begin());
  int handle = data->handle;
  // The record joins the list before its file is read, so the returned handle resolves right away.
  // Until ProcessPending sets loaded, SetActiveScene refuses it.
  state.scenes.push_back(std::move(data));
  state.pendingLoads.push_back({handle, mode});
  return Scene{handle};
}

Scene SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  std::string path = GetScenePathByBuildIndex(buildIndex);
  if (path.empty()) {
    Log::Error(
        fmt::format("Scene with build index {} couldn't be loaded because it is not in the scene list "
                    "({} scenes).",
                    buildIndex, Read().buildScenes.size()));
    return {};
  }
  return LoadScene(path, mode);
}

bool SceneManager::UnloadSceneAsync(Scene scene) {
  SceneData* data = Data(scene);
  if (!data || data->persistent) return false;
  // A second request for the same scene also returns true, but the handle is queued only once.
  auto& unloads = S().pendingUnloads;
  if (std::find(unloads.begin(), unloads.end(), scene.handle) == unloads.end())
    unloads.push_back(scene.handle);
  return true;
}

Scene SceneManager::GetActiveScene() {
  int active = Read().activeHandle;
  // Checked through Data, so an active handle whose record is gone comes out as 0 and TargetScene
  // knows to create a scene.
  return Scene{Data(active) ? active : 0};
}

bool SceneManager::SetActiveScene(Scene scene) {
  SceneData* data = Data(scene);
  if (!data || !data->loaded || data->persistent) return false;
  S().activeHandle = scene.handle;
  return true;
}

Scene SceneManager::GetSceneByPath(std::string_view path) {
  // Loading one path twice makes two records; the earliest in the list is returned, even if it is
  // still waiting for its load.
  for (auto& s : Read().scenes)
    if (s->path == path) return Scene{s->handle};
  return {};
}

Scene SceneManager::GetSceneByName(std::string_view name) {
  for (auto& s : Read().scenes)
    if (s->name == name) return Scene{s->handle};
  return {};
}

int SceneManager::sceneCount() {
  return static_cast<int>(Read().scenes.size());
}

Scene SceneManager::GetSceneAt(int index) {
  if (index < 0 || index >= sceneCount()) return {};
  return Scene{Read().scenes[static_cast<size_t>(index)]->handle};
}

Scene SceneManager::CreateScene(std::string name) {
  SceneState& state = S("SceneManager.CreateScene");
  auto data = std::make_unique<SceneData>();
  data->handle = state.nextHandle++;
  data->name = std::move(name);
  // There is no file to read, so the scene counts as loaded at once and does not pass through
  // ProcessPending or its listeners.
  data->loaded = true;
  int handle = data->handle;
  state.scenes.push_back(std::move(data));
  if (!Data(state.activeHandle)) state.activeHandle = handle;
  return Scene{handle};
}

SceneData& SceneManager::PersistentScene() {
  SceneState& state = S("SceneManager.PersistentScene");
  if (!state.persistent) {
    // Kept outside state.scenes, so Single loads and sceneCount pass it over. Its handle comes
    // from the shared counter, which lets Data find it without clashing with another scene.
    state.persistent = std::make_unique<SceneData>();
    state.persistent->handle = state.nextHandle++;
    state.persistent->name = "DontDestroyOnLoad";
    state.persistent->loaded = true;
    state.persistent->persistent = true;
  }
  return *state.persistent;
}

void SceneManager::MoveToPersistentScene(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  object->transform()->root()->gameObject()->MoveHierarchyTo(PersistentScene());
}

void SceneManager::AddSceneLoadedListener(std::function<void(Scene, LoadSceneMode)> listener) {
  S("SceneManager.AddSceneLoadedListener").loadedListeners.push_back(std::move(listener));
}

void SceneManager::SetSceneReader(std::function<void(SceneData&, const std::string& path)> reader) {
  S("SceneManager.SetSceneReader").reader = std::move(reader);
}

std::function<void(SceneData&, const std::string&)> SceneManager::SceneReader() {
  return Read().reader;
}

SceneData* SceneManager::Data(Scene scene) {
  return Data(scene.handle);
}

// Handle 0 means no scene. The asset holder is not searched, so its handle of -1 finds nothing
// here.
SceneData* SceneManager::Data(int handle) {
  SceneState* state = Current();
  if (handle == 0 || !state) return nullptr;
  for (auto& s : state->scenes)
    if (s->handle == handle) return s.get();
  if (state->persistent && state->persistent->handle == handle) return state->persistent.get();
  return nullptr;
}

std::vector<SceneData*> SceneManager::LoadedScenes(bool includePersistent) {
  std::vector<SceneData*> out;
  SceneState* state = Current();
  if (!state) return out;
  for (auto& s : state->scenes)
    if (s->loaded) out.push_back(s.get());
  if (includePersistent && state->persistent) out.push_back(state->persistent.get());
  return out;
}

size_t SceneManager::LoadedSceneSlots() {
  const SceneState& state = Read();
  return state.scenes.size() + (state.persistent ? 1 : 0);
}

SceneData* SceneManager::LoadedSceneSlot(size_t index) {
  SceneState* state = Current();
  if (!state) return nullptr;
  SceneData* d = nullptr;
  // With three scenes, indices 0 to 2 are theirs and 3 is the persistent scene, or null if that
  // has not been made yet.
  if (index < state->scenes.size())
    d = state->scenes[index].get();
  else if (index == state->scenes.size())
    d = state->persistent.get();
  return d && d->loaded ? d : nullptr;
}

SceneData& SceneManager::AssetHolder() {
  SceneState& state = S("SceneManager.AssetHolder");
  if (!state.assetHolder) {
    state.assetHolder = std::make_unique<SceneData>();
    state.assetHolder->handle = -1;
    state.assetHolder->name = "Assets";
    state.assetHolder->loaded = true;
    state.assetHolder->assetHolder = true;
  }
  return *state.assetHolder;
}

bool SceneManager::HasPending() {
  const SceneState& state = Read();
  return !state.pendingLoads.empty() || !state.pendingUnloads.empty();
}

void SceneManager::ProcessPending() {
  SceneState& state = S("SceneManager.ProcessPending");
  // Unloads first, then loads in request order; a load may queue further work for next frame.
  std::vector<int> unloads = std::move(state.pendingUnloads);
  // A moved-from vector has no guaranteed content, so it is cleared explicitly. Requests made by
  // callbacks during the unloads then go into an empty queue, not into the list being walked.
  state.pendingUnloads.clear();
  for (int handle : unloads) UnloadNow(handle);

  // Taken only after the unloads, so a load requested by one of their callbacks still runs in this
  // pass. Loads requested from the loop below wait for the next one.
  std::vector<PendingLoad> loads = std::move(state.pendingLoads);
  state.pendingLoads.clear();
  for (const PendingLoad& load : loads) {
    SceneData* data = Data(load.handle);
    // A scene whose load and unload were requested in the same frame was removed by the unloads
    // above, so its load is dropped.
    if (!data) continue;
    if (load.mode == LoadSceneMode::Single) {
      // Scenes still waiting for their load were asked for after this one: they stay queued.
      std::vector<int> others;
      // Handles are gathered first because UnloadNow erases from state.scenes, which would
      // invalidate this loop.
      for (auto& s : state.scenes)
        if (s->handle != load.handle && s->loaded) others.push_back(s->handle);
      for (int h : others) UnloadNow(h);
    }
    // Destroying the other scenes ran callbacks, so the earlier pointer is not relied on and the
    // record is looked up again.
    data = Data(load.handle);
    if (!data) continue;
    Engine* engine = Engine::Current();
    // Objects are created while the lifecycle is suspended, so that their callbacks don't meet
    // references the reader has yet to resolve. The loop further down activates them.
    if (engine) engine->SuspendLifecycle();
    bool ok = true;
    // Catching the failure here lets ResumeLifecycle run after a bad file too, and the remaining
    // loads still get their turn.
    try {
      if (!state.reader) throw DataError(data->path + ": no scene reader is installed");
      state.reader(*data, data->path);
    } catch (const std::exception& e) {
      ok = false;
      std::string message = fmt::format("Scene '{}' failed to load: {}", data->path, e.what());
      Log::Error(message);
      // An empty scene in its place would look like a running game that does nothing.
      if (engine) engine->Fail(std::move(message));
    }
    if (engine) engine->ResumeLifecycle();
    // Set after a failed read as well; a later Single load unloads only loaded scenes, so
    // otherwise this record would stay behind.
    data->loaded = true;
    GameObject::NoteArrangementChanged();  // its objects are now among the loaded scenes'
    // An additive load becomes active only when no loaded scene holds that place, for example
    // after UnloadNow fell back to a scene still waiting.
    if (load.mode == LoadSceneMode::Single || !Data(state.activeHandle) || !Data(state.activeHandle)->loaded)
      state.activeHandle = data->handle;
    if (ok && engine) {
      // Awake and OnEnable in file order, now that every reference of the file is resolved.
      std::vector<Ref<GameObject>> objects;
      for (auto& o : data->objects) objects.emplace_back(o.get());
      // An Awake may destroy objects further down the list; their Refs then give null and they are
      // skipped.
      for (auto& ref : objects) {
        GameObject* go = ref.Get();
        if (!go || !go->activeInHierarchy()) continue;
        // Walks by index and reads the size anew each turn, because a callback may add components
        // and invalidate iterators, or destroy the object itself.
        for (size_t i = 0; i < go->Components().size() && go->IsAlive(); ++i)
          if (auto* mb = dynamic_cast<MonoBehaviour*>(go->Components()[i].get()))
            if (mb->IsAlive()) engine->NotifyActivated(mb);
      }
    }
    Scene scene{load.handle};
    // Called from a copy, since a listener may register another and reallocate the vector. The new
    // one is first called for the next scene.
    auto listeners = state.loadedListeners;
    for (auto& l : listeners) l(scene, load.mode);
  }
}

// Leaves buildScenes, reader and nextHandle as they are, so handles from before the reset are not
// given out again and stay invalid.
void SceneManager::Reset() {
  SceneState* state = Current();
  if (!state) return;
  state->pendingLoads.clear();
  state->pendingUnloads.clear();
  std::vector<int> handles;
  for (auto& s : state->scenes) handles.push_back(s->handle);
  for (int h : handles) UnloadNow(h);
  if (state->persistent) {
    // The objects are destroyed while the record is still in place, so callbacks can still reach
    // it through Data.
    DestroySceneObjects(*state->persistent);
    state->persistent->objects.clear();
    state->persistent.reset();
  }
  if (state->assetHolder) {
    DestroySceneObjects(*state->assetHolder);
    state->assetHolder->objects.clear();
    state->assetHolder.reset();
  }
  state->scenes.clear();
  state->activeHandle = 0;
  state->loadedListeners.clear();
}

// True as soon as a record exists, so a scene queued for loading is valid before isLoaded turns
// true.
bool Scene::IsValid() const {
  return SceneManager::Data(*this) != nullptr;
}
bool Scene::isLoaded() const {
  SceneData* d = SceneManager::Data(*this);
  return d && d->loaded;
}
std::string Scene::name() const {
  SceneData* d = SceneManager::Data(*this);
  return d ? d->name : std::string();
}
std::string Scene::path() const {
  SceneData* d = SceneManager::Data(*this);
  return d ? d->path : std::string();
}
int Scene::buildIndex() const {
  SceneData* d = SceneManager::Data(*this);
  return d ? d->buildIndex : -1;
}
// The pointers are a snapshot and do not own the objects; destroying a root leaves its entry
// dangling.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  if (SceneData* d = SceneManager::Data(*this))
    for (auto& o : d->objects)
      if (o->IsAlive() && !o->transform()->parent()) out.push_back(o.get());
  return out;
}

}  // namespace engine
