/*
 * Start either activates the app at once or leaves that to InitCallback, which the social SDK
 * calls back.
 */
#include "analytics/integrations/FacebookIntegration.h"

#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "sdk/Services.h"
#include "sdk/core/IfAlive.h"

namespace WaveloSDK {

void FacebookIntegration::Start() {
  sdk::ISocial& social = sdk::Services::Social();
  if (social.IsInitialized()) {
    social.ActivateApp();
    return;
  }
  // The lambdas capture a bare this, so the IfAlive wrapper must stay around them.
  social.Init(sdk::IfAlive(this, [this] { InitCallback(); }),
              sdk::IfAlive(this, [this](bool isGameShown) { OnHideUnity(isGameShown); }));
}

void FacebookIntegration::InitCallback() {
  sdk::ISocial& social = sdk::Services::Social();
  // The callback carries no result, so the SDK's state tells success from failure.
  if (social.IsInitialized())
    social.ActivateApp();
  else
    engine::Log::Info("Failed to Initialize the Facebook SDK");
}

void FacebookIntegration::OnHideUnity(bool) {}

void FacebookIntegration::DescribeFields(engine::Fields<FacebookIntegration>&) {}

}  // namespace WaveloSDK
