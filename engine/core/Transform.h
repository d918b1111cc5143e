/*
 * Holds a node's local pose and its links to parent and children, from which world values are
 * derived on each call. Local setters just assign, while world setters convert through the
 * parent's pose at that moment, so moving the parent afterwards moves the child too. The links are
 * raw pointers that own nothing, and SetParent keeps both sides in step.
 */
#pragma once
// Position, rotation and scale of a game object, relative to its parent.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

template <typename T>
class Fields;  // the serializer's field list (engine/data/TypeRegistry.h)

class Transform final : public Component {
 public:
  [[nodiscard]] Transform* parent() const { return _parent; }
  // Re-parents; with worldPositionStays the world pose is kept, otherwise the local pose.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  // A live list that re-parenting changes, so copy it before a loop that moves or destroys
  // children.
  [[nodiscard]] const std::vector<Transform*>& Children() const { return _children; }
  [[nodiscard]] size_t childCount() const { return _children.size(); }
  // Throws std::out_of_range unless index is below childCount().
  [[nodiscard]] Transform* GetChild(size_t index) const { return _children.at(index); }
  [[nodiscard]] Transform* Find(std::string_view childName) const;  // direct children only
  [[nodiscard]] Transform* root();

  [[nodiscard]] Vector3 localPosition() const { return _localPosition; }
  void SetLocalPosition(Vector3 p) { _localPosition = p; }
  [[nodiscard]] Quaternion localRotation() const { return _localRotation; }
  void SetLocalRotation(Quaternion r) { _localRotation = r; }
  [[nodiscard]] Vector3 localScale() const { return _localScale; }
  void SetLocalScale(Vector3 s) { _localScale = s; }

  [[nodiscard]] Vector3 position() const;
  void SetPosition(Vector3 world);
  [[nodiscard]] Quaternion rotation() const;
  void SetRotation(Quaternion world);
  // An axis-by-axis product of scales, so it leaves out the skew that an unevenly scaled parent
  // gives a rotated child.
  [[nodiscard]] Vector3 lossyScale() const;

  [[nodiscard]] Vector3 TransformPoint(Vector3 local) const;
  [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const;

  static void DescribeFields(Fields<Transform>& f);

 private:
  friend class GameObject;
  void DetachFromParent();

  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  Vector3 _localPosition{};
  Quaternion _localRotation{};
  Vector3 _localScale{1, 1, 1};
};

}  // namespace engine
