/*
 * Checks the typed entries laid over the key-value store. A read falls back to the entry's default
 * while nothing is stored, a write lands in the store under the entry's key, and a delete brings
 * the default back. The entries are compared with direct PlayerPrefs reads and with other entries
 * on the same key, because the value lives in the store and not in the entry. Each test needs the
 * empty store its fixture gives it, or a leftover key would hide the defaults.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStoreBackend.h"
#include "engine/store/PlayerPrefs.h"
#include "framework/core/Constants.h"
#include "framework/core/PlayerPrefsGateway.h"
#include "framework/prefs/PlayerPrefsEntryBool.h"
#include "framework/prefs/PlayerPrefsEntryFloat.h"
#include "framework/prefs/PlayerPrefsEntryInt.h"
#include "framework/prefs/PlayerPrefsEntryString.h"
#include "tests/support/EngineFixture.h"

namespace {

using Vantro::Keldra::Common::Core::Constants;
using Vantro::Keldra::Common::Core::PlayerPrefsGateway;
using namespace Vantro::Keldra::Common::PlayerPrefsUtils;
using engine::PlayerPrefs;

// An engine with a memory store for each test.
using PlayerPrefsEntryTest = testsupport::EngineTest;

TEST_F(PlayerPrefsEntryTest, GatewayEntriesUseTheFrameworkKeysAndDefaults) {
  using LM = PlayerPrefsGateway::LevelManagement;
  EXPECT_EQ(LM::LastSuccessfulLevelIndex().Key(), "Vantro.Keldra.Common__LastSuccessfulLevelIndex");
  EXPECT_EQ(LM::DidCompleteAtLeastOnce().Key(), "Vantro.Keldra.Common__DidCompleteAtLeastOnce");
  EXPECT_EQ(LM::LastSuccessfulVirtualLevelIndex().Key(),
            "Vantro.Keldra.Common__LastSuccessfulVirtualLevelIndex");
  EXPECT_EQ(LM::LastSuccessfulLevelIndex().Key(), Constants::PlayerPrefsKeys::LastSuccessfulLevelIndex);

  EXPECT_EQ(LM::LastSuccessfulLevelIndex().Value(), -1);
  EXPECT_FALSE(LM::LastSuccessfulLevelIndex().HasValue());
  EXPECT_FALSE(LM::DidCompleteAtLeastOnce().Value());
  EXPECT_EQ(LM::LastSuccessfulVirtualLevelIndex().Value(), -1);
  EXPECT_EQ(&LM::LastSuccessfulLevelIndex(), &LM::LastSuccessfulLevelIndex());  // created once
}

TEST_F(PlayerPrefsEntryTest, WriteReadDeleteRoundTripsThroughTheStore) {
  PlayerPrefsEntryInt integer("int", 5);
  PlayerPrefsEntryFloat real("float", 0.5f);
  PlayerPrefsEntryString text("text", "fallback");

  EXPECT_EQ(integer.Value(), 5);
  EXPECT_EQ(real.Value(), 0.5f);
  EXPECT_EQ(text.Value(), "fallback");
  EXPECT_FALSE(PlayerPrefs::HasKey("int"));  // making an entry stores nothing

  integer.SetValue(3);
  // -2.25 and 0.5 are exact in binary, so the round trip can be compared with plain equality.
  real.SetValue(-2.25f);
  text.SetValue("stored");
  EXPECT_TRUE(integer.HasValue());
  EXPECT_EQ(integer.Value(), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("int"), 3);
  EXPECT_EQ(real.Value(), -2.25f);
  EXPECT_EQ(PlayerPrefs::GetString("text"), "stored");

  integer.Delete();
  real.Delete();
  text.Delete();
  EXPECT_FALSE(integer.HasValue());
  EXPECT_EQ(integer.Value(), 5);
  EXPECT_EQ(real.Value(), 0.5f);
  EXPECT_EQ(text.Value(), "fallback");
}

TEST_F(PlayerPrefsEntryTest, BooleansShareTheIntegerRepresentation) {
  auto& flag = PlayerPrefsGateway::LevelManagement::DidCompleteAtLeastOnce();
  // A second entry on the flag's own key, of integer type, shows the raw number that the boolean
  // entry wrote.
  PlayerPrefsEntryInt sameKey(flag.Key());
  flag.SetValue(true);
  EXPECT_EQ(sameKey.Value(), 1);
  flag.SetValue(false);
  EXPECT_EQ(sameKey.Value(), 0);
  EXPECT_TRUE(flag.HasValue());  // a stored false differs from nothing stored only through HasValue
  // Only zero reads as false: 7 was never written by a boolean entry and still counts as true.
  sameKey.SetValue(7);
  EXPECT_TRUE(flag.Value());
  flag.Delete();
  EXPECT_FALSE(flag.Value());
  EXPECT_TRUE(PlayerPrefsEntryBool("other", true).Value());
}

TEST_F(PlayerPrefsEntryTest, OnValueSetFollowsEveryWriteWithTheValueReadBefore) {
  PlayerPrefsEntryInt entry("counter", -1);
  std::vector<std::pair<int, int>> notes;
  entry.OnValueSet = [&](int oldValue, int newValue) { notes.emplace_back(oldValue, newValue); };
  entry.SetValue(4);  // nothing stored: the old value is the default
  entry.SetValue(4);  // unchanged, still notified
  entry.Delete();     // not notified
  entry.SetValue(6);
  // The third pair starts at -1 and not at 4, because the delete in between removed the stored 4
  // and the read before the write fell back to the default.
  EXPECT_EQ(notes, (std::vector<std::pair<int, int>>{{-1, 4}, {4, 4}, {-1, 6}}));

  PlayerPrefsEntryInt quiet("quiet");  // no handler: writing is enough
  quiet.SetValue(1);
  EXPECT_EQ(quiet.Value(), 1);
}

TEST_F(PlayerPrefsEntryTest, TextEntryTellsNoTextFromEmptyText) {
  PlayerPrefsEntryString text("name");
  EXPECT_EQ(text.Value(), std::nullopt);
  // The outer optional tells whether the handler ran at all, the inner one holds the text it
  // received. A single optional could not tell "not called" from "called with no text".
  std::optional<std::optional<std::string>> seenOld;
  text.OnValueSet = [&](std::optional<std::string> oldValue, std::optional<std::string>) {
    seenOld = oldValue;
  };
  text.SetValue("");
  ASSERT_TRUE(seenOld.has_value());
  EXPECT_EQ(*seenOld, std::nullopt);  // the old value was the default: no text
  EXPECT_EQ(text.Value(), std::optional<std::string>(""));
  // After this write the entry no longer returns its default of no text; only Delete could bring
  // that back.
  text.SetValue(std::nullopt);  // the store holds texts only: no text is stored as the empty text
  EXPECT_EQ(text.Value(), std::optional<std::string>(""));
  EXPECT_TRUE(text.HasValue());
}

}  // namespace
