/*
 * Exercises a typed key-value store over an in-memory backend, once with commits on the calling
 * thread and once with a writer thread. Writes change what the store reads back immediately and
 * collect as pending changes; ending a frame hands them to the backend as one commit. The tests
 * compare the store's view with the backend's committed table, and move a fake clock by hand to
 * reach retry times. The fixture's raw backend pointer belongs to the store, so it is valid only
 * as long as that store.
 */
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "engine/store/MemoryStoreBackend.h"

namespace engine {
namespace {

// Every behaviour with commits on the main thread and on the writer thread.
class KeyValueStoreTest : public ::testing::TestWithParam<StoreCommits> {
 protected:
  // Closes the previous store before its replacement is built; the raw pointer is taken before
  // ownership moves into the new store.
  void Open(MemoryStoreBackend::Table initial = {}) {
    store.reset();
    auto owned = std::make_unique<MemoryStoreBackend>(std::move(initial));
    backend = owned.get();
    // Time comes from `now`, so retry pauses pass when a test advances it, without sleeping.
    store = std::make_unique<KeyValueStore>(std::move(owned),
                                            KeyValueStoreOptions{GetParam(), [this] { return now; }});
  }
  void SetUp() override { Open(); }
  // The end of a frame, and (with a writer) the wait for its commit, so the test reads it settled.
  void EndFrame() {
    store->CommitDirty();
    store->WaitForWriter();
  }

