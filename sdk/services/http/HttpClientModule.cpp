// The digest_http module: the cpp-httplib client behind the table of HttpClient.h. Built as a
// shared module apart from digest_sdk and loaded only when remote values come from an address.
#include <httplib.h>

#include <chrono>

#include "sdk/services/http/HttpClient.h"

namespace {

void* Open(const char* origin, double timeoutSeconds) {
  auto client = std::make_unique<httplib::Client>(origin);
  if (!client->is_valid()) return nullptr;
  const auto timeout = std::chrono::duration<double>(timeoutSeconds);
  client->set_connection_timeout(timeout);
  client->set_read_timeout(timeout);
  client->set_write_timeout(timeout);
  client->set_follow_location(false);
  return client.release();
}

void Get(void* handle, const char* path, size_t maxBody, sdk::http::GetOutcome* outcome) {
  auto* client = static_cast<httplib::Client*>(handle);
  httplib::Result response = client->Get(
      path,
      [&](const httplib::Response& r) {
        outcome->status = r.status;
        return r.status == 200;  // any other status: stop before reading the body
      },
      [&](const char* data, size_t length) {
        if (outcome->body.size() + length > maxBody) {
          outcome->tooLarge = true;
          return false;
        }
        outcome->body.append(data, length);
        return true;
      });
  if (!response) {
    const httplib::Error error = response.error();
    outcome->timedOut = error == httplib::Error::Read || error == httplib::Error::ConnectionTimeout;
    outcome->error = httplib::to_string(error);
  }
}

void Stop(void* handle) {
  static_cast<httplib::Client*>(handle)->stop();
}

void Close(void* handle) {
  delete static_cast<httplib::Client*>(handle);
}

constexpr sdk::http::ClientApi kApi{Open, Get, Stop, Close};

}  // namespace

extern "C" __attribute__((visibility("default"))) const sdk::http::ClientApi* DigestHttpClientApi() {
  return &kApi;
}
