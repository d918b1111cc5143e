#pragma once
// Sessions of the game run in child processes, as they do from the command line: some framework
// singletons keep a per-process "quitting" flag that a second session in the same process would
// inherit.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/tools/Replay.h"

namespace childsession {

namespace fs = std::filesystem;
using digest::app::tools::Recording;
using digest::app::tools::Replay;
using digest::app::tools::ReplayOutcome;

// Runs `session` in a child process; its exit code (128 + the signal when one ended it).
inline int InChild(const std::function<int()>& session) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    int code = session();
    std::fflush(nullptr);
    _exit(code);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// digest with these arguments, in a child process.
inline int RunMain(std::vector<std::string> args) {
  return InChild([&] {
    args.insert(args.begin(), "digest");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return digest::app::Main(static_cast<int>(argv.size()), argv.data());
  });
}

// What a replay in a child process found.
struct Replayed {
  int code = -1;
  std::optional<std::string> refused;
  std::optional<long> divergedAt;
  std::string differences;
  long frames = 0;
  nlohmann::json state;
};

inline Replayed ReplayInChild(const Recording& r, const fs::path& dataDir, const fs::path& outcomeFile) {
  Replayed out;
  out.code = InChild([&] {
    ReplayOutcome o = Replay(r, dataDir, {});
    nlohmann::json j = {{"frames", o.frames}, {"state", digest::app::tools::ToJson(o.state)}};
    if (o.refused) j["refused"] = *o.refused;
    if (o.divergedAt) j["divergedAt"] = *o.divergedAt;
    std::string differences;
    for (const std::string& d : o.differences) differences += d + "; ";
    j["differences"] = differences;
    std::ofstream(outcomeFile) << j.dump();
    return 0;
  });
  std::ifstream in(outcomeFile);
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded()) return out;
  if (j.contains("refused")) out.refused = j["refused"].get<std::string>();
  if (j.contains("divergedAt")) out.divergedAt = j["divergedAt"].get<long>();
  out.differences = j["differences"].get<std::string>();
  out.frames = j["frames"].get<long>();
  out.state = j["state"];
  return out;
}

}  // namespace childsession
