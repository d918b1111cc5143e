#pragma once
// The classes registered in one run, held by the engine's context (engine/EngineContext.h);
// TypeRegistry reads and writes them. Engine-internal.
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

struct TypeInfo;

struct TypeRegistryState {
  TypeRegistryState();
  ~TypeRegistryState();
  TypeRegistryState(const TypeRegistryState&) = delete;
  TypeRegistryState& operator=(const TypeRegistryState&) = delete;

  std::vector<std::unique_ptr<TypeInfo>> types;  // registration order; bases before derived classes
  std::unordered_map<std::string, TypeInfo*> byName;
  std::unordered_map<std::type_index, TypeInfo*> byType;
};

}  // namespace engine
