#pragma once
// The resource roots and the loaded assets of one run, held by the engine's context
// (engine/EngineContext.h); Resources reads and writes them. Engine-internal.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

struct LoadedResourceFile {
  std::vector<std::unique_ptr<Object>> assets;
  // Assets, then the prefab's root object. Weak: game code may destroy a template, which then
  // frees it at the end of the frame.
  std::vector<Ref<Object>> objects;
};

struct ResourceState {
  std::vector<std::filesystem::path> roots;
  std::map<std::string, LoadedResourceFile> files;                     // by file path
  std::map<std::string, std::vector<std::unique_ptr<Object>>> memory;  // by resource name
  std::set<std::string> loading;                                       // files being read (cycle guard)
  std::map<std::string, std::string> normalRoots;                      // a root as given: its normal form
};

}  // namespace engine
