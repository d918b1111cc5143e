/*
 * Reads one integer from the preferences and replaces an out-of-range value for the caller only,
 * leaving the stored one as it is.
 */
#include "game/save/StoredRange.h"

#include "engine/log/Log.h"
#include "engine/log/MessageText.h"
#include "engine/store/PlayerPrefs.h"

namespace Vantro::Game {

int ReadStoredIntInRange(std::string_view key, int configured, int min, int max, std::string_view owner) {
  if (!engine::PlayerPrefs::HasKey(key)) return configured;
  const int stored = engine::PlayerPrefs::GetInt(key, configured);
  // Both bounds are accepted: with min 1, a stored 1 passes and 0 is refused.
  if (stored >= min && stored <= max) return stored;
  engine::Log::WarningF(
      "{}: the stored value of \"{}\" is {}, outside its valid range {} to {} (a damaged or edited save); "
      "using the configured value {}",
      owner, engine::CutForMessage(key), stored, min, max, configured);
  return configured;
}

}  // namespace Vantro::Game
