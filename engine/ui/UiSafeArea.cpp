/*
 * Keeps controls clear of a strip reserved at the bottom of the screen. Owners register heights
 * through ScreenReserve in the engine context, and UiSafeArea polls the result on enable and on
 * each update, shrinking its UiRect from below.
 */
#include "engine/ui/UiSafeArea.h"

#include <algorithm>
#include <utility>

#include "engine/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/ui/UiRect.h"

namespace engine {

void ScreenReserve::SetBottom(const Object* owner, float height) {
  EngineContext* context = CurrentContext();
  if (!context || !owner) return;
  auto& reserves = context->ui.bottomReserves;
  // Drops the owner's earlier entry and those whose owner is gone, so an owner has at most one and
  // a height of zero or less withdraws it.
  std::erase_if(reserves, [owner](const auto& r) { return !r.first || r.first == owner; });
  if (height > 0) reserves.emplace_back(const_cast<Object*>(owner), height);
}

float ScreenReserve::Bottom() {
  EngineContext* context = CurrentContext();
  if (!context) return 0;
  float bottom = 0;
  for (const auto& [owner, height] : context->ui.bottomReserves)
    if (owner) bottom = std::max(bottom, height);
  return bottom;
}

void UiSafeArea::OnEnable() {
  Follow();
}

void UiSafeArea::Update() {
  Follow();
}

void UiSafeArea::Follow() {
  if (!_based) {  // the layout its data gave, read once the object is built
    // Set before the lookup, so a missing UiRect is logged once and not every frame.
    _based = true;
    _rect = gameObject()->GetComponent<UiRect>();
    if (!_rect) {
      Log::Error("UiSafeArea: '" + gameObject()->Name() +
                 "' has no UiRect; it keeps nothing out of the reserved strip.");
      return;
    }
    _baseAnchoredPosition = _rect->anchoredPosition;
    _baseSizeDelta = _rect->sizeDelta;
  }
  if (!_rect) return;
  const float reserve = ScreenReserve::Bottom();
  // The margin counts only while something is reserved, and a negative one counts as zero.
  const float inset = reserve > 0 ? reserve + std::max(0.0f, margin) : 0;
  if (inset == _applied) [[likely]]
    return;
  _applied = inset;
  // Bottom edge up by `inset`, top edge where it was.
  _rect->sizeDelta = {_baseSizeDelta.x, _baseSizeDelta.y - inset};
  _rect->anchoredPosition = {_baseAnchoredPosition.x, _baseAnchoredPosition.y + inset * (1 - _rect->pivot.y)};
}

void UiSafeArea::DescribeFields(Fields<UiSafeArea>& f) {
  f.Add("margin", &UiSafeArea::margin);
}

}  // namespace engine
