#pragma once
// The banner of one ad unit at one position. The banner is created when the SDK reports that it
// is initialised, whether or not it is ever shown. Show and hide go to the SDK as asked; a show
// asked for before the banner exists is also applied when it is created (a hide in between takes
// it back), so a banner starter that ran early still gets its banner.
// The SDK is held weakly; once it has been reset (at shutdown) nothing reaches it.
// Main thread only; the manager unregisters itself when destroyed.
#include <memory>
#include <string>

#include "sdk/ads/AdMediation.h"

namespace WaveloSDK {

class MaxBannerAdManager {
 public:
  MaxBannerAdManager(std::string adUnitIdentifier, sdk::BannerPosition bannerPosition,
                     const std::shared_ptr<sdk::IAdMediation>& sdk);
  ~MaxBannerAdManager();
  MaxBannerAdManager(const MaxBannerAdManager&) = delete;
  MaxBannerAdManager& operator=(const MaxBannerAdManager&) = delete;

  // Adds (once) or removes the handler of the initialised report.
  void Register();
  void Unregister();

  void OnMaxSDKInitialized(const sdk::SdkConfiguration& configuration);
  void ShowBanner();
  void HideBanner();

  [[nodiscard]] const std::string& AdUnitIdentifier() const { return _adUnitIdentifier; }
  [[nodiscard]] sdk::BannerPosition BannerPosition() const { return _bannerPosition; }
  [[nodiscard]] bool IsCreated() const { return _created; }
  [[nodiscard]] bool IsRegistered() const { return _registered; }

 private:
  std::string _adUnitIdentifier;
  sdk::BannerPosition _bannerPosition;
  std::weak_ptr<sdk::IAdMediation> _sdk;
  bool _registered = false;
  bool _created = false;
  bool _showWhenCreated = false;
};

}  // namespace WaveloSDK
