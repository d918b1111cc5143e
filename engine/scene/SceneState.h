#pragma once
// The scenes of one run, held by the engine's context (engine/EngineContext.h); SceneManager reads
// and writes them. Engine-internal.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneData.h"
#include "engine/scene/SceneManager.h"

namespace engine {

struct SceneState {
  struct PendingLoad {
    int handle;
    LoadSceneMode mode;
  };

  SceneState();
  ~SceneState();  // frees records only: the engine destroys the objects first (SceneManager::Reset)
  SceneState(const SceneState&) = delete;
  SceneState& operator=(const SceneState&) = delete;

  std::vector<std::string> buildScenes;
  std::vector<std::unique_ptr<SceneData>> scenes;  // load order; the persistent scene is separate
  std::unique_ptr<SceneData> persistent;
  std::unique_ptr<SceneData> assetHolder;
  std::vector<PendingLoad> pendingLoads;
  std::vector<int> pendingUnloads;
  std::vector<std::function<void(Scene, LoadSceneMode)>> loadedListeners;
  std::function<void(SceneData&, const std::string& path)> reader;  // set by the engine
  int activeHandle = 0;
  int nextHandle = 1;
};

}  // namespace engine
