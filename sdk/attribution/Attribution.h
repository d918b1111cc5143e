#pragma once
// The install-attribution SDK as the game starts it at launch: initialise with the account's
// developer key and the app's id (and, if wanted, a receiver of conversion data), start, set the
// debug flag. Conversion data arrives on the main thread in a later frame, only while its receiver
// lives. Main thread only. Implementations never write the developer key to the log.
#include <string>

#include "engine/core/Object.h"

namespace sdk {

// Told how the install came about. Implemented by a component (or any engine object).
class IConversionDataReceiver {
 public:
  virtual ~IConversionDataReceiver() = default;
  virtual void OnConversionDataSuccess(const std::string& conversionDataJson) = 0;
  virtual void OnConversionDataFail(const std::string& error) = 0;
};

// A receiver with the object whose liveness guards it; empty when no data is wanted.
struct ConversionReceiver {
  engine::Ref<engine::Object> owner;
  IConversionDataReceiver* receiver = nullptr;

  template <typename T>
  static ConversionReceiver Of(T* component) {
    return component ? ConversionReceiver{engine::Ref<engine::Object>(component), component}
                     : ConversionReceiver{};
  }
  [[nodiscard]] bool IsSet() const { return receiver != nullptr; }
  // The receiver while its owner lives, else null.
  [[nodiscard]] IConversionDataReceiver* Get() const { return owner ? receiver : nullptr; }
};

class IAttribution {
 public:
  virtual ~IAttribution() = default;
  virtual void InitSdk(const std::string& devKey, const std::string& appId,
                       ConversionReceiver receiver = {}) = 0;
  virtual void StartSdk() = 0;
  virtual void SetIsDebug(bool isDebug) = 0;
};

}  // namespace sdk
