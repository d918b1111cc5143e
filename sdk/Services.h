#pragma once
// Where the layers above reach the outside SDKs: one installed implementation of each, as a phone
// build would link one vendor SDK of each kind. The executable installs the simulations
// (Simulations.h), tests install scripted doubles. Asking for one that is not installed logs an error
// once and answers with an inert double, so a missing SDK never crashes the game. The registry is
// the process's, not an engine's: the SDKs' worker threads reach it, and the executable installs
// the SDKs around its engine's life.
//
// Install and Reset on the main thread, while nothing else uses the SDKs; the accessors are safe on
// any thread (the remote configuration's continuations read through them), but the SDKs themselves
// say which threads they allow.
#include <memory>

#include "sdk/ads/AdMediation.h"
#include "sdk/attribution/Attribution.h"
#include "sdk/services/Analytics.h"
#include "sdk/services/DependencyCheck.h"
#include "sdk/services/RemoteConfig.h"
#include "sdk/social/Social.h"

namespace sdk {

class Services {
 public:
  [[nodiscard]] static IAdMediation& AdMediation();
  // The same ad-mediation SDK, shared, for a holder that registers with it and must not touch it
  // once it has been reset: keep it as a weak_ptr.
  [[nodiscard]] static std::shared_ptr<IAdMediation> SharedAdMediation();
  [[nodiscard]] static IDependencyCheck& Dependencies();
  [[nodiscard]] static IAnalytics& Analytics();
  [[nodiscard]] static IRemoteConfig& RemoteConfig();
  // The same remote configuration, shared, for a holder that looks it up once.
  [[nodiscard]] static std::shared_ptr<IRemoteConfig> SharedRemoteConfig();
  [[nodiscard]] static ISocial& Social();
  [[nodiscard]] static IAttribution& Attribution();

  static void SetAdMediation(std::shared_ptr<IAdMediation> sdk);
  static void SetDependencies(std::shared_ptr<IDependencyCheck> sdk);
  static void SetAnalytics(std::shared_ptr<IAnalytics> sdk);
  static void SetRemoteConfig(std::shared_ptr<IRemoteConfig> sdk);
  static void SetSocial(std::shared_ptr<ISocial> sdk);
  static void SetAttribution(std::shared_ptr<IAttribution> sdk);

  // Removes every installed SDK (each is destroyed here unless someone else still holds it) and the
  // inert doubles handed out meanwhile.
  static void Reset();
};

}  // namespace sdk
