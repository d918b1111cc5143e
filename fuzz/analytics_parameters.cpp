// Analytics events with any name and any parameters (texts with invalid UTF-8, control characters,
// quotes; any integer) go into the analytics file: every one must be written. The input is split at
// zero bytes: the event's name, then parameter names and values in turn; a value whose first byte is
// odd is an integer made of the bytes after it, otherwise a text.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "sdk/services/AnalyticsEventStore.h"

namespace {

std::vector<std::string> Fields(const uint8_t* data, size_t size) {
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      fields.emplace_back();
    else
      fields.back() += static_cast<char>(data[i]);
  }
  return fields;
}

// A fresh file now and then, so the scratch folder stays small over millions of inputs.
sdk::AnalyticsEventStore& Store() {
  static std::unique_ptr<sdk::AnalyticsEventStore> store;
  static int uses = 0;
  if (!store || ++uses % 5000 == 0) {
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(digest::fuzz::ScratchFolder() / "analytics", ec);
    store = std::make_unique<sdk::AnalyticsEventStore>(digest::fuzz::ScratchFolder() / "analytics");
  }
  return *store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  digest::fuzz::EnsureEngine();
  const std::vector<std::string> fields = Fields(data, size);
  sdk::AnalyticsEvent event;
  event.name = fields[0];
  for (size_t i = 1; i + 1 < fields.size(); i += 2) {
    const std::string& value = fields[i + 1];
    if (!value.empty() && (static_cast<unsigned char>(value[0]) & 1)) {
      int64_t number = 0;
      std::memcpy(&number, value.data() + 1, std::min(value.size() - 1, sizeof number));
      event.parameters.emplace_back(fields[i], number);
    } else {
      event.parameters.emplace_back(fields[i], value);
    }
  }
  sdk::AnalyticsEventStore& store = Store();
  store.Append(std::move(event));
  if (!store.Flush()) std::abort();  // any event is storable
  return 0;
}
