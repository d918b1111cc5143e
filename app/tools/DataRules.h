#pragma once
// What the game needs of its data beyond what the readers check: values it cannot work with
// (negative prices and intervals, enumeration values outside their type, a level database without
// levels, a splash that names no scene, the same module listed twice, ...). Each rule looks at the
// objects loaded from one file and names the file, the JSON place and what is wrong.
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Object;
}

namespace digest::app::tools {

struct DataProblem {
  std::string file;   // relative to the assets folder
  std::string place;  // JSON pointer into the file; empty for the file as a whole
  std::string what;
};

// What the rules know of the assets folder as a whole.
struct AssetsFacts {
  std::filesystem::path dir;
  std::vector<std::string> sceneList;  // build order, as SceneList.json gives it
  bool splashSceneUsed = false;        // some scene holds a splash screen controller
};

// The objects made from one file (assets, game objects and their components, in file order) and
// where in the file each one was described.
struct LoadedFile {
  std::string name;
  std::vector<const engine::Object*> objects;
  const std::unordered_map<const engine::Object*, std::string>* places = nullptr;
};

// Applies every rule to the objects of `file`, appending what it finds.
void CheckRules(const LoadedFile& file, const AssetsFacts& facts, std::vector<DataProblem>& out);

}  // namespace digest::app::tools
