/*
 * Defines the records that report level progress and free-form analytics through EventBus. The
 * values are fixed at construction, and VisitMembers hands them to the summary writer in
 * declaration order.
 */
#pragma once
// Mock analytics events. Immutable records; VisitMembers describes the public members in
// declaration order.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Vantro::Keldra::Common {

// `paramNames` and `parameters` are empty references (nullopt) unless given; when names are given,
// the values are no more than the names.
struct CustomAnalyticsEvent {
  const std::string title;
  // An absent list and an empty one stay distinct: the summary writes nullopt as empty text and an
  // empty vector as "[]". Names "a" and "b" with the single value 1.5 give "[a, b]" and "[1.5]".
  const std::optional<std::vector<std::string>> paramNames;
  const std::optional<std::vector<float>> parameters;

  // Stores both lists as given, so the caller must keep the count rule above.
  explicit CustomAnalyticsEvent(std::string title,
                                std::optional<std::vector<std::string>> paramNames = std::nullopt,
                                std::optional<std::vector<float>> parameters = std::nullopt)
      : title(std::move(title)), paramNames(std::move(paramNames)), parameters(std::move(parameters)) {}

  template <class V>
  static void VisitMembers(V&& v) {
    v.Field("title", &CustomAnalyticsEvent::title);
    v.Field("paramNames", &CustomAnalyticsEvent::paramNames);
    v.Field("parameters", &CustomAnalyticsEvent::parameters);
  }
};

struct LevelCompleteAnalyticsEvent {
  const int levelIndex;
  const int score;

  // With score defaulted this can be called with one argument, so explicit stops a bare int from
  // becoming an event. LevelCompleteAnalyticsEvent(3) is summarised as "levelIndex: 3" and "score:
  // 0".
  explicit LevelCompleteAnalyticsEvent(int levelIndex, int score = 0)
      : levelIndex(levelIndex), score(score) {}

  template <class V>
  static void VisitMembers(V&& v) {
    v.Field("levelIndex", &LevelCompleteAnalyticsEvent::levelIndex);
    v.Field("score", &LevelCompleteAnalyticsEvent::score);
  }
};

struct LevelFailedAnalyticsEvent {
  const int levelIndex;
  const int score;

  explicit LevelFailedAnalyticsEvent(int levelIndex, int score = 0) : levelIndex(levelIndex), score(score) {}

  template <class V>
  static void VisitMembers(V&& v) {
    v.Field("levelIndex", &LevelFailedAnalyticsEvent::levelIndex);
    v.Field("score", &LevelFailedAnalyticsEvent::score);
  }
};

struct LevelStartAnalyticsEvent {
  const int levelIndex;
  const int score;

  // Unlike the other two level records, the score has no default and must be passed.
  LevelStartAnalyticsEvent(int levelIndex, int score) : levelIndex(levelIndex), score(score) {}

  template <class V>
  static void VisitMembers(V&& v) {
    v.Field("levelIndex", &LevelStartAnalyticsEvent::levelIndex);
    v.Field("score", &LevelStartAnalyticsEvent::score);
  }
};

}  // namespace Vantro::Keldra::Common
