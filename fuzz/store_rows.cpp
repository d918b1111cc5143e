// The store's rows as a damaged or edited save may hold them: an entries row whose five columns
// have any type and value, a journal row of any bytes, and (the browser's store) a stored text of
// any bytes. Each must decode to a value or to a reason; anything escaping is a finding.
//
// The input: a journal blob is the whole input; the entries row takes its columns from the input
// in five parts split at 0xff bytes, each part's first byte choosing the column's type (0 NULL,
// 1 integer from 8 bytes, 2 float from 8 bytes, 3 text, 4 blob of the rest).
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/store/StoreRows.h"
#include "engine/store/TextStorageBackend.h"
#include "fuzz/FuzzSupport.h"

namespace {

sqlite3_stmt* SelectRow(const std::vector<std::string>& parts) {
  static sqlite3* db = [] {
    sqlite3* made = nullptr;
    sqlite3_open(":memory:", &made);
    return made;
  }();
  static sqlite3_stmt* select = [] {
    sqlite3_stmt* made = nullptr;
    sqlite3_prepare_v2(db, "SELECT ?1, ?2, ?3, ?4, ?5", -1, &made, nullptr);
    return made;
  }();
  sqlite3_reset(select);
  for (int column = 0; column < 5; ++column) {
    const std::string empty;
    const std::string& part = column < static_cast<int>(parts.size()) ? parts[column] : empty;
    const int index = column + 1;
    const std::string rest = part.empty() ? std::string() : part.substr(1);
    switch (part.empty() ? 0 : static_cast<unsigned char>(part[0]) % 5) {
      case 0:
        sqlite3_bind_null(select, index);
        break;
      case 1: {
        int64_t number = 0;
        std::memcpy(&number, rest.data(), std::min(rest.size(), sizeof number));
        sqlite3_bind_int64(select, index, number);
        break;
      }
      case 2: {
        double number = 0;
        std::memcpy(&number, rest.data(), std::min(rest.size(), sizeof number));
        sqlite3_bind_double(select, index, number);
        break;
      }
      case 3:
        sqlite3_bind_text(select, index, rest.data(), static_cast<int>(rest.size()), SQLITE_TRANSIENT);
        break;
      default:
        sqlite3_bind_blob(select, index, rest.data(), static_cast<int>(rest.size()), SQLITE_TRANSIENT);
        break;
    }
  }
  return sqlite3_step(select) == SQLITE_ROW ? select : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<engine::JournalChange> changes;
  std::string problem;
  if (!engine::DecodeJournal({data, size}, changes, problem) && problem.empty()) std::abort();

  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0xff)
      parts.emplace_back();
    else
      parts.back() += static_cast<char>(data[i]);
  }
  if (sqlite3_stmt* row = SelectRow(parts)) {
    std::string key;
    engine::StoreValue value;
    problem.clear();
    if (!engine::DecodeEntryRow(row, key, value, problem) && problem.empty()) std::abort();
  }

  engine::StoreValue stored;
  problem.clear();
  if (!engine::TextStorageBackend::DecodeValue(digest::fuzz::AsText(data, size), stored, problem) &&
      problem.empty())
    std::abort();
  return 0;
}
