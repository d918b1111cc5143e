// Resource files (assets and a prefab) as the game reads them, from a file, with references to the
// shipped resources resolving. A bad file must end in a DataError naming the place, with nothing
// left behind; anything else escaping is a finding.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/data/DataError.h"
#include "engine/data/Resources.h"
#include "engine/data/Serde.h"
#include "engine/scene/SceneManager.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  digest::fuzz::EnsureEngine();
  const std::filesystem::path file = digest::fuzz::WriteScratch("Fuzz.json", data, size);
  try {
    engine::ReadContext ctx("Fuzz.json");
    engine::Resources::FileContents contents =
        engine::Resources::ReadFile(file, "Fuzz.json", ctx, engine::SceneManager::AssetHolder());
    if (contents.prefab) engine::DestroyImmediate(contents.prefab);
  } catch (const engine::DataError&) {
    // The expected answer to a bad file.
  }
  return 0;
}
