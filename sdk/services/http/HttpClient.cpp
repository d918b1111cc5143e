/*
 * Finds the HTTP module at run time, opens it with dlopen and hands out the function table its
 * entry symbol returns. The executable's own folder is tried before the path fixed at build time,
 * and the first candidate that yields a table wins. The search runs once per process; its result,
 * table or failure text, sits in function statics that later callers share.
 */
#include "sdk/services/http/HttpClient.h"

#include <dlfcn.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace sdk::http {
namespace {

constexpr const char* kModuleName = "libdigest_http.so";

std::filesystem::path ExecutableFolder() {
  std::array<char, 4096> buffer{};
  // readlink adds no terminating zero, so the path is cut by the returned length.
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  return std::filesystem::path(std::string(buffer.data(), static_cast<size_t>(length))).parent_path();
}

}  // namespace

const ClientApi* LoadClient(std::string& error) {
  static std::once_flag once;
  static const ClientApi* api = nullptr;
  static std::string failure;
  std::call_once(once, [] {
    std::vector<std::filesystem::path> candidates;
    if (std::filesystem::path folder = ExecutableFolder(); !folder.empty())
      candidates.push_back(folder / kModuleName);
    candidates.emplace_back(DIGEST_HTTP_MODULE_FILE);
    std::vector<std::string> reasons;
    for (const std::filesystem::path& candidate : candidates) {
      std::error_code ec;
      if (!std::filesystem::exists(candidate, ec)) continue;
      // Kept loaded for the process: clients may be opened from any thread until it ends.
      void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!module) {
        reasons.push_back(dlerror());
        continue;
      }
      using Entry = const ClientApi* (*)();
      auto entry = reinterpret_cast<Entry>(dlsym(module, "DigestHttpClientApi"));
      // Returning ends the once-block normally, as running off its end does, so a failed search is
      // final too and is not tried again.
      if (entry && (api = entry())) return;
      reasons.push_back(fmt::format("{} has no HTTP client in it", candidate.string()));
    }
    failure = reasons.empty() ? fmt::format("{} was not found beside the executable nor at {}", kModuleName,
                                            DIGEST_HTTP_MODULE_FILE)
                              : fmt::format("{}", fmt::join(reasons, "; "));
  });
  if (!api) error = failure;
  return api;
}

}  // namespace sdk::http
