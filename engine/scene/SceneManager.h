#pragma once
// The scene list (build order), loading by path or list position, single or additive, and
// unloading. Loads and unloads requested during a frame happen at the end of that frame, so the
// code that asked finishes its callback first; the new scene's handle is valid at once.
//
// Each engine has its own scenes. With no engine running, lookups find nothing and changes raise
// std::logic_error naming the call.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

struct SceneData;
class GameObject;

enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneManager {
 public:
  // Scene paths relative to the assets folder, e.g. "Scenes/Splash.json"; position 0 loads first.
  static void SetBuildScenes(std::vector<std::string> paths);
  [[nodiscard]] static const std::vector<std::string>& BuildScenes();
  [[nodiscard]] static std::string GetScenePathByBuildIndex(int index);  // empty when out of range

  static Scene LoadScene(std::string_view path, LoadSceneMode mode = LoadSceneMode::Single);
  static Scene LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Starts unloading; the scene and its objects are gone at the end of the frame. False when the
  // scene is not loaded.
  static bool UnloadSceneAsync(Scene scene);

  [[nodiscard]] static Scene GetActiveScene();
  static bool SetActiveScene(Scene scene);
  [[nodiscard]] static Scene GetSceneByPath(std::string_view path);
  [[nodiscard]] static Scene GetSceneByName(std::string_view name);
  [[nodiscard]] static int sceneCount();  // loaded scenes, the persistent one not counted
  [[nodiscard]] static Scene GetSceneAt(int index);

  // A fresh empty scene, made active when no other scene is.
  static Scene CreateScene(std::string name);
  // Moves a root object (the root of `object`'s hierarchy) into the persistent scene.
  static void MoveToPersistentScene(GameObject* object);
  // The scene of objects that survive scene loads (made on first use).
  static SceneData& PersistentScene();

  // Called after a scene finished loading (objects created and awoken).
  static void AddSceneLoadedListener(std::function<void(Scene, LoadSceneMode)> listener);

  // ---- engine-internal ----
  static SceneData* Data(Scene scene);
  static SceneData* Data(int handle);
  static std::vector<SceneData*> LoadedScenes(bool includePersistent = true);
  // Allocation-free walk over the same scenes: index 0..LoadedSceneSlots()-1, null for a slot
  // that is not loaded. The persistent scene comes last.
  [[nodiscard]] static size_t LoadedSceneSlots();
  [[nodiscard]] static SceneData* LoadedSceneSlot(size_t index);
  static SceneData& AssetHolder();
  static void ProcessPending();  // runs queued loads and unloads
  [[nodiscard]] static bool HasPending();
  static void Reset();  // destroys every scene (engine shutdown)
  // What reads a scene file into a scene; DataError on a bad file (the scene is then left empty).
  // The engine installs one reading its assets folder; tests may install their own.
  static void SetSceneReader(std::function<void(SceneData&, const std::string& path)> reader);
  // The reader installed now (empty with no engine running), to wrap it.
  [[nodiscard]] static std::function<void(SceneData&, const std::string& path)> SceneReader();
};

}  // namespace engine
