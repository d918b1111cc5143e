/*
 * Passes one followed press on to a list of listeners as start, drag in inches and end. The base
 * class filters the pointers and calls the three hooks, which go through Notify. Listeners may add
 * or remove themselves while being told, so _notifying counts the running notifications and
 * erasing waits until it is back to zero.
 */
#include "utility/input/SinglePointerRunnerInputHandler.h"

#include <algorithm>

#include "engine/app/Screen.h"

namespace Vantro::Common::Input {

// Measured from the press position, so it is a total, not a step since the last event. At 320 dots
// per inch, 160 pixels to the right give x = 0.5.
engine::Vector2 SinglePointerRunnerInputHandler::CalculateCumulativeDrag(
    const engine::PointerEventData& eventData) {
  const float dpi = engine::Screen::Dpi();
  const engine::Vector2 pixels = eventData.position - eventData.pressPosition;
  return {pixels.x / dpi, pixels.y / dpi};
}

template <typename F>
void SinglePointerRunnerInputHandler::Notify(F&& f) {
  ++_notifying;
  // A destructor does the counting down so that it also happens when a listener throws; otherwise
  // removed entries would never be erased again.
  struct Leave {
    SinglePointerRunnerInputHandler* handler;
    ~Leave() {
      if (--handler->_notifying == 0) handler->Compact();
    }
  } leave{this};
  // By index: a listener may add listeners (appended, so below `i` nothing moves) or remove some
  // (marked, not erased, until the outermost notification ends).
  for (size_t i = _listeners.size(); i-- > 0;)
    if (_listeners[i].Callable()) f(i);
}

// Drops destroyed listeners as well as removed ones. Erasing shifts indices, so it must not run
// while a Notify loop is active.
void SinglePointerRunnerInputHandler::Compact() {
  std::erase_if(_listeners, [](const Entry& e) { return !e.Callable(); });
}

void SinglePointerRunnerInputHandler::AddListener(ISinglePointerRunnerInputListener* listener) {
  if (!listener) return;
  // A listener added from inside a start notification gets its start here only, since the running
  // loop never reaches the appended entry.
  if (this->Input()) listener->OnInputStart();
  Entry entry{listener, nullptr};
  // The shared liveness record stays readable after the object is destroyed, when the raw pointer
  // no longer is.
  if (auto* object = dynamic_cast<engine::Object*>(listener)) entry.liveness = object->Liveness();
  _listeners.push_back(std::move(entry));
}

void SinglePointerRunnerInputHandler::RemoveListener(ISinglePointerRunnerInputListener* listener) {
  if (!listener) return;
  if (this->Input()) listener->OnInputEnd();
  // Entries already marked are passed over, so a listener added twice can be removed twice within
  // one notification.
  auto it = std::find_if(_listeners.begin(), _listeners.end(),
                         [listener](const Entry& e) { return !e.removed && e.listener == listener; });
  if (it == _listeners.end()) return;
  it->removed = true;
  if (_notifying == 0) Compact();
}

size_t SinglePointerRunnerInputHandler::ListenerCount() const {
  return static_cast<size_t>(
      std::count_if(_listeners.begin(), _listeners.end(), [](const Entry& e) { return e.Callable(); }));
}

void SinglePointerRunnerInputHandler::OnSinglePointerDown(const engine::PointerEventData&) {
  // The lambda looks the entry up by index each time, because a listener that adds another may
  // make the vector reallocate.
  Notify([this](size_t i) { _listeners[i].listener->OnInputStart(); });
}

void SinglePointerRunnerInputHandler::OnSinglePointerDrag(const engine::PointerEventData& eventData) {
  const engine::Vector2 drag = CalculateCumulativeDrag(eventData);
  Notify([this, drag](size_t i) { _listeners[i].listener->OnDrag(drag); });
}

void SinglePointerRunnerInputHandler::OnSinglePointerUp(const engine::PointerEventData& eventData) {
  const engine::Vector2 drag = CalculateCumulativeDrag(eventData);
  Notify([this, drag](size_t i) {
    _listeners[i].listener->OnDrag(drag);
    // Unless the drag removed or destroyed it.
    if (_listeners[i].Callable()) _listeners[i].listener->OnInputEnd();
  });
}

}  // namespace Vantro::Common::Input