  ScopedLogCapture log;
  KeyValueStore::Clock::time_point now{};
  MemoryStoreBackend* backend = nullptr;
  // Declared last so that it is destroyed first, while the log capture and the `now` its clock
  // reads still exist.
  std::unique_ptr<KeyValueStore> store;
};

INSTANTIATE_TEST_SUITE_P(Commits, KeyValueStoreTest,
                         ::testing::Values(StoreCommits::Synchronous, StoreCommits::WriterThread),
                         [](const auto& info) {
                           // Becomes the suffix of the test name, which gtest limits to letters,
                           // digits and underscores.
                           return info.param == StoreCommits::Synchronous ? "Synchronous" : "WriterThread";
                         });

TEST_P(KeyValueStoreTest, TypedValuesReadBackAndMissingKeysGiveTheDefault) {
  store->SetInt("coins", INT_MIN);
  store->SetFloat("speed", -2.5f);
  store->SetString("name", "Ann");
  EXPECT_EQ(store->GetInt("coins", 7), INT_MIN);
  EXPECT_EQ(store->GetFloat("speed", 7.0f), -2.5f);
  EXPECT_EQ(store->GetString("name", "x"), "Ann");
  EXPECT_TRUE(store->HasKey("coins") && store->HasKey("speed") && store->HasKey("name"));

  EXPECT_FALSE(store->HasKey("missing"));
  EXPECT_EQ(store->GetInt("missing", 7), 7);
  EXPECT_EQ(store->GetFloat("missing", 1.25f), 1.25f);
  EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
  EXPECT_EQ(store->GetInt("missing"), 0);
  EXPECT_EQ(store->GetString("missing"), "");
  EXPECT_TRUE(log->Entries().empty()) << "a missing key is not worth a message";
}

TEST_P(KeyValueStoreTest, ReadingAnotherTypeGivesTheDefaultAndWarnsNamingBothTypes) {
  store->SetInt("an_int", 5);
  store->SetFloat("a_float", 0.5f);
  store->SetString("a_string", "text");
  struct Case {
    const char* key;
    const char* read;
    // Each read passes a default unlike the stored value, so a true result shows the default came
    // back.
    std::function<bool()> readsDefault;
    const char* stored;
  };
  const Case cases[] = {
      {"an_int", "float", [&] { return store->GetFloat("an_int", 9.0f) == 9.0f; }, "int"},
      {"an_int", "string", [&] { return store->GetString("an_int", "d") == "d"; }, "int"},
      {"a_float", "int", [&] { return store->GetInt("a_float", 9) == 9; }, "float"},
      {"a_float", "string", [&] { return store->GetString("a_float", "d") == "d"; }, "float"},
      {"a_string", "int", [&] { return store->GetInt("a_string", 9) == 9; }, "string"},
      {"a_string", "float", [&] { return store->GetFloat("a_string", 9.0f) == 9.0f; }, "string"},
  };
  for (const Case& c : cases) {
    // Emptied per case so the count below covers this single read.
    log->Clear();
    EXPECT_TRUE(c.readsDefault()) << c.key << " read as " << c.read;
    ASSERT_EQ(log->Entries().size(), 1u) << c.key << " read as " << c.read;
    const LogEntry entry = log->Entries()[0];
    EXPECT_EQ(entry.severity, LogSeverity::Warning);
    EXPECT_EQ(entry.text,
              fmt::format("Store key \"{}\" is stored as {} but was read as {}; returned the default value",
                          c.key, c.stored, c.read));
  }
  // The stored values are untouched by the wrong reads.
  EXPECT_EQ(store->GetInt("an_int"), 5);
  EXPECT_EQ(store->GetFloat("a_float"), 0.5f);
  EXPECT_EQ(store->GetString("a_string"), "text");
}

TEST_P(KeyValueStoreTest, WritingAnotherTypeReplacesValueAndType) {
  store->SetInt("k", 1);
  EndFrame();
  store->SetString("k", "one");
  EXPECT_EQ(store->GetString("k"), "one");
  // The key now holds a string, so the int read falls back to its default of -1.
  EXPECT_EQ(store->GetInt("k", -1), -1);
  store->SetFloat("k", 2.0f);
  EndFrame();
  EXPECT_EQ(store->GetFloat("k"), 2.0f);
  EXPECT_EQ(backend->Committed(), (MemoryStoreBackend::Table{{"k", 2.0f}}));
}

TEST_P(KeyValueStoreTest, CommitCarriesEveryChangedKeyOnceInOneBatch) {
  EXPECT_FALSE(store->HasPendingChanges());
  store->SetInt("coins", 1);
  store->SetInt("coins", 2);  // the same key twice in a frame is one change
  store->SetFloat("speed", 0.0f);
  store->SetString("name", "Ann");
  EndFrame();
  EXPECT_EQ(backend->CommitCount(), 1u);
  // coins, speed and name: the two writes to coins collapse into one change with the last value,
  // 2.
  EXPECT_EQ(backend->LastChangeCount(), 3u);
  EXPECT_FALSE(backend->LastClearedAll());
  EXPECT_EQ(backend->Committed(),
            (MemoryStoreBackend::Table{{"coins", 2}, {"speed", 0.0f}, {"name", "Ann"}}));
  EXPECT_FALSE(store->HasPendingChanges());

  EndFrame();
  EXPECT_EQ(backend->CommitCount(), 1u) << "nothing changed, nothing to commit";

  store->SetInt("coins", 2);
  store->SetString("name", "Ann");
  store->SetFloat("speed", 0.0f);
  EXPECT_FALSE(store->HasPendingChanges()) << "rewriting the same values changes nothing";

  // Comparing with == would treat this as unchanged and drop the write; the signbit check at the
  // end proves the new sign was committed.
  store->SetFloat("speed", -0.0f);  // a different float, even if it compares equal
  store->SetInt("coins", 3);
  EndFrame();
  EXPECT_EQ(backend->CommitCount(), 2u);
  EXPECT_EQ(backend->LastChangeCount(), 2u);
  EXPECT_TRUE(std::signbit(std::get<float>(backend->Committed().at("speed"))));
}

TEST_P(KeyValueStoreTest, DeletedKeysReadAsMissingAndAreCommittedAsDeletions) {
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  EndFrame();

  store->DeleteKey("a");
  store->DeleteKey("never_written");
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("a", -1), -1);
  EXPECT_TRUE(log->Entries().empty()) << "reading a deleted key is not a type mismatch";
  EXPECT_EQ(backend->Committed().count("a"), 1u) << "nothing reaches the backend before the commit";
  EndFrame();
  // Deleting never_written adds nothing, since that key did not exist; a is the one change.
  EXPECT_EQ(backend->LastChangeCount(), 1u);
  EXPECT_EQ(backend->Committed(), (MemoryStoreBackend::Table{{"b", 2}}));

  // Deleted and written again in one frame: the new value wins.
  store->DeleteKey("b");
  store->SetString("b", "back");
  EndFrame();
  EXPECT_EQ(backend->Committed(), (MemoryStoreBackend::Table{{"b", "back"}}));
}

TEST_P(KeyValueStoreTest, DeleteAllClearsTheCommittedTableBeforeLaterWrites) {
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  EndFrame();
  // Pending when DeleteAll runs, so this write must vanish with the committed keys rather than be
  // applied after the clear.
  store->SetInt("b", 3);
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("a") || store->HasKey("b"));
  EXPECT_TRUE(store->HasPendingChanges());
  store->SetInt("c", 4);
  EndFrame();
  EXPECT_TRUE(backend->LastClearedAll());
  // The clear comes first and the later write second; the reverse order would leave the table
  // empty.
  EXPECT_EQ(backend->Committed(), (MemoryStoreBackend::Table{{"c", 4}}));

