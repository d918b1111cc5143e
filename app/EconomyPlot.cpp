/*
 * Gathers timed readings of money and upgrade levels and renders them as one SVG string with two
 * panels over a shared time axis. MaybeSample gates Sample by elapsed time, Sample reads the live
 * game through ReadMoney and ReadUpgrades, and Add stores what it is given. Add also gives each
 * upgrade name a lasting index in order of first appearance; that index ties together a sample's
 * level slot, the curve's colour and the legend row. ToSvg scans the samples for their ranges
 * before it builds the axes and appends frames, curves and legend, and Write saves the resulting
 * text.
 */
#include "app/EconomyPlot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/GameReadout.h"
#include "engine/data/AtomicFile.h"
#include "engine/log/Log.h"

namespace digest::app {
namespace {

// Layout in SVG units, where y grows downward, so a panel's top is the smaller number. The plot
// area spans x from 80 to 960 - 170 = 790.
constexpr double kWidth = 960, kHeight = 640;
constexpr double kLeft = 80, kRight = 170;  // the right margin holds the legend
constexpr double kMoneyTop = 40, kMoneyBottom = 330;
constexpr double kLevelsTop = 380, kLevelsBottom = 590;
// Picked by upgrade index modulo the array size, so a seventh upgrade shares the first one's
// colour.
constexpr const char* kPalette[] = {"#d9480f", "#2b8a3e", "#1971c2", "#ae3ec9", "#e67700", "#0c8599"};

// Makes text fit for SVG, where a raw & or < in an upgrade name would break the XML. Working
// character by character into a new string keeps the & of an inserted entity from being escaped
// again.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A "nice" upper bound (1, 2 or 5 times a power of ten) at or above `value`.
double NiceCeiling(double value) {
  // Keeps zero away from log10 and gives a run without money an axis of length 1.
  if (value <= 1) return 1;
  // The largest power of ten not above the value: 3400 gives 1000, the steps 1 and 2 fall short,
  // and 5 makes the bound 5000.
  double power = std::pow(10.0, std::floor(std::log10(value)));
  for (double step : {1.0, 2.0, 5.0, 10.0})
    if (step * power >= value) return step * power;
  // In exact arithmetic the step 10 already suffices; this covers rounding in log10 and pow.
  return 10 * power;
}

// Linear map from data to pixels. pixelFrom may be larger than pixelTo, which is how the value
// axes put larger values higher: with money 0 to 5000 on pixels 330 to 40, 2500 lands at 330 - 145
// = 185. A data range of no length maps to pixelFrom instead of dividing by zero.
struct Axis {
  double from, to;  // data range
  double pixelFrom, pixelTo;
  [[nodiscard]] double Map(double v) const {
    return to == from ? pixelFrom : pixelFrom + (v - from) / (to - from) * (pixelTo - pixelFrom);
  }
};

// Polyline points of one series; a gap (no value) starts a new polyline.
template <typename Value>
std::vector<std::string> Polylines(const std::vector<EconomySample>& samples, const Axis& x, const Axis& y,
                                   Value value, bool steps) {
  std::vector<std::string> lines;
  std::string current;
  double lastY = 0;
  for (const EconomySample& s : samples) {
    std::optional<double> v = value(s);
    if (!v) {
      if (!current.empty()) lines.push_back(std::move(current));
      // The string was moved from, so its content is unspecified until it is cleared.
      current.clear();
      continue;
    }
    double px = x.Map(s.gameSeconds), py = y.Map(*v);
    // A level holds until the next reading, so a step curve first runs flat to the new x at the
    // old height and then jumps: 10,500 followed by 20,400 gets 20,500 in between. The first point
    // after a gap has no earlier height to continue, hence the test on current.
    if (steps && !current.empty()) current += fmt::format("{:.1f},{:.1f} ", px, lastY);
    current += fmt::format("{:.1f},{:.1f} ", px, py);
    lastY = py;
  }
  // The last stretch has no gap behind it to store it.
  if (!current.empty()) lines.push_back(std::move(current));
  return lines;
}

}  // namespace

void EconomyPlot::MaybeSample(double gameSeconds) {
  // The small tolerance absorbs rounding in accumulated time, so a frame at 5.9999999999 counts as
  // one second after 5.0. The next interval starts at the actual sample, not on a grid: frames of
  // 0.3 s give samples 1.2 s apart.
  if (_lastSample && gameSeconds < *_lastSample + kSampleInterval - 1e-9) return;
  Sample(gameSeconds);
}

// Ignores the interval. A missing balance is passed on as none, which breaks the money curve
// rather than drawing a zero.
void EconomyPlot::Sample(double gameSeconds) {
  std::vector<std::pair<std::string, int>> levels;
  for (const UpgradeReading& u : ReadUpgrades()) levels.emplace_back(u.name, u.level);
  Add(gameSeconds, ReadMoney(), levels);
}

void EconomyPlot::Add(double gameSeconds, std::optional<long long> money,
                      const std::vector<std::pair<std::string, int>>& levels) {
  // Set here and not in MaybeSample, so direct calls of Sample or Add restart the interval too.
  _lastSample = gameSeconds;
  EconomySample s;
  s.gameSeconds = gameSeconds;
  s.money = money;
  for (const auto& [name, level] : levels) {
    auto it = std::find(_names.begin(), _names.end(), name);
    // For an unknown name this equals the old size, the very slot push_back fills next. It has to
    // be computed first, because push_back may invalidate the iterators.
    size_t index = static_cast<size_t>(it - _names.begin());
    if (it == _names.end()) _names.push_back(name);
    // Slots skipped over stay empty, meaning no reading. Earlier samples are not widened when a
    // name turns up later, so readers must check the size.
    if (s.levels.size() <= index) s.levels.resize(index + 1);
    // Buttons with the same name share a slot, and the later one in the list wins.
    s.levels[index] = level;
  }
  _samples.push_back(std::move(s));
}

std::string EconomyPlot::ToSvg() const {
  // Starting at 1 keeps the time and level axes from having no length when nothing was sampled;
  // moneyMax may start at 0 because NiceCeiling raises it.
  double tMax = 1, moneyMax = 0, levelMax = 1;
  for (const EconomySample& s : _samples) {
    tMax = std::max(tMax, s.gameSeconds);
    if (s.money) moneyMax = std::max(moneyMax, static_cast<double>(*s.money));
    for (const auto& l : s.levels)
      if (l) levelMax = std::max(levelMax, static_cast<double>(*l));
  }
  moneyMax = NiceCeiling(moneyMax);
  levelMax = std::ceil(levelMax);
  // Whole minutes (or tens of seconds for short runs), so the six time ticks read as round numbers.
  tMax = tMax > 60 ? std::ceil(tMax / 60 - 1e-6) * 60 : std::ceil(tMax / 6 - 1e-6) * 6;
  Axis x{0, tMax, kLeft, kWidth - kRight};
  Axis money{0, moneyMax, kMoneyBottom, kMoneyTop};
  Axis levels{0, levelMax, kLevelsBottom, kLevelsTop};

  std::string svg = fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
      "font-family=\"sans-serif\" font-size=\"12\">\n"
      "<rect width=\"{0}\" height=\"{1}\" fill=\"#ffffff\"/>\n"
      "<text x=\"{2}\" y=\"24\" font-size=\"16\">Money and upgrade levels over game time</text>\n",
      kWidth, kHeight, kLeft);

