#pragma once
// The game's source of interstitial requests: once per interstitialAdPeriod seconds of game time
// (scaled, so a time scale of 0 pauses it) it emits an InterstitialRequestedEvent with both
// callbacks empty and itself as the sender. It never learns whether an ad was shown; the counter
// restarts at 0 on the frame of a request, dropping what that frame had beyond the period, so one
// frame makes one request at most. A period of 0 or less requests on every frame.
//
// One ad at a time: a request that falls due while the screen is taken waits (the counter goes on)
// and is made on the first frame it is free. The screen is taken while something covering it holds
// the pointer (a full-screen ad of the SDK; Input::PointerBlocked, so up to the frame it closes in) or while
// any object of waitWhileActive is active in the hierarchy (scene data lists the game's rewarded offers, so
// an interstitial never hides an offer the player could take, and the mock provider's ad screens).
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/data/FieldsFwd.h"

class PeriodicInterstitalAdManager : public engine::MonoBehaviour {
 public:
  float interstitialAdPeriod = 60;  // seconds of game time between two requests
  // Seconds of game time from the first start to the first request; 0 or less: one period. Scene
  // data sets it so the requests fall between the rewarded offers instead of on them.
  float firstRequestAfter = 0;
  std::vector<engine::Ref<engine::GameObject>> waitWhileActive;  // a due request waits while one is active

  void Start() override;
  void Update() override;

  // Game time counted since the last request (or the first start).
  [[nodiscard]] float PeriodCounter() const { return periodCounter; }
  // Whether a due request waits now (see the top of this file).
  [[nodiscard]] bool ScreenTaken() const;

  static void DescribeFields(engine::Fields<PeriodicInterstitalAdManager>& f);

 private:
  float periodCounter = 0;
};
