/*
 * Tells the serializer which Transform values are stored and how the engine's classes derive from
 * one another.
 */
#include "engine/data/EngineTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/ScriptableObject.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

// Each field goes through Transform's own getter and setter, so a loaded value takes the same path
// as one set by code.
void Transform::DescribeFields(Fields<Transform>& f) {
  f.Property<Vector3>(
       "position", [](const Transform& t) { return t.localPosition(); },
       [](Transform& t, Vector3 v) { t.SetLocalPosition(v); })
      .Property<Quaternion>(
          "rotation", [](const Transform& t) { return t.localRotation(); },
          [](Transform& t, Quaternion q) { t.SetLocalRotation(q); })
      .Property<Vector3>(
          "scale", [](const Transform& t) { return t.localScale(); },
          [](Transform& t, Vector3 v) { t.SetLocalScale(v); });
}

void RegisterEngineTypes() {
  // Each class comes after the base it names (Component before Behaviour, Behaviour before
  // MonoBehaviour); a new class fits in below its base.
  TypeRegistry::RegisterRoot<Object>("Object");
  TypeRegistry::Register<Component, Object>("Component");
  TypeRegistry::Register<Behaviour, Component>("Behaviour");
  TypeRegistry::Register<MonoBehaviour, Behaviour>("MonoBehaviour");
  TypeRegistry::Register<Transform, Component>("Transform");
  TypeRegistry::Register<ScriptableObject, Object>("ScriptableObject");
  TypeRegistry::Register<GameObject, Object>("GameObject");
}

}  // namespace engine
