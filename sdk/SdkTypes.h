#pragma once

namespace sdk {
// Registers the SDK layer's stored classes with the serializer. Idempotent.
void RegisterSdkTypes();
}  // namespace sdk
