// Scene files as the game reads them: JSON text, then every object, component and reference, with
// every class of the shipped game known. A bad file must end in a DataError naming the place, with
// nothing left behind; anything else escaping (another exception, a crash) is a finding. Each root
// read is also copied, as Instantiate copies a template.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/data/DataError.h"
#include "engine/data/JsonFile.h"
#include "engine/data/SceneLoader.h"
#include "engine/core/SceneData.h"
#include "engine/scene/SceneManager.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  digest::fuzz::EnsureEngine();
  engine::Scene scene = engine::SceneManager::CreateScene("fuzz");
  engine::SceneData& target = *engine::SceneManager::Data(scene);
  try {
    const engine::Json document = engine::ParseJsonText(digest::fuzz::AsText(data, size), "fuzz.json");
    engine::ReadContext ctx("fuzz.json");
    engine::SceneLoader::ReadScene(document, ctx, target);
    std::vector<engine::GameObject*> roots;
    for (const auto& object : target.objects)
      if (object->IsAlive() && !object->transform()->parent()) roots.push_back(object.get());
    for (engine::GameObject* root : roots) engine::SceneLoader::Clone(root, target, nullptr);
  } catch (const engine::DataError&) {
    // The expected answer to a bad file.
  }
  engine::SceneManager::UnloadSceneAsync(scene);
  engine::SceneManager::ProcessPending();
  return 0;
}