  // Draws one panel's border, ticks + 1 grid lines with labels, and its title. It appends straight
  // to svg, and SVG paints in document order, so both frames are made before the curves to lie
  // beneath them.
  auto frame = [&](const Axis& y, double top, double bottom, const std::string& title, int ticks) {
    svg +=
        fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"none\" stroke=\"#868e96\"/>\n",
                    kLeft, top, kWidth - kRight - kLeft, bottom - top);
    for (int i = 0; i <= ticks; ++i) {
      double v = y.from + (y.to - y.from) * i / ticks;
      double py = y.Map(v);
      svg += fmt::format("<line x1=\"{0}\" y1=\"{1:.1f}\" x2=\"{2}\" y2=\"{1:.1f}\" stroke=\"#e9ecef\"/>\n",
                         kLeft, py, kWidth - kRight);
      svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" text-anchor=\"end\">{}</text>\n", kLeft - 6, py + 4,
                         static_cast<long long>(std::llround(v)));
    }
    svg += fmt::format(
        "<text x=\"{}\" y=\"{}\" transform=\"rotate(-90 {} {})\" text-anchor=\"middle\">{}</text>\n", 18,
        (top + bottom) / 2, 18, (top + bottom) / 2, Escape(title));
  };
  frame(money, kMoneyTop, kMoneyBottom, "money", 5);
  // One tick per level up to level 10; beyond that ten equal parts, with labels rounded to whole
  // levels.
  frame(levels, kLevelsTop, kLevelsBottom, "upgrade level", static_cast<int>(std::min(levelMax, 10.0)));
  for (int i = 0; i <= 6; ++i) {
    // tMax is a multiple of 6 by now: a run of 125 s was raised to 180, giving ticks 30 s apart.
    double t = tMax * i / 6;
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{:.0f}</text>\n", x.Map(t),
                       kLevelsBottom + 18, t);
  }
  svg += fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\">game seconds</text>\n",
                     (kLeft + kWidth - kRight) / 2, kLevelsBottom + 40);

  auto series = [&](const std::vector<std::string>& lines, const char* colour) {
    for (const std::string& points : lines)
      svg += fmt::format("<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"2\" points=\"{}\"/>\n", colour,
                         points);
  };
  series(Polylines(
             _samples, x, money,
             [](const EconomySample& s) -> std::optional<double> {
               return s.money ? std::optional<double>(static_cast<double>(*s.money)) : std::nullopt;
             },
             false),
         "#212529");
  double legendY = kMoneyTop + 10;
  svg +=
      fmt::format("<text x=\"{}\" y=\"{}\" fill=\"#212529\">money</text>\n", kWidth - kRight + 12, legendY);
  for (size_t i = 0; i < _names.size(); ++i) {
    const char* colour = kPalette[i % std::size(kPalette)];
    series(Polylines(
               _samples, x, levels,
               [i](const EconomySample& s) -> std::optional<double> {
                 // The size test must come first, since samples taken before this name appeared
                 // have fewer slots.
                 if (i >= s.levels.size() || !s.levels[i]) return std::nullopt;
                 return static_cast<double>(*s.levels[i]);
               },
               true),
           colour);
    svg += fmt::format("<text x=\"{}\" y=\"{}\" fill=\"{}\">{}</text>\n", kWidth - kRight + 12,
                       kLevelsTop + 10 + 18.0 * static_cast<double>(i), colour, Escape(_names[i]));
  }
  svg += "</svg>\n";
  return svg;
}

bool EconomyPlot::Write(const std::string& path) const {
  std::string error;
  if (engine::WriteFileAtomically(path, ToSvg(), error)) return true;
  engine::Log::Error("EconomyPlot: " + error);
  return false;
}

}  // namespace digest::app
