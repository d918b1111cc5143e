#include "framework/ads/AdProviders.h"

#include <algorithm>

namespace Vantro::Keldra::Common::AdManagement {

void AdProviders::Add(engine::Object* provider) {
  if (!provider || !provider->IsAlive()) return;
  // Entries of destroyed providers go here, so the list stays as short as the live ones.
  std::erase_if(_providers, [](const engine::Ref<engine::Object>& p) { return !p; });
  if (std::find(_providers.begin(), _providers.end(), provider) == _providers.end())
    _providers.emplace_back(provider);
}

void AdProviders::Remove(const engine::Object* provider) {
  std::erase_if(_providers,
                [provider](const engine::Ref<engine::Object>& p) { return !p || p.Get() == provider; });
}

bool AdProviders::IsAnyPresent() {
  return std::any_of(_providers.begin(), _providers.end(),
                     [](const engine::Ref<engine::Object>& p) { return bool(p); });
}

}  // namespace Vantro::Keldra::Common::AdManagement
