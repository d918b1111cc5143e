#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "app/Registration.h"
#include "engine/Engine.h"
#include "engine/data/Resources.h"
#include "engine/log/Log.h"

namespace digest::fuzz {

void EnsureEngine() {
  static const bool ready = [] {
    // Messages are the harness's expected outcome, not news: nobody reads them.
    engine::Log::SetMinimumSeverity(engine::LogSeverity::Error);
    engine::EngineOptions options;
    // Kept for the whole process, never destroyed: the harnesses' objects live in its scenes, and
    // tearing it down among the other statics at exit would only add an order to get wrong.
    static engine::Engine* process = new engine::Engine(std::move(options));
    (void)process;
    digest::app::RegisterAllTypes();  // the engine's own registry
    engine::Resources::SetRoots({std::filesystem::path(DIGEST_DEFAULT_ASSETS_DIR) / "Resources"});
    return true;
  }();
  (void)ready;
}

const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::filesystem::path made = base / ("digest-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(made, ec);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchFolder(), ignored);
    });
    return made;
  }();
  return folder;
}

std::filesystem::path WriteScratch(const std::string& name, const uint8_t* data, size_t size) {
  const std::filesystem::path file = ScratchFolder() / name;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return file;
}

}  // namespace digest::fuzz
