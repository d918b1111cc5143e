#pragma once
// The game's source of interstitial requests: once per interstitialAdPeriod seconds of game time
// (scaled, so a time scale of 0 pauses it) it emits an InterstitialRequestedEvent with both
// callbacks empty and itself as the sender. It never learns whether an ad was shown; the counter
// restarts at 0 on the frame of a request, dropping what that frame had beyond the period, so one
// frame makes one request at most. A period of 0 or less requests on every frame.
#include "engine/core/MonoBehaviour.h"
#include "engine/data/FieldsFwd.h"

class PeriodicInterstitalAdManager : public engine::MonoBehaviour {
 public:
  float interstitialAdPeriod = 60;  // seconds of game time between two requests

  void Start() override;
  void Update() override;

  // Game time counted since the last request (or the first start).
  [[nodiscard]] float PeriodCounter() const { return periodCounter; }

  static void DescribeFields(engine::Fields<PeriodicInterstitalAdManager>& f);

 private:
  float periodCounter = 0;
};
