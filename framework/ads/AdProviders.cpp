#include "framework/ads/AdProviders.h"

#include <algorithm>
#include <vector>

#include "engine/RunLocal.h"

namespace Vantro::Keldra::Common::AdManagement {
namespace {

// The run's providers: a new engine starts with none.
struct Present {
  std::vector<engine::Ref<engine::Object>> providers;
};

}  // namespace

void AdProviders::Add(engine::Object* provider) {
  if (!provider || !provider->IsAlive()) return;
  auto& providers = engine::RunLocal<Present>().providers;
  // Entries of destroyed providers go here, so the list stays as short as the live ones.
  std::erase_if(providers, [](const engine::Ref<engine::Object>& p) { return !p; });
  if (std::find(providers.begin(), providers.end(), provider) == providers.end())
    providers.emplace_back(provider);
}

void AdProviders::Remove(const engine::Object* provider) {
  Present* present = engine::RunLocalIfRunning<Present>();
  if (!present) return;
  std::erase_if(present->providers,
                [provider](const engine::Ref<engine::Object>& p) { return !p || p.Get() == provider; });
}

bool AdProviders::IsAnyPresent() {
  const Present* present = engine::RunLocalIfRunning<Present>();
  return present && std::any_of(present->providers.begin(), present->providers.end(),
                                [](const engine::Ref<engine::Object>& p) { return bool(p); });
}

}  // namespace Vantro::Keldra::Common::AdManagement
