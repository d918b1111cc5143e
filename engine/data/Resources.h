#pragma once
// Assets loaded by name from the resource roots. Every root is a folder of "<name>.json" files; a
// name may exist in several roots, and LoadAll returns the objects of all of them, so callers can
// insist on exactly one. Loaded assets are cached and live until Clear() or the end of the engine
// that loaded them (each engine has its own roots and cache). With no engine running nothing is
// found, and SetRoots and AddInMemory raise std::logic_error.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class ReadContext;
struct SceneData;

class Resources {
 public:
  static void SetRoots(std::vector<std::filesystem::path> roots);
  [[nodiscard]] static const std::vector<std::filesystem::path>& Roots();

  // Every loaded object under `name` (all roots, file order) whose class is T or derived from T.
  // A file that fails to load raises DataError naming the file and the place.
  template <typename T>
  static std::vector<T*> LoadAll(std::string_view name) {
    std::vector<T*> out;
    for (Object* o : LoadAllObjects(name))
      if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
    return out;
  }

  // The first such object, or null.
  template <typename T>
  static T* Load(std::string_view name) {
    auto all = LoadAll<T>(name);
    return all.empty() ? nullptr : all.front();
  }

  // Every object of every file stored under `name`, loading them on first use.
  static std::vector<Object*> LoadAllObjects(std::string_view name);

  // Registers an object under `name` as if a root held it (tests, generated assets).
  static Object* AddInMemory(std::string name, std::unique_ptr<Object> object);

  // What one resource file holds, read outside the cache (the data validator). The caller owns the
  // assets and destroys the prefab.
  struct FileContents {
    std::vector<std::unique_ptr<Object>> assets;
    GameObject* prefab = nullptr;
  };
  // Reads `file` with `ctx`, which may gather problems; the prefab's objects go into `holder`. Raises
  // DataError, named `display`, when the file cannot be opened or parsed (or on the first problem
  // when `ctx` does not gather).
  static FileContents ReadFile(const std::filesystem::path& file, const std::string& display,
                               ReadContext& ctx, SceneData& holder);

  // Drops cached assets nothing refers to any more. Returns how many were released.
  static size_t UnloadUnusedAssets();

  // Destroys every loaded asset and forgets the roots' cache (tests).
  static void Clear();
};

namespace detail {
// The key a resource file is kept under: `(root / relative).lexically_normal()`, built from the
// root's normal form (`normalRoot`, worked out once per root) without normalising the whole path
// again at every look-up. `relative` is a safe name (no "..") with its extension.
[[nodiscard]] std::string ResourceFileKey(const std::filesystem::path& root, const std::string& normalRoot,
                                          std::string_view relative);
}  // namespace detail

}  // namespace engine
