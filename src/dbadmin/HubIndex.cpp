/*
 * Keeps the DBIndex table in shape: creates or completes it, rewrites its paths and wordings in
 * place, and adds rows for new tables. PrepareHubIndex has to come first, since the other
 * functions open the table ordered by SEQ, a column an older index may lack. Each function opens
 * its own cursor and writes through PostIndexRow, so one refused row does not end the pass.
 */
#include "dbadmin/HubIndex.h"

#include <algorithm>
#include <exception>

#include "common/Global.h"
#include "common/db/TableRoutines.h"
#include "common/text/Wording.h"
#include "dbadmin/HubEntries.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"

namespace vyr {

using namespace literals;

namespace {

constexpr const char* kIndexTable = "DBIndex";

void OpenIndexInOrder(Table& index) {
  index.SetTableName(kIndexTable);
  index.SetDatabaseName(MainDatabaseName());
  index.SetIndexFieldNames("SEQ");
  index.Open();
}

std::int64_t LastSeq(Table& index) {
  // Starting from 0 makes the first number 10 when the table is empty or has no numbers yet.
  std::int64_t last = 0;
  for (index.First(); !index.Eof(); index.Next())
    last = std::max<std::int64_t>(last, index.FieldByName("SEQ").AsInteger());
  return last;
}

// Posts the row, or cancels it when the database refuses it.
void PostIndexRow(Table& index) {
  try {
    // The refusal is not reported; Cancel ends the pending edit so that the caller's loop can go
    // on to the next row.
    index.Post();
  } catch (const std::exception&) {
    index.Cancel();
  }
}

}  // namespace

void PrepareHubIndex() {
  const std::shared_ptr<Database> db = FindDatabase(MainDatabaseName());
  if (!db->TableExists(kIndexTable)) {
    db->CreateTable(*TableCatalogue().Find(kIndexTable));
    return;
  }
  if (db->Describe(kIndexTable).FieldIndex("SEQ") < 0)
    db->AddColumns(kIndexTable, {FieldDef{"SEQ", FieldKind::Integer, 0, false}});
  // Opened without the SEQ order, unlike the other passes, because SEQ is the column being filled
  // here.
  Table index(kIndexTable, MainDatabaseName());
  index.Open();
  std::int64_t last = LastSeq(index);
  for (index.First(); !index.Eof(); index.Next()) {
    // Any SEQ of 0 or less counts as not numbered. With 10, 40 and one such row, last is 40 and
    // the row gets 50; a second run then finds nothing to do.
    if (index.FieldByName("SEQ").AsInteger() > 0) continue;
    last += 10;
    index.Edit();
    index.FieldByName("SEQ").SetAsInteger(last);
    PostIndexRow(index);
  }
}

void StripHubIndexExtensions() {
  Table index;
  OpenIndexInOrder(index);
  std::vector<std::string> paths;
  for (index.First(); !index.Eof(); index.Next()) paths.push_back(index.FieldByName("FilePath").AsString());
  const std::vector<std::string> changed = StripIndexTableExtensions(paths);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // All paths were read first, as the stripping depends on their order, so each row is found
    // again by its old path.
    if (changed[i].empty() || !index.Locate("FilePath", {Variant(paths[i])})) continue;
    index.Edit();
    index.FieldByName("FilePath").SetAsString(changed[i]);
    PostIndexRow(index);
  }
}

bool HubIndexAwaitsMainlandWording() {
  Table index;
  OpenIndexInOrder(index);
  bool company = false;
  bool changes = false;
  for (index.First(); !index.Eof() && !(company && changes); index.Next()) {
    const std::string description = index.FieldByName("Description").AsString();
    const std::string captions = index.FieldByName("FieldName").AsString();
    // Both flags stay set once true, so the two signs may come from different rows.
    company = company || Big5Find(description, "公司資料"_b5) != std::string::npos;
    changes = changes || LocalizeWording(description) != description || LocalizeWording(captions) != captions;
  }
  return company && changes;
}

void LocalizeHubIndexWording() {
  Table index;
  OpenIndexInOrder(index);
  for (index.First(); !index.Eof(); index.Next()) {
    const std::string description = index.FieldByName("Description").AsString();
    const std::string captions = index.FieldByName("FieldName").AsString();
    if (LocalizeWording(description) == description && LocalizeWording(captions) == captions) continue;
    // SEQ is not touched, so the row keeps its place in the order while the loop runs.
    index.Edit();
    index.FieldByName("Description").SetAsString(LocalizeWording(description));
    index.FieldByName("FieldName").SetAsString(LocalizeWording(captions));
    PostIndexRow(index);
  }
}

std::string RegisterHubTables(const std::vector<std::string>& names, bool upperCaseInSharedMode) {
  Table index;
  OpenIndexInOrder(index);
  std::int64_t last = LastSeq(index);
  std::string first;
  for (const std::string& name : names) {
    const std::string filePath = RegisteredFilePath(name, Global.DatabaseMode == 1, upperCaseInSharedMode);
    if (filePath.empty()) continue;
    // Taken before the search, so the caller gets the path even when the table is already
    // registered.
    if (first.empty()) first = filePath;
    bool present = false;
    // The whole index is read again for each name, which also finds rows added earlier in this
    // call: a name given twice gets one row.
    for (index.First(); !index.Eof() && !present; index.Next())
      present = Big5UpperCase(index.FieldByName("FilePath").AsString()) == Big5UpperCase(filePath);
    if (present) continue;
    last += 10;
    index.Append();
    index.FieldByName("SEQ").SetAsInteger(last);
    index.FieldByName("FilePath").SetAsString(filePath);
    PostIndexRow(index);
  }
  return first;
}

}  // namespace vyr
