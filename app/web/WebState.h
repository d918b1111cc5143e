#pragma once
// What the page can read of the running game, as one JSON text: the loaded scenes, the balance,
// the upgrade buttons (with their centres in CSS pixels, where a finger would press them) and the
// frame timings. Reading only. The page's own tests use it to find the controls and to measure.
#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace digest::app::web {

// Timings the browser loop keeps, in milliseconds of the page's clock (performance.now(): from the
// start of the page's load).
struct WebTimings {
  long frames = 0;
  double firstFrameAt = -1;      // the first frame drawn (-1: none yet)
  double firstGameFrameAt = -1;  // the first frame drawn with the game scene loaded
  // Time spent in each of the last frames with the game scene loaded: the engine's step, drawing
  // included. At most kKept, oldest first.
  static constexpr size_t kKept = 600;
  std::vector<double> gameFrameMs;

  void AddGameFrame(double milliseconds);
};

// `cssSize` and `pixelSize`: the canvas in CSS pixels and in its own pixels.
[[nodiscard]] std::string DescribeWebState(const WebTimings& timings, engine::Vector2 cssSize,
                                           engine::Vector2 pixelSize);

// Whether a scene of that name is loaded now.
[[nodiscard]] bool SceneLoaded(const std::string& name);

}  // namespace digest::app::web
