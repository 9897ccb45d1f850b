/*
 * Looks up keys, tables and folders and mends field texts, turning database errors into plain
 * results: a count of zero, false, an unchanged name or a message. GetPrimaryKeyOrDefault builds
 * on PrimaryKeyFields, and RepairBig5FieldTail rewrites just the rows that EndsInBrokenChar picks
 * out.
 */
#include "common/db/TableRoutines.h"

#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/DatabaseErrors.h"
#include "common/files/FileHelpers.h"
#include "platform/db/DbError.h"
#include "platform/interaction/BusyCursor.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

constexpr std::size_t kMaxKeyFields = 10;

// Walks from the start because the last byte alone cannot tell a lead byte from a second byte. The
// bytes A4 A4 are one whole character and give false; with A4 A4 A4 the third byte is a lead
// without a partner and gives true.
bool EndsInBrokenChar(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) {
      if (i + 1 >= text.size()) return true;
      ++i;
    }
  }
  return false;
}

}  // namespace

std::string MainDatabaseName() { return {}; }

int PrimaryKeyFields(const std::string& database, const std::string& table, std::vector<std::string>& names) {
  names.clear();
  try {
    const ResolvedTable resolved = ResolveTableName(table, database);
    for (const std::string& field : resolved.Db->Describe(resolved.Table).KeyFields) {
      if (names.size() == kMaxKeyFields) break;
      names.push_back(field);
    }
  } catch (const std::exception&) {
    names.clear();
  }
  return static_cast<int>(names.size());
}

// The fallback has exactly two entries: three defaults are cut to the first two, and a single one
// is followed by an empty name. It also applies when the table cannot be read. The defaults must
// not be the same vector as names, which is cleared first.
void GetPrimaryKeyOrDefault(const std::string& database, const std::string& table,
                            const std::vector<std::string>& defaults, int& count,
                            std::vector<std::string>& names) {
  count = PrimaryKeyFields(database, table, names);
  if (count > 0) return;
  names.assign(defaults.begin(), defaults.begin() + std::min<std::size_t>(defaults.size(), 2));
  names.resize(2);
  count = 2;
}

bool TryOpenTable(Table& table) {
  try {
    table.Open();
    return true;
  } catch (const std::exception& error) {
    ShowMessageBox("開啟資料庫 ["_b5 + table.TableName() + "] 發生錯誤 !\r\n\r\n"_b5 + error.what(),
                   mtWarning, mbOK);
    return false;
  }
}

bool DbTableExists(const std::string& name) {
  try {
    return FindDatabase(MainDatabaseName())->TableExists(name);
  } catch (const std::exception&) {
    return false;
  }
}

void RepairBig5FieldTail(const std::string& tableName, const std::string& fieldName) {
  const BusyCursor busy;
  try {
    Table table(tableName, MainDatabaseName());
    table.Open();
    Field& field = table.FieldByName(fieldName);
    for (table.First(); !table.Eof(); table.Next()) {
      // The cleaned text decides whether the row is written, so a row that merely contains blanks
      // or 8F AF stays untouched. A4 A4 20 A4 becomes A4 A4 A4, is found broken and is stored as
      // A4 A4. Removing blanks bytewise splits no character, since a Big5 second byte is never 20.
      std::string text = Big5ReplaceAll(field.AsString(), "\x8F\xAF", "");
      std::erase(text, ' ');
      if (!EndsInBrokenChar(text)) continue;
      text.pop_back();
      if (!TryEditRecord(table)) continue;
      field.SetAsString(text);
      if (!RunWithDBErrorHandler(tableName + ".Post", [&] { table.Post(); })) table.Cancel();
    }
  } catch (const DbError& error) {
    ShowDBEngineError(tableName + ".Open", error);
  }
}

std::string AliasFolder(const std::string& name) {
  std::string folder = name;
  if (IsDatabaseAlias(name)) {
    try {
      // A failed lookup leaves folder as the name passed in, just as a shared database does.
      const auto db = FindDatabase(name);
      if (!db->IsShared()) folder = db->Params().Folder;
    } catch (const std::exception&) {
    }
  }
  if (folder.empty() || folder.back() != kPathDelim) folder += kPathDelim;
  return folder;
}

}  // namespace vyr
