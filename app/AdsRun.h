#pragma once
// The ads of a run: the provider chosen with --ads, and what the providers did, for the report.
//
// The provider. The scenes place both providers: the ad-mediation path (the
// integration with the publisher SDK facade in the persistent scene, the scenario handler and the
// banner starter in the game scene) and the mock provider (VantroAds with its fake screens, left
// inactive by the data). As each scene file is read, before any of its objects wakes up, the
// objects of the provider not chosen are deactivated and those of the chosen one activated, so a
// run holds one provider and a request is never answered twice. "off" keeps neither: requests go
// unanswered. The periodic requester and the game's offers are not providers and stay.
#include <optional>
#include <string_view>

#include "ads/AdCounts.h"

namespace engine {
struct SceneData;
}

namespace digest::app {

enum class AdsChoice { Simulated, Mock, Off };

// "sim", "mock" or "off"; nothing for any other text.
[[nodiscard]] std::optional<AdsChoice> ParseAdsChoice(std::string_view text);
// Applies `choice` to every scene read from now on (wraps the engine's scene reader; call after
// the engine is made).
void ApplyAdsChoiceToScenes(AdsChoice choice);
// The same for one scene just read: returns how many objects it switched.
int ApplyAdsChoice(engine::SceneData& scene, AdsChoice choice);

// What every provider of the loaded scenes (inactive ones included) has done so far.
[[nodiscard]] ads::AdCounts ReadAdCounts();

}  // namespace digest::app
