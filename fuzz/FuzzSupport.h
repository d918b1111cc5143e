#pragma once
// What the harnesses share: one engine for the whole process with every class of the data files
// registered, the log kept quiet, and a scratch folder for harnesses whose code under test reads
// files. Each harness feeds one input per call and leaves nothing of it behind.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace digest::fuzz {

// Creates the engine on first use (shipped resources as its resource root).
void EnsureEngine();

// A folder of this process for input files, created on first use (in /dev/shm when there is one).
[[nodiscard]] const std::filesystem::path& ScratchFolder();

// Writes `data` as the file `name` in the scratch folder and returns its path.
std::filesystem::path WriteScratch(const std::string& name, const uint8_t* data, size_t size);

[[nodiscard]] inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace digest::fuzz
