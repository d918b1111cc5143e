#pragma once
// Lets class headers declare `static void DescribeFields(engine::Fields<T>&)` without the JSON
// library; the definition lives in a .cpp that includes engine/data/TypeRegistry.h.
namespace engine {
template <typename T>
class Fields;
}  // namespace engine
