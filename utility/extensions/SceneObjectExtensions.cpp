/*
 * Edits transforms, images and coroutines through small free functions that keep no state between
 * calls. A transform operation first resolves its argument with TransformOf::Get, which throws
 * before anything is changed, then reads the current value, computes a new one and writes it back.
 * The image and coroutine helpers instead do nothing when their object is gone. The two descendant
 * searches share one recursive walk and differ only in the test they pass to it.
 */
#include "utility/extensions/SceneObjectExtensions.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/tween/TweenValue.h"
#include "engine/ui/Image.h"
#include "utility/extensions/NumberExtensions.h"

namespace Vantro::Keldra::Common::Utility::Extensions {
namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// The comparison must come first: std::min(NaN, 1.0f) returns NaN, which would then be written
// into the transform. So -0.5 and NaN give 0, 0.3 stays 0.3 and 7 gives 1.
float Clamp01(float t) {
  return t > 0 ? std::min(t, 1.0f) : 0.0f;  // NaN: 0
}

// Appends to `out` without clearing it, so the recursion can share one vector. The call depth
// equals the depth of the hierarchy below `parent`.
void CollectChildren(const Transform& parent, const std::function<bool(const engine::GameObject&)>& matches,
                     std::vector<Transform*>& out) {
  for (Transform* child : parent.Children()) {
    // A destroyed child is skipped together with its whole subtree.
    if (!child->IsAlive()) continue;
    if (matches(*child->gameObject())) out.push_back(child);
    // Descends whether or not the child matched, so a match below a non-matching object is still
    // found.
    CollectChildren(*child, matches, out);
  }
}

}  // namespace

// The check runs at each use, not when the TransformOf is built. A dead game object was already
// turned into null by the constructor, so both kinds of argument fail here with the same error.
Transform& TransformOf::Get(const char* operation) const {
  if (!engine::IsAlive(_transform))
    throw engine::MissingReferenceError(std::string(operation) + ": the transform is missing or destroyed");
  return *_transform;
}

// Positions are written as a whole vector, so the other two coordinates are read first and passed
// back unchanged. The five setters below work the same way.
void SetLocalPosX(TransformOf transform, float value) {
  Transform& t = transform.Get("SetLocalPosX");
  Vector3 p = t.localPosition();
  t.SetLocalPosition({value, p.y, p.z});
}
void SetLocalPosY(TransformOf transform, float value) {
  Transform& t = transform.Get("SetLocalPosY");
  Vector3 p = t.localPosition();
  t.SetLocalPosition({p.x, value, p.z});
}
void SetLocalPosZ(TransformOf transform, float value) {
  Transform& t = transform.Get("SetLocalPosZ");
  Vector3 p = t.localPosition();
  t.SetLocalPosition({p.x, p.y, value});
}
// Works on world axes: under a rotated parent, changing this one coordinate can change several
// local ones.
void SetWorldPosX(TransformOf transform, float value) {
  Transform& t = transform.Get("SetWorldPosX");
  Vector3 p = t.position();
  t.SetPosition({value, p.y, p.z});
}
void SetWorldPosY(TransformOf transform, float value) {
  Transform& t = transform.Get("SetWorldPosY");
  Vector3 p = t.position();
  t.SetPosition({p.x, value, p.z});
}
void SetWorldPosZ(TransformOf transform, float value) {
  Transform& t = transform.Get("SetWorldPosZ");
  Vector3 p = t.position();
  t.SetPosition({p.x, p.y, value});
}

void SetPose(TransformOf transform, const engine::Pose& pose) {
  Transform& t = transform.Get("SetPose");
  t.SetPosition(pose.position);
  t.SetRotation(pose.rotation);
}

// Only x goes through MoveTowardsZero; `delta` is handed on unchecked, so that function alone
// decides how to treat unusual values.
void MoveLocalXTowardsZero(TransformOf transform, float delta) {
  Transform& t = transform.Get("MoveLocalXTowardsZero");
  Vector3 p = t.localPosition();
  t.SetLocalPosition({MoveTowardsZero(p.x, delta), p.y, p.z});
}
void MoveLocalYTowardsZero(TransformOf transform, float delta) {
  Transform& t = transform.Get("MoveLocalYTowardsZero");
  Vector3 p = t.localPosition();
  t.SetLocalPosition({p.x, MoveTowardsZero(p.y, delta), p.z});
}
void MoveLocalZTowardsZero(TransformOf transform, float delta) {
  Transform& t = transform.Get("MoveLocalZTowardsZero");
  Vector3 p = t.localPosition();
  t.SetLocalPosition({p.x, p.y, MoveTowardsZero(p.z, delta)});
}

