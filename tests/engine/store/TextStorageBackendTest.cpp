/*
 * Runs a KeyValueStore on a TextStorageBackend over an in-memory fake of browser storage, and
 * checks both what the store reads back and the exact texts left in the storage. A value set on
 * the store is held in memory until a commit turns it into an entry: "game.key:" plus the key,
 * with a text led by the value's kind, next to one "game.format" entry. The fixture owns the
 * storage, so a test reloads by opening another store over the same entries. Failures are brought
 * about through the fake's fields, such as a small capacity, a foreign format or a reason for
 * being unavailable.
 */
#include "engine/store/TextStorageBackend.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {

// The browser's local storage as the backend sees it: texts under keys, a quota on the bytes of keys
// and texts together (a write beyond it is refused and changes nothing), and a storage that can be
// switched off.
class FakeTextStorage final : public ITextStorage {
 public:
  std::map<std::string, std::string> items;
  // No value means the storage works; a text is the reason passed on by Available. Get, Set and
  // Remove ignore this field, so a backend that wrote in spite of the refusal would leave entries
  // for the test to find.
  std::optional<std::string> unavailable;
  size_t capacity = SIZE_MAX;
  // Accepted writes in order, repeats included. A refused Set and a Remove are not recorded, so a
  // test can tell a rewritten key from one left alone.
  std::vector<std::string> written;

  bool Available(std::string& why) override {
    if (unavailable) why = *unavailable;
    return !unavailable;
  }
  // Returns copies, so a caller may add or remove entries while going through the list.
  std::vector<std::string> Keys() override {
    std::vector<std::string> keys;
    for (const auto& [key, value] : items) keys.push_back(key);
    return keys;
  }
  std::optional<std::string> Get(std::string_view key) override {
    auto it = items.find(std::string(key));
    if (it == items.end()) return std::nullopt;
    return it->second;
  }
  bool Set(std::string_view key, std::string_view value, std::string& error) override {
    const auto it = items.find(std::string(key));
    // An overwrite gives back the old key and text before the new ones count. Replacing "i:1" with
    // "i:10" under "game.key:kept" takes 16 bytes off and puts 17 on, so it needs one free byte.
    // Usage includes the replaced entry, so the subtraction cannot wrap below zero.
    const size_t replaced = it == items.end() ? 0 : it->first.size() + it->second.size();
    if (Usage() - replaced + key.size() + value.size() > capacity) {
      error = "QuotaExceededError";
      return false;
    }
    items[std::string(key)] = std::string(value);
    written.emplace_back(key);
    return true;
  }
  void Remove(std::string_view key) override { items.erase(std::string(key)); }
  std::string Location() const override { return "the test storage"; }

  [[nodiscard]] size_t Usage() const {
    size_t bytes = 0;
    for (const auto& [key, value] : items) bytes += key.size() + value.size();
    return bytes;
  }
};

class TextStorageBackendTest : public ::testing::Test {
 protected:
  std::unique_ptr<KeyValueStore> Open() {
    auto backend = std::make_unique<TextStorageBackend>(storage, "game");
    // Taken before the store becomes the owner, so tests can ask the backend about its state. The
    // pointer is good only while that store lives, and the next Open replaces it.
    this->backend = backend.get();
    return std::make_unique<KeyValueStore>(std::move(backend));
  }
  // Compares the severity and the entire text, so a reworded message fails as surely as a missing
  // one.
  [[nodiscard]] bool Logged(LogSeverity severity, const std::string& text) {
    for (const LogEntry& entry : log->Entries())
      if (entry.severity == severity && entry.text == text) return true;
    return false;
  }

  ScopedLogCapture log;
  FakeTextStorage storage;
  TextStorageBackend* backend = nullptr;
};

