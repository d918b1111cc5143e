#pragma once
// Passes the trigger reports of its object's trigger volumes (engine/physics/Physics.h) on to
// three callback lists configured in the scene, each called with the other volume: onTriggerEnter,
// onTriggerStay, onTriggerExit. Stored calls take no arguments; code listeners receive the volume.
#include "engine/core/MonoBehaviour.h"
#include "engine/data/FieldsFwd.h"
#include "engine/physics/Physics.h"
#include "engine/signal/CallbackList.h"

namespace Vantro::Keldra::Common::Utility {

class TriggerEventAdapter : public engine::MonoBehaviour, public engine::ITriggerListener {
 public:
  engine::BasicCallbackList<engine::Collider*> onTriggerEnter;
  engine::BasicCallbackList<engine::Collider*> onTriggerStay;
  engine::BasicCallbackList<engine::Collider*> onTriggerExit;

  void OnTriggerEnter(engine::Collider& other) override { onTriggerEnter.Invoke(&other); }
  void OnTriggerStay(engine::Collider& other) override { onTriggerStay.Invoke(&other); }
  void OnTriggerExit(engine::Collider& other) override { onTriggerExit.Invoke(&other); }

  static void DescribeFields(engine::Fields<TriggerEventAdapter>& f);
};

}  // namespace Vantro::Keldra::Common::Utility
