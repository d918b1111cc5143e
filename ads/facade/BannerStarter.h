#pragma once
// Shows the banner once: on creation it asks the publisher SDK facade to show the banner (which
// happens only if the remote banner switch is on at that moment), then destroys its own object at
// the end of the frame.
#include "engine/core/MonoBehaviour.h"

namespace WaveloSDK {

class BannerStarter : public engine::MonoBehaviour {
 public:
  void Awake() override;
};

}  // namespace WaveloSDK
