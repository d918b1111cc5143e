#pragma once
// The economy of a run over game time: the money balance and every upgrade's level, sampled once
// per game second, written as a hand-made SVG chart (money above, levels below).
#include <optional>
#include <string>
#include <vector>

namespace digest::app {

struct EconomySample {
  double gameSeconds = 0;
  std::optional<long long> money;          // none before the game screen has a balance
  std::vector<std::optional<int>> levels;  // per upgrade name, in the order of UpgradeNames()
};

class EconomyPlot {
 public:
  static constexpr double kSampleInterval = 1.0;  // game seconds

  // Takes a sample when a whole game second has passed since the last one (the first at once).
  void MaybeSample(double gameSeconds);
  // Records a sample now, reading the balance and the upgrade buttons of the loaded scenes.
  void Sample(double gameSeconds);
  // Adds a sample as given; `levels` pairs upgrade names with levels.
  void Add(double gameSeconds, std::optional<long long> money,
           const std::vector<std::pair<std::string, int>>& levels);

  [[nodiscard]] const std::vector<EconomySample>& Samples() const { return _samples; }
  [[nodiscard]] const std::vector<std::string>& UpgradeNames() const { return _names; }

  // The chart as SVG text.
  [[nodiscard]] std::string ToSvg() const;
  // Writes ToSvg() atomically; false with a log line on failure.
  bool Write(const std::string& path) const;

 private:
  std::vector<EconomySample> _samples;
  std::vector<std::string> _names;
  std::optional<double> _lastSample;
};

}  // namespace digest::app
