#pragma once
// A handle on a loaded (or loading) scene; stays a valid value after the scene is gone, when it
// simply reads as invalid. The scene manager (engine/scene/SceneManager) answers its questions.
#include <string>
#include <vector>

namespace engine {

class GameObject;

struct Scene {
  int handle = 0;

  [[nodiscard]] bool IsValid() const;
  [[nodiscard]] bool isLoaded() const;
  [[nodiscard]] std::string name() const;
  [[nodiscard]] std::string path() const;
  [[nodiscard]] int buildIndex() const;
  [[nodiscard]] std::vector<GameObject*> GetRootGameObjects() const;
  friend bool operator==(Scene, Scene) = default;
};

}  // namespace engine
