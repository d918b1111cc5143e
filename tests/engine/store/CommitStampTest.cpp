// The time of the last commit, kept with the save: written by every commit that changes something,
// read back once by the next opening, and refused with a warning when it is not a time.
#include <gtest/gtest.h>

#include <memory>

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStoreBackend.h"
#include "engine/time/WallClock.h"

using namespace engine;

namespace {

using Table = MemoryStoreBackend::Table;

std::unique_ptr<KeyValueStore> Open(const Table& table) {
  return std::make_unique<KeyValueStore>(std::make_unique<MemoryStoreBackend>(table));
}

const Table& Committed(const KeyValueStore& store) {
  return dynamic_cast<const MemoryStoreBackend&>(store.Backend()).Committed();
}

TEST(CommitStampTest, EveryCommitOfAChangeCarriesTheClockAndTheNextOpeningReadsItOnce) {
  auto clock = std::make_shared<ManualWallClock>(4'102'444'800.25);  // 2100: past any 32-bit time
  auto store = Open({});
  store->StampCommits(clock);
  EXPECT_FALSE(store->TakePreviousCommitStamp()) << "a new save has none";
  store->SetInt("Money", 5);
  store->CommitDirty();
  ASSERT_EQ(Committed(*store).count(std::string(KeyValueStore::kCommitStampKey)), 1u);
  EXPECT_EQ(std::get<std::string>(Committed(*store).at(std::string(KeyValueStore::kCommitStampKey))),
            "4102444800.250");

  clock->Advance(60);
  store->CommitDirty();  // nothing changed: nothing committed, the stamp stays
  EXPECT_EQ(std::get<std::string>(Committed(*store).at(std::string(KeyValueStore::kCommitStampKey))),
            "4102444800.250");
  store->DeleteAll();  // wiping the save keeps the time of that commit
  store->CommitDirty();
  EXPECT_EQ(Committed(*store).size(), 1u);

  auto reopened = Open(Committed(*store));
  reopened->StampCommits(clock);
  EXPECT_EQ(reopened->TakePreviousCommitStamp(), 4'102'444'860.25);
  EXPECT_FALSE(reopened->TakePreviousCommitStamp()) << "once per opening";
}

TEST(CommitStampTest, AStoreThatDoesNotStampWritesNoTime) {
  auto store = Open({});
  store->SetInt("Money", 5);
  store->CommitDirty();
  EXPECT_EQ(Committed(*store).size(), 1u);
  EXPECT_FALSE(store->TakePreviousCommitStamp());
}

TEST(CommitStampTest, AStampThatIsNotATimeIsReportedAndTakenAsUnknown) {
  ScopedLogCapture log;
  const std::string key(KeyValueStore::kCommitStampKey);
  for (const StoreValue& damaged :
       {StoreValue(std::string("yesterday")), StoreValue(std::string("12abc")), StoreValue(std::string("")),
        StoreValue(std::string("inf")), StoreValue(7)}) {
    auto store = Open({{key, damaged}});
    store->StampCommits(std::make_shared<ManualWallClock>(1000));
    EXPECT_FALSE(store->TakePreviousCommitStamp());
  }
  EXPECT_TRUE(log->Contains(LogSeverity::Warning, "holds \"yesterday\", not a time"));
  EXPECT_TRUE(log->Contains(LogSeverity::Warning, "is stored as int"));
}

}  // namespace
