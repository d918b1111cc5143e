#pragma once
// A scene named by the path it is found and loaded by.
#include <string>

#include "engine/data/FieldsFwd.h"

namespace engine {

class SceneReference {
 public:
  SceneReference() = default;
  explicit SceneReference(std::string scenePath) : scenePath(std::move(scenePath)) {}

  [[nodiscard]] const std::string& ScenePath() const { return scenePath; }
  void SetScenePath(std::string path) { scenePath = std::move(path); }

  static void DescribeFields(Fields<SceneReference>& f);

 private:
  std::string scenePath;
};

}  // namespace engine
