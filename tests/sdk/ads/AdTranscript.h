/*
 * Turns the events of an ad-mediation SDK into text lines that tests can compare. The constructor
 * subscribes to initialisation, interstitial, rewarded and banner events, and the listeners pass
 * through Add, which stamps the time and appends to one shared list in order of arrival. Create it
 * before making calls on the SDK, since earlier reports are not recorded.
 */
#pragma once
// Records every report of an ad-mediation SDK as a line "<real time> <report> <ad unit> [details]".
#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/time/Time.h"
#include "sdk/ads/AdMediation.h"

namespace sdktest {

// The listeners capture this object's address and are not removed again, so it must stay in place
// and exist for as long as the SDK can still report.
class AdTranscript {
 public:
  explicit AdTranscript(sdk::IAdMediation& ads) {
    ads.onSdkInitialized.AddListener(
        std::function<void(const sdk::SdkConfiguration&)>([this](const sdk::SdkConfiguration& c) {
          Add("initialised", c.isSuccessfullyInitialized ? "ok" : "failed");
        }));
    Watch(ads.interstitial, "interstitial");
    Watch(ads.rewarded, "rewarded");
    // The reward event exists only for rewarded ads, so it is subscribed here and not in Watch.
    ads.rewarded.onReceivedReward.AddListener(
        std::function<void(const std::string&, const sdk::Reward&, const sdk::AdInfo&)>(
            [this](const std::string& unit, const sdk::Reward& r, const sdk::AdInfo&) {
              Add("rewarded reward", fmt::format("{} {} {}", unit, r.amount, r.label));
            }));
    ads.banner.onLoaded.AddListener(std::function<void(const std::string&, const sdk::AdInfo&)>(
        [this](const std::string& unit, const sdk::AdInfo&) { Add("banner loaded", unit); }));
    ads.banner.onLoadFailed.AddListener(std::function<void(const std::string&, const sdk::ErrorInfo&)>(
        [this](const std::string& unit, const sdk::ErrorInfo& e) {
          Add("banner load failed", fmt::format("{} {}", unit, sdk::AdErrorCodeName(e.code)));
        }));
  }

  std::vector<std::string> lines;
  // The report names alone, without times and units.
  [[nodiscard]] std::vector<std::string> Names() const {
    std::vector<std::string> out;
    // A time holds no space, so the name runs from the first space to the bar. In "1.500
    // interstitial load failed | int-unit NoFill" the space is at 5 and the bar's separator at 30,
    // which gives 24 characters from position 6.
    for (const std::string& line : lines)
      out.push_back(line.substr(line.find(' ') + 1, line.find(" | ") - line.find(' ') - 1));
    return out;
  }

 private:
  void Add(const std::string& what, const std::string& detail) {
    lines.push_back(fmt::format("{:.3f} {} | {}", engine::Time::RealtimeSinceStartup(), what, detail));
  }
  void Watch(sdk::FullscreenReports& reports, const std::string& format) {
    using Unit = std::function<void(const std::string&, const sdk::AdInfo&)>;
    using Error = std::function<void(const std::string&, const sdk::ErrorInfo&)>;
    // Builds one listener for each event name. The format is captured by copy because the listener
    // outlives this call, and the name is a string literal, so its pointer stays valid.
    auto unit = [this, format](const char* what) {
      return Unit([this, format, what](const std::string& u, const sdk::AdInfo& info) {
        Add(format + " " + what, fmt::format("{} {}", u, info.creativeIdentifier));
      });
    };
    reports.onLoaded.AddListener(unit("loaded"));
    reports.onDisplayed.AddListener(unit("displayed"));
    reports.onClicked.AddListener(unit("clicked"));
    reports.onRevenuePaid.AddListener(unit("revenue"));
    reports.onHidden.AddListener(unit("hidden"));
    // Failures record the error code's name where the other reports record the creative
    // identifier.
    reports.onLoadFailed.AddListener(Error([this, format](const std::string& u, const sdk::ErrorInfo& e) {
      Add(format + " load failed", fmt::format("{} {}", u, sdk::AdErrorCodeName(e.code)));
    }));
    reports.onDisplayFailed.AddListener(
        std::function<void(const std::string&, const sdk::ErrorInfo&, const sdk::AdInfo&)>(
            [this, format](const std::string& u, const sdk::ErrorInfo& e, const sdk::AdInfo&) {
              Add(format + " display failed", fmt::format("{} {}", u, sdk::AdErrorCodeName(e.code)));
            }));
  }
};

}  // namespace sdktest
