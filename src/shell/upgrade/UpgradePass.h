// The state of one start-up structure pass over the program database: the
// database, its kind, the failure flag that holds back the recorded date, and
// the column probes, additions and widenings every rule of the pass uses.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/FieldDefs.h"

namespace vyr {

class Database;

struct UpgradePass {
  std::shared_ptr<Database> Db;  // the main database
  bool Shared = false;           // the server (mode 1); else the local tables (mode 2)
  // Set by every failure of the pass; while set, the pass date is not recorded
  // and the next start runs the pass again.
  bool Failed = false;
  // The database folder of the local mode ("" on the server); its "Repair/"
  // subfolder holds second copies of some tables.
  std::string DatabaseFolder;
  // The CREATE statements this build makes for the local tables, by the
  // name the database lists, worked out once for the start's two walks over
  // the catalogue (copies of the pass share them).
  std::shared_ptr<std::map<std::string, std::string>> CataloguedStatements =
      std::make_shared<std::map<std::string, std::string>>();
};

// The visible columns of a table with the widths the engine really has (not
// those of the catalogue). nullopt when the table does not exist; a table
// that exists but cannot be read sets Failed too.
std::optional<std::vector<FieldDef>> OpenForProbe(UpgradePass& pass, Database& db, const std::string& table);
std::optional<std::vector<FieldDef>> OpenForProbe(UpgradePass& pass, const std::string& table);
// The same for a table known to be there under actualName (as the
// database lists it): asking whether a table exists lists every table, which
// a walk over the whole catalogue must not pay once a table.
std::optional<std::vector<FieldDef>> ColumnsForProbe(UpgradePass& pass, Database& db,
                                                     const std::string& actualName);

// The column when present; for text columns, only when at least minWidth
// wide (0: any width). Other kinds count at any width.
const FieldDef* ProbeColumn(const std::vector<FieldDef>& columns, const std::string& name, int minWidth = 0);

// The column as a type text of the statements names it ("Char(4)",
// "Int(11)", "varChar(64)", "Date", "TIMESTAMP", "Blob(1,1)", "Boolean").
FieldDef ColumnFromTypeText(const std::string& name, const std::string& typeText);

// Adds the column to a table of the main database and probes it again; when
// it is still missing: Failed, and the message asking to add it by hand with
// its type and the database's reason. True when the column is there after.
bool AddColumn(UpgradePass& pass, const std::string& table, const std::string& column,
               const std::string& typeText);

// Widens a text column to width; on the server a column still too narrow
// afterwards sets Failed and asks for the change by hand. True when done.
bool WidenColumn(UpgradePass& pass, const std::string& table, const std::string& column, int width);

// Adds the column to the table of db when it lacks it; a failed open or
// statement sets Failed. Shows nothing.
void AddColumnIfMissing(UpgradePass& pass, Database& db, const std::string& table, const FieldDef& column);

// Deletes a per-user cache file (errors ignored), so that the form that keeps
// it builds it again with the new columns.
void DeletePerUserCacheFile(const std::string& fileName);

}  // namespace vyr
