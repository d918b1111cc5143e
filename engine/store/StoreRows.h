#pragma once
// How the SQLite store's rows hold values, apart from the database so it can be fuzzed:
//  - a row of the entries table (key, kind, int_value, real_value, text_value), read back into a
//    value, or refused with the reason;
//  - a journal row: one commit's changes in one blob, written and read back.
// Journal blob: the byte 1 (the layout), then per change a tag byte (0 deleted, 1 int, 2 float,
// 3 text), the key as a length (LEB128) and its bytes, and the value: 4 bytes little-endian for an
// int or a float's bits, a length and the bytes for a text.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/store/StoreBackend.h"
#include "engine/store/StoreValue.h"

struct sqlite3_stmt;

namespace engine {

// The kind column: fixed numbers, independent of the order of StoreValue's alternatives.
inline constexpr std::int64_t kStoredInt = 1;
inline constexpr std::int64_t kStoredFloat = 2;
inline constexpr std::int64_t kStoredText = 3;

// The row `row` is on (columns key, kind, int_value, real_value, text_value). False with `problem`
// saying why it is not a row this store wrote; `key` is set whenever the key column is a text.
bool DecodeEntryRow(sqlite3_stmt* row, std::string& key, StoreValue& value, std::string& problem);

// One change of a journal row; `value` is unset for a deletion.
struct JournalChange {
  std::string key;
  bool present = true;
  StoreValue value;
};

void EncodeJournal(const StoreCommit& commit, std::vector<std::uint8_t>& out);
// False with `problem` (where and what) when `blob` is not a journal row as written above; the
// changes read before the fault stay in `out`.
bool DecodeJournal(std::span<const std::uint8_t> blob, std::vector<JournalChange>& out, std::string& problem);

}  // namespace engine
