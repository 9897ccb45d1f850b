// The lists and kinds the line-item editor reads when it is created.
#include "editors/body/EditorStartup.h"

#include <algorithm>
#include <exception>

#include "common/db/TableRepair.h"
#include "common/files/TextFiles.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The limit is in bytes and is exceeded only by a longer line: 200 bytes pass, 201 do not. A
// Chinese character in Big5 takes two of them.
constexpr std::size_t kLongClipboardLine = 200;

std::unique_ptr<Table> OpenStartupTable(const std::string& name, const std::string& folder) {
  auto table = std::make_unique<Table>(name, folder);
  table->SetOpenMode(OpenMode::ReadOnly);
  table->Open();
  return table;
}

// A missing column and a blank date both come out as 0, so a table that lacks the column can still
// be read.
TDateTime TaxFreeDate(Table& table, const char* column) {
  Field* field = table.FindField(column);
  return field != nullptr && !field->IsNull() ? field->AsDateTime() : 0;
}

}  // namespace

// The order of the tests decides. A TAB wins over a long line, and a last copy of kind 1 wins over
// the line count: two short lines without a TAB give 1 after a row copy, but 3 after a value copy.
int ClipboardKindOf(const std::string& text, bool hasText, int lastKind) {
  if (!hasText) return 0;
  if (text.find('\t') != std::string::npos) return 3;
  const std::vector<std::string> lines = SplitTextLines(text);
  if (std::any_of(lines.begin(), lines.end(),
                  [](const std::string& l) { return l.size() > kLongClipboardLine; }))
    return 1;
  if (lastKind == 1) return 1;
  if (lines.size() > 1) return 3;
  return lastKind == 2 ? 2 : 4;
}

// A code that cannot be read sets error and the walk goes on. A failure to open the table or to
// move in it ends the walk and keeps the prefixes gathered so far.
std::vector<std::string> ReadBusinessPrefixes(const std::string& folder, bool& error) {
  std::vector<std::string> prefixes;
  if (!TableExistsIn("Business", folder)) return prefixes;
  try {
    auto business = OpenStartupTable("Business", folder);
    for (business->First(); !business->Eof(); business->Next()) {
      std::string code;
      try {
        code = Trim(business->FieldByName("CCCode").AsString());
      } catch (const DbError&) {
        error = true;
      }
      const std::string prefix = code.substr(0, 2);
      if (std::find(prefixes.begin(), prefixes.end(), prefix) == prefixes.end()) prefixes.push_back(prefix);
    }
  } catch (const DbError&) {
    error = true;
  }
  return prefixes;
}

EditorReferenceLists ReadEditorReferenceLists(const std::string& folder, const std::string& ieType) {
  EditorReferenceLists lists;
  if (folder.empty()) return lists;
  if (ieType == "I") lists.BusinessPrefixes = ReadBusinessPrefixes(folder, lists.BusinessError);
  if (ieType != "E" && TableExistsIn("TaxFree", folder)) {
    try {
      auto taxFree = OpenStartupTable("TaxFree", folder);
      for (taxFree->First(); !taxFree->Eof(); taxFree->Next()) {
        TaxFreeRow row;
        row.CCCode = Trim(taxFree->FieldByName("CCCode").AsString());
        row.Mode = Trim(taxFree->FieldByName("Mode").AsString());
        row.StartDate = TaxFreeDate(*taxFree, "StartDate");
        row.EndDate = TaxFreeDate(*taxFree, "EndDate");
        lists.TaxFreeRows.push_back(std::move(row));
      }
    } catch (const DbError&) {
      // Rows read before the failure are dropped, so callers see either the whole table or none of
      // it.
      lists.TaxFreeRows.clear();
    }
  }
  lists.HsMapTables = TableExistsIn("HS02To07", folder) && TableExistsIn("HS02Map7", folder);
  return lists;
}

}  // namespace vyr
