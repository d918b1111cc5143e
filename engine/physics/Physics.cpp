/*
 * Delivers trigger reports to the listeners on the trigger's own object and resolves which body a
 * volume or ray hit belongs to. The three Report calls differ only in the name and handler they
 * pass to one shared routine. No overlap is remembered, so pairing enter with exit is up to the
 * caller.
 */
#include "engine/physics/Physics.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/EngineTypes.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

using Handler = void (ITriggerListener::*)(Collider&);

void Report(const char* what, Handler handler, Collider& trigger, Collider& other) {
  // Checked before the trigger flag, so a dead or inactive volume is dropped without the warning.
  if (!trigger.IsAlive() || !other.IsAlive() || !trigger.isActiveAndEnabled()) return;
  if (!trigger.isTrigger) {
    Log::WarningF("Physics: {} reported for '{}', whose volume is not a trigger; nobody hears it", what,
                  trigger.gameObject()->Name());
    return;
  }
  // A copy: a listener may add or remove components while it is called.
  std::vector<Ref<MonoBehaviour>> listeners;
  for (const auto& component : trigger.gameObject()->Components())
    if (auto* mb = dynamic_cast<MonoBehaviour*>(component.get()); mb && dynamic_cast<ITriggerListener*>(mb))
      listeners.emplace_back(mb);
  Ref<Collider> otherRef(&other);
  for (const Ref<MonoBehaviour>& ref : listeners) {
    // Looked up again before each call, since an earlier listener may have destroyed or disabled
    // this one, or destroyed the other volume.
    MonoBehaviour* mb = ref.Get();
    Collider* volume = otherRef.Get();
    if (!mb || !volume || !mb->isActiveAndEnabled()) continue;
    auto* listener = dynamic_cast<ITriggerListener*>(mb);
    auto call = [&] { (listener->*handler)(*volume); };
    if (Engine* engine = Engine::Current()) {
      engine->SafeCall(mb, what, call);
      continue;
    }
    // With no engine running, a listener's std::exception is logged here so the remaining
    // listeners still get their call.
    try {
      call();
    } catch (const std::exception& e) {
      Log::ErrorF("Exception in {} of '{}': {}", what, mb->gameObject()->Name(), e.what());
    }
  }
}

}  // namespace

Rigidbody* Collider::attachedRigidbody() const {
  // Starts at the volume's own object, so a body there wins over one further up.
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* body = t->gameObject()->GetComponent<Rigidbody>()) return body;
  return nullptr;
}

void Collider::DescribeFields(Fields<Collider>& f) {
  f.Add("isTrigger", &Collider::isTrigger);
}

Rigidbody* RaycastHit::rigidbody() const {
  Collider* volume = collider();
  return volume ? volume->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
  // The body's transform comes first: a hit on a child volume under a parent with the Rigidbody
  // returns the parent's. Without a body it is the volume's own, and without a volume null.
  if (Rigidbody* body = rigidbody()) return body->transform();
  Collider* volume = collider();
  return volume ? volume->transform() : nullptr;
}

void Physics::ReportTriggerEnter(Collider& trigger, Collider& other) {
  Report("OnTriggerEnter", &ITriggerListener::OnTriggerEnter, trigger, other);
}
void Physics::ReportTriggerStay(Collider& trigger, Collider& other) {
  Report("OnTriggerStay", &ITriggerListener::OnTriggerStay, trigger, other);
}
void Physics::ReportTriggerExit(Collider& trigger, Collider& other) {
  Report("OnTriggerExit", &ITriggerListener::OnTriggerExit, trigger, other);
}

void RegisterPhysicsTypes() {
  RegisterEngineTypes();
  TypeRegistry::Register<Collider, Behaviour>("Collider");
  TypeRegistry::Register<Rigidbody, Component>("Rigidbody");
}

}  // namespace engine
