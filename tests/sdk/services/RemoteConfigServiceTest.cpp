// The remote configuration against a real HTTP server on 127.0.0.1 and real files; its worker thread
// runs the continuations. This file also runs under ThreadSanitizer.
#include "sdk/services/RemoteConfigService.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "tests/support/TempDir.h"

using sdk::ConfigValue;
using sdk::FetchStatus;
using sdk::RemoteConfigService;
using sdk::TaskStatus;
using sdk::ValueSource;

namespace sdk {
// Lets GoogleTest print a ConfigValue in failure messages. It is found through the argument's
// namespace, so it has to stand in sdk and not in the anonymous namespace below.
void PrintTo(const ConfigValue& value, std::ostream* out) {
  // Indexed by the numeric value of ValueSource, so the names must keep the order of its
  // enumerators.
  static const char* const kSources[] = {"static", "default", "remote"};
  *out << kSources[static_cast<int>(value.Source())] << " \"" << value.StringValue() << "\"";
}
}  // namespace sdk

namespace {

// A server on an ephemeral port of 127.0.0.1 whose answer the test sets.
class TestServer {
 public:
  TestServer() {
    _server.Get("/config", [this](const httplib::Request&, httplib::Response& response) {
      // Counted before any stall, so a test can wait for Requests() to change and know that its
      // fetch is now held by the server.
      ++_requests;
      Reply reply;
      {
        std::lock_guard lock(_mutex);
        // Copied under the lock because Answer() may replace the reply from the test's thread
        // while a request is being served.
        reply = _reply;
      }
      if (reply.stallSeconds > 0) {
        std::unique_lock lock(_mutex);
        // The wait gives up the mutex, so Answer() and the destructor can still take it during a
        // stall. The flag covers a release that comes before the wait begins, which a notification
        // alone would miss.
        _release.wait_for(lock, std::chrono::duration<double>(reply.stallSeconds),
                          [this] { return _released; });
      }
      response.status = reply.status;
      response.set_content(reply.body, "application/json");
    });
    _port = _server.bind_to_any_port("127.0.0.1");
    // Started in the constructor's body, when all members exist, including those declared after
    // the thread.
    _thread = std::thread([this] { _server.listen_after_bind(); });
    // Bound before listening: connections made meanwhile wait in the backlog.
  }
  ~TestServer() {
    {
      std::lock_guard lock(_mutex);
      // Stalled handlers are let go before the server is stopped and joined. Otherwise the join
      // would have to sit out the stall, up to a minute in the destruction test.
      _released = true;
    }
    _release.notify_all();
    _server.stop();
    _thread.join();
  }
  // Sets the reply for requests that arrive from now on; one already stalled keeps the copy it
  // took.
  void Answer(int status, std::string body, double stallSeconds = 0) {
    std::lock_guard lock(_mutex);
    _reply = Reply{status, std::move(body), stallSeconds};
  }
  [[nodiscard]] std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/config"; }
  [[nodiscard]] int Requests() const { return _requests.load(); }