  store->SetInt("d", 5);
  EndFrame();
  EXPECT_FALSE(backend->LastClearedAll()) << "a delete-all is committed once";
  EXPECT_EQ(backend->Committed().size(), 2u);
}

TEST_P(KeyValueStoreTest, FailedCommitsKeepEveryChangeAndRetryWithAGrowingPause) {
  store->SetInt("a", 1);
  store->SetInt("b", 1);
  EndFrame();

  backend->SetFailure(true, "database or disk is full");
  store->SetInt("a", 2);
  store->DeleteKey("b");
  store->SetString("c", "new");
  EndFrame();
  // One successful commit from the setup above plus the first failure.
  EXPECT_EQ(backend->Attempts(), 2u);
  // Every frame during the pause only gathers changes: 1 s, then 2, 4, 8, 16, and 30 at most.
  using std::chrono::milliseconds;
  for (const long pause : {1000, 2000, 4000, 8000, 16000, 30000, 30000}) {
    const size_t before = backend->Attempts();
    // One millisecond short of the pause must cause no attempt, and the next millisecond must
    // cause exactly one, which fails and starts the following pause.
    now += milliseconds(pause - 1);
    EndFrame();
    EXPECT_EQ(backend->Attempts(), before) << "retried before the pause of " << pause << " ms was over";
    now += milliseconds(1);
    EndFrame();
    EXPECT_EQ(backend->Attempts(), before + 1) << "no retry after the pause of " << pause << " ms";
  }
  store->SetInt("a", 3);
  // The backend still holds the values from before the failures; a refused commit must change none
  // of them.
  EXPECT_EQ(backend->Committed(), (MemoryStoreBackend::Table{{"a", 1}, {"b", 1}}));
  EXPECT_TRUE(store->HasPendingChanges());
  EXPECT_EQ(store->GetInt("a"), 3) << "reads see the newest values while the disk refuses them";
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_EQ(store->NotSavingReason(), "database or disk is full");
  EXPECT_EQ(log->Count("Could not save the store to memory: database or disk is full"), 1u)
      << "one line for a run of identical failures";
  // The keys are a, b and c; the deletion of b counts as a change.
  EXPECT_TRUE(log->Contains("Kept 3 changed key(s) in memory"));
  // Then a line a minute while it lasts: the retries above took 91 s.
  EXPECT_EQ(log->Count("Still cannot save the store to memory (database or disk is full)"), 1u);
  // Retries fall at 1, 3, 7, 15, 31, 61 and 91 s. The one at 61 s is the first past a minute, and
  // 91 s is just 30 s after it, so one line appears.
  EXPECT_TRUE(log->Contains("3 changed key(s) kept in memory for 1 min"));

  backend->SetFailure(true, "disk I/O error");
  // The clock has not moved since the last failure, so this attempt bypasses the pause.
  EXPECT_FALSE(store->Save()) << "Save tries at once";
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "disk I/O error")) << "a new reason is reported";

  backend->SetFailure(false);
  // Matches the longest pause, so a retry is due whatever the current pause has grown to.
  now += std::chrono::seconds(30);
  EndFrame();
  EXPECT_FALSE(store->HasPendingChanges());
  EXPECT_EQ(store->NotSavingReason(), "");
  EXPECT_EQ(backend->Committed(), (MemoryStoreBackend::Table{{"a", 3}, {"c", "new"}}));
  // One first failure, seven timed retries and the failed Save make nine.
  EXPECT_TRUE(log->Contains(LogSeverity::Info, "again after 9 failed commits"));

  // A new failure starts over with a short pause.
  backend->SetFailure(true);
  store->SetInt("a", 4);
  EndFrame();
  backend->SetFailure(false);
  // One second is enough because the success reset the pause; had it stayed at 30 s, a would still
  // be 3.
  now += std::chrono::seconds(1);
  EndFrame();
  EXPECT_EQ(backend->Committed().at("a"), StoreValue(4));
}

TEST_P(KeyValueStoreTest, FailedDeleteAllIsRetriedToo) {
  store->SetInt("a", 1);
  EndFrame();
  backend->SetFailure(true);
  store->DeleteAll();
  store->SetInt("b", 2);
  EndFrame();
  EXPECT_TRUE(log->Contains("and a delete-all"));
  // The refused commit left a in place: neither the clear nor the write of b may be applied alone.
  EXPECT_EQ(backend->Committed().size(), 1u);
  backend->SetFailure(false);
  EXPECT_TRUE(store->Save());
  EXPECT_EQ(backend->Committed(), (MemoryStoreBackend::Table{{"b", 2}}));
}

