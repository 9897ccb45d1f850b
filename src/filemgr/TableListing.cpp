/*
 * Opens the registry listing from the filter panel and a sort field: column conditions travel in
 * the cursor's statement, while the sent boxes are tested on each row read. The cursor is closed
 * first, then given its table, index, filter and parameters, and opened last.
 */
#include "filemgr/TableListing.h"

#include <array>
#include <utility>

#include "platform/db/Table.h"

namespace vyr {

std::optional<std::string> FileMgrSortIndex(const std::string& field) {
  static const std::array<std::pair<const char*, const char*>, 9> kIndexes{{
      {"Customer", "CustomerKey"},
      {"CreateDate", "CreateDateKey"},
      {"AppNo", "AppNoKey"},
      {"AppDate", "AppDateKey"},
      {"OPName", "OPKey"},
      {"OKDate", "OKDateKey"},
      {"FileName", "FileNameKey"},
      {"IEType", "IETypeKey"},
      {"FilePath", ""},
  }};
  for (const auto& [name, index] : kIndexes)
    if (SameName(field, name)) return std::string(index);
  return std::nullopt;
}

// Times 200 leaves 0 and passes as unsent; 201 leaves 1 and passes as sent.
bool SentBoxesPass(bool sent, bool unsent, std::int64_t times) {
  if (sent == unsent) return true;
  return sent ? times % 100 > 0 : times % 100 == 0;
}

void OpenFileMgrTable(Table& rows, const FileMgrFilterInput& input, const std::string& sortField) {
  FileMgrFilterInput panel = input;
  // Cleared in the copy only, so the built conditions leave this test to the record filter below.
  panel.SendEDI = panel.UnsendEDI = false;
  const FileMgrFilter filter = BuildFileMgrFilter(panel, true);
  rows.Close();
  rows.SetTableName(filter.Table);
  if (const std::optional<std::string> index = FileMgrSortIndex(sortField)) rows.SetIndexName(*index);
  std::string condition;
  for (const std::string& part : filter.Conditions) condition += (condition.empty() ? "" : " and ") + part;
  rows.SetSqlFilter(condition, filter.Params);
  const bool sent = input.SendEDI, unsent = input.UnsendEDI;
  if (sent != unsent) {
    rows.SetOnFilterRecord([sent, unsent](DataSet& row) {
      return SentBoxesPass(sent, unsent, row.FieldByName("Times").AsInteger());
    });
    rows.SetFiltered(true);
  } else {
    // A reused cursor may still hold the filter of an earlier listing.
    rows.SetOnFilterRecord({});
    rows.SetFiltered(false);
  }
  rows.Open();
}

}  // namespace vyr