TEST_F(TextStorageBackendTest, EveryValueReadsBackExactlyAfterAReload) {
  // The smallest float above zero, about 1.4e-45. A parser that treats underflow as an error, or
  // flushes it to zero, would lose it.
  const float denormal = std::nextafter(0.0f, 1.0f);
  struct Case {
    std::string key;
    StoreValue value;
  };
  // Each value sits at an edge of its kind, and some keys and texts contain the separators the
  // entries use themselves. The UTF-8 literal is split before its "d" because that letter is a hex
  // digit and would otherwise be read as part of the escape \xb8.
  const std::vector<Case> cases = {
      {"min", INT_MIN},
      {"max", INT_MAX},
      {"zero", 0},
      {"tenth", 0.1f},
      {"negative zero", -0.0f},
      {"largest", FLT_MAX},
      {"smallest", denormal},
      {"infinite", -INFINITY},
      {"nan", NAN},
      {"empty text", std::string()},
      {"colons", std::string("s:i:f:")},
      {"utf-8", std::string("Sm\xc3\xb8rrebr\xc3\xb8"
                            "d \xf0\x9f\x8d\x94")},
      {"", std::string("the empty key")},
      {"a.key:with.dots", 7},
  };
  {
    // This store is closed at the end of the block, so the values read below can only have come
    // through the storage.
    auto store = Open();
    for (const Case& c : cases) {
      if (const auto* i = std::get_if<std::int32_t>(&c.value)) store->SetInt(c.key, *i);
      if (const auto* f = std::get_if<float>(&c.value)) store->SetFloat(c.key, *f);
      if (const auto* s = std::get_if<std::string>(&c.value)) store->SetString(c.key, *s);
    }
    store->CommitDirty();
  }
  auto store = Open();
  for (const Case& c : cases) {
    ASSERT_TRUE(store->HasKey(c.key)) << c.key;
    if (const auto* i = std::get_if<std::int32_t>(&c.value)) {
      EXPECT_EQ(store->GetInt(c.key), *i) << c.key;
    }
    if (const auto* s = std::get_if<std::string>(&c.value)) {
      EXPECT_EQ(store->GetString(c.key), *s) << c.key;
    }
    if (const auto* f = std::get_if<float>(&c.value)) {
      // The fallback is neither NaN nor equal to a tested value, so a float that is not found as a
      // float shows up as a mismatch.
      const float read = store->GetFloat(c.key, 12345.0f);
      if (std::isnan(*f)) {
        EXPECT_TRUE(std::isnan(read)) << c.key;
      } else {
        // Compares bits because == calls -0.0f and 0.0f equal and would hide a lost sign. NaN is
        // handled apart: it is unequal even to itself, and its exact bits are not required to
        // survive.
        EXPECT_EQ(std::memcmp(&read, f, sizeof read), 0) << c.key << ": " << read << " != " << *f;
      }
    }
  }
  EXPECT_EQ(storage.items.at("game.format"), "1");
  EXPECT_EQ(storage.items.at("game.key:max"), "i:2147483647");
  EXPECT_EQ(storage.items.at("game.key:tenth"), "f:0.1");
  // An empty key leaves just the prefix, which must still load as a key of its own.
  EXPECT_EQ(storage.items.at("game.key:"), "s:the empty key");
  EXPECT_TRUE(log->Entries().empty());
}

TEST_F(TextStorageBackendTest, ACommitWritesOnlyTheKeysChangedSinceTheLastOne) {
  auto store = Open();
  store->SetInt("money", 1);
  store->SetInt("level", 1);
  store->CommitDirty();
  storage.written.clear();

  store->SetInt("money", 2);
  store->SetInt("money", 3);
  store->CommitDirty();
  // Two changes to one key between commits end in one write with the last value, and the format
  // entry is not written again.
  EXPECT_EQ(storage.written, std::vector<std::string>{"game.key:money"});

  storage.written.clear();
  store->DeleteKey("level");
  store->CommitDirty();
  EXPECT_TRUE(storage.written.empty());
  EXPECT_FALSE(storage.items.contains("game.key:level"));
  EXPECT_EQ(storage.items.at("game.key:money"), "i:3");
}

// The storage is shared, so clearing must go by this store's prefix. There is no "game.format" at
// first; the commit that clears the old key also adds it.
TEST_F(TextStorageBackendTest, DeleteAllRemovesOnlyThisStoresEntries) {
  storage.items = {{"other.key:money", "i:5"}, {"game.key:old", "i:1"}, {"unrelated", "x"}};
  auto store = Open();
  store->DeleteAll();
  store->SetString("fresh", "yes");
  store->CommitDirty();
  EXPECT_EQ(storage.items, (std::map<std::string, std::string>{{"other.key:money", "i:5"},
                                                               {"unrelated", "x"},
                                                               {"game.format", "1"},
                                                               {"game.key:fresh", "s:yes"}}));
}

