#pragma once
// A single-pointer area for runner-style control: tells its listeners when the press starts, how
// far the pointer has been dragged since the press began (screen pixels over the screen's dots per
// inch, so in inches) and when it ends (a last drag, then the end).
//
// Listeners are not owned. Engine objects among them (components) are checked for liveness, so a
// destroyed one is skipped even if it never removed itself; any other listener must be removed
// before it goes away. Listeners are told from the last added to the first. One added during a
// notification is told from the next one on; one removed during a notification is not told after
// its removal. An exception of a listener leaves the notification and reaches the caller.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "utility/input/ISinglePointerRunnerInputListener.h"
#include "utility/input/SinglePointerInputHandler.h"

namespace Vantro::Common::Input {

class SinglePointerRunnerInputHandler : public SinglePointerInputHandler {
 public:
  // Appends `listener` (a null one is ignored); while a press is under way it hears OnInputStart
  // first, so it always sees the start of what it hears the end of.
  void AddListener(ISinglePointerRunnerInputListener* listener);
  // Removes the first occurrence; while a press is under way the listener hears OnInputEnd first.
  void RemoveListener(ISinglePointerRunnerInputListener* listener);
  [[nodiscard]] size_t ListenerCount() const;

  // (current position - press position) / dots per inch.
  [[nodiscard]] static engine::Vector2 CalculateCumulativeDrag(const engine::PointerEventData& eventData);

 protected:
  void OnSinglePointerDown(const engine::PointerEventData& eventData) override;
  void OnSinglePointerDrag(const engine::PointerEventData& eventData) override;
  void OnSinglePointerUp(const engine::PointerEventData& eventData) override;

 private:
  struct Entry {
    ISinglePointerRunnerInputListener* listener;
    std::shared_ptr<engine::detail::Liveness> liveness;  // set for engine objects
    bool removed = false;
    [[nodiscard]] bool Callable() const { return !removed && (!liveness || liveness->alive); }
  };
  // Calls `f` with the index of every callable listener, last added first.
  template <typename F>
  void Notify(F&& f);
  void Compact();

  std::vector<Entry> _listeners;
  int _notifying = 0;
};

}  // namespace Vantro::Common::Input
