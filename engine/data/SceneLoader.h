#pragma once
// Reads and writes game-object trees: scene files, prefab templates and clones.
//
// An object is {"id": 1, "name": "Track", "active": true,
//               "transform": {"id": 2, "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
//               "components": [{"type": "Door", "id": 3, "enabled": true, "fields": {...}}],
//               "children": [ ...objects... ]}
// A scene file is {"objects": [ ...objects... ]}.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/Serde.h"

namespace engine {

struct SceneData;
class GameObject;
class Transform;

class SceneLoader {
 public:
  // Reads a scene file into `scene`. On a bad file it throws DataError naming the file and the
  // place, and nothing of the file is left in the scene.
  static void ReadSceneFile(const std::filesystem::path& file, const std::string& displayName,
                            SceneData& scene);
  static void ReadScene(const Json& document, ReadContext& ctx, SceneData& scene);

  // Builds objects from an array of object descriptions into `scene`; references resolve once the
  // caller runs ctx.RunFixups(). Returns the roots. On failure, destroys what it made and rethrows.
  static std::vector<GameObject*> ReadObjects(const Json& objects, ReadContext& ctx, SceneData& scene);
  // The same for one object description (a prefab file's root), at the context's current place.
  static GameObject* ReadObject(const Json& object, ReadContext& ctx, SceneData& scene);

  // Describes a live hierarchy; references inside it become ids, others externals of `w`.
  static Json WriteHierarchy(GameObject* root, WriteContext& w);

  // Copies a live hierarchy (a scene object or a template) into `scene`, runs the copy's creation
  // callbacks and returns it; its parent is `parent` when given.
  static GameObject* Clone(GameObject* original, SceneData& scene, Transform* parent);
};

}  // namespace engine
