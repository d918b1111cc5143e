#pragma once

namespace WaveloSDK {
// Registers the analytics layer's stored classes with the serializer. Idempotent.
void RegisterAnalyticsTypes();
}  // namespace WaveloSDK
