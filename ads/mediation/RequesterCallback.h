#pragma once
// Calls a requester's callback from an SDK report. A callback that throws is logged with what it
// was, and the report's remaining steps (the reload above all) still run: one faulty requester must
// not leave the ad unit without an ad for the rest of the run. The callback is called on a copy, so
// one that makes the next request (and so replaces the held callbacks) is not destroyed mid-call.
#include <exception>
#include <string_view>

#include "engine/log/Log.h"

namespace WaveloSDK {

template <typename F, typename... Args>
void CallRequester(std::string_view manager, std::string_view callback, F f, Args... args) {
  if (!f) return;
  try {
    f(args...);
  } catch (const std::exception& e) {
    engine::Log::ErrorF("{}: the requester's {} failed: {}", manager, callback, e.what());
  }
}

}  // namespace WaveloSDK
