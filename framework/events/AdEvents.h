/*
 * Defines the records that ask for an ad or announce one, in the form EventBus carries. Each
 * request brings its own reply path, since the listener answers through the callbacks inside it.
 * Emit gives every listener its own copy, callbacks included; the const members allow that copying
 * but rule out assignment. When emission logging includes arguments, VisitMembers supplies the
 * lines of the log entry.
 */
#pragma once
// Ad requests and announcements. A request carries the requester's callbacks; an empty callback is
// never called. Immutable records; VisitMembers describes the public members in declaration order.
#include <functional>
#include <string>
#include <utility>

namespace Vantro::Keldra::Common {

// One more ad of `adType` has become available.
struct AdReadyEvent {
  // Static constexpr members are implicitly inline, so VisitMembers can take their addresses
  // without a separate definition.
  static constexpr int INT_AD = 0;
  static constexpr int REWARDED_AD = 1;

  const int adType;  // INT_AD or REWARDED_AD

  explicit AdReadyEvent(int adType) : adType(adType) {}

  // V&& accepts both the temporary writer from ToObjectSummaryString and the named collector used
  // by the DescribesMembers concept. AdReadyEvent(1) is summarised as "INT_AD: 0", "REWARDED_AD:
  // 1" and "adType: 1", one per line.
  template <class V>
  static void VisitMembers(V&& v) {
    v.StaticField("INT_AD", &AdReadyEvent::INT_AD);
    v.StaticField("REWARDED_AD", &AdReadyEvent::REWARDED_AD);
    v.Field("adType", &AdReadyEvent::adType);
  }
};

// Nothing in the record marks it as answered, so only one listener should answer. It must test a
// callback before calling it, because an empty std::function throws std::bad_function_call.
struct InterstitialRequestedEvent {
  static constexpr int INT_OK = 0;
  static constexpr int INT_NO_LOADED_AD = 1;
  static constexpr int INT_FAILED_TO_LOAD = 2;
  static constexpr int INT_FAILED_TO_DISPLAY = 3;

  const std::function<void()> onInterstitialEnd;        // shown and closed
  const std::function<void(int)> onInterstitialFailed;  // one of the failure codes above

  InterstitialRequestedEvent(std::function<void()> onInterstitialEnd,
                             std::function<void(int)> onInterstitialFailed)
      : onInterstitialEnd(std::move(onInterstitialEnd)),
        onInterstitialFailed(std::move(onInterstitialFailed)) {}

  template <class V>
  static void VisitMembers(V&& v) {
    v.StaticField("INT_OK", &InterstitialRequestedEvent::INT_OK);
    v.StaticField("INT_NO_LOADED_AD", &InterstitialRequestedEvent::INT_NO_LOADED_AD);
    v.StaticField("INT_FAILED_TO_LOAD", &InterstitialRequestedEvent::INT_FAILED_TO_LOAD);
    v.StaticField("INT_FAILED_TO_DISPLAY", &InterstitialRequestedEvent::INT_FAILED_TO_DISPLAY);
    v.Field("onInterstitialEnd", &InterstitialRequestedEvent::onInterstitialEnd);
    v.Field("onInterstitialFailed", &InterstitialRequestedEvent::onInterstitialFailed);
  }
};

// These codes reuse the interstitial values 0 to 3, so a bare number does not tell which kind of
// request failed.
struct RewardedRequestedEvent {
  static constexpr int RW_OK = 0;
  static constexpr int RW_NO_LOADED_AD = 1;
  static constexpr int RW_FAILED_TO_LOAD = 2;
  static constexpr int RW_FAILED_TO_DISPLAY = 3;

  const std::function<void()> onRewardedWatched;    // the reward was earned
  const std::function<void()> onRewardedCanceled;   // no reward for this request
  const std::function<void(int)> onRewardedFailed;  // one of the failure codes above

  RewardedRequestedEvent(std::function<void()> onRewardedWatched, std::function<void()> onRewardedCanceled,
                         std::function<void(int)> onRewardedFailed)
      : onRewardedWatched(std::move(onRewardedWatched)),
        onRewardedCanceled(std::move(onRewardedCanceled)),
        onRewardedFailed(std::move(onRewardedFailed)) {}

  // A member added to the record must be added here by hand, or the summary and DescribeMembers
  // will lack it.
  template <class V>
  static void VisitMembers(V&& v) {
    v.StaticField("RW_OK", &RewardedRequestedEvent::RW_OK);
    v.StaticField("RW_NO_LOADED_AD", &RewardedRequestedEvent::RW_NO_LOADED_AD);
    v.StaticField("RW_FAILED_TO_LOAD", &RewardedRequestedEvent::RW_FAILED_TO_LOAD);
    v.StaticField("RW_FAILED_TO_DISPLAY", &RewardedRequestedEvent::RW_FAILED_TO_DISPLAY);
    v.Field("onRewardedWatched", &RewardedRequestedEvent::onRewardedWatched);
    v.Field("onRewardedCanceled", &RewardedRequestedEvent::onRewardedCanceled);
    v.Field("onRewardedFailed", &RewardedRequestedEvent::onRewardedFailed);
  }
};

struct RewardedWatchedEvent {
  const std::string description;

  explicit RewardedWatchedEvent(std::string description) : description(std::move(description)) {}

  template <class V>
  static void VisitMembers(V&& v) {
    v.Field("description", &RewardedWatchedEvent::description);
  }
};

}  // namespace Vantro::Keldra::Common