TEST_F(TextStorageBackendTest, AnUnreadableEntryIsSkippedWithAnErrorAndLeftInPlace) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // The first three lack a kind and colon at the start; "x:1" has that shape but an unknown
  // letter. The rest have a known kind and a bad number: empty, with a leading space, with
  // trailing characters, or out of range. 2147483648 is INT_MAX + 1 and 1e39 exceeds FLT_MAX
  // (about 3.4e38); both are refused, not clamped.
  const Case cases[] = {
      {"", "it does not start with a kind (\"i:\", \"f:\" or \"s:\")"},
      {"42", "it does not start with a kind (\"i:\", \"f:\" or \"s:\")"},
      {"{\"json\":1}", "it does not start with a kind (\"i:\", \"f:\" or \"s:\")"},
      {"x:1", "its kind 'x' is unknown"},
      {"i:", "\"\" is not a 32-bit integer"},
      {"i:12abc", "\"12abc\" is not a 32-bit integer"},
      {"i:2147483648", "\"2147483648\" is not a 32-bit integer"},
      {"i: 5", "\" 5\" is not a 32-bit integer"},
      {"f:", "\"\" is not a 32-bit float"},
      {"f:fast", "\"fast\" is not a 32-bit float"},
      {"f: 1.5", "\" 1.5\" is not a 32-bit float"},
      {"f:1.5x", "\"1.5x\" is not a 32-bit float"},
      {"f:1e39", "\"1e39\" is not a 32-bit float"},
  };
  for (const Case& c : cases) {
    // Several cases expect the same message, so an entry left from the previous case could
    // otherwise pass for this one.
    log->Clear();
    storage.items = {{"game.format", "1"}, {"game.key:bad", c.text}, {"game.key:good", "i:9"}};
    auto store = Open();
    EXPECT_FALSE(store->HasKey("bad")) << c.text;
    EXPECT_EQ(store->GetInt("good"), 9) << c.text;
    EXPECT_TRUE(
        Logged(LogSeverity::Error,
               std::string("The store in the test storage under \"game\" has an unreadable entry for key "
                           "\"bad\": ") +
                   c.problem + "; skipped it"))
        << c.text;
    EXPECT_EQ(storage.items.at("game.key:bad"), c.text) << "nothing is lost before the key is written again";
  }
}

// Entries keep their endings under the new name, so "game.key:money" becomes the moved name plus
// ".key:money". "gamebook" begins with the same letters but lacks the dot, so it is not part of
// the set.
TEST_F(TextStorageBackendTest, AnotherFormatIsMovedAsideWholeAndTheStoreStartsEmpty) {
  storage.items = {{"game.format", "7"},
                   {"game.key:money", "i:500"},
                   {"game.key:name", "s:Ann"},
                   {"gamebook", "not ours"},
                   {"other.key:money", "i:1"}};
  auto store = Open();
  EXPECT_FALSE(store->HasKey("money"));
  const std::string moved = backend->MovedAsideName();
  ASSERT_TRUE(moved.starts_with("game.damaged-")) << moved;
  EXPECT_TRUE(
      Logged(LogSeverity::Error,
             "The store in the test storage under \"game\" has format \"7\", not \"1\". Moved its entries "
             "to \"" +
                 moved + "\" and started with an empty store"));
  EXPECT_EQ(storage.items, (std::map<std::string, std::string>{{moved + ".format", "7"},
                                                               {moved + ".key:money", "i:500"},
                                                               {moved + ".key:name", "s:Ann"},
                                                               {"gamebook", "not ours"},
                                                               {"other.key:money", "i:1"}}));

  store->SetInt("money", 3);
  store->CommitDirty();
  EXPECT_EQ(storage.items.at("game.format"), "1");
  EXPECT_EQ(storage.items.at("game.key:money"), "i:3");

  // A second foreign set found in the same second gets a name of its own.
  store.reset();
  // Makes the set the store has just saved look foreign. It holds money as "i:3" while the first
  // moved set holds "i:500", so the checks below can tell whether the second move overwrote the
  // first or picked it up again.
  storage.items["game.format"] = "8";
  auto again = Open();
  EXPECT_NE(backend->MovedAsideName(), moved);
  EXPECT_EQ(storage.items.at(moved + ".key:money"), "i:500");
  EXPECT_EQ(storage.items.at(backend->MovedAsideName() + ".key:money"), "i:3");
}