// Starts from the current position, not from a remembered start, so repeated calls ease in. With
// target x 10 and t 0.5, an object at 0 goes to 5, then 7.5, then 8.75. A t of 1 or more lands on
// the target.
Vector3 LerpPosition(TransformOf transform, Vector3 target, float t) {
  Transform& tr = transform.Get("LerpPosition");
  const Vector3 v = Vector3::Lerp(tr.position(), target, Clamp01(t));
  tr.SetPosition(v);
  return v;
}
Vector3 LerpLocalPosition(TransformOf transform, Vector3 target, float t) {
  Transform& tr = transform.Get("LerpLocalPosition");
  const Vector3 v = Vector3::Lerp(tr.localPosition(), target, Clamp01(t));
  tr.SetLocalPosition(v);
  return v;
}
Vector3 LerpLocalScale(TransformOf transform, Vector3 target, float t) {
  Transform& tr = transform.Get("LerpLocalScale");
  const Vector3 v = Vector3::Lerp(tr.localScale(), target, Clamp01(t));
  tr.SetLocalScale(v);
  return v;
}
// Like LerpPosition, each call starts from the rotation the transform has now, so a constant t
// covers a shrinking share of the original turn.
Quaternion SlerpRotation(TransformOf transform, Quaternion target, float t) {
  Transform& tr = transform.Get("SlerpRotation");
  const Quaternion q = engine::tweenvalue::Interpolate(tr.rotation(), target, Clamp01(t));
  tr.SetRotation(q);
  return q;
}
Quaternion SlerpLocalRotation(TransformOf transform, Quaternion target, float t) {
  Transform& tr = transform.Get("SlerpLocalRotation");
  const Quaternion q = engine::tweenvalue::Interpolate(tr.localRotation(), target, Clamp01(t));
  tr.SetLocalRotation(q);
  return q;
}

// Scale is left alone. Under a moved or rotated parent the local values end up as whatever cancels
// the parent out, not as zero.
void ResetWorldPosRot(TransformOf transform) {
  Transform& t = transform.Get("ResetWorldPosRot");
  t.SetPosition({});
  t.SetRotation(Quaternion::Identity());
}
void ResetLocalPosRot(TransformOf transform) {
  Transform& t = transform.Get("ResetLocalPosRot");
  t.SetLocalPosition({});
  t.SetLocalRotation(Quaternion::Identity());
}

// The alpha is stored as given, without clamping to [0, 1].
void SetColorAlpha(engine::Image* image, float alpha) {
  if (!engine::IsAlive(image)) return;
  engine::Color c = image->color();
  c.a = alpha;
  image->SetColor(c);
}

engine::CoroutineHandle StartCoroutineIn(engine::Coroutine routine, engine::MonoBehaviour* host) {
  if (!engine::IsAlive(host)) return {};
  // The routine was taken by value, so it is moved on to the host; it must not be used here
  // afterwards.
  return host->StartCoroutine(std::move(routine));
}

void StopCoroutineIn(engine::CoroutineHandle coroutine, engine::MonoBehaviour* host) {
  if (engine::IsAlive(host)) host->StopCoroutine(coroutine);
}

std::vector<Transform*> GetChildsWithTag(TransformOf parent, std::string_view tag) {
  std::vector<Transform*> out;
  // The lambda holds only a view of the tag, which is enough because the walk finishes before this
  // function returns.
  CollectChildren(
      parent.Get("GetChildsWithTag"), [tag](const engine::GameObject& o) { return o.CompareTag(tag); }, out);
  return out;
}

std::vector<Transform*> GetChildsWithLayer(TransformOf parent, int layer) {
  std::vector<Transform*> out;
  CollectChildren(
      parent.Get("GetChildsWithLayer"), [layer](const engine::GameObject& o) { return o.layer() == layer; },
      out);
  return out;
}

}  // namespace Vantro::Keldra::Common::Utility::Extensions
