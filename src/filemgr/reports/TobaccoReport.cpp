/*
 * Builds the work table of the imported-tobacco report from the declarations a registry query
 * lists. FillTobaccoReportTable rewrites the query to fetch each data file and declaration number,
 * then takes the items from TakeTobaccoItemsFromCache if they are current, or else reads the file
 * into a work folder for ReadItems. What ReadItems finds goes to the work table and, when both
 * storing tables exist, to P98Data for the next run. A database error while an item is posted or a
 * file's items are read is swallowed, and the run goes on.
 */
#include "filemgr/reports/TobaccoReport.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/RoleFields.h"
#include "common/datafile/WorkFolders.h"
#include "common/dates/Dates.h"
#include "common/db/SqlTexts.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/files/FileTests.h"
#include "common/registry/RegistryFilters.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/Wording.h"
#include "filemgr/reports/ReportChooser.h"
#include "filemgr/reports/ReportFilter.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

constexpr const char* kItemColumns[] = {"DeclDate",     "DeclNo",    "SEQ", "ItemNo",  "Description1",
                                        "Description2", "UnitPrice", "QTY", "QTYUnit", "TWTax",
                                        "Country",      "ExpDate",   "Note"};

TableDef TobaccoWorkTable() {
  using K = FieldKind;
  TableDef def;
  def.Name = kTobaccoReportTable;
  def.Field("DeclDate", K::Date)
      .Field("DeclNo", K::String, 14)
      .Field("SEQ", K::Integer)
      .Field("ItemNo", K::Integer)
      .Field("Description1", K::String, 30)
      .Field("Description2", K::String, 30)
      .Field("UnitPrice", K::Float)
      .Field("QTY", K::Float)
      .Field("QTYUnit", K::String, 3)
      .Field("TWTax", K::Float)
      .Field("Country", K::String, 2)
      .Field("ExpDate", K::String, 10)
      .Field("Note", K::String, 30)
      .PrimaryKey("DeclDate;DeclNo;SEQ;ItemNo");
  return def;
}

struct TobaccoItem {
  TDateTime DeclDate = 0;
  std::string DeclNo;
  int Seq = 0, ItemNo = 0;
  std::string Description1, Description2, QtyUnit, Country, ExpDate;
  double UnitPrice = 0, Qty = 0, TwTax = 0;
};

// Writes one item to the work table or to P98Data. A row the table refuses is cancelled and
// dropped, so the next item can still be appended.
void AppendItem(DataSet& into, const TobaccoItem& item) {
  into.Append();
  try {
    if (item.DeclDate > 0) into.FieldByName("DeclDate").SetAsDateTime(item.DeclDate);
    into.FieldByName("DeclNo").SetAsString(item.DeclNo);
    into.FieldByName("SEQ").SetAsInteger(item.Seq);
    into.FieldByName("ItemNo").SetAsInteger(item.ItemNo);
    into.FieldByName("Description1").SetAsString(item.Description1);
    into.FieldByName("Description2").SetAsString(item.Description2);
    into.FieldByName("UnitPrice").SetAsFloat(item.UnitPrice);
    into.FieldByName("QTY").SetAsFloat(item.Qty);
    into.FieldByName("QTYUnit").SetAsString(item.QtyUnit);
    // TWTax is looked up with FindField because P98Data may lack it: FillTobaccoReportTable tries
    // to add the column but carries on if that fails.
    if (Field* tax = into.FindField("TWTax")) tax->SetAsFloat(item.TwTax);
    into.FieldByName("Country").SetAsString(item.Country);
    into.FieldByName("ExpDate").SetAsString(item.ExpDate);
    into.Post();
  } catch (const DbError&) {
    into.Cancel();
  }
}

std::string ItemCellText(DataSet& items, const std::string& column) {
  if (column.empty()) return {};
  Field* field = items.FindField(column);
  return field ? field->AsString() : std::string();
}

double CellNumber(DataSet& items, const std::string& column) {
  std::string prefix, suffix;
  double number = 0;
  SplitNumberText(ItemCellText(items, column), prefix, number, suffix);
  return number;
}

// The expiry date of an item: in the goods description of its continuation
// rows, after the first label found.
std::string ExpiryDate(DataSet& items, const std::string& goods) {
  std::string found;
  while (found.empty()) {
    // Steps off the item's own row first and stops at the next row with a filled F1, which begins
    // another item. The cursor is left wherever the search ended, so the caller has to bring it
    // back.
    items.Next();
    if (items.Eof() || !Trim(ItemCellText(items, "F1")).empty()) break;
    const std::string text = ItemCellText(items, goods);
    for (const std::string& label : {"有效日期:"_b5, "有效期限:"_b5}) {
      const std::size_t at = Big5Find(text, label);
      if (at == std::string::npos) continue;
      // In Big5 either label is four two-byte characters and a colon, 9 bytes, so a label at byte
      // 0 followed by 2026/05/31 gives the text from byte 9 on. If nothing follows the label,
      // found stays empty and the loop goes on to the next row.
      found = Trim(text.substr(at + label.size()));
      break;
    }
  }
  return found;
}

