/*
 * Checks the static preference calls against the engine's current store and against no store at
 * all. The engine is built with a store whose backend forwards commits to a table owned by the
 * test, which lets a test destroy the engine and still inspect what was saved. With an engine,
 * calls act on that store; without one, reads silently return the caller's default and writes are
 * dropped with an error.
 */
#include "engine/store/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStoreBackend.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Hands the engine store's commits to a table the test keeps, so they outlive the engine.
class KeptBackend final : public StoreBackend {
 public:
  // Holds a reference without owning it, so the table must outlive this adapter.
  explicit KeptBackend(MemoryStoreBackend& kept) : _kept(kept) {}
  StoreContents LoadAll() override { return _kept.LoadAll(); }
  StoreCommitResult Commit(const StoreCommit& commit) override { return _kept.Commit(commit); }
  std::string Location() const override { return _kept.Location(); }

 private:
  MemoryStoreBackend& _kept;
};

// An engine whose store commits into `backend`.
class PlayerPrefsTest : public testsupport::EngineTest {
 protected:
  // Builds the engine itself through MakeEngine rather than calling EngineTest::SetUp, because the
  // store has to be in the options before the engine is created.
  void SetUp() override {
    auto owned = std::make_unique<KeyValueStore>(std::make_unique<KeptBackend>(*backend));
    // Taken before the move, after which `owned` is empty.
    store = owned.get();
    EngineOptions options;
    options.store = std::move(owned);
    MakeEngine(std::move(options));
  }

  std::unique_ptr<MemoryStoreBackend> kept = std::make_unique<MemoryStoreBackend>();
  MemoryStoreBackend* backend = kept.get();
  // Invalid once the engine is destroyed.
  KeyValueStore* store = nullptr;  // the engine's
};

TEST_F(PlayerPrefsTest, CallsGoToTheCurrentStore) {
  EXPECT_EQ(PlayerPrefs::Current(), store);
  PlayerPrefs::SetInt("i", 4);
  PlayerPrefs::SetFloat("f", 1.5f);
  PlayerPrefs::SetString("s", "text");
  PlayerPrefs::SetInt("gone", 1);
  PlayerPrefs::DeleteKey("gone");
  EXPECT_EQ(store->GetInt("i"), 4);
  EXPECT_EQ(PlayerPrefs::GetInt("i", 9), 4);
  EXPECT_EQ(PlayerPrefs::GetFloat("f", 9.0f), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetString("s", "d"), "text");
  EXPECT_TRUE(PlayerPrefs::HasKey("s"));
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
  EXPECT_EQ(PlayerPrefs::GetInt("gone", 9), 9);

  PlayerPrefs::Save();
  // gone was set and deleted before the commit, so it leaves no trace in the table.
  EXPECT_EQ(backend->Committed(), (MemoryStoreBackend::Table{{"i", 4}, {"f", 1.5f}, {"s", "text"}}));
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
  EXPECT_TRUE(backend->Committed().empty());
  EXPECT_TRUE(log->Entries().empty());
}

TEST_F(PlayerPrefsTest, WithoutAStoreReadsGiveDefaultsAndEachWriteIsDroppedWithOneError) {
  PlayerPrefs::SetInt("kept", 1);
  engine.reset();  // commits, and no store is open any more
  EXPECT_EQ(PlayerPrefs::Current(), nullptr);

  EXPECT_FALSE(PlayerPrefs::HasKey("kept"));
  EXPECT_EQ(PlayerPrefs::GetInt("kept", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetFloat("kept", 2.5f), 2.5f);
  EXPECT_EQ(PlayerPrefs::GetString("kept", "d"), "d");
  EXPECT_TRUE(log->Entries().empty());

  struct Case {
    std::function<void()> call;
    const char* expected;
  };
  const Case cases[] = {
      {[] { PlayerPrefs::SetInt("k", 1); }, "PlayerPrefs.SetInt(\"k\") was dropped: no store is open"},
      {[] { PlayerPrefs::SetFloat("k", 1.0f); }, "PlayerPrefs.SetFloat(\"k\") was dropped: no store is open"},
      {[] { PlayerPrefs::SetString("k", "v"); },
       "PlayerPrefs.SetString(\"k\") was dropped: no store is open"},
      {[] { PlayerPrefs::DeleteKey("kept"); },
       "PlayerPrefs.DeleteKey(\"kept\") was dropped: no store is open"},
      {[] { PlayerPrefs::DeleteAll(); }, "PlayerPrefs.DeleteAll() was dropped: no store is open"},
      {[] { PlayerPrefs::Save(); }, "PlayerPrefs.Save() was dropped: no store is open"},
  };
  for (const Case& c : cases) {
    // Cleared so that the next check sees the single error of this call.
    log->Clear();
    c.call();
    ASSERT_EQ(log->Entries().size(), 1u) << c.expected;
    EXPECT_EQ(log->Entries()[0].severity, LogSeverity::Error);
    EXPECT_EQ(log->Entries()[0].text, c.expected);
  }
  // DeleteKey("kept") and DeleteAll ran above, so an entry still holding 1 shows that they did not
  // reach the old backend.
  EXPECT_EQ(backend->Committed(), (MemoryStoreBackend::Table{{"kept", 1}}))
      << "nothing reached the store that is no longer current";
}

}  // namespace
}  // namespace engine
