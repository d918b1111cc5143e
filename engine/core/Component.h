#pragma once
// Components live on game objects; behaviours add an enabled flag.
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
struct LifetimeAccess;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  [[nodiscard]] GameObject* gameObject() const { return _gameObject; }
  [[nodiscard]] Transform* transform() const;

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  void GetComponents(std::vector<T*>& out) const;

 private:
  friend class GameObject;
  GameObject* _gameObject = nullptr;  // owner; set when the component is attached
};

class Behaviour : public Component {
 public:
  [[nodiscard]] bool enabled() const { return _enabled; }
  void SetEnabled(bool value);
  // Enabled and its object active in the hierarchy: what gates the per-frame update.
  [[nodiscard]] bool isActiveAndEnabled() const;

 protected:
  // The enabled state as read from data, before any lifecycle runs.
  void SetEnabledSilently(bool value);
  virtual void OnEnabledChanged(bool) {}

 private:
  friend class GameObject;
  friend class SceneLoaderAccess;
  bool _enabled = true;
};

}  // namespace engine
