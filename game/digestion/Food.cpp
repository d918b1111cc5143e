/*
 * Advances a food along its track and reports the checkpoint it reaches.
 */
#include "game/digestion/Food.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"

Food::Food(int foodIndex, engine::MeshRenderer* renderer) : foodIndex(foodIndex), renderer(renderer) {}

void Food::Slide(std::span<const float> checkPoints, float value) {
  currentPosition += value;
  if (nextCheckPointIndex < 0 || static_cast<size_t>(nextCheckPointIndex) >= checkPoints.size()) return;
  // Written as a negation so that a NaN position also returns here and pays nothing.
  if (!(currentPosition >= checkPoints[static_cast<size_t>(nextCheckPointIndex)])) return;
  ++nextCheckPointIndex;
  onCheckPoint.Invoke(currentPosition);
  // Formatted on the stack: a payout must not allocate when nobody listens to the log.
  char line[64];
  auto end =
      fmt::format_to_n(line, sizeof line, "Food {} passed  checkpoint {}", foodIndex, nextCheckPointIndex);
  // end.size is the full length before truncation, so it is capped to keep the view inside the
  // buffer.
  engine::Log::Info(std::string_view(line, std::min(end.size, sizeof line)));
}
