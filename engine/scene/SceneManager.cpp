#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/data/DataError.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneData.h"

namespace engine {
namespace {

struct PendingLoad {
  int handle;
  LoadSceneMode mode;
};

struct SceneState {
  std::vector<std::string> buildScenes;
  std::vector<std::unique_ptr<SceneData>> scenes;  // load order; the persistent scene is separate
  std::unique_ptr<SceneData> persistent;
  std::unique_ptr<SceneData> assetHolder;
  std::vector<PendingLoad> pendingLoads;
  std::vector<int> pendingUnloads;
  std::vector<std::function<void(Scene, LoadSceneMode)>> loadedListeners;
  int activeHandle = 0;
  int nextHandle = 1;
};

SceneState& S() {
  static SceneState state;
  return state;
}

std::string NameOfPath(std::string_view path) { return std::filesystem::path(path).stem().string(); }

void DestroySceneObjects(SceneData& data) {
  // Roots only: each takes its children along. Callbacks may create objects in the scene while it
  // goes; they are destroyed too, in further rounds (bounded, against a callback that always adds).
  for (int round = 0; round < 8; ++round) {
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
  if (S().activeHandle == handle) S().activeHandle = S().scenes.empty() ? 0 : S().scenes.front()->handle;
}

}  // namespace

std::function<void(SceneData&, const std::string&)> SceneManager::sceneReader;

void SceneManager::SetBuildScenes(std::vector<std::string> paths) { S().buildScenes = std::move(paths); }
const std::vector<std::string>& SceneManager::BuildScenes() { return S().buildScenes; }

std::string SceneManager::GetScenePathByBuildIndex(int index) {
  auto& list = S().buildScenes;
  if (index < 0 || index >= static_cast<int>(list.size())) return {};
  return list[static_cast<size_t>(index)];
}

Scene SceneManager::LoadScene(std::string_view path, LoadSceneMode mode) {
  auto& list = S().buildScenes;
  auto it = std::find(list.begin(), list.end(), path);
  auto data = std::make_unique<SceneData>();
  data->handle = S().nextHandle++;
  data->path = std::string(path);
  data->name = NameOfPath(path);
  data->buildIndex = it == list.end() ? -1 : static_cast<int>(it - list.begin());
  int handle = data->handle;
  S().scenes.push_back(std::move(data));
  S().pendingLoads.push_back({handle, mode});
  return Scene{handle};
}

Scene SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  std::string path = GetScenePathByBuildIndex(buildIndex);
  if (path.empty()) {
    Log::Error(fmt::format("Scene with build index {} couldn't be loaded because it is not in the scene list "
                           "({} scenes).",
                           buildIndex, S().buildScenes.size()));
    return {};
  }
  return LoadScene(path, mode);
}

bool SceneManager::UnloadSceneAsync(Scene scene) {
  SceneData* data = Data(scene);
  if (!data || data->persistent) return false;
  if (std::find(S().pendingUnloads.begin(), S().pendingUnloads.end(), scene.handle) == S().pendingUnloads.end())
    S().pendingUnloads.push_back(scene.handle);
  return true;
}

Scene SceneManager::GetActiveScene() { return Scene{Data(S().activeHandle) ? S().activeHandle : 0}; }

bool SceneManager::SetActiveScene(Scene scene) {
  SceneData* data = Data(scene);
  if (!data || !data->loaded || data->persistent) return false;
  S().activeHandle = scene.handle;
  return true;
}

Scene SceneManager::GetSceneByPath(std::string_view path) {
  for (auto& s : S().scenes)
    if (s->path == path) return Scene{s->handle};
  return {};
}

Scene SceneManager::GetSceneByName(std::string_view name) {
  for (auto& s : S().scenes)
    if (s->name == name) return Scene{s->handle};
  return {};
}

int SceneManager::sceneCount() { return static_cast<int>(S().scenes.size()); }

Scene SceneManager::GetSceneAt(int index) {
  if (index < 0 || index >= sceneCount()) return {};
  return Scene{S().scenes[static_cast<size_t>(index)]->handle};
}

Scene SceneManager::CreateScene(std::string name) {
  auto data = std::make_unique<SceneData>();
  data->handle = S().nextHandle++;
  data->name = std::move(name);
  data->loaded = true;
  int handle = data->handle;
  S().scenes.push_back(std::move(data));
  if (!Data(S().activeHandle)) S().activeHandle = handle;
  return Scene{handle};
}

void SceneManager::MoveToPersistentScene(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  GameObject* root = object->transform()->root()->gameObject();
  if (!S().persistent) {
    S().persistent = std::make_unique<SceneData>();
    S().persistent->handle = S().nextHandle++;
    S().persistent->name = "DontDestroyOnLoad";
    S().persistent->loaded = true;
    S().persistent->persistent = true;
  }
  MoveHierarchy(root, *S().persistent);
}

void SceneManager::MoveHierarchy(GameObject* root, SceneData& target) {
  std::vector<GameObject*> hierarchy{root};
  for (size_t i = 0; i < hierarchy.size(); ++i)
    for (Transform* c : hierarchy[i]->transform()->Children()) hierarchy.push_back(c->gameObject());
  for (GameObject* go : hierarchy) {
    SceneData* from = go->_scene;
    if (!from || from == &target) continue;
    auto it = std::find_if(from->objects.begin(), from->objects.end(), [&](auto& o) { return o.get() == go; });
    if (it == from->objects.end()) continue;
    target.objects.push_back(std::move(*it));
    from->objects.erase(it);
    go->_scene = &target;
  }
}

void SceneManager::AddSceneLoadedListener(std::function<void(Scene, LoadSceneMode)> listener) {
  S().loadedListeners.push_back(std::move(listener));
}

SceneData* SceneManager::Data(Scene scene) { return Data(scene.handle); }

SceneData* SceneManager::Data(int handle) {
  if (handle == 0) return nullptr;
  for (auto& s : S().scenes)
    if (s->handle == handle) return s.get();
  if (S().persistent && S().persistent->handle == handle) return S().persistent.get();
  return nullptr;
}

std::vector<SceneData*> SceneManager::LoadedScenes(bool includePersistent) {
  std::vector<SceneData*> out;
  for (auto& s : S().scenes)
    if (s->loaded) out.push_back(s.get());
  if (includePersistent && S().persistent) out.push_back(S().persistent.get());
  return out;
}

size_t SceneManager::LoadedSceneSlots() { return S().scenes.size() + (S().persistent ? 1 : 0); }

SceneData* SceneManager::LoadedSceneSlot(size_t index) {
  SceneData* d = nullptr;
  if (index < S().scenes.size()) d = S().scenes[index].get();
  else if (index == S().scenes.size()) d = S().persistent.get();
  return d && d->loaded ? d : nullptr;
}

SceneData& SceneManager::AssetHolder() {
  if (!S().assetHolder) {
    S().assetHolder = std::make_unique<SceneData>();
    S().assetHolder->handle = -1;
    S().assetHolder->name = "Assets";
    S().assetHolder->loaded = true;
    S().assetHolder->assetHolder = true;
  }
  return *S().assetHolder;
}

bool SceneManager::HasPending() { return !S().pendingLoads.empty() || !S().pendingUnloads.empty(); }

void SceneManager::ProcessPending() {
  // Unloads first, then loads in request order; a load may queue further work for next frame.
  std::vector<int> unloads = std::move(S().pendingUnloads);
  S().pendingUnloads.clear();
  for (int handle : unloads) UnloadNow(handle);

  std::vector<PendingLoad> loads = std::move(S().pendingLoads);
  S().pendingLoads.clear();
  for (const PendingLoad& load : loads) {
    SceneData* data = Data(load.handle);
    if (!data) continue;
    if (load.mode == LoadSceneMode::Single) {
      // Scenes still waiting for their load were asked for after this one: they stay queued.
      std::vector<int> others;
      for (auto& s : S().scenes)
        if (s->handle != load.handle && s->loaded) others.push_back(s->handle);
      for (int h : others) UnloadNow(h);
    }
    data = Data(load.handle);
    if (!data) continue;
    Engine* engine = Engine::Current();
    if (engine) engine->SuspendLifecycle();
    bool ok = true;
    try {
      if (!sceneReader) throw DataError(data->path + ": no scene reader is installed");
      sceneReader(*data, data->path);
    } catch (const std::exception& e) {
      ok = false;
      std::string message = fmt::format("Scene '{}' failed to load: {}", data->path, e.what());
      Log::Error(message);
      // An empty scene in its place would look like a running game that does nothing.
      if (engine) engine->Fail(std::move(message));
    }
    if (engine) engine->ResumeLifecycle();
    data->loaded = true;
    if (load.mode == LoadSceneMode::Single || !Data(S().activeHandle) || !Data(S().activeHandle)->loaded)
      S().activeHandle = data->handle;
    if (ok && engine) {
      // Awake and OnEnable in file order, now that every reference of the file is resolved.
      std::vector<Ref<GameObject>> objects;
      for (auto& o : data->objects) objects.emplace_back(o.get());
      for (auto& ref : objects) {
        GameObject* go = ref.Get();
        if (!go || !go->activeInHierarchy()) continue;
        for (size_t i = 0; i < go->Components().size() && go->IsAlive(); ++i)
          if (auto* mb = dynamic_cast<MonoBehaviour*>(go->Components()[i].get()))
            if (mb->IsAlive()) engine->NotifyActivated(mb);
      }
    }
    Scene scene{load.handle};
    auto listeners = S().loadedListeners;
    for (auto& l : listeners) l(scene, load.mode);
  }
}

void SceneManager::Reset() {
  S().pendingLoads.clear();
  S().pendingUnloads.clear();
  std::vector<int> handles;
  for (auto& s : S().scenes) handles.push_back(s->handle);
  for (int h : handles) UnloadNow(h);
  if (S().persistent) {
    DestroySceneObjects(*S().persistent);
    S().persistent->objects.clear();
    S().persistent.reset();
  }
  if (S().assetHolder) {
    DestroySceneObjects(*S().assetHolder);
    S().assetHolder->objects.clear();
    S().assetHolder.reset();
  }
  S().scenes.clear();
  S().activeHandle = 0;
  S().loadedListeners.clear();
}

bool Scene::IsValid() const { return SceneManager::Data(*this) != nullptr; }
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
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  if (SceneData* d = SceneManager::Data(*this))
    for (auto& o : d->objects)
      if (o->IsAlive() && !o->transform()->parent()) out.push_back(o.get());
  return out;
}

}  // namespace engine
