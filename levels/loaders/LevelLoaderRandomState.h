#pragma once
// The level loader's saved random generator state: the application-wide generator's complete
// state as the text {"s0":..,"s1":..,"s2":..,"s3":..} in a text preference entry.
#include <string_view>

#include "engine/random/Random.h"
#include "framework/prefs/PlayerPrefsEntryString.h"

namespace Vantro::Keldra::Common::LevelManagement::Loaders {

// Replaces the entry's text with `state`.
void SaveRandomState(PlayerPrefsUtils::PlayerPrefsEntryString& entry, engine::Random::State state);

// Makes the stored state the application-wide generator's state and returns true. Returns false
// when nothing is stored, and also when the stored text is unusable: then a warning beginning with
// `logPrefix` names the key and what is wrong, and the generator keeps its current state.
bool TryLoadRandomState(const PlayerPrefsUtils::PlayerPrefsEntryString& entry, std::string_view logPrefix);

}  // namespace Vantro::Keldra::Common::LevelManagement::Loaders