// Reads the items of the data file read into work into the work table (and
// the stored items). seq numbers the data files, or the rows with the cache.
void ReadItems(const std::string& work, DataSet& table, DataSet* stored, int& seq) {
  TobaccoItem item;
  ParseDateText(ReadEntryFieldIn(work, 16020), item.DeclDate, false);
  item.DeclNo = ReadEntryFieldIn(work, 16004);
  // With the cache, seq restarts for each file and counts all its rows: items on rows 1 and 3 with
  // a continuation row between them get SEQ 1 and 3. Without it, seq is the number of the file and
  // its items share it, ItemNo telling them apart.
  if (stored)
    seq = 0;
  else
    ++seq;
  const RoleFieldNumbers& roles = Global.Roles;
  const std::string country = roles.BodyField("IV59"), quantity = roles.BodyField("IV09"),
                    tax = roles.BodyField("IV44"), price = roles.BodyField("IV02"),
                    goods = roles.BodyField("IV03");
  Table items("Item", work);
  items.Open();
  for (items.First(); !items.Eof(); items.Next()) {
    if (stored) ++seq;
    std::int64_t number = -1;
    if (!TryTextToInt(Trim(ItemCellText(items, "F1")), number) || number <= 0) continue;
    item.Seq = seq;
    item.ItemNo = static_cast<int>(number);
    item.Country = ItemCellText(items, country);
    std::string prefix, unit;
    // item is reused for the next row, so the quantity is reset in case the cell holds no number.
    // The text after the number becomes the unit: 120KGM gives 120 and KGM.
    item.Qty = 0;
    SplitNumberText(ItemCellText(items, quantity), prefix, item.Qty, unit);
    item.QtyUnit = unit;
    item.TwTax = CellNumber(items, tax);
    item.UnitPrice = CellNumber(items, price);
    item.Description1 = ItemCellText(items, "F3") + ItemCellText(items, "F35");
    item.Description2 = ItemCellText(items, goods);
    // Only the part after the serial label is kept: ABC S/N:123 has the label at byte 4, and the
    // text from byte 8 on is 123.
    const std::size_t serial = Big5Find(item.Description2, "S/N:");
    if (serial != std::string::npos) item.Description2 = item.Description2.substr(serial + 4);
    if (Trim(item.Description1).empty()) {
      item.Description1 = item.Description2;
      item.Description2.clear();
    }
    // ExpiryDate can stop on the next item's row; without going back, the loop's own Next would
    // then skip that item.
    const Bookmark here = items.GetBookmark();
    item.ExpDate = ExpiryDate(items, goods);
    items.GotoBookmark(here);
    AppendItem(table, item);
    if (stored) AppendItem(*stored, item);
  }
}

}  // namespace

bool TakeTobaccoItemsFromCache(const std::string& declNo, const std::string& folder,
                               const std::string& fileName, const std::string& path) {
  const double fileTime = FileChangeTime(path);
  Query index(MainDatabaseName());
  index.SetRequestLive(true);
  index.SetSQL("Select * From `P98Index` Where (`DeclNo` = :DeclNo)");
  index.ParamByName("DeclNo").SetAsString(declNo);
  index.Open();
  // Expects index to be in append or edit mode already. Date and time are stored apart, the time
  // as the fraction of a day that Now has beyond Today: noon gives 0.5.
  const auto stamp = [&index, &folder, &fileName] {
    try {
      index.FieldByName("DBDFilePath").SetAsString(folder);
      index.FieldByName("DBDFileName").SetAsString(fileName);
      index.FieldByName("CreateDate").SetAsDateTime(Today());
      index.FieldByName("CreateTime").SetAsDateTime(Now() - Today());
      index.Post();
    } catch (const DbError&) {
      index.Cancel();
    }
  };
  if (index.IsEmpty()) {
    index.Append();
    index.FieldByName("DeclNo").SetAsString(declNo);
    stamp();
    return false;
  }
  const double stored =
      index.FieldByName("CreateDate").AsDateTime() + index.FieldByName("CreateTime").AsDateTime();
  // Stored items count only if the file has not changed since the stamp and is still the same file
  // in the same folder; a declaration now listed with another file is read anew.
  if (fileTime <= stored && index.FieldByName("DBDFilePath").AsString() == folder &&
      index.FieldByName("DBDFileName").AsString() == fileName) {
    Query items(MainDatabaseName());
    items.SetSQL("Select * From `P98Data` Where (`DeclNo` = :DeclNo)");
    items.ParamByName("DeclNo").SetAsString(declNo);
    items.Open();
    Table table(kTobaccoReportTable, Global.WorkDataPath);
    table.Open();
    bool any = false;
    for (items.First(); !items.Eof(); items.Next()) {
      table.Append();
      try {
        for (const char* column : kItemColumns) {
          Field* from = items.FindField(column);
          if (!from || (std::string(column) == "DeclDate" && from->AsDateTime() <= 0)) continue;
          table.FieldByName(column).SetValue(from->Value());
        }
        table.Post();
      } catch (const DbError&) {
        table.Cancel();
      }
      // With an index row but no stored items, as after a file that could not be read, any stays
      // false and the data file is tried again.
      any = true;
    }
    return any;
  }
  // The index is stamped and the old items go before the file is read again, since ReadItems
  // appends and would otherwise add to the rows of the earlier reading.
  index.Edit();
  stamp();
  try {
    Query drop(MainDatabaseName());
    drop.SetSQL("Delete From `P98Data` Where (`DeclNo` = :DeclNo)");
    drop.ParamByName("DeclNo").SetAsString(declNo);
    drop.ExecSQL();
  } catch (const DbError&) {
  }
  return false;
}

