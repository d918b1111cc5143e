#include "engine/core/MonoBehaviour.h"

namespace engine {

// StartCoroutine, Invoke and their kin are defined beside the scheduler, in
// engine/routine/BehaviourRoutines.cpp.
MonoBehaviour::~MonoBehaviour() = default;

}  // namespace engine
