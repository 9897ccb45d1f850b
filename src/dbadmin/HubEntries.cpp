/*
 * Breaks the text of an index entry into a HubEntry and answers from it where the table lives,
 * whether it exists and whether the user may open it. Callers parse once with ParseHubEntry and
 * pass the result on; the search and strip functions take raw texts and parse them themselves. The
 * index is not written here: changes come back as values for the caller to store.
 */
#include "dbadmin/HubEntries.h"

#include <exception>

#include "common/Global.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/text/Wording.h"
#include "platform/db/Database.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/SqliteEngine.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

bool SameDatabaseParams(const DatabaseParams& a, const DatabaseParams& b) {
  if (a.Engine != b.Engine) return false;
  // An SQLite database is told apart by its folder alone, a server database by its address and
  // name as exact text.
  if (a.Engine == DatabaseParams::EngineKind::SQLite) return HubFolderKey(a.Folder) == HubFolderKey(b.Folder);
  return a.Host == b.Host && a.Port == b.Port && a.Socket == b.Socket && a.DatabaseName == b.DatabaseName;
}

bool NameBeginsWith(const std::string& text, std::string_view prefix) {
  return Big5UpperCase(text).rfind(prefix, 0) == 0;
}

bool HasDbExtension(const std::string& name) { return Big5UpperCase(ExtractFileExt(name)) == ".DB"; }

}  // namespace

std::string HubFolderKey(const std::string& folder) {
  if (folder.empty()) return {};
  return Big5UpperCase(AddPathBackslash(ExpandFileName(folder)));
}

HubEntry ParseHubEntry(const std::string& filePath) {
  HubEntry entry;
  const std::size_t open = Big5Find(filePath, "[");
  const std::size_t close = Big5Find(filePath, "]");
  // For "[VYR]Goods" open is 0 and close is 4, giving alias "VYR" and file name "Goods". The
  // search goes by Big5 characters, since the second byte of one may equal a bracket.
  if (open != std::string::npos && close != std::string::npos && open < close) {
    entry.What = HubEntry::Kind::Alias;
    entry.Alias = filePath.substr(open + 1, close - open - 1);
    entry.FileName = filePath.substr(close + 1);
    entry.DatabaseName = entry.Alias;
  } else {
    entry.Folder = FolderOfPath(filePath);
    entry.FileName = NameOfPath(filePath);
    if (!entry.Folder.empty()) {
      entry.What = HubEntry::Kind::Path;
      entry.DatabaseName = entry.Folder;
    }
  }
  entry.Table = BaseTableName(entry.FileName);
  return entry;
}

bool InMainDatabase(const HubEntry& entry) {
  switch (entry.What) {
    case HubEntry::Kind::Bare: return true;
    case HubEntry::Kind::Path:
      // In mode 1 a path entry does not count as the main database, even when its folder matches.
      return Global.DatabaseMode != 1 && HubFolderKey(entry.Folder) == HubFolderKey(Global.DatabasePath);
    case HubEntry::Kind::Alias: {
      if (SameName(entry.Alias, DefaultDatabaseAlias())) return true;
      DatabaseParams alias;
      DatabaseParams main;
      return FindDatabaseAlias(entry.Alias, alias) && FindDatabaseAlias(DefaultDatabaseAlias(), main) &&
             SameDatabaseParams(alias, main);
    }
  }
  return false;
}

bool HubEntryTableExists(const HubEntry& entry, bool& databaseMissing) {
  databaseMissing = false;
  if (entry.Table.empty()) return false;
  if (entry.What == HubEntry::Kind::Alias && !IsDatabaseAlias(entry.Alias)) {
    databaseMissing = true;
    return false;
  }
  if (entry.What == HubEntry::Kind::Path && !InMainDatabase(entry) &&
      !LocalFileExists(AddPathBackslash(entry.Folder) + kFolderDatabaseFile)) {
    databaseMissing = true;
    return false;
  }
  try {
    return FindDatabase(entry.DatabaseName)->TableExists(entry.Table);
  } catch (const std::exception&) {
    // A failure while reaching the database or asking it for the table counts as a missing
    // database, not a missing table.
    databaseMissing = true;
    return false;
  }
}

std::string HubEntryRefusal(const HubEntry& entry, bool supervisor) {
  // The match is by prefix, so "Company2" is refused as well.
  if (!supervisor && NameBeginsWith(entry.Table, "COMPANY") && InMainDatabase(entry))
    return LocalizeWording("必須是最高管理員才有開啟的權限。"_b5);
  // The user table holds every login's password hash and rights: it is
  // never opened here, in whatever database or spelling it is named.
  if (NameBeginsWith(entry.Table, "VYRPSW")) return LocalizeWording("VYRPSW 是系統資料庫，不可開啟。"_b5);
  return {};
}

std::vector<std::string> StripIndexTableExtensions(const std::vector<std::string>& filePaths) {
  std::vector<std::string> changed(filePaths.size());
  for (std::size_t i = 0; i < filePaths.size(); ++i) {
    const HubEntry entry = ParseHubEntry(filePaths[i]);
    if (entry.What != HubEntry::Kind::Bare) continue;
    // "A.DB", "[X]B.DB", "C", "D.DB" gives "A", "", "", "": the alias entry is skipped, and "C"
    // ends the pass before "D.DB" is reached.
    if (!HasDbExtension(entry.FileName)) break;
    changed[i] = entry.Table;
  }
  return changed;
}

std::string HubEntryKey(const std::string& text) {
  const HubEntry entry = ParseHubEntry(Trim(text));
  // The database is not part of the key: "[VYR]Goods" and a typed "goods" both give "GOODS".
  return Big5UpperCase(RemoveFileExt(entry.FileName));
}

int FindHubEntry(const std::vector<std::string>& filePaths, int current, const std::string& text) {
  const std::string key = HubEntryKey(text);
  if (key.empty()) return -1;
  const int count = static_cast<int>(filePaths.size());
  // With five rows and current 2 the order is 3, 4, then 0 to 4, so the current row is found again
  // when it is the sole match. A current of -1 starts at row 0.
  for (int row = current + 1; row < count; ++row)
    if (HubEntryKey(filePaths[row]) == key) return row;
  for (int row = 0; row < count; ++row)
    if (HubEntryKey(filePaths[row]) == key) return row;
  return -1;
}

std::string RegisteredFilePath(const std::string& name, bool sharedMode, bool upperCase) {
  if (sharedMode) return upperCase ? Big5UpperCase(name) : name;
  const std::string folder = FolderOfPath(name);
  if (folder.empty() || HubFolderKey(folder) == HubFolderKey(Global.DatabasePath)) return NameOfPath(name);
  return name;
}

}  // namespace vyr
