/*
 * Turns a source, either a file path or an HTTP address, into a map of texts or a reason for
 * failure. Fetch picks the way, and both ways apply the kMaxBody limit and end in Parse, which
 * accepts a document whole or not at all. An HTTP request shares its client with Cancel through
 * _activeClient and _api under _mutex, so another thread can stop it.
 */
#include "sdk/services/RemoteConfigSource.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/log/MessageText.h"
#include "sdk/services/http/HttpClient.h"

namespace sdk {

RemoteFetchResult RemoteConfigFetcher::Parse(std::string_view body) {
  RemoteFetchResult result;
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(body);
  } catch (const nlohmann::json::parse_error& e) {
    result.error = fmt::format("it is not JSON (at byte {})", e.byte);
    return result;
  } catch (const nlohmann::json::exception& e) {
    // A number beyond a double (1e400) is refused apart from the syntax errors; escaping, it would
    // end the worker thread and the game with it.
    result.error = fmt::format("it is not JSON ({})", e.what());
    return result;
  }
  if (!document.is_object()) {
    result.error = "it is not a JSON object of keys and values";
    return result;
  }
  for (const auto& [key, value] : document.items()) {
    if (value.is_string()) {
      result.values[key] = value.get<std::string>();
    } else if (value.is_boolean()) {
      result.values[key] = value.get<bool>() ? "true" : "false";
    } else if (value.is_number()) {
      // The number is written back as JSON: 45 gives "45", while 1e3 is read as a double and gives
      // "1000.0".
      result.values[key] = value.dump();
    } else {
      result.values.clear();
      result.error = fmt::format("the value of \"{}\" is {}, not a text, a number or a boolean",
                                 engine::CutForMessage(key), value.type_name());
      return result;
    }
  }
  result.ok = true;
  return result;
}

RemoteFetchResult RemoteConfigFetcher::Fetch(const std::string& source) {
  if (IsHttp(source)) return FetchHttp(source);
  return FetchFile(source);
}

RemoteFetchResult RemoteConfigFetcher::FetchFile(const std::string& path) {
  RemoteFetchResult result;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    result.error = fmt::format("it cannot be read ({})", ec.message());
    return result;
  }
  if (size > kMaxBody) {
    result.error = fmt::format("it is larger than {} bytes", kMaxBody);
    return result;
  }
  std::ifstream in(path, std::ios::binary);
  std::string body(static_cast<size_t>(size), '\0');
  // A file that shrank since its size was taken fails here, because read wants exactly that many
  // bytes. An empty file passes and is then refused by Parse as not JSON.
  if (!in || !in.read(body.data(), static_cast<std::streamsize>(body.size()))) {
    result.error = "it cannot be read";
    return result;
  }
  return Parse(body);
}

RemoteFetchResult RemoteConfigFetcher::FetchHttp(const std::string& url) {
  RemoteFetchResult result;
  // scheme://host[:port] and the path after it.
  const size_t hostStart = url.find("://") + 3;
  const size_t pathStart = url.find('/', hostStart);
  const std::string origin = url.substr(0, pathStart);
  const std::string path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
  if (origin.size() <= hostStart) {
    result.error = "the address names no host";
    return result;
  }
  std::string loadError;
  const http::ClientApi* api = http::LoadClient(loadError);
  if (!api) {
    result.error = fmt::format("this build cannot fetch from addresses ({})", loadError);
    return result;
  }
  void* client = api->open(origin.c_str(), _timeout);
  if (!client) {
    result.error = "the address is not one this build can fetch from";
    return result;
  }
  {
    // Testing the flag and publishing the client under one lock leaves no gap: a Cancel either
    // came before and is seen here, or comes after and finds the client to stop.
    std::lock_guard lock(_mutex);
    if (_cancelled) {
      api->close(client);
      result.error = "the service is shutting down";
      return result;
    }
    _activeClient = client;
    _api = api;
  }
  http::GetOutcome outcome;
  api->get(client, path.c_str(), kMaxBody, &outcome);
  bool cancelled = false;
  {
    std::lock_guard lock(_mutex);
    // Withdrawn before close, so Cancel cannot stop a client that is already closed.
    _activeClient = nullptr;
    cancelled = _cancelled;
  }
  api->close(client);
  // Cancellation comes first, since a stopped request could otherwise be reported as a network
  // error. A status of 0 passes on to the reasons below it.
  if (cancelled) {
    result.error = "the service is shutting down";
  } else if (outcome.status != 0 && outcome.status != 200) {
    result.error = fmt::format("the server answered HTTP {}", outcome.status);
  } else if (outcome.tooLarge) {
    result.error = fmt::format("the answer is larger than {} bytes", kMaxBody);
  } else if (!outcome.error.empty()) {
    result.error = outcome.timedOut ? fmt::format("no answer within {} s ({})", _timeout, outcome.error)
                                    : fmt::format("the request failed ({})", outcome.error);
  } else {
    return Parse(outcome.body);
  }
  return result;
}

// stop is called under the lock, which FetchHttp needs before it can close the client. The flag is
// never reset.
void RemoteConfigFetcher::Cancel() {
  std::lock_guard lock(_mutex);
  _cancelled = true;
  if (_activeClient) _api->stop(_activeClient);
}

}  // namespace sdk