 private:
  struct Reply {
    int status = 200;
    std::string body = "{}";
    double stallSeconds = 0;
  };
  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
  std::mutex _mutex;
  std::condition_variable _release;
  bool _released = false;
  Reply _reply;
  std::atomic<int> _requests{0};
};

// A port of 127.0.0.1 that was free a moment ago: nothing listens there.
int FreePort() {
  // The port is left at zero in the address, which asks the kernel to choose one, and getsockname
  // then tells which. Closing the socket without listening leaves a port that refuses connections.
  // The result is 0 if either call fails.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

// A continuation's outcome, waited for by the test.
struct Outcome {
  std::promise<std::pair<TaskStatus, std::thread::id>> promise;
  sdk::IRemoteConfig::Continuation Continuation() {
    // The thread's id travels with the status, so Wait() can check where the continuation ran.
    return [this](TaskStatus status) { promise.set_value({status, std::this_thread::get_id()}); };
  }
  TaskStatus Wait() {
    auto future = promise.get_future();
    EXPECT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    auto [status, thread] = future.get();
    EXPECT_NE(thread, std::this_thread::get_id()) << "continuations run off the calling thread";
    return status;
  }
};

class RemoteConfigServiceTest : public ::testing::Test {
 protected:
  std::unique_ptr<RemoteConfigService> Make(std::string source, double timeout = 2.0) {
    RemoteConfigService::Options options;
    options.source = std::move(source);
    options.dataDir = dir.Path();
    options.timeout = timeout;
    // The service takes its time from the test, so cache ages can be set without sleeping. The
    // clock is atomic because the worker may read it while the test moves it.
    options.wallClock = [this] { return clock.load(); };
    return std::make_unique<RemoteConfigService>(std::move(options));
  }
  // Turns the asynchronous call into a blocking one for tests that need a step finished before the
  // next. The default cache duration of 0 makes the service ask its source.
  static TaskStatus Fetch(sdk::IRemoteConfig& service, uint32_t cache = 0) {
    Outcome outcome;
    service.FetchAsync(cache, outcome.Continuation());
    return outcome.Wait();
  }
  static TaskStatus Activate(sdk::IRemoteConfig& service) {
    Outcome outcome;
    service.ActivateAsync(outcome.Continuation());
    return outcome.Wait();
  }
  // Setting defaults is expected to succeed in every test, so the check is made here.
  static void Defaults(sdk::IRemoteConfig& service,
                       std::vector<std::pair<std::string, sdk::RemoteDefault>> values) {
    Outcome outcome;
    service.SetDefaultsAsync(std::move(values), outcome.Continuation());
    EXPECT_EQ(outcome.Wait(), TaskStatus::Completed);
  }
  size_t Errors() {
    size_t n = 0;
    for (const auto& entry : log->Entries()) n += entry.severity == engine::LogSeverity::Error ? 1 : 0;
    return n;
  }

  testsupport::TempDir dir;
  engine::ScopedLogCapture log;
  std::atomic<double> clock{1'000'000.0};
};

TEST_F(RemoteConfigServiceTest, FetchedValuesAreActiveAfterActivationAndTheDefaultsBefore) {
  TestServer server;
  server.Answer(200, R"({"enable_banner": true, "cooldown": 45, "ratio": 2.5, "greeting": "hi"})");
  auto service = Make(server.Url());
  Defaults(*service, {{"enable_banner", false}, {"cooldown", int64_t{30}}, {"only_default", "d"}});
  // No fetch has been made yet; setting the defaults does not count as one.
  EXPECT_EQ(service->LastFetchStatus(), FetchStatus::Pending);
  EXPECT_EQ(service->GetValue("cooldown"), ConfigValue("30", ValueSource::Default));

  EXPECT_EQ(Fetch(*service), TaskStatus::Completed);
  EXPECT_EQ(service->LastFetchStatus(), FetchStatus::Success);
  EXPECT_EQ(service->GetValue("cooldown"), ConfigValue("30", ValueSource::Default))
      << "fetched, not yet active";

  EXPECT_EQ(Activate(*service), TaskStatus::Completed);
  // Booleans and numbers of the JSON body are held as text: true becomes "true" and 2.5 becomes
  // "2.5".
  EXPECT_EQ(service->GetValue("enable_banner"), ConfigValue("true", ValueSource::Remote));
  EXPECT_EQ(service->GetValue("cooldown"), ConfigValue("45", ValueSource::Remote));
  EXPECT_EQ(service->GetValue("ratio"), ConfigValue("2.5", ValueSource::Remote));
  EXPECT_EQ(service->GetValue("greeting"), ConfigValue("hi", ValueSource::Remote));
  // Activation lays the fetched values over the defaults, so a key the server did not send still
  // falls back.
  EXPECT_EQ(service->GetValue("only_default"), ConfigValue("d", ValueSource::Default));
  EXPECT_EQ(service->GetValue("unknown"), ConfigValue());
  // The default stays readable although a remote value of 45 now covers it.
  EXPECT_EQ(service->GetDefaultValue("cooldown"), ConfigValue("30", ValueSource::Default));
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(RemoteConfigServiceTest, AFailedFetchKeepsTheValuesAndLogsOneErrorNamingTheSource) {
  struct Case {
    const char* title;
    int status;
    std::string body;
    double stall;
    const char* reason;  // part of the error line
  };
  const std::vector<Case> cases = {
      {"server error", 500, R"({"cooldown": 1})", 0, "answered HTTP 500"},
      {"not found", 404, "", 0, "answered HTTP 404"},
      {"malformed body", 200, R"({"cooldown": )", 0, "not JSON"},
      {"not an object", 200, "[1, 2]", 0, "not a JSON object"},
      {"a value of the wrong kind", 200, R"({"cooldown": [1]})", 0, "\"cooldown\" is array"},
      {"stalled server", 200, R"({"cooldown": 1})", 5, "no answer within 0.3 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TestServer server;
    auto service = Make(server.Url(), 0.3);
    server.Answer(200, R"({"cooldown": 45})");
    // A good value is active before the failure, so the test can tell "kept the old value" from
    // "had none".
    ASSERT_EQ(Fetch(*service), TaskStatus::Completed);
    ASSERT_EQ(Activate(*service), TaskStatus::Completed);
    // Clears what the successful part logged, so the count of one below belongs to the failure
    // alone.
    log->Clear();

    server.Answer(c.status, c.body, c.stall);
    EXPECT_EQ(Fetch(*service), TaskStatus::Failed);
    EXPECT_EQ(service->LastFetchStatus(), FetchStatus::Failure);
    // With nothing new fetched, activation still completes, and it adds no second error.
    EXPECT_EQ(Activate(*service), TaskStatus::Completed) << "activation still runs";
    EXPECT_EQ(service->GetValue("cooldown"), ConfigValue("45", ValueSource::Remote)) << "the old value stays";
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, server.Url()));
    EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, c.reason));
  }
}

