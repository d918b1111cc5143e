/*
 * Steps the periodic ad timer frame by frame at chosen frame lengths and checks on which frames it
 * emits an interstitial request. The tests set the manager's public fields straight after
 * AddComponent, before the first frame runs Start, and create the recorder before stepping so that
 * it sees every event. A table covers periods, frame lengths, time scale and a first delay;
 * separate tests cover disabling, a taken screen and reading the period from data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/periodic/PeriodicInterstitalAdManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "tests/ads/AdsTestSupport.h"

namespace ads_test {
namespace {

struct TimingCase {
  std::string name;
  float period;
  float dt;
  float timeScale;
  int frames;
  std::vector<int> requestFrames;  // 1-based frames whose update emitted a request
  // At 0 the first request comes after a full period, which the rows that leave this out rely on.
  float firstRequestAfter = 0;
  // GoogleTest finds this by argument-dependent lookup and prints the name for a failing row
  // instead of the struct's raw bytes.
  friend void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }
};

class PeriodicTimingTest : public AdsTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(PeriodicTimingTest, RequestsOnTheFramesThePeriodGives) {
  const TimingCase& c = GetParam();
  auto* manager = engine::GameObject::Create("Periodic")->AddComponent<PeriodicInterstitalAdManager>();
  manager->interstitialAdPeriod = c.period;
  manager->firstRequestAfter = c.firstRequestAfter;
  engine::Time::SetTimeScale(c.timeScale);
  EventRecorder<InterstitialRequestedEvent> requests;
  std::vector<int> frames;
  for (int frame = 1; frame <= c.frames; ++frame) {
    size_t before = requests.events.size();
    Frames(1, c.dt);
    // The frame list takes a frame once however many events it brought, so a burst has to fail
    // here or it would go unseen.
    ASSERT_LE(requests.events.size(), before + 1) << "one request a frame at most, frame " << frame;
    if (requests.events.size() > before) frames.push_back(frame);
  }
  EXPECT_EQ(frames, c.requestFrames);
  for (size_t i = 0; i < requests.events.size(); ++i) {
    EXPECT_EQ(requests.senders[i], manager);
    EXPECT_FALSE(requests.events[i].onInterstitialEnd);
    EXPECT_FALSE(requests.events[i].onInterstitialFailed);
  }
}

// Row names become test names, so each must be unique and made of letters, digits or underscores.
// Frames beyond the last request check that nothing comes early: with a first delay of 4 and a
// period of 10, requests fall on frames 4, 14 and 24, and frame 25 stays quiet.
INSTANTIATE_TEST_SUITE_P(
    Periods, PeriodicTimingTest,
    ::testing::Values(
        // 60 s of game time in whole seconds, then 60 more.
        TimingCase{"DefaultPeriodOneSecondFrames", 60, 1, 1, 121, {60, 120}},
        // The first frame's time counts (Start runs before the first update of the same frame).
        TimingCase{"QuarterSecondFrames", 1, 0.25f, 1, 9, {4, 8}},
        // 0.75 + 0.75 passes 1 at frame 2; the half second beyond is dropped, so frame 4 is next.
        TimingCase{"WhatAFrameHasBeyondThePeriodIsDropped", 1, 0.75f, 1, 6, {2, 4, 6}},
        TimingCase{"AFrameLongerThanThePeriodRequestsOnce", 1, 5, 1, 3, {1, 2, 3}},
        TimingCase{"PeriodZeroRequestsEveryFrame", 0, 0.1f, 1, 3, {1, 2, 3}},
        TimingCase{"NegativePeriodRequestsEveryFrame", -5, 0.1f, 1, 3, {1, 2, 3}},
        TimingCase{"TimeScaleZeroStopsTheClock", 1, 1, 0, 30, {}},
        TimingCase{"HalfTimeScaleHalvesTheRate", 2, 1, 0.5f, 8, {4, 8}},
        // The first request earlier than a period, then a period after each.
        TimingCase{"FirstRequestAfterComesFirst", 10, 1, 1, 25, {4, 14, 24}, 4},
        TimingCase{"FirstRequestAfterLongerThanThePeriod", 3, 1, 1, 8, {5, 8}, 5}),
    [](const auto& info) { return info.param.name; });

TEST_F(AdsTest, PeriodicCounterAdvancesOnlyWhileTheManagerIsEnabled) {
  auto* manager = engine::GameObject::Create("Periodic")->AddComponent<PeriodicInterstitalAdManager>();
  manager->interstitialAdPeriod = 10;
  EventRecorder<InterstitialRequestedEvent> requests;
  Frames(6, 1);
  manager->SetEnabled(false);
  Frames(20, 1);
  EXPECT_FLOAT_EQ(manager->PeriodCounter(), 6);
  manager->SetEnabled(true);
  // The counter resumes from 6: three seconds bring it to 9, one short of the period, and the next
  // frame makes it 10.
  Frames(3, 1);
  EXPECT_TRUE(requests.events.empty());
  Frames(1, 1);
  EXPECT_EQ(requests.events.size(), 1u);
}

// One ad at a time: a request due while an offer is open or a full-screen ad holds the screen waits
// for the first free frame.
TEST_F(AdsTest, PeriodicRequestWaitsWhileTheScreenIsTaken) {
  auto* manager = engine::GameObject::Create("Periodic")->AddComponent<PeriodicInterstitalAdManager>();
  manager->interstitialAdPeriod = 10;
  engine::GameObject* offer = engine::GameObject::Create("Offer");
  engine::GameObject* panel = engine::GameObject::Create("Panel");
  offer->transform()->SetParent(panel->transform());
  // The null entry checks that an empty slot doesn't hold requests back.
  manager->waitWhileActive = {offer, nullptr};
  engine::GameObject* ad = engine::GameObject::Create("FullScreenAd");
  EventRecorder<InterstitialRequestedEvent> requests;

  Frames(15, 1);
  EXPECT_TRUE(requests.events.empty()) << "the offer is open";
  panel->SetActive(false);
  Frames(1, 1);
  EXPECT_EQ(requests.events.size(), 1u) << "an offer hidden with its parent is closed";

  // The offer's own flag goes off here, so showing the panel again doesn't reopen it and the
  // pointer capture alone holds back the next request.
  panel->SetActive(true);
  offer->SetActive(false);
  engine::Input::CapturePointer(ad);
  Frames(12, 1);
  EXPECT_EQ(requests.events.size(), 1u) << "a full-screen ad is on screen";
  // Destruction waits for the end of a frame, so the ad still holds the pointer during the next
  // update.
  Destroy(ad);
  Frames(1, 1);
  EXPECT_EQ(requests.events.size(), 1u) << "its last frame";
  Frames(1, 1);
  EXPECT_EQ(requests.events.size(), 2u);
  Frames(9, 1);
  EXPECT_EQ(requests.events.size(), 2u) << "the period counts from the late request";
  Frames(1, 1);
  EXPECT_EQ(requests.events.size(), 3u);
}

TEST_F(AdsTest, PeriodicPeriodIsReadFromData) {
  const engine::TypeInfo* type = engine::TypeRegistry::Find("PeriodicInterstitalAdManager");
  ASSERT_NE(type, nullptr);
  auto* manager = engine::GameObject::Create("Periodic")->AddComponent<PeriodicInterstitalAdManager>();
  EXPECT_FLOAT_EQ(manager->interstitialAdPeriod, 60) << "the default";
  engine::ReadContext ctx("periodic");
  engine::TypeRegistry::ReadFields(*type, static_cast<engine::Object*>(manager),
                                   engine::Json::parse(R"({"interstitialAdPeriod": 45})"), ctx);
  EXPECT_FLOAT_EQ(manager->interstitialAdPeriod, 45);
}

}  // namespace
}  // namespace ads_test
