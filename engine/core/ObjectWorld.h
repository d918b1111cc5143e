#pragma once
// What the object model needs of the engine that runs it: a scene for each new object, the
// lifecycle callbacks, and the end-of-frame destruction. Through this interface engine/core
// includes nothing above it. The Engine (engine/Engine.h) is its one implementation and Current()
// the running engine; with none running, objects cannot be made and no callback runs.
#include <memory>

#include "engine/core/Scene.h"

namespace engine {

class MonoBehaviour;
class Object;
struct SceneData;

class ObjectWorld {
 public:
  [[nodiscard]] static ObjectWorld* Current();

  // The record a new root object joins: `scene`'s when it is loaded, else the active scene's, else
  // that of a new empty scene, made active.
  virtual SceneData& SceneForNewObject(Scene scene) = 0;
  // The scene of objects that survive scene loads (made on first use).
  virtual SceneData& PersistentScene() = 0;

  // A new behaviour joins the frame (its Start and Update).
  virtual void RegisterBehaviour(MonoBehaviour* behaviour) = 0;
  // Creation callbacks are held back while a data file is being read, then run in file order.
  [[nodiscard]] virtual bool LifecycleSuspended() const = 0;
  // Awake (once), then OnEnable when the behaviour is enabled and its object active.
  virtual void NotifyActivated(MonoBehaviour* behaviour) = 0;
  // OnDisable, when OnEnable ran.
  virtual void NotifyDeactivated(MonoBehaviour* behaviour) = 0;
  // OnDestroy (once, when Awake ran); the behaviour's routines and delayed calls end.
  virtual void NotifyDestroyed(MonoBehaviour* behaviour) = 0;
  // Destroys `object` at the end of the frame.
  virtual void QueueDestroy(Object* object) = 0;
  // Keeps a destroyed object's memory until the end of the frame.
  virtual void Bury(std::unique_ptr<Object> object) = 0;

 protected:
  ~ObjectWorld() = default;
};

}  // namespace engine