// A backend that says at the start it cannot save is not asked to: the changes stay in memory, the
// reason is the store's, and closing the store logs what is lost.
TEST_P(KeyValueStoreTest, ABackendThatCannotSaveKeepsEveryChangeInMemoryAndSaysWhy) {
  class ReadOnly final : public StoreBackend {
   public:
    StoreContents LoadAll() override { return {{"coins", StoreValue(7)}}; }
    StoreCommitResult Commit(const StoreCommit&) override {
      ADD_FAILURE() << "a read-only backend was asked to commit";
      return {false, "read-only"};
    }
    std::string Location() const override { return "a read-only file"; }
    std::string CannotSaveReason() const override { return "the save file is read-only"; }
  };
  // Destroys the fixture's store and its backend, so `backend` dangles from here and must not be
  // used in this test.
  store = std::make_unique<KeyValueStore>(std::make_unique<ReadOnly>(), KeyValueStoreOptions{GetParam(), {}});
  EXPECT_EQ(store->GetInt("coins"), 7);
  EXPECT_EQ(store->NotSavingReason(), "the save file is read-only");
  store->SetInt("coins", 8);
  EndFrame();
  // The refusal is known up front, so Save reports false without calling Commit, which would fail
  // the test.
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(store->UnsavedKeys(), 1u);
  EXPECT_EQ(store->GetInt("coins"), 8);
  store.reset();
  EXPECT_TRUE(
      log->Contains(LogSeverity::Error,
                    "The store lost 1 changed key(s) that could not be saved to a read-only file: the save "
                    "file is read-only"));
}

TEST_P(KeyValueStoreTest, AFreshStartSavesTheWipeAtOnceAndNothingTheSessionWritesAfterIt) {
  store->SetInt("Money", 500);
  EndFrame();
  store->SetInt("Money", 700);  // pending: must not come back either
  // Commits the wipe itself rather than waiting for the end of the frame, so the table is empty
  // before EndFrame runs.
  EXPECT_TRUE(store->DeleteAllForFreshStart());
  EXPECT_TRUE(backend->Committed().empty());
  EXPECT_TRUE(backend->LastClearedAll());
  EXPECT_FALSE(store->HasKey("Money"));
  EXPECT_TRUE(log->Contains(LogSeverity::Info, "kept in memory only"));

  // The running game writes its state back; the session still reads it, the backend never gets it.
  store->SetInt("Money", 800);
  store->SetString("level_loader_random_state", "{}");
  store->DeleteKey("level_loader_random_state");
  EndFrame();
  EXPECT_EQ(store->GetInt("Money"), 800);
  EXPECT_FALSE(store->HasKey("level_loader_random_state"));
  // Writes after the wipe are kept for reading but do not count as pending, so Save has nothing to
  // send and still returns true.
  EXPECT_FALSE(store->HasPendingChanges());
  store->SetInt("Money", 900);
  EXPECT_TRUE(store->Save());  // what a quit does
  EXPECT_TRUE(backend->Committed().empty());
}

TEST_P(KeyValueStoreTest, AFreshStartTheDiskRefusesIsReportedAndRetried) {
  store->SetInt("Money", 500);
  EndFrame();
  backend->SetFailure(true, "attempt to write a readonly database");
  EXPECT_FALSE(store->DeleteAllForFreshStart());
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "attempt to write a readonly database"));
  EXPECT_FALSE(log->Contains("kept in memory only"));
  EXPECT_EQ(backend->Committed().size(), 1u);
  // Written while the wipe is still waiting for its retry; it must stay out of that retry's
  // commit.
  store->SetInt("Money", 9);
  EndFrame();
  backend->SetFailure(false);
  // Moves past whichever pause is running, since none is longer.
  now += KeyValueStore::kLongestRetry;
  EndFrame();
  EXPECT_TRUE(backend->Committed().empty()) << "the wipe is retried, the later write is not saved";
  EXPECT_FALSE(store->HasPendingChanges());
}

TEST_P(KeyValueStoreTest, StartsFromTheBackendsCommittedContents) {
  // Replaces the default empty store so that these values come in through the backend's load, not
  // through setters.
  Open({{"level", 3}, {"volume", 0.75f}, {"seed", "abc"}});
  EXPECT_EQ(store->GetInt("level"), 3);
  EXPECT_EQ(store->GetFloat("volume"), 0.75f);
  EXPECT_EQ(store->GetString("seed"), "abc");
  EXPECT_FALSE(store->HasPendingChanges());
  store->SetInt("level", 3);
  EXPECT_FALSE(store->HasPendingChanges()) << "loaded values count as committed";
}

}  // namespace
}  // namespace engine
