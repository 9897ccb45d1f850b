/*
 * Scans the item table for its first usable goods name and hands it to UpdateFileMgrField, which
 * writes it for the open data file. The column names come from Global.Roles.
 */
#include "common/registry/ItemDescription.h"

#include <cstdint>
#include <exception>

#include "common/Global.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/text/NumberTexts.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

// A role without a column and a table without the field both read as empty, so the scan goes on
// without an exception.
std::string ColumnText(DataSet& table, const std::string& column) {
  if (column.empty()) return {};
  Field* field = table.FindField(column);
  return field == nullptr ? std::string() : field->AsString();
}

}  // namespace

void RecordFirstItemDescription(const std::string& database, int mode) {
  const std::string numberColumn = Global.Roles.BodyField("IV00");
  const std::string nameColumn = Global.Roles.BodyField("IV03");
  std::string description;
  try {
    Table items("Item", database);
    items.Open();
    for (items.First(); !items.Eof() && description.empty(); items.Next()) {
      const std::string itemNo = Trim(ColumnText(items, numberColumn));
      std::int64_t number = 0;
      const bool numbered = TryTextToInt(itemNo, number);
      // Rows whose number is not a whole number are skipped, except a "B" row in modes 1 and 2.
      if (!numbered && !((mode == 1 || mode == 2) && itemNo == "B")) continue;
      description = ColumnText(items, nameColumn);
    }
  } catch (const std::exception&) {
    return;
  }
  if (description.empty()) return;
  UpdateFileMgrField("Description", description, mode == 1 || mode == 3 ? "!Description!" : "");
}

}  // namespace vyr
