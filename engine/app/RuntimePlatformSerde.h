#pragma once
// Storage of a RuntimePlatform as its name ("LinuxPlayer"), also as a dictionary key, so stored data
// stays readable and reordering the enumeration cannot change what it means. An unknown name is a
// load error naming the file and the place. Include this header wherever a RuntimePlatform field is
// described, before the description (the generic enumeration storage would take integers).
#include <nlohmann/json_fwd.hpp>

#include "engine/app/RuntimePlatform.h"

namespace engine {

class ReadContext;
class WriteContext;
template <typename T, typename Enable>
struct Serde;

template <>
struct Serde<RuntimePlatform, void> {
  static void Read(const nlohmann::json& j, RuntimePlatform& v, ReadContext& c);
  static nlohmann::json Write(const RuntimePlatform& v, WriteContext& w);
};

}  // namespace engine