TEST_F(TextStorageBackendTest, AForeignSetThatCannotBeMovedAsideStaysAndNothingIsSaved) {
  storage.items = {{"game.format", "7"}, {"game.key:a", "i:1"}, {"game.key:b", "i:2"}};
  const auto before = storage.items;
  // Any two copies need at least 43 bytes even if nothing followed "game.damaged-": 21 for the
  // format entry and 22 for "a" or "b". The second copy is therefore refused after the first was
  // written, which forces the backend to undo its work.
  storage.capacity = storage.Usage() + 40;  // room for one copy, not for two
  auto store = Open();
  EXPECT_FALSE(backend->IsAvailable());
  EXPECT_EQ(storage.items, before) << "the partial copy is taken back, the originals stay";
  store->SetInt("a", 5);
  store->CommitDirty();
  // The old entries still occupy the store's names, so a commit of "a" would overwrite foreign
  // data. It fails instead and the change stays pending.
  EXPECT_EQ(storage.items, before);
  EXPECT_TRUE(store->HasPendingChanges());
}

TEST_F(TextStorageBackendTest, ARefusedWriteLeavesTheStorageAsItWasAndKeepsTheChangesPending) {
  auto store = Open();
  store->SetInt("kept", 1);
  store->SetInt("gone", 2);
  store->CommitDirty();
  const auto before = storage.items;

  store->SetInt("kept", 10);
  store->DeleteKey("gone");
  store->SetString("new", "text");
  store->SetFloat("another", 2.5f);
  // Usage is 44 here, so the limit is 49. In order, "kept" brings it to 45, deleting "gone" to 29
  // and "new" to 47; "another" needs 21 more, 68 in all, and is refused. By then an overwrite, a
  // removal and an insertion have to be undone.
  storage.capacity = storage.Usage() + 5;  // the first three changes fit, the fourth does not
  store->CommitDirty();
  EXPECT_EQ(storage.items, before) << "all of the batch or none of it";
  EXPECT_TRUE(store->HasPendingChanges());
  ASSERT_FALSE(log->Entries().empty());
  EXPECT_EQ(log->Entries().back().severity, LogSeverity::Error);
  EXPECT_NE(log->Entries().back().text.find("QuotaExceededError"), std::string::npos)
      << log->Entries().back().text;

  storage.capacity = SIZE_MAX;
  // There is room again, yet CommitDirty holds back after a failure. Save does not wait for the
  // pause to end.
  store->CommitDirty();
  EXPECT_TRUE(store->HasPendingChanges()) << "retried only after a pause";
  EXPECT_TRUE(store->Save());
  EXPECT_EQ(storage.items, (std::map<std::string, std::string>{{"game.format", "1"},
                                                               {"game.key:kept", "i:10"},
                                                               {"game.key:new", "s:text"},
                                                               {"game.key:another", "f:2.5"}}));
}

// Reads and changes go on in memory; only saving is lost, and the changes stay pending.
TEST_F(TextStorageBackendTest, AnUnavailableStorageLeavesTheStoreInMemoryWithEveryCommitFailing) {
  storage.unavailable = "SecurityError: access is denied for this document";
  auto store = Open();
  EXPECT_TRUE(
      Logged(LogSeverity::Error,
             "The store cannot use the test storage under \"game\": SecurityError: access is denied for "
             "this document. It starts empty and nothing will be saved this session"));
  store->SetInt("money", 4);
  EXPECT_EQ(store->GetInt("money"), 4);
  store->CommitDirty();
  EXPECT_TRUE(store->HasPendingChanges());
  EXPECT_TRUE(storage.items.empty());
}

}  // namespace
}  // namespace engine
