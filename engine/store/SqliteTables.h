#pragma once
// The tables of an open SQLite file as SQLite keeps them (name and CREATE text), and whether they
// are exactly those this build creates: a file that is can take its columns as known, without a
// table-valued pragma per table, which costs an open several times more. Header-only: used by the
// SQLite files' own sources, which the browser build leaves out.
#include <sqlite3.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct SqliteTable {
  std::string name;
  std::string createText;
};

// The file's tables, SQLite's own (sqlite_sequence and the like) among them only with
// `withSqlitesOwn`; SQLITE_OK or the error.
inline int ListSqliteTables(sqlite3* db, std::vector<SqliteTable>& tables, bool withSqlitesOwn) {
  sqlite3_stmt* listed = nullptr;
  int rc = sqlite3_prepare_v2(db,
                              withSqlitesOwn ? "SELECT name, sql FROM sqlite_master WHERE type = 'table'"
                                             : "SELECT name, sql FROM sqlite_master WHERE type = 'table' "
                                               "AND name NOT LIKE 'sqlite_%'",
                              -1, &listed, nullptr);
  if (rc == SQLITE_OK) {
    auto text = [listed](int column) {
      const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(listed, column));
      return chars ? std::string(chars) : std::string();
    };
    while ((rc = sqlite3_step(listed)) == SQLITE_ROW) tables.push_back({text(0), text(1)});
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  sqlite3_finalize(listed);
  return rc;
}

// Whether `tables` are exactly the `created` ones, each with the text of the CREATE statement this
// build runs for it (SQLite keeps that text without its "IF NOT EXISTS").
inline bool SqliteTablesAsCreated(
    const std::vector<SqliteTable>& tables,
    std::initializer_list<std::pair<std::string_view, std::string_view>> created) {
  if (tables.size() != created.size()) return false;
  for (const auto& [name, create] : created) {
    std::string kept(create);
    if (const size_t at = kept.find("IF NOT EXISTS "); at != std::string::npos) kept.erase(at, 14);
    bool found = false;
    for (const SqliteTable& table : tables)
      if (table.name == name) found = table.createText == kept;
    if (!found) return false;
  }
  return true;
}

}  // namespace engine
