#pragma once
// Where remote values come from: a JSON file, or an HTTP(S) address serving one. The document is an
// object of keys to texts, numbers or booleans:
//   {"enable_banner": true, "interstitial_cooldown": 45, "greeting": "hello"}
// Anything else (not JSON, not an object, a value that is null, an array or an object, a body over
// 1 MiB, an HTTP status other than 200, no answer within the timeout) is a failed fetch with a reason.
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace sdk {
namespace http {
struct ClientApi;
}

struct RemoteFetchResult {
  bool ok = false;
  std::map<std::string, std::string> values;  // each value as the service's text ("true", "45", "hello")
  std::string error;                          // why the fetch failed, when it did
};

class RemoteConfigFetcher {
 public:
  static constexpr size_t kMaxBody = 1 << 20;

  // `timeout`: seconds to connect, and then for each read.
  explicit RemoteConfigFetcher(double timeout) : _timeout(timeout) {}

  // The worker thread: fetches and parses `source`.
  [[nodiscard]] RemoteFetchResult Fetch(const std::string& source);
  // Any thread: cuts a fetch under way short and refuses later ones.
  void Cancel();

  [[nodiscard]] static bool IsHttp(std::string_view source) {
    return source.starts_with("http://") || source.starts_with("https://");
  }
  // The values of a document as described above.
  [[nodiscard]] static RemoteFetchResult Parse(std::string_view body);

 private:
  RemoteFetchResult FetchHttp(const std::string& url);
  static RemoteFetchResult FetchFile(const std::string& path);

  double _timeout;
  std::mutex _mutex;
  void* _activeClient = nullptr;          // the HTTP client under way, so Cancel can stop it
  const http::ClientApi* _api = nullptr;  // the table _activeClient came from
  bool _cancelled = false;
};

}  // namespace sdk
