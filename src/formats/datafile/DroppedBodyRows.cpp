/*
 * Finds the trailing body rows that hold nothing beyond their mark, by scanning a table from its
 * last row up to the first one with data. ListRowsTheSaveDrops runs that scan over the body table
 * slots of a folder, and DroppedBodyRowsText turns such a list into lines. CountBodyRows walks the
 * same slots but takes row totals.
 */
#include "formats/datafile/DroppedBodyRows.h"

#include "formats/datafile/DataFileFormat.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr::datafile {

using namespace literals;

bool BodyRowIsEmpty(DataSet& table, int extras) {
  // With 6 fields and 2 extras, last is 4 and columns 1 to 3 are checked; with 3 fields the loop
  // never runs and the row counts as empty.
  const int last = table.FieldCount() - extras;
  for (int i = 1; i < last; ++i) {
    const Field& field = table.Fields(i);
    if (!field.IsNull() && !field.AsString().empty()) return false;
  }
  return true;
}

std::vector<DroppedBodyRow> ListDroppedBodyRows(DataSet& table, const std::string& tableName, int extras) {
  std::vector<DroppedBodyRow> dropped;
  if (!table.Active() || table.IsEmpty()) return dropped;
  const int current = table.RecNo();
  for (int row = table.RecordCount(); row >= 1; --row) {
    table.SetRecNo(row);
    // Empty rows above a filled one are kept, so the first filled row ends the search.
    if (!BodyRowIsEmpty(table, extras)) break;
    const std::string item = Trim(table.Fields(0).AsString());
    // Rows are met bottom up; inserting at the front restores table order.
    if (!item.empty()) dropped.insert(dropped.begin(), DroppedBodyRow{tableName, row, item});
  }
  if (current >= 1) table.SetRecNo(current);
  return dropped;
}

std::vector<DroppedBodyRow> ListRowsTheSaveDrops(const std::string& folder) {
  std::vector<DroppedBodyRow> dropped;
  for (const BodyTableSlot& slot : BodyTableSlots()) {
    try {
      Table table(slot.TableName, folder);
      if (!table.Exists()) continue;
      table.SetOpenMode(OpenMode::ReadOnly);
      table.Open();
      const std::vector<DroppedBodyRow> rows = ListDroppedBodyRows(table, slot.TableName, slot.Extras);
      dropped.insert(dropped.end(), rows.begin(), rows.end());
    } catch (const DbError&) {
    }
  }
  return dropped;
}

std::vector<BodyTableRows> CountBodyRows(const std::string& folder) {
  std::vector<BodyTableRows> counts;
  for (const BodyTableSlot& slot : BodyTableSlots()) {
    // Set before the try, so a table that fails to open still gets its entry.
    BodyTableRows count{slot.TableName, 0};
    try {
      Table table(slot.TableName, folder);
      if (table.Exists()) {
        table.SetOpenMode(OpenMode::ReadOnly);
        table.Open();
        count.Rows = table.RecordCount();
      }
    } catch (const DbError&) {
    }
    counts.push_back(count);
  }
  return counts;
}

std::string DroppedBodyRowsText(const std::vector<DroppedBodyRow>& rows) {
  std::string text;
  for (const DroppedBodyRow& row : rows)
    text += row.TableName + " 第 "_b5 + std::to_string(row.Row) + " 行，項次 "_b5 + row.Item + "\r\n";
  return text;
}

}  // namespace vyr::datafile
