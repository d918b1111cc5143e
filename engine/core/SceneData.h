#pragma once
// A scene's record: the objects it owns, in creation order, and what the scene manager keeps about
// it. An object alive in the hierarchy is always in the record its GameObject points to.
// Engine-internal.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

struct SceneData {
  int handle = 0;
  std::string name;
  std::string path;
  int buildIndex = -1;
  bool loaded = false;
  bool persistent = false;                           // the scene of objects that survive scene loads
  bool assetHolder = false;                          // templates loaded as assets: never updated, never found
  std::vector<std::unique_ptr<GameObject>> objects;  // creation order
};

}  // namespace engine
