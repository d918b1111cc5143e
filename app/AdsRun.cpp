/*
 * Keeps one ad provider active per run by switching scene objects as each scene is read, and sums
 * what the providers counted. The choice is captured in a wrapper around the engine's scene
 * reader, so it must be installed before the first scene is read.
 */
#include "app/AdsRun.h"

#include <string>

#include "ads/facade/AdScenarioHandler.h"
#include "ads/facade/BannerStarter.h"
#include "ads/facade/WaveloSDK.h"
#include "ads/mediation/MaxIntegration.h"
#include "ads/mock/VantroAds.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneData.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"

namespace digest::app {
namespace {

enum class Provider { None, Mediation, Mock };

// Which provider an object belongs to, by the components on it.
Provider ProviderOf(const engine::GameObject& object) {
  // Tested first, so an object carrying components of both kinds counts as the mock.
  if (object.GetComponent<Vantro::Keldra::Common::AdManagement::VantroAds>()) return Provider::Mock;
  if (object.GetComponent<WaveloSDK::MaxIntegration>() || object.GetComponent<WaveloSDK::WaveloSDK>() ||
      object.GetComponent<WaveloSDK::AdScenarioHandler>() || object.GetComponent<WaveloSDK::BannerStarter>())
    return Provider::Mediation;
  return Provider::None;
}

}  // namespace

std::optional<AdsChoice> ParseAdsChoice(std::string_view text) {
  if (text == "sim") return AdsChoice::Simulated;
  if (text == "mock") return AdsChoice::Mock;
  if (text == "off") return AdsChoice::Off;
  return std::nullopt;
}

int ApplyAdsChoice(engine::SceneData& scene, AdsChoice choice) {
  int switched = 0;
  for (const auto& object : scene.objects) {
    const Provider provider = ProviderOf(*object);
    if (provider == Provider::None) continue;
    // Off matches neither pair, so both providers end up inactive. With Mock, an active mediation
    // object and an inactive mock object both flip, and the result is 2.
    const bool keep = (provider == Provider::Mediation && choice == AdsChoice::Simulated) ||
                      (provider == Provider::Mock && choice == AdsChoice::Mock);
    if (object->activeSelf() != keep) {
      object->SetActive(keep);
      ++switched;
    }
  }
  return switched;
}

void ApplyAdsChoiceToScenes(AdsChoice choice) {
  auto reader = engine::SceneManager::SceneReader();
  // Without a reader to wrap, nothing is installed and the choice has no effect.
  if (!reader) return;
  engine::SceneManager::SetSceneReader([reader, choice](engine::SceneData& scene, const std::string& path) {
    // The scene must be filled first, or there would be no objects to switch.
    reader(scene, path);
    ApplyAdsChoice(scene, choice);
  });
}

// Counts live on the components, so read them while the scenes are still loaded.
ads::AdCounts ReadAdCounts() {
  ads::AdCounts total;
  for (auto* mock : engine::FindObjectsByType<Vantro::Keldra::Common::AdManagement::VantroAds>(
           engine::FindInactive::Include))
    total += mock->Counts();
  for (auto* integration :
       engine::FindObjectsByType<WaveloSDK::MaxIntegration>(engine::FindInactive::Include))
    total += integration->Counts();
  return total;
}

}  // namespace digest::app