TEST_F(RemoteConfigServiceTest, FileSourcesAndSourcesThatAreNotThere) {
  // A source may also be a plain path, which the service reads in place of asking a server.
  const auto file = dir.Path() / "remote.json";
  std::ofstream(file) << R"({"enable_banner": false, "cooldown": -3})";
  struct Case {
    std::string source;
    TaskStatus status;
    const char* logged;
  };
  // The port is taken before the table is built, and nothing listens on it when the case runs, so
  // the connection is refused at once and no timeout is needed.
  const int closedPort = FreePort();
  const std::vector<Case> cases = {
      {file.string(), TaskStatus::Completed, "fetched 2 values"},
      {(dir.Path() / "missing.json").string(), TaskStatus::Failed, "missing.json failed: it cannot be read"},
      {"http://127.0.0.1:" + std::to_string(closedPort) + "/config", TaskStatus::Failed,
       "the request failed"},
      {"", TaskStatus::Failed, "no remote configuration source is set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    log->Clear();
    auto service = Make(c.source);
    EXPECT_EQ(Fetch(*service), c.status);
    EXPECT_TRUE(log->Contains(c.logged));
    if (c.status == TaskStatus::Completed) {
      Activate(*service);
      EXPECT_EQ(service->GetValue("cooldown"), ConfigValue("-3", ValueSource::Remote));
    }
    // The service goes before its state file is removed, so it cannot write the file again.
    // Without the removal, values kept by one case would be loaded by the next.
    service.reset();
    std::filesystem::remove(dir.Path() / RemoteConfigService::kStateFileName);
  }
}

TEST_F(RemoteConfigServiceTest, TheCacheDurationSparesTheSourceAndTheNextLaunchStartsFromTheKeptValues) {
  TestServer server;
  server.Answer(200, R"({"cooldown": 45})");
  {
    auto service = Make(server.Url());
    EXPECT_EQ(Fetch(*service, 300), TaskStatus::Completed);
    EXPECT_EQ(Activate(*service), TaskStatus::Completed);
    // The fetch was made at 1000000 s, so its age is now 299 s, one second short of the duration.
    clock = clock + 299;
    // The new answer must go unseen for now: the fetch below completes from the cache and the
    // server's count stays at 1.
    server.Answer(200, R"({"cooldown": 50})");
    EXPECT_EQ(Fetch(*service, 300), TaskStatus::Completed);
    EXPECT_EQ(server.Requests(), 1) << "within the cache duration";
  }
  // The next launch: the activated value at once, and the cache still counts.
  auto next = Make(server.Url());
  // Read before this service has been asked to fetch or activate, so the value can only come from
  // the state file left by the first one.
  EXPECT_EQ(next->GetValue("cooldown"), ConfigValue("45", ValueSource::Remote));
  EXPECT_EQ(Fetch(*next, 300), TaskStatus::Completed);
  EXPECT_EQ(server.Requests(), 1);
  clock = clock + 2;  // 301 s after the fetch
  EXPECT_EQ(Fetch(*next, 300), TaskStatus::Completed);
  EXPECT_EQ(server.Requests(), 2);
  Activate(*next);
  EXPECT_EQ(next->GetValue("cooldown"), ConfigValue("50", ValueSource::Remote));
  EXPECT_EQ(Fetch(*next, 0), TaskStatus::Completed);
  EXPECT_EQ(server.Requests(), 3) << "a cache duration of 0 always asks";
  // Closed first, so two services do not use the state file at the same time.
  next.reset();
  // Another source: the kept fetch says nothing about it.
  TestServer other;
  other.Answer(200, R"({"cooldown": 7})");
  auto elsewhere = Make(other.Url());
  // The last fetch from the first server happened at this same clock reading, well within 300 s.
  // The request counted below shows that the kept fetch is tied to its source.
  EXPECT_EQ(Fetch(*elsewhere, 300), TaskStatus::Completed);
  EXPECT_EQ(other.Requests(), 1);
}

TEST_F(RemoteConfigServiceTest, ADamagedStateFileIsMovedAsideAndTheServiceStartsFromTheDefaults) {
  const auto state = dir.Path() / RemoteConfigService::kStateFileName;
  // The first text is broken JSON, the second is a valid state, and the third is valid JSON whose
  // "active" is an array where an object belongs.
  for (const char* content :
       {"{not json", R"({"format": 1, "active": {"cooldown": "45"}})", R"({"format": 1, "active": [1]})"}) {
    SCOPED_TRACE(content);
    log->Clear();
    std::ofstream(state) << content;
    auto service = Make("");
    // Picks out the second text, the control case: it must load without an error and stay where it
    // is.
    const bool wellFormed = std::string(content).find("\"cooldown\": \"45\"}}") != std::string::npos;
    if (wellFormed) {
      EXPECT_EQ(service->GetValue("cooldown"), ConfigValue("45", ValueSource::Remote));
      EXPECT_EQ(Errors(), 0u);
      continue;
    }
    // No operation has been started yet, so the state file is read and moved aside while the
    // service is being constructed.
    EXPECT_EQ(service->GetValue("cooldown"), ConfigValue());
    EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, state.string()));
    EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "Moved the file to"));
    EXPECT_FALSE(std::filesystem::exists(state));
  }
  // Three texts were written and two were damaged, so two renamed files must remain, under
  // different names.
  size_t asides = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    asides += entry.path().filename().string().find(".damaged-") != std::string::npos ? 1 : 0;
  EXPECT_EQ(asides, 2u) << "nothing is deleted";
}

