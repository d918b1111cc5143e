// The store's writer thread against a backend the test holds up: the end of a frame never waits
// for the disk, frames that come while a batch is being written go together into the next one, a
// failed batch comes back with the newest values, and closing the store writes everything. These
// tests also run under ThreadSanitizer (tests/tsan).
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStoreBackend.h"

namespace engine {
namespace {

// A memory backend whose commits wait at a gate the test opens, and that can refuse one commit.
class GatedBackend final : public StoreBackend {
 public:
  struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = true;
    bool failNext = false;
    int waiting = 0;                                // commits held at the gate
    std::vector<std::vector<std::string>> batches;  // the keys of every commit tried, in order
    MemoryStoreBackend::Table committed;
  };
  explicit GatedBackend(std::shared_ptr<Shared> shared) : _shared(std::move(shared)) {}

  StoreContents LoadAll() override { return {}; }
  StoreCommitResult Commit(const StoreCommit& commit) override {
    std::unique_lock lock(_shared->mutex);
    std::vector<std::string> keys;
    for (const StoreChange& change : commit.changes) keys.emplace_back(change.key);
    if (commit.clearAll) keys.insert(keys.begin(), "*clear*");
    _shared->batches.push_back(keys);
    ++_shared->waiting;
    _shared->changed.notify_all();
    _shared->changed.wait(lock, [this] { return _shared->open; });
    --_shared->waiting;
    if (_shared->failNext) {
      _shared->failNext = false;
      return {false, "refused by the test"};
    }
    if (commit.clearAll) _shared->committed.clear();
    for (const StoreChange& change : commit.changes) {
      if (change.value)
        _shared->committed.insert_or_assign(std::string(change.key), *change.value);
      else
        _shared->committed.erase(std::string(change.key));
    }
    return {};
  }
  std::string Location() const override { return "the gated backend"; }

 private:
  std::shared_ptr<Shared> _shared;
};

class StoreWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = std::make_unique<KeyValueStore>(
        std::make_unique<GatedBackend>(shared),
        KeyValueStoreOptions{StoreCommits::WriterThread, [this] { return now; }});
    ASSERT_TRUE(store->CommitsOnWriterThread());
  }
  void Close() {
    std::lock_guard lock(shared->mutex);
    shared->open = false;
  }
  void Open() {
    std::lock_guard lock(shared->mutex);
    shared->open = true;
    shared->changed.notify_all();
  }
  // Until the writer is held at the gate with a batch.
  void AwaitHeld() {
    std::unique_lock lock(shared->mutex);
    shared->changed.wait(lock, [this] { return shared->waiting > 0; });
  }
  std::vector<std::vector<std::string>> Batches() {
    std::lock_guard lock(shared->mutex);
    return shared->batches;
  }
  MemoryStoreBackend::Table Committed() {
    std::lock_guard lock(shared->mutex);
    return shared->committed;
  }

  ScopedLogCapture log;
  std::shared_ptr<GatedBackend::Shared> shared = std::make_shared<GatedBackend::Shared>();
  KeyValueStore::Clock::time_point now{};
  std::unique_ptr<KeyValueStore> store;
};

using Keys = std::vector<std::string>;

TEST_F(StoreWriterTest, FramesThatComeWhileABatchIsWrittenGoTogetherIntoTheNext) {
  Close();
  store->SetInt("coins", 1);
  store->SetInt("a", 1);
  store->CommitDirty();  // handed over; returns although the writer is held
  AwaitHeld();
  for (int frame = 2; frame <= 4; ++frame) {
    store->SetInt("coins", frame);
    store->SetInt("b" + std::to_string(frame), frame);
    store->CommitDirty();  // the writer is busy: nothing handed over
  }
  EXPECT_EQ(store->GetInt("coins"), 4);
  EXPECT_TRUE(store->HasPendingChanges());
  Open();
  EXPECT_TRUE(store->Save());
  EXPECT_EQ(Batches(), (std::vector<Keys>{{"coins", "a"}, {"coins", "b2", "b3", "b4"}}));
  EXPECT_EQ(Committed(),
            (MemoryStoreBackend::Table{{"coins", 4}, {"a", 1}, {"b2", 2}, {"b3", 3}, {"b4", 4}}));
}

