// Remote values as the service answers them: any body must give either values or a failed fetch
// with a reason; anything escaping is a finding.
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "sdk/services/RemoteConfigSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const sdk::RemoteFetchResult result = sdk::RemoteConfigFetcher::Parse(digest::fuzz::AsText(data, size));
  // A failure says why; a success says nothing of one.
  if (result.ok == result.error.empty()) return 0;
  std::abort();
}