// The start-up chain as the integration runs it: each step asked from the previous one's
// continuation, on the worker thread, while the main thread reads values.
TEST_F(RemoteConfigServiceTest, ContinuationsMayChainTheNextStepWhileOtherThreadsRead) {
  TestServer server;
  server.Answer(200, R"({"cooldown": 45})");
  auto service = Make(server.Url());
  std::promise<void> done;
  std::vector<std::string> steps;  // written by the worker only, read after `done`
  // The continuations hold references to locals of this test, which is sound because the test
  // waits for the last one. They also call back into the service, so it must not hold a lock those
  // calls need while running them.
  service->SetDefaultsAsync({{"cooldown", int64_t{30}}}, [&](TaskStatus s) {
    steps.push_back(std::string("defaults ") + std::string(sdk::TaskStatusName(s)));
    service->FetchAsync(0, [&](TaskStatus f) {
      steps.push_back(std::string("fetch ") + std::string(sdk::TaskStatusName(f)) + " " +
                      std::string(sdk::FetchStatusName(service->LastFetchStatus())));
      service->ActivateAsync([&](TaskStatus a) {
        steps.push_back(std::string("activate ") + std::string(sdk::TaskStatusName(a)) + " " +
                        service->GetValue("cooldown").StringValue());
        // Comes after the last write to the steps. Setting the promise is what makes them visible
        // to the main thread, so nothing may be added to the list afterwards.
        done.set_value();
      });
    });
  });
  std::set<std::string> seen;
  auto future = done.get_future();
  // Polls without blocking, so the main thread keeps reading values while the worker changes them.
  while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
    seen.insert(service->GetValue("cooldown").StringValue());
  EXPECT_EQ(steps, (std::vector<std::string>{"defaults Completed", "fetch Completed Success",
                                             "activate Completed 45"}));
  // The three allowed readings follow the chain: empty before the defaults, 30 once they are set,
  // 45 after activation. Which of them are seen depends on timing, so none is required.
  for (const std::string& value : seen) EXPECT_TRUE(value == "" || value == "30" || value == "45") << value;
}

