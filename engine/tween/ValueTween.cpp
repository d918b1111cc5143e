/*
 * Compiles the member code of ValueTween here once for each of its five value types.
 */
#include "engine/tween/ValueTween.h"

namespace engine {

template class ValueTween<float>;
template class ValueTween<int>;
template class ValueTween<Vector3>;
template class ValueTween<Quaternion>;
template class ValueTween<Color>;

}  // namespace engine
