#pragma once
// Events of the digestion game (global namespace). Immutable records; VisitMembers describes the
// public members once, in declaration order (see framework/core/MemberDescription.h).

// The auto fast digestion reward was granted: every track runs fast for a while.
struct AutoFastDigestionEvent {
  template <class V>
  static void VisitMembers(V&&) {}
};

struct DigestingSpeedUpgradeEvent {
  template <class V>
  static void VisitMembers(V&&) {}
};

// A background tap: every track runs fast for a while.
struct DigestionSpeedUpEvent {
  template <class V>
  static void VisitMembers(V&&) {}
};

struct EnzymeScoreIncreaserUpgradeEvent {
  template <class V>
  static void VisitMembers(V&&) {}
};

struct FoodEatenEvent {
  template <class V>
  static void VisitMembers(V&&) {}
};

struct FoodSpawningSpeedUpgradeEvent {
  template <class V>
  static void VisitMembers(V&&) {}
};

// One payout of a checkpoint.
struct ScoreIncreasedEvent {
  const int scoreIncrease;

  explicit ScoreIncreasedEvent(int scoreIncrease) : scoreIncrease(scoreIncrease) {}

  template <class V>
  static void VisitMembers(V&& v) {
    v.Field("scoreIncrease", &ScoreIncreasedEvent::scoreIncrease);
  }
};

// A food left its track.
struct SmallBowelFinishedEvent {
  template <class V>
  static void VisitMembers(V&&) {}
};

struct ThickBowelFinishedEvent {
  template <class V>
  static void VisitMembers(V&&) {}
};