TEST_F(RemoteConfigServiceTest, DestructionCutsAStalledFetchShortAndDropsWhatWaits) {
  TestServer server;
  // The stall and the service's own timeout are both a minute, so neither can end the fetch within
  // the 30 s allowed below.
  server.Answer(200, "{}", 60);
  auto service = Make(server.Url(), 60);
  std::atomic<int> continued{0};
  service->FetchAsync(0, [&](TaskStatus) { ++continued; });
  // Queued behind the stalled fetch, so it is still waiting when the service is destroyed.
  service->ActivateAsync([&](TaskStatus) { ++continued; });
  while (server.Requests() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const auto start = std::chrono::steady_clock::now();
  service.reset();
  // Far below the minute the fetch would wait: the cut, not the timeout, ended it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  // The interrupted fetch may or may not still report, so 0 and 1 are both accepted; 2 would mean
  // the activation ran as well.
  EXPECT_LE(continued.load(), 1) << "the waiting activation was dropped";
}

// The threads of this process, as the kernel lists them.
int ThreadCount() {
  // Linux keeps one directory per thread there. Entries starting with a dot are the folder itself
  // and its parent, so they are skipped. If the folder cannot be opened the count is 0.
  int count = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (const dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.' ? 1 : 0;
    closedir(tasks);
  }
  return count;
}

// The worker starts with the first operation: a service asked for nothing costs no thread, to
// start or to stop.
TEST_F(RemoteConfigServiceTest, TheWorkerStartsWithTheFirstOperation) {
  // The count covers the whole process, so this test starts no TestServer, whose threads would
  // change it.
  const int before = ThreadCount();
  auto idle = Make("");
  EXPECT_EQ(ThreadCount(), before);
  // With no worker started there is nothing to wait for, and the call must return instead of
  // blocking.
  idle->WaitIdle();
  idle.reset();

  auto service = Make("");
  EXPECT_EQ(Fetch(*service), TaskStatus::Failed) << "no source";
  // Even a fetch that fails starts the worker, and the thread stays afterwards for later
  // operations.
  EXPECT_EQ(ThreadCount(), before + 1);
  Defaults(*service, {{"a", std::string("1")}});
  EXPECT_EQ(ThreadCount(), before + 1) << "one worker for every operation";
  EXPECT_EQ(service->GetValue("a").StringValue(), "1");
}

}  // namespace
