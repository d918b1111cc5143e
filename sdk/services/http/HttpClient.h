#pragma once
// The HTTP client remote values are fetched with. It lives in a module of its own (digest_http,
// the cpp-httplib client), loaded on the first fetch from an address: that library and the TLS
// library under it take milliseconds to load and set up at every process start, which a run
// without a remote address never pays.
//
// The module hands out a table of plain functions; a client it opens is the caller's until close.
#include <cstddef>
#include <string>

namespace sdk::http {

// What one GET brought back.
struct GetOutcome {
  int status = 0;         // 0: no answer came
  bool tooLarge = false;  // the body went past the limit and was cut off
  bool timedOut = false;  // no answer, or a read, within the timeout
  std::string body;       // read only for status 200
  std::string error;      // why no answer came, in the client's words
};

struct ClientApi {
  // A client of `origin` (scheme://host[:port]) that waits `timeoutSeconds` to connect, then for
  // each read or write; null when the address is not one this build can fetch from.
  void* (*open)(const char* origin, double timeoutSeconds);
  // GET `path` (no redirects followed); the body is read on status 200 only, at most `maxBody` bytes.
  void (*get)(void* client, const char* path, size_t maxBody, GetOutcome* outcome);
  // Any thread: cuts a GET under way short.
  void (*stop)(void* client);
  void (*close)(void* client);
};

// The module's table, loaded once (from beside the executable, else from where the build put it);
// null when it cannot be loaded, with `error` saying why. Safe on any thread.
const ClientApi* LoadClient(std::string& error);

}  // namespace sdk::http

// The one symbol the module exports.
extern "C" const sdk::http::ClientApi* DigestHttpClientApi();
