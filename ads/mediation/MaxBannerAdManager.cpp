/*
 * Creates one banner when the SDK reports that it is initialised and passes show and hide requests
 * to it. Register must come before that report, since it is what triggers the creation. The flag
 * _showWhenCreated carries an early show across to the creation.
 */
#include "ads/mediation/MaxBannerAdManager.h"

#include <utility>

namespace WaveloSDK {

namespace {
using InitializedReport = engine::BasicCallbackList<const sdk::SdkConfiguration&>;
}

MaxBannerAdManager::MaxBannerAdManager(std::string adUnitIdentifier, sdk::BannerPosition bannerPosition,
                                       const std::shared_ptr<sdk::IAdMediation>& sdk)
    : _adUnitIdentifier(std::move(adUnitIdentifier)), _bannerPosition(bannerPosition), _sdk(sdk) {}

MaxBannerAdManager::~MaxBannerAdManager() {
  Unregister();
}

void MaxBannerAdManager::Register() {
  std::shared_ptr<sdk::IAdMediation> sdk = _sdk.lock();
  if (_registered || !sdk) return;
  _registered = true;
  sdk->onSdkInitialized.AddListener(
      InitializedReport::Listener::Bind<&MaxBannerAdManager::OnMaxSDKInitialized>(this));
}

// The flag is cleared first, so a second call, such as the destructor's after an earlier
// Unregister, does nothing.
void MaxBannerAdManager::Unregister() {
  if (!std::exchange(_registered, false)) return;
  std::shared_ptr<sdk::IAdMediation> sdk = _sdk.lock();
  if (!sdk) return;
  sdk->onSdkInitialized.RemoveListener(
      InitializedReport::Listener::Bind<&MaxBannerAdManager::OnMaxSDKInitialized>(this));
}

void MaxBannerAdManager::OnMaxSDKInitialized(const sdk::SdkConfiguration&) {
  std::shared_ptr<sdk::IAdMediation> sdk = _sdk.lock();
  if (!sdk) return;
  sdk->CreateBanner(_adUnitIdentifier, _bannerPosition);
  _created = true;
  // Show then initialise gives a visible banner; show, hide, initialise gives one that is created
  // but not shown. The flag is used up here.
  if (std::exchange(_showWhenCreated, false)) sdk->ShowBanner(_adUnitIdentifier);
}

// Before creation the request is remembered in addition to being sent; afterwards sending it is
// enough.
void MaxBannerAdManager::ShowBanner() {
  if (std::shared_ptr<sdk::IAdMediation> sdk = _sdk.lock()) sdk->ShowBanner(_adUnitIdentifier);
  if (!_created) _showWhenCreated = true;
}

void MaxBannerAdManager::HideBanner() {
  if (std::shared_ptr<sdk::IAdMediation> sdk = _sdk.lock()) sdk->HideBanner(_adUnitIdentifier);
  _showWhenCreated = false;
}

}  // namespace WaveloSDK
