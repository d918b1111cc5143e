// Recordings for a replay, read and checked before anything runs: any file must give either a
// recording or an error naming the line; anything escaping is a finding.
#include <cstdint>
#include <cstdlib>

#include "app/tools/Recording.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = digest::fuzz::WriteScratch("fuzz.recording", data, size);
  std::string error;
  const std::optional<digest::app::tools::Recording> recording =
      digest::app::tools::LoadRecording(file, error);
  if (recording.has_value() == error.empty()) return 0;
  std::abort();
}
