// Start-up of a process, to its end: the headless executable running one frame (bootstrap, splash
// and game scenes loaded, the store opened in a folder of its own, fresh at the first run), the
// windowed build doing the same headless, and the anchors: a hello-world program's whole start and
// exit, the same linked to load the shared libraries the headless executable once loaded, and the
// headless executable printing its help (its own start and exit, without the game).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

namespace {

// Runs the program to its end with stdout and stderr on /dev/null; its exit code, or -1.
int RunQuietly(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int status = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void Measure(benchmark::State& state, const std::vector<std::string>& argv) {
  for (auto _ : state)
    if (RunQuietly(argv) != 0) {
      state.SkipWithError("the program failed");
      break;
    }
}

void BM_HelloWorldProcess(benchmark::State& state) {
  Measure(state, {DIGEST_HELLO_EXECUTABLE});
}
BENCHMARK(BM_HelloWorldProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// The anchor linked to load, shared, the libraries the headless executable now has inside it
// (SQLite, fmt, libpng, zlib, the C++ library), and once more with the HTTP client's (cpp-httplib,
// OpenSSL, brotli), which the headless executable loads only for remote values from an address.
void BM_HelloWorldLoadingOurLibraries(benchmark::State& state) {
  Measure(state, {DIGEST_HELLO_OUR_LIBRARIES_EXECUTABLE});
}
BENCHMARK(BM_HelloWorldLoadingOurLibraries)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HelloWorldLoadingTheHttpClientsLibraries(benchmark::State& state) {
  Measure(state, {DIGEST_HELLO_HTTP_LIBRARIES_EXECUTABLE});
}
BENCHMARK(BM_HelloWorldLoadingTheHttpClientsLibraries)->Unit(benchmark::kMillisecond)->UseRealTime();

// The executable's own start and exit (loading, relocating, static initialisers, the exit path)
// with no game: what BM_HeadlessOneFrame spends outside the game.
void BM_HeadlessPrintsItsHelp(benchmark::State& state) {
  Measure(state, {DIGEST_HEADLESS_EXECUTABLE, "--help"});
}
BENCHMARK(BM_HeadlessPrintsItsHelp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HeadlessOneFrame(benchmark::State& state) {
  testsupport::TempDir dir;
  Measure(state,
          {DIGEST_HEADLESS_EXECUTABLE, "--headless", "--frames", "1", "--data-dir", dir.Path().string()});
}
BENCHMARK(BM_HeadlessOneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same without the analytics file: what opening, writing and closing it costs a start.
void BM_HeadlessOneFrameWithoutAnalytics(benchmark::State& state) {
  testsupport::TempDir dir;
  Measure(state, {DIGEST_HEADLESS_EXECUTABLE, "--headless", "--frames", "1", "--data-dir",
                  dir.Path().string(), "--analytics-off"});
}
BENCHMARK(BM_HeadlessOneFrameWithoutAnalytics)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowedBuildHeadlessOneFrame(benchmark::State& state) {
  testsupport::TempDir dir;
  Measure(state, {DIGEST_EXECUTABLE, "--headless", "--frames", "1", "--data-dir", dir.Path().string()});
}
BENCHMARK(BM_WindowedBuildHeadlessOneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
