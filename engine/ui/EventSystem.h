#pragma once
// The current user-interface input dispatcher. While it is disabled (or its object inactive) no
// control takes pointer input. A scene without one routes input anyway, so small scenes and tests
// need not place one; once a dispatcher exists, it alone decides.
#include "engine/core/MonoBehaviour.h"

namespace engine {

class EventSystem : public MonoBehaviour {
 public:
  // The dispatcher set last with SetCurrent, else the first that woke up, else the first on an
  // active object of the loaded scenes; null when there is none. Stays current while disabled.
  [[nodiscard]] static EventSystem* current();
  static void SetCurrent(EventSystem* system);

  // True when there is no dispatcher or the current one is enabled on an active object.
  [[nodiscard]] static bool InputAllowed();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace engine
