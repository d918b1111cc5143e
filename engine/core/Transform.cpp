/*
 * Works out world poses on demand by recursing through the parents. Only local values are stored,
 * so a moved ancestor leaves nothing to refresh below it. World setters convert through the
 * current parent, which is why SetParent links the new parent before restoring the pose.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void Transform::DetachFromParent() {
  if (!_parent) return;
  auto& siblings = _parent->_children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  for (Transform* t = parent; t; t = t->_parent)
    if (t == this) return;  // a transform cannot become its own descendant
  // Read before detaching, since these walk the old parent chain.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  DetachFromParent();
  _parent = parent;
  if (parent) parent->_children.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // World scale 6 under a parent of scale 2 gives local scale 3; a zero parent axis gives 0
    // instead of a division by zero.
    Vector3 ps = parent ? parent->lossyScale() : Vector3::One();
    _localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                   ps.z != 0 ? worldScale.z / ps.z : 0};
  }
  gameObject()->OnParentChanged();
}

Transform* Transform::Find(std::string_view childName) const {
  for (Transform* c : _children)
    if (c->gameObject()->Name() == childName) return c;
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return t;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  // Scale, rotate, then translate: unrotated, point 1 with scale 2 and position 5 gives 7, which
  // the parent maps onward.
  Vector3 p = _localRotation.Rotate(local.Scaled(_localScale)) + _localPosition;
  return _parent ? _parent->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // Undoes TransformPoint from the outermost ancestor inward: (7 - 5) / 2 = 1. A zero-scaled axis
  // has no inverse and yields 0.
  Vector3 p = _parent ? _parent->InverseTransformPoint(world) : world;
  p = _localRotation.Inverse().Rotate(p - _localPosition);
  return {_localScale.x != 0 ? p.x / _localScale.x : 0, _localScale.y != 0 ? p.y / _localScale.y : 0,
          _localScale.z != 0 ? p.z / _localScale.z : 0};
}

Vector3 Transform::position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }

void Transform::SetPosition(Vector3 world) {
  _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const { return _parent ? _parent->rotation() * _localRotation : _localRotation; }

void Transform::SetRotation(Quaternion world) {
  _localRotation = _parent ? _parent->rotation().Inverse() * world : world;
}

Vector3 Transform::lossyScale() const {
  return _parent ? _parent->lossyScale().Scaled(_localScale) : _localScale;
}

}  // namespace engine
