#pragma once
// The social SDK as the game starts it at launch: initialise (with a completion and a callback for
// when the SDK's own screens hide or show the game), ask whether it is initialised, report the app
// as activated. Completions arrive on the main thread in a later frame. Main thread only.
#include <functional>

namespace sdk {

class ISocial {
 public:
  virtual ~ISocial() = default;
  [[nodiscard]] virtual bool IsInitialized() const = 0;
  // `onInitComplete` is called once when initialisation has ended, whether or not it succeeded (ask
  // IsInitialized). `onHideUnity` receives whether the game is shown when the SDK's own screens come
  // and go. Either may be empty. Receivers that may die meanwhile wrap them (sdk/core/IfAlive.h).
  virtual void Init(std::function<void()> onInitComplete,
                    std::function<void(bool isGameShown)> onHideUnity) = 0;
  // Counts an app activation; needs a successful initialisation.
  virtual void ActivateApp() = 0;
};

}  // namespace sdk
