/*
 * Opens the tables behind the miniatures and copies their rows into plain structs, so the results
 * stay usable after Close. The main database tables are required, while a work table that cannot
 * be found stays null and reads as no rows. The Read functions move the cursor of the table they
 * are given, so a caller's position in it is lost.
 */
#include "shell/colors/MiniatureTables.h"

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "platform/db/SqliteEngine.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

constexpr std::size_t kHeaderLineBytes = 40;

// The mode is set before Open so that the table is opened with it. If Open throws, the unique_ptr
// frees the table.
std::unique_ptr<Table> OpenReadOnly(const std::string& name, const std::string& database) {
  auto table = std::make_unique<Table>(name, database);
  table->SetOpenMode(OpenMode::ReadOnly);
  table->Open();
  return table;
}

// A field the table lacks reads as empty text, the same as an empty field.
std::string MiniatureFieldText(Table& table, const char* name) {
  Field* field = table.FindField(name);
  return field == nullptr ? std::string() : field->AsString();
}

}  // namespace

std::unique_ptr<Table> OpenWorkTableReadOnly(const std::string& folder, const std::string& name) {
  // Asking an unset or empty folder would make a database file there.
  if (folder.empty()) return nullptr;
  // Adds the delimiter only where it is missing, so a folder works with or without a closing one.
  const std::string file =
      folder.back() == kPathDelim ? folder + kFolderDatabaseFile : folder + kPathDelim + kFolderDatabaseFile;
  if (!LocalFileExists(file)) return nullptr;
  // The database file can exist without this table, so the table is looked for before it is
  // opened.
  Table probe(name, folder);
  if (!probe.Exists()) return nullptr;
  return OpenReadOnly(name, folder);
}

// The required tables come first; if one throws, the work tables are not reached.
void ColorMiniatureTables::Open() {
  Currency = OpenReadOnly("Currency", Global.DatabasePath);
  CurrPool = OpenReadOnly("CurrPool", Global.DatabasePath);
  Forms = OpenWorkTableReadOnly(Global.WorkMainPath, "CB20");
  Item = OpenWorkTableReadOnly(Global.WorkDataPath, "Item");
  Entry = OpenWorkTableReadOnly(Global.WorkDataPath, "Entry");
}

// Skips tables that were not opened and resets each pointer, so a second call finds nothing to
// close.
void ColorMiniatureTables::Close() {
  for (auto* table : {&Currency, &CurrPool, &Forms, &Item, &Entry}) {
    if (*table) (*table)->Close();
    table->reset();
  }
}

std::vector<CurrencyRowView> ReadCurrencyRows(Table* currency) {
  std::vector<CurrencyRowView> rows;
  if (currency == nullptr) return rows;
  for (currency->First(); !currency->Eof(); currency->Next())
    rows.push_back({MiniatureFieldText(*currency, "Currency"), MiniatureFieldText(*currency, "ChnName")});
  currency->First();
  return rows;
}

std::vector<RateRowView> ReadRateRows(Table* pool, const std::string& currency) {
  std::vector<RateRowView> rows;
  if (pool == nullptr) return rows;
  // The same value as lower and upper bound limits the walk to this one currency.
  pool->SetRange({Variant(currency)}, {Variant(currency)});
  for (pool->First(); !pool->Eof(); pool->Next()) {
    RateRowView row;
    // A null date leaves SDate empty instead of being formatted.
    if (!pool->FieldByName("SDate").IsNull())
      row.SDate = DateToDisplayText(pool->FieldByName("SDate").AsDateTime());
    row.BuyingRate = pool->FieldByName("BuyingRate").AsFloat();
    row.SellingRate = pool->FieldByName("SellingRate").AsFloat();
    rows.push_back(row);
  }
  pool->First();
  return rows;
}

std::vector<std::string> ReadFormNames(Table* forms) {
  std::vector<std::string> names;
  if (forms == nullptr) return names;
  for (forms->First(); !forms->Eof(); forms->Next()) names.push_back(MiniatureFieldText(*forms, "FormName"));
  forms->First();
  return names;
}

std::vector<ItemRowView> ReadItemRows(Table* item) {
  std::vector<ItemRowView> rows;
  if (item == nullptr) return rows;
  for (item->First(); !item->Eof(); item->Next()) {
    ItemRowView row{MiniatureFieldText(*item, "F1"), MiniatureFieldText(*item, "F4"),
                    MiniatureFieldText(*item, "F5")};
    // Stops at the first text field that is not blank. Fields of other kinds do not count, so a
    // row with only spaces and numbers stays unfilled.
    for (int i = 0; i < item->FieldCount() && !row.AnyFilled; ++i) {
      Field& field = item->Fields(i);
      if (IsTextKind(field.DataType())) row.AnyFilled = !Trim(field.AsString()).empty();
    }
    rows.push_back(row);
  }
  item->First();
  return rows;
}

HeaderRowView HeaderRowOf(std::int64_t entryNo, const std::string& data) {
  const std::vector<std::string> lines = SplitTextLines(data);
  HeaderRowView row{entryNo, static_cast<int>(lines.size()), {}, data};
  // A Big5 character can take two bytes, so a plain cut at 40 could split one. Without lines
  // FirstLine stays empty; Data is kept whole either way.
  if (!lines.empty()) row.FirstLine = std::string(Big5SafeHead(lines.front(), kHeaderLineBytes));
  return row;
}

std::vector<HeaderRowView> ReadHeaderRows(Table* entry) {
  std::vector<HeaderRowView> rows;
  if (entry == nullptr) return rows;
  for (entry->First(); !entry->Eof(); entry->Next())
    rows.push_back(
        HeaderRowOf(entry->FieldByName("EntryNo").AsInteger(), MiniatureFieldText(*entry, "Data")));
  entry->First();
  return rows;
}

}  // namespace vyr
