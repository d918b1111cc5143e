#pragma once
// What an ad provider did during a run, for the run's report. Each provider keeps its own; the
// requests themselves are counted by whoever watches the request events.
namespace ads {

struct AdCounts {
  long interstitialsShown = 0;   // put on screen
  long interstitialsFailed = 0;  // failure codes told to interstitial requesters
  long rewardedWatched = 0;      // rewards given
  long rewardedCancelled = 0;    // rewarded requests that ended without a reward
  long rewardedFailed = 0;       // failure codes told to rewarded requesters
  long loadFailures = 0;         // loads that failed (the mock provider never fails one)
  long bannersShown = 0;         // show requests that reached the banner

  AdCounts& operator+=(const AdCounts& o) {
    interstitialsShown += o.interstitialsShown;
    interstitialsFailed += o.interstitialsFailed;
    rewardedWatched += o.rewardedWatched;
    rewardedCancelled += o.rewardedCancelled;
    rewardedFailed += o.rewardedFailed;
    loadFailures += o.loadFailures;
    bannersShown += o.bannersShown;
    return *this;
  }
};

}  // namespace ads