bool MakeTobaccoReportTable() {
  std::shared_ptr<Database> work = FindDatabase(Global.WorkDataPath);
  try {
    if (work->TableExists(kTobaccoReportTable))
      work->EmptyTable(kTobaccoReportTable);
    else
      work->CreateTable(TobaccoWorkTable());
    return work->TableExists(kTobaccoReportTable);
  } catch (const DbError&) {
    return false;
  }
}

bool FillTobaccoReportTable(Query& query, const ReportProgress& progress) {
  std::shared_ptr<Database> main = FindDatabase(MainDatabaseName());
  bool cache = false;
  try {
    cache = main->TableExists("P98Index") && main->TableExists("P98Data");
    // A P98Data without TWTax gets the column; ForgetSchema then keeps the later Table from
    // working with the column list read before the change.
    if (cache && main->Describe("P98Data").FieldIndex("TWTax") < 0) {
      main->AddColumns("P98Data", {FieldDef{"TWTax", FieldKind::Float, 0, false}});
      main->ForgetSchema();
    }
  } catch (const DbError&) {
  }
  if (!MakeTobaccoReportTable()) {
    ShowMessageBox("無法建立暫存資料庫 !"_b5, mtError, mbOK);
    return false;
  }
  // The listing of the registry table the file manager shows, with the
  // query's conditions; its order does not matter here.
  const QuerySnapshot saved = TakeQuerySnapshot(query);
  std::vector<std::string> lines = QueryLines(query.SQL());
  if (!lines.empty()) {
    // Keeps the table named on the first line and swaps only the columns: Select * From `T`
    // becomes the three columns read below, followed by From `T`. The position found in the
    // upper-case copy is applied to the original line.
    const std::string first = lines[0];
    const std::size_t from = Big5UpperCase(first).find(" FROM ");
    lines[0] = "Select `FilePath`, `FileName`, `AppNo`" +
               (from == std::string::npos ? " From `" + FileMgrListTable() + "`" : first.substr(from));
  }
  if (!lines.empty() && Big5UpperCase(lines.back()).find("ORDER BY") != std::string::npos) lines.pop_back();
  RestoreQuerySnapshot(query, {JoinQueryLines(lines), saved.Params});
  try {
    query.Open();
  } catch (const DbError& error) {
    ShowMessageBox("開啟資料庫時發生錯誤 !\r\n"_b5 + error.what() + "\r\n\r\n" + query.SQL(), mtError, mbOK);
    // The work table exists by now and is empty, so this still returns true; the query gets its
    // own text back.
    RestoreQuerySnapshot(query, saved);
    return true;
  }
  const std::string folder = Global.WorkSourcePath;
  PrepareWorkFolder(folder);
  if (MakeWorkTables(folder, false, false)) {
    Table table(kTobaccoReportTable, Global.WorkDataPath);
    table.Open();
    std::unique_ptr<Table> stored;
    if (cache) {
      stored = std::make_unique<Table>("P98Data", MainDatabaseName());
      stored->Open();
    }
    int seq = 0;
    // Stopping is checked between files and keeps the items read so far.
    for (query.First(); !query.Eof() && !(progress.Stopped && progress.Stopped()); query.Next()) {
      const std::string path = query.FieldByName("FilePath").AsString();
      const std::string name = query.FieldByName("FileName").AsString();
      const std::string appNo = query.FieldByName("AppNo").AsString();
      if (progress.Show) progress.Show(LocalizeWording("讀取 "_b5) + name);
      const std::string file = DBDFilePathOf(AddPathBackslash(path), name);
      if (!LocalFileExists(file)) continue;
      if (cache && TakeTobaccoItemsFromCache(appNo, path, name, file)) continue;
      PrepareWorkFolder(folder);
      if (!MakeWorkTables(folder, false, false) || !ReadDBDToFolder(file, folder, false, false)) continue;
      try {
        ReadItems(folder, table, stored.get(), seq);
      } catch (const DbError&) {
      }
    }
  }
  PrepareWorkFolder(folder);
  query.Close();
  RestoreQuerySnapshot(query, saved);
  return true;
}

void DeleteTobaccoReportTable() {
  // An error here is ignored: MakeTobaccoReportTable empties a table that was left behind.
  try {
    std::shared_ptr<Database> work = FindDatabase(Global.WorkDataPath);
    if (work->TableExists(kTobaccoReportTable)) work->DeleteTable(kTobaccoReportTable);
  } catch (const DbError&) {
  }
}

}  // namespace vyr