TEST_F(StoreWriterTest, AFailedBatchComesBackWithTheNewestValues) {
  store->SetInt("kept", 1);
  store->SetInt("gone", 1);
  EXPECT_TRUE(store->Save());

  {
    std::lock_guard lock(shared->mutex);
    shared->failNext = true;
  }
  Close();
  store->SetInt("kept", 2);     // changed in the failed batch only
  store->SetInt("changed", 1);  // changed again while that batch was being written
  store->DeleteKey("gone");     // a deletion in the failed batch
  store->CommitDirty();
  AwaitHeld();
  store->SetInt("changed", 2);
  store->SetString("later", "x");
  Open();
  store->WaitForWriter();
  EXPECT_TRUE(log->Contains(LogSeverity::Error,
                            "Could not save the store to the gated backend: refused by the test"));
  EXPECT_EQ(store->NotSavingReason(), "refused by the test");
  EXPECT_TRUE(store->Save());
  const std::vector<Keys> batches = Batches();
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[2], (Keys{"changed", "later", "kept", "gone"}))
      << "the retry carries the later frame's keys and the failed batch's other keys, once each";
  EXPECT_EQ(Committed(), (MemoryStoreBackend::Table{{"kept", 2}, {"changed", 2}, {"later", "x"}}));
  EXPECT_EQ(store->NotSavingReason(), "");
}

TEST_F(StoreWriterTest, ADeleteAllAfterAFailedBatchSupersedesIt) {
  store->SetInt("old", 1);
  EXPECT_TRUE(store->Save());
  {
    std::lock_guard lock(shared->mutex);
    shared->failNext = true;
  }
  Close();
  store->SetInt("lost", 1);
  store->CommitDirty();
  AwaitHeld();
  store->DeleteAll();
  store->SetInt("new", 1);
  Open();
  EXPECT_TRUE(store->Save());
  EXPECT_EQ(Batches().back(), (Keys{"*clear*", "new"}));
  EXPECT_EQ(Committed(), (MemoryStoreBackend::Table{{"new", 1}}));
}

TEST_F(StoreWriterTest, ClosingTheStoreWritesWhatWasHandedOverAndWhatWasNot) {
  Close();
  store->SetInt("first", 1);
  store->CommitDirty();
  AwaitHeld();
  store->SetInt("second", 2);
  Open();
  store.reset();
  EXPECT_EQ(Committed(), (MemoryStoreBackend::Table{{"first", 1}, {"second", 2}}));
}

// At quit the writer is told to end before anyone waits for it; what it held is saved first, and
// frames after that commit on the main thread.
TEST_F(StoreWriterTest, StoppingTheWriterSavesWhatItHeldAndLaterFramesCommitAtOnce) {
  Close();
  store->SetInt("first", 1);
  store->CommitDirty();
  AwaitHeld();
  store->SetInt("second", 2);
  Open();
  store->StopWriter();
  store->StopWriter();
  EXPECT_FALSE(store->CommitsOnWriterThread());
  EXPECT_FALSE(store->HasPendingChanges());
  EXPECT_EQ(Committed(), (MemoryStoreBackend::Table{{"first", 1}, {"second", 2}}));
  store->SetInt("third", 3);
  store->CommitDirty();
  EXPECT_FALSE(store->HasPendingChanges()) << "committed before CommitDirty returned";
  EXPECT_EQ(Batches(), (std::vector<Keys>{{"first"}, {"second"}, {"third"}}));
  store->SetInt("fourth", 4);
  store.reset();
  EXPECT_EQ(Committed().count("fourth"), 1u);
}

}  // namespace
}  // namespace engine
