#pragma once
// Scripted components. Lifecycle, in order: Awake (on creation, once the object is active),
// OnEnable (each time it becomes enabled and active), Start (once, before the first Update),
// Update (each frame while enabled and active, only for classes that override it), OnDisable,
// OnDestroy, and OnApplicationQuit on every live behaviour at quit. OnGUI runs apart from these,
// each time a front-end draws the immediate-mode interface (engine/ui/ImmediateGui.h).
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

// Routines are written and run with engine/routine/Coroutine.h.
class Coroutine;
struct CoroutineHandle;

class MonoBehaviour : public Behaviour {
 public:
  MonoBehaviour() = default;
  ~MonoBehaviour() override;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  // Draws with the immediate-mode calls (GUI::Label); only for classes that override it.
  virtual void OnGUI() {}

  // Runs `routine` until its first wait, then resumes it from the frame loop. The routine stops
  // when this behaviour is destroyed or its object deactivated. These six operations act on the
  // running engine's scheduler (nothing happens with no engine running).
  CoroutineHandle StartCoroutine(Coroutine routine);
  void StopCoroutine(CoroutineHandle handle);
  void StopAllCoroutines();

  // Calls the registered method `methodName` of this behaviour after `delaySeconds` of scaled time.
  // An unknown name is logged as an error when the call would run.
  void Invoke(std::string_view methodName, float delaySeconds);
  void CancelInvoke();
  [[nodiscard]] bool IsInvoking(std::string_view methodName) const;

  [[nodiscard]] bool HasStarted() const { return _started; }
  [[nodiscard]] bool HasAwoken() const { return _awoken; }
  [[nodiscard]] bool WantsUpdate() const { return _wantsUpdate; }
  [[nodiscard]] bool WantsGui() const { return _wantsGui; }

 private:
  friend class Engine;
  friend class GameObject;
  template <typename T>
  friend void ConfigureNewBehaviour(T*);
  bool _awoken = false;
  bool _started = false;
  bool _enableNotified = false;   // OnEnable ran without a matching OnDisable
  bool _destroyNotified = false;  // OnDestroy ran (or is running): it runs once
  bool _wantsUpdate = true;
  bool _wantsGui = false;
};

// Marks whether T overrides Update and OnGUI, so that only behaviours that do are visited.
template <typename T>
void ConfigureNewBehaviour(T* behaviour) {
  if constexpr (std::is_base_of_v<MonoBehaviour, T>) {
    behaviour->_wantsUpdate = !std::is_same_v<decltype(&T::Update), void (MonoBehaviour::*)()>;
    behaviour->_wantsGui = !std::is_same_v<decltype(&T::OnGUI), void (MonoBehaviour::*)()>;
  }
}

}  // namespace engine
