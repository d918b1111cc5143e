// The store killed mid-commit: a child process counts and commits as fast as it can and reports
// every committed count; the parent kills it at random moments and checks, each time, that the
// database still opens and holds at least the last count the child reported as committed. Commits
// on the main thread, and on the writer thread (a count is reported once the writer wrote it).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <thread>

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteStoreBackend.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace engine {
namespace {

[[noreturn]] void CountAndCommit(const std::filesystem::path& dir, int reportFd, StoreCommits commits) {
  KeyValueStore store(std::make_unique<SqliteStoreBackend>(dir), KeyValueStoreOptions{commits, {}});
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (std::int32_t n = store.GetInt("counter") + 1; std::chrono::steady_clock::now() < giveUp; ++n) {
    store.SetInt("counter", n);
    store.CommitDirty();
    store.WaitForWriter();
    if (store.HasPendingChanges()) _exit(2);
    if (write(reportFd, &n, sizeof n) != sizeof n) _exit(3);
  }
  _exit(0);  // only if the parent never killed us
}

// Everything the child reported, in order; the pipe holds what was written before the kill.
std::vector<std::int32_t> ReadReports(int fd) {
  std::vector<std::int32_t> values;
  std::int32_t n;
  while (read(fd, &n, sizeof n) == sizeof n) values.push_back(n);
  return values;
}

class StoreCrashTest : public ::testing::TestWithParam<StoreCommits> {};

INSTANTIATE_TEST_SUITE_P(Commits, StoreCrashTest,
                         ::testing::Values(StoreCommits::Synchronous, StoreCommits::WriterThread),
                         [](const auto& info) {
                           return info.param == StoreCommits::Synchronous ? "Synchronous" : "WriterThread";
                         });

TEST_P(StoreCrashTest, KilledWhileCommittingTheStoreReopensWithEveryReportedCommit) {
  test::TempDir temp;
  ScopedLogCapture log;
  std::mt19937 random(std::random_device{}());
  std::int32_t lastReported = 0;
  int killsAfterCommits = 0;

  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      CountAndCommit(temp.Path(), fds[1], GetParam());
    }
    close(fds[1]);
    // Every other round the kill may land while the child is still opening the database.
    if (round % 2 == 1) {
      pollfd ready{fds[0], POLLIN, 0};
      ASSERT_EQ(poll(&ready, 1, 5000), 1) << "the child never committed";
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 8000)(random)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with status " << WEXITSTATUS(status);
    const std::vector<std::int32_t> reports = ReadReports(fds[0]);
    close(fds[0]);
    if (!reports.empty()) {
      EXPECT_EQ(reports.front(), lastReported + 1) << "the child resumed from an older count";
      lastReported = reports.back();
      ++killsAfterCommits;
    }

    log->Clear();
    KeyValueStore store(std::make_unique<SqliteStoreBackend>(temp.Path()));
    const auto& backend = dynamic_cast<const SqliteStoreBackend&>(store.Backend());
    ASSERT_TRUE(backend.IsOpen());
    ASSERT_TRUE(backend.MovedAsidePath().empty()) << "a killed commit damaged the file";
    ASSERT_TRUE(log->Entries().empty()) << log->Entries()[0].text;
    const std::int32_t counter = store.GetInt("counter");
    // The child may have committed one more count than it managed to report.
    EXPECT_GE(counter, lastReported);
    EXPECT_LE(counter, lastReported + 1);
    lastReported = counter;
  }
  EXPECT_GE(killsAfterCommits, 10) << "too few kills landed after a commit to test anything";
}

}  // namespace
}  // namespace engine
