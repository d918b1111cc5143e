#pragma once
// Trigger reports. A behaviour that implements ITriggerListener hears the reports for the trigger
// volumes on its own object: Enter once when another volume comes in, Stay while it is inside,
// Exit when it leaves. Listeners run in the order of the object's components, only while enabled
// and active; an exception is logged with the behaviour's name and the others still hear the
// report. The reports name the other volume, which the listener must not keep past the call
// without a Ref. Main thread only.
namespace engine {

class Collider;

class ITriggerListener {
 public:
  virtual ~ITriggerListener() = default;
  virtual void OnTriggerEnter(Collider& other) = 0;
  virtual void OnTriggerStay(Collider& other) = 0;
  virtual void OnTriggerExit(Collider& other) = 0;
};

class Physics {
 public:
  // `trigger` must be an enabled trigger volume on an active object, `other` a live volume;
  // otherwise nothing is reported (a volume that is not a trigger is also named in a warning).
  static void ReportTriggerEnter(Collider& trigger, Collider& other);
  static void ReportTriggerStay(Collider& trigger, Collider& other);
  static void ReportTriggerExit(Collider& trigger, Collider& other);
};

// Registers "Collider" and "Rigidbody" for scene data. Idempotent.
void RegisterPhysicsTypes();

}  // namespace engine
