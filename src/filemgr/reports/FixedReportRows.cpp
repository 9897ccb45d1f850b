/*
 * Reads the records behind each fixed report and turns them into printed texts and export lines.
 * ReadFixedReport maps the requested kind to a report number, takes its columns from a table, and
 * then reads from the tobacco work table, from a query of its own (3, 4 and 7) or from the
 * caller's query. Each record becomes a map from field name to text, and AddRow picks from it in
 * column order. The names in the column table must therefore match the keys the text functions
 * fill in; a name without a match prints as blank. Report 6 can show the producing country, and
 * missing countries are then looked up and stored before the rows are read.
 */
#include "filemgr/reports/FixedReportRows.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/dates/DateFormats.h"
#include "common/db/SharedTables.h"
#include "common/db/SqlTexts.h"
#include "common/db/TableRoutines.h"
#include "common/declaration/IETypeCaptions.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/text/CodeTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "filemgr/DataFileWalk.h"
#include "filemgr/reports/ReportChooser.h"
#include "filemgr/reports/TobaccoReport.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/report/DisplayMask.h"
#include "platform/report/ReportTextExport.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The rightmost export column is 252, the note of report 6, which leaves 49 bytes for it.
constexpr std::size_t kExportLineWidth = 300;

// One printed field. Field is a key of the texts built for a record, and an empty Caption places
// the value under the heading to its left. The captions are UTF-8 here and are converted in
// ColumnsOf.
struct ColumnSpec {
  const char* Field;
  const char* Caption;
  // Counted from 1; 0 keeps the field out of the text lines.
  int Export;
  int Print;  // 0: where it is exported
};

// The printed columns of each report, left to right.
const std::vector<ColumnSpec>& ColumnSpecs(int number) {
  // Export and print places differ where only the page shows a field: report 2 prints Vessel at
  // 152 and moves OKDate to 174, while the text line keeps OKDate at 152. Report 98 has print
  // places only.
  static const std::map<int, std::vector<ColumnSpec>> specs = {
      {1,
       {{"Serial", "序號", 1, 0},
        {"Customer", "客戶名稱", 7, 0},
        {"FileName", "檔  案  名  稱", 18, 0},
        {"OPName", "經辨人員", 49, 0},
        {"CreateDate", "接單日期", 58, 0},
        {"OKDate", "結案日期", 67, 0},
        {"IEType", "進出口別", 76, 0},
        {"NoteText", "備      註", 81, 0}}},
      {2,
       {{"Serial", "序號", 1, 0},
        {"CustomerLabel", "客戶名稱", 7, 0},
        {"FileName", "檔  案  名  稱", 48, 0},
        {"OPName", "經辨人員", 79, 0},
        {"CreateDate", "接單日期", 88, 0},
        {"AppNo", "報單號碼", 97, 0},
        {"IEType", "類  別", 112, 0},
        {"AppType", "", 117, 0},
        {"AppWay", "", 120, 0},
        {"AppDate", "報關日期", 123, 0},
        {"BrokerBox", "報關代碼", 132, 0},
        {"BrokerID", "", 137, 0},
        {"IEDate", "進口日期", 143, 0},
        {"Vessel", "", 0, 152},
        {"OKDate", "結案日期", 152, 174},
        {"Note", "備    註", 161, 183}}},
      {3,
       {{"Serial", "序號", 1, 0},
        {"OPName", "經辨人員", 7, 0},
        {"Customer", "客戶名稱", 16, 0},
        {"IEType", "進出口別", 27, 0},
        {"FileName", "檔  案  名  稱", 32, 0},
        {"NoteText", "備         註", 63, 0}}},
      {4,
       {{"Serial", "序號", 1, 0},
        {"OPName", "經辨人員", 7, 0},
        {"CreateDate", "接單日期", 16, 0},
        {"Customer", "客戶名稱", 25, 0},
        {"IEType", "進出口別", 36, 0},
        {"FileName", "檔  案  名  稱", 41, 0},
        {"NoteText", "備         註", 72, 0}}},
      {5,
       {{"Serial", "序號", 1, 0},
        {"CustomerLabel", "客戶名稱", 7, 0},
        {"Description", "貨  品  名  稱", 48, 0},
        {"OPName", "經辨人員", 89, 0},
        {"Stock", "貯放處所", 98, 0},
        {"AppNo", "報單號碼", 107, 0},
        {"IEType", "類  別", 122, 0},
        {"AppType", "", 127, 0},
        {"AppWay", "", 130, 0},
        {"AppDate", "報關日期", 133, 0},
        {"BrokerBox", "報關代碼", 142, 0},
        {"BrokerID", "", 147, 0},
        {"IEDate", "進口/放行", 153, 0},
        {"Vessel", "", 162, 0},
        {"TotalQTY", "總件數", 193, 0},
        {"TotalQTYUnit", "", 214, 0},
        {"Note", "備    註", 221, 0}}},
      {6,
       {{"Serial", "序號", 1, 0},
        {"CustomerLabel", "客戶名稱", 7, 0},
        {"Description", "貨  品  名  稱", 48, 0},
        {"FileName", "檔  案  名  稱", 89, 0},
        {"OPName", "經辨人員", 120, 0},
        {"AppNo", "報單號碼", 129, 0},
        {"IEType", "類  別", 144, 0},
        {"AppType", "", 149, 0},
        {"AppWay", "", 152, 0},
        {"AppDate", "報關日期", 155, 0},
        {"BrokerBox", "報關代碼", 164, 0},
        {"BrokerID", "", 169, 0},
        {"IEDate", "進口/放行", 175, 0},
        {"Stock", "貯放處所", 184, 0},
        {"Vessel", "", 193, 0},
        {"TotalQTY", "總件數", 224, 0},
        {"TotalQTYUnit", "", 245, 0},
        {"Note", "備    註", 252, 0}}},
      {7,
       {{"Customer", "客戶名稱", 1, 0},
        {"AppNo", "報單號碼", 12, 0},
        {"IEType", "類 別", 27, 0},
        {"AppType", "", 32, 0},
        {"AppWay", "", 35, 0},
        {"AppDate", "報關日期", 38, 0},
        {"Description", "貨   品   名   稱", 47, 0},
        {"OPName", "經辨人員", 88, 0},
        {"Note", "備         註", 97, 0}}},
      {8,
       {{"Code", "編    號", 1, 0},
        {"CustomerLabel", "客戶名稱", 22, 0},
        {"Number", "代號", 63, 0},
        {"Stock", "貯放處所", 74, 0},
        {"Quantity", "件 數", 83, 0},
        {"AppNoSlashed", "  報單號碼  ", 130, 0},
        {"Vessel", "", 149, 0}}},
      {9,
       {{"Serial", "序號", 1, 0},
        {"OPName", "經辨人員", 7, 0},
        {"Customer", "客戶名稱", 16, 0},
        {"IEType", "進出口別", 27, 0},
        {"FileName", "檔  案  名  稱", 32, 0},
        {"AppNo", "報  單  號  碼", 63, 0},
        {"AppDate", "報關日期", 78, 0}}},
      {98,
       {{"DeclDate", "報關日期", 0, 1},
        {"DeclNo", "報 單 號 碼", 0, 11},
        {"Description1", "品         名", 0, 29},
        {"UnitPrice", "單 價", 0, 61},
        {"QTY", "數  量", 0, 73},
        {"TWTax", "台幣完稅價格", 0, 85},
        {"Country", "產地", 0, 99},
        {"ExpDate", "有效日期", 0, 104},
        {"Note", "備    註", 0, 116},
        {"ItemNo", "項次", 0, 1},
        {"Description2", "", 0, 29},
        {"QTYUnit", "", 0, 73}}},
  };
  // A static list, so that the returned reference stays valid for a number without columns, such
  // as 0.
  static const std::vector<ColumnSpec> none;
  const auto found = specs.find(number);
  return found == specs.end() ? none : found->second;
}

std::string VesselCaption() { return LocalizeWording(Global.AirMode ? "機名/班次"_b5 : "船名/航次"_b5); }

std::vector<FixedReportColumn> ColumnsOf(int number, bool originMode) {
  std::vector<FixedReportColumn> columns;
  for (const ColumnSpec& spec : ColumnSpecs(number)) {
    FixedReportColumn column;
    column.Field = spec.Field;
    column.Caption = LocalizeWording(Utf8ToBig5(spec.Caption));
    column.ExportColumn = spec.Export;
    // Serial of report 2 has no print place and prints where it is exported, at 1; Vessel is not
    // exported and prints at 152.
    column.PrintColumn = spec.Print > 0 ? spec.Print : spec.Export;
    if (column.Field == "Vessel")
      column.Caption = number == 8 ? LocalizeWording(Global.AirMode ? "機        名"_b5 : "船        名"_b5)
                                   : VesselCaption();
    // The country takes over the OPName column. This changes the heading, and RegistryTexts puts
    // the country into the same key.
    if (originMode && column.Field == "OPName") column.Caption = LocalizeWording("生產國家"_b5);
    columns.push_back(std::move(column));
  }
  return columns;
}

// A field that the table lacks reads like a null one, as empty text, so the same code can serve
// tables with different fields.
std::string RowFieldText(DataSet& rows, const char* name) {
  Field* field = rows.FindField(name);
  return field && !field->IsNull() ? field->AsString() : std::string();
}

std::string RowDateText(DataSet& rows, const char* name) {
  Field* field = rows.FindField(name);
  if (!field || field->IsNull()) return {};
  const TDateTime date = field->AsDateTime();
  // A date of 0 or below counts as not entered and prints as blank.
  return date > 0 ? DateToDisplayText(date) : std::string();
}

double RowNumber(DataSet& rows, const char* name) {
  Field* field = rows.FindField(name);
  return field && !field->IsNull() ? field->AsFloat() : 0;
}

// Code -> CName of a look-up table of the main database; empty when the
// table cannot be read (the codes print then).
std::map<std::string, std::string> CodeNames(const std::string& table, bool perVan) {
  std::map<std::string, std::string> names;
  try {
    Query rows(MainDatabaseName());
    std::string sql = "Select `Code`, `CName` From `" + table + "`";
    // The filter applies only when the caller asks for it, the user is no supervisor, a VANID is
    // set and the table has that column. Otherwise all codes are read.
    const bool filter = perVan && !Global.Supervisor && !Global.VANID.empty() && TableHasVanId(table);
    if (filter) sql += " Where (`VANID` = :VANID)";
    rows.SetSQL(sql);
    if (filter) rows.ParamByName("VANID").SetAsString(Global.VANID);
    rows.Open();
    // For a code that appears twice the first name read is kept, because emplace does not
    // overwrite. Names read before a database error are kept too.
    for (rows.First(); !rows.Eof(); rows.Next())
      names.emplace(rows.FieldByName("Code").AsString(), rows.FieldByName("CName").AsString());
  } catch (const DbError&) {
  }
  return names;
}

// An unknown code gives empty text, which the callers take as the sign to print the code itself.
std::string LookUp(const std::map<std::string, std::string>& names, const std::string& code) {
  const auto found = names.find(code);
  return found == names.end() ? std::string() : found->second;
}

// Filled only for the reports that show names; for the others the maps stay empty and codes print.
struct Lookups {
  std::map<std::string, std::string> Customers, Vessels;
};

// Vessel "ABC" with flight "012" gives "ABC/012"; when one of the two is blank the other stands
// alone without the slash. Report 8 has no room for the flight and gets the vessel only. In air
// mode the code is not looked up.
std::string VesselText(int number, const Lookups& lookups, const std::string& code,
                       const std::string& flights) {
  const std::string named = Global.AirMode ? std::string() : LookUp(lookups.Vessels, code);
  const std::string vessel = named.empty() ? code : named;
  if (number == 8) return vessel;
  if (Trim(vessel).empty()) return flights;
  if (Trim(flights).empty()) return vessel;
  return vessel + "/" + flights;
}

// The printed texts of the current registry row.
std::map<std::string, std::string> RegistryTexts(int number, DataSet& rows, const Lookups& lookups,
                                                 bool originMode, int serial) {
  // Fills in the texts for any of the registry reports; the column list decides later which of
  // them are used.
  std::map<std::string, std::string> texts;
  for (const char* name : {"FilePath", "FileName", "OPName", "Customer", "AppType", "AppWay", "AppNo",
                           "BrokerBox", "BrokerID", "Flights", "Note", "Description", "Stock"})
    texts[name] = RowFieldText(rows, name);
  for (const char* name : {"CreateDate", "AppDate", "OKDate", "IEDate"})
    texts[name] = RowDateText(rows, name);
  // Padded to five characters so that the numbers line up at the right.
  texts["Serial"] = PadIntLeft(serial, 5, " ");
  texts["IEType"] = IETypeCaption(RowFieldText(rows, "IEType"));
  if (originMode) texts["OPName"] = RowFieldText(rows, "Origin");
  const std::string customer = texts["Customer"];
  const std::string name = LookUp(lookups.Customers, customer);
  // The condition covers both parts of the "or": the code prints when the setting asks for codes
  // or when no name was found, otherwise the name.
  texts["CustomerLabel"] = Global.Settings.On("FMUseCustomerCode") || name.empty() ? customer : name;
  texts["Vessel"] = VesselText(number, lookups, RowFieldText(rows, "VCode"), texts["Flights"]);
  const double quantity = RowNumber(rows, "TotalQTY");
  texts["TotalQTY"] = FormatNumberMask(quantity, "###,###");
  texts["TotalQTYUnit"] = Trim(RowFieldText(rows, "TotalQTYUnit"));
  // New keys are added to the map while this reference is held, which is allowed because a
  // std::map does not move its entries.
  const std::string& note = texts["Note"];
  if (number == 1) {
    // The first text that is not empty wins: the note, then AppNo, then the file path.
    texts["NoteText"] = !note.empty() ? note : !texts["AppNo"].empty() ? texts["AppNo"] : texts["FilePath"];
  } else if (number == 3) {
    // Without a note, a finished case shows its closing date followed by the word for closed, and
    // an open one shows its path.
    texts["NoteText"] = !note.empty()              ? note
                        : !texts["OKDate"].empty() ? texts["OKDate"] + LocalizeWording(" 結案"_b5)
                                                   : texts["FilePath"];
  } else if (number == 4) {
    texts["NoteText"] = !note.empty() ? note : texts["FilePath"];
  } else if (number == 8) {
    // The cast drops any fraction, so a quantity of 12.7 is shown as 12.
    const Report8Texts parts = Report8Columns(texts["FileName"], static_cast<long long>(quantity),
                                              RowFieldText(rows, "TotalQTYUnit"), note, texts["AppNo"]);
    texts["Code"] = parts.Code;
    texts["Number"] = parts.Number;
    texts["Quantity"] = parts.Quantity;
    texts["AppNoSlashed"] = parts.AppNo;
  }
  return texts;
}

// The counterpart of RegistryTexts for the tobacco table. Amounts of zero become blank, so an item
// without a price shows no figure.
std::map<std::string, std::string> TobaccoTexts(DataSet& rows) {
  std::map<std::string, std::string> texts;
  Field* date = rows.FindField("DeclDate");
  texts["DeclDate"] = date && !date->IsNull() && date->AsDateTime() > 0
                          ? FormatDateMask(date->AsDateTime(), kDefaultDateMask)
                          : std::string();
  texts["DeclNo"] = DeclNoWithSlashes(RowFieldText(rows, "DeclNo"));
  for (const char* name : {"ItemNo", "Description1", "Description2", "QTYUnit", "Country", "ExpDate", "Note"})
    texts[name] = RowFieldText(rows, name);
  for (const char* name : {"UnitPrice", "QTY", "TWTax"})
    texts[name] = TobaccoAmountText(RowNumber(rows, name));
  return texts;
}

// The map is not const because reading a missing key with [] adds an empty text under it.
std::string ExportLine(const std::vector<FixedReportColumn>& columns,
                       std::map<std::string, std::string>& texts) {
  // The line starts as 300 blanks and each text is written over them at its column, so an empty
  // field leaves its blanks and the next one still stands where it should.
  std::string line(kExportLineWidth, ' ');
  for (const FixedReportColumn& column : columns) {
    if (column.ExportColumn <= 0) continue;
    std::string text = texts[column.Field];
    // Right-aligns the quantity in 20 characters like the printed box: "1,250" gets 15 blanks
    // before it.
    if (column.Field == "TotalQTY" && text.size() < 20) text.insert(0, 20 - text.size(), ' ');
    PutTextAtColumn(line, static_cast<std::size_t>(column.ExportColumn - 1), text);
  }
  if (line.size() > kExportLineWidth) {
    // A text near the end can make the line longer than 300. The cut moves back to a character
    // boundary so that no half of a two-byte Big5 character remains at the end.
    std::size_t cut = kExportLineWidth;
    while (cut > 0 && !IsBig5CharBoundary(line, cut)) --cut;
    line.resize(cut);
  }
  return TrimRight(line);
}

// Gives the day before the same day of the following month: 1 March gives 31 March, 1 December
// gives 31 December, and 15 January gives 14 February. A day that the next month lacks is first
// lowered to that month's last day.
TDateTime LastDayOfMonthFrom(TDateTime first) {
  const DateParts parts = DecodeDate(first);
  const int year = parts.Month == 12 ? parts.Year + 1 : parts.Year;
  const int month = parts.Month == 12 ? 1 : parts.Month + 1;
  return EncodeDate(year, month, std::min(parts.Day, DaysInMonth(year, month))) - 1;
}

// The own query of the daily and monthly reports on FileMgr.
void OpenOwnQuery(Query& query, int number, TDateTime from, TDateTime end) {
  if (number == 3)
    query.SetSQL(
        "Select * from `FileMgr`\r\nWhere (`CreateDate` = :icDate)\r\nOrder by `OPName`, `Customer`");
  else if (number == 4)
    query.SetSQL("Select * from `FileMgr`\r\nWhere (`OKDate` = :icDate)\r\nOrder by `OPName`, `CreateDate`");
  else
    query.SetSQL(
        "Select * From `FileMgr`\r\nWhere (`AppDate` Between :FromDate and :EndDate)\r\n"
        "Order by `Customer`, `AppNo`");
  // The parameters have to match the statement chosen above: two dates for report 7, one for
  // reports 3 and 4. Both dates of the range are included. The sorting by Customer in report 7 is
  // what its customer groups and counts depend on.
  if (number == 7) {
    query.ParamByName("FromDate").SetValue(SQLDateValue(from));
    query.ParamByName("EndDate").SetValue(SQLDateValue(end));
  } else {
    query.ParamByName("icDate").SetValue(SQLDateValue(from));
  }
  query.Open();
}

// The layout reads rows by column index, so the column list must not change once the first row is
// added. For the registry reports Rows and ExportLines grow together; report 98 has no text lines.
void AddRow(FixedReportData& data, std::map<std::string, std::string>& texts) {
  std::vector<std::string> row;
  for (const FixedReportColumn& column : data.Columns) row.push_back(texts[column.Field]);
  data.Rows.push_back(std::move(row));
  if (data.Number != 98) data.ExportLines.push_back(ExportLine(data.Columns, texts));
}

void ReadRegistryRows(FixedReportData& data, DataSet& rows) {
  Lookups lookups;
  // Only these four reports have a CustomerLabel or Vessel column, so the others save themselves
  // the reading of the name tables.
  if (data.Number == 2 || data.Number == 5 || data.Number == 6 || data.Number == 8) {
    lookups.Customers = CodeNames("Customer", true);
    if (!Global.AirMode) lookups.Vessels = CodeNames("VCode", false);
  }
  // Counts from 1 and ends as the number of records, so the serial of the last row equals
  // RowCount.
  int serial = 0;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    std::map<std::string, std::string> texts =
        RegistryTexts(data.Number, rows, lookups, data.OriginMode, ++serial);
    AddRow(data, texts);
  }
  data.RowCount = serial;
}

void ReadTobaccoRows(FixedReportData& data) {
  try {
    Table rows(kTobaccoReportTable, Global.WorkDataPath);
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next()) {
      std::map<std::string, std::string> texts = TobaccoTexts(rows);
      AddRow(data, texts);
    }
  } catch (const DbError&) {
    // Rows read before the error are dropped, so a half-read table gives no report instead of an
    // incomplete one.
    data.Rows.clear();
  }
  // Taken before the filling below, so it counts real items: 23 items give a RowCount of 23 and 40
  // rows.
  data.RowCount = static_cast<int>(data.Rows.size());
  // Every page has its twenty lines; the last one is filled with empty lines.
  if (data.RowCount > 0)
    while (data.Rows.size() % kTobaccoLinesPerPage != 0)
      data.Rows.emplace_back(data.Columns.size(), std::string());
}

// The producing country of the first item whose number reads above 0,
// read straight from the data file; empty without such an item.
std::string FirstItemOrigin(const std::string& path) {
  // Without a column for this role there is nothing to look for, and the file is not opened.
  const std::string column = Global.Roles.BodyField("IV59");
  if (column.empty()) return {};
  std::string origin;
  bool found = false, numbered = false;
  DataFileVisitor visitor;
  visitor.Tables[0] = true;
  // Ends the walk once the first numbered item has given its value, so the rest of a long file is
  // not read.
  visitor.Stop = [&found] { return found; };
  visitor.Cell = [&](int table, int, int position, const std::string& name, const std::string& value) {
    if (table != 0 || found) return;
    if (position == 0) {
      std::int64_t number = -1;
      // Remembered for the cells that follow in the same record, so the cell at position 0 has to
      // arrive before the country. A number such as "1" opens the record; "0", a blank or other
      // text closes it again.
      numbered = TryTextToInt(Trim(value), number) && number > 0;
    } else if (numbered && Big5SameText(name, column)) {
      origin = Trim(value);
      // Set even when the country is blank: the first numbered item decides, and later items are
      // not tried.
      found = true;
    }
  };
  WalkDataFile(path, visitor);
  return origin;
}

}  // namespace

int FixedReportNumber(int kind) {
  // Indexed by the kind, so kind 2 is report 5 and kind 6 is report 3. The range check below has
  // to follow the length of this list. Any other kind gives 0, which has no columns and reads no
  // rows.
  static const int kNumbers[] = {1, 2, 5, 8, 9, 6, 3, 4, 7};
  if (kind == kReportKindTobacco) return 98;
  return kind >= 0 && kind <= 8 ? kNumbers[kind] : 0;
}

std::string FixedReportFormName(int number) { return "TPrintFileMgrReport" + std::to_string(number) + "Frm"; }

std::string FixedReportComponentName(int number) { return "FileRep" + std::to_string(number) + "QuickRep"; }

std::string FixedReportCaption(int number) {
  switch (number) {
    case 1: return "押匯文件管理報表"_b5;
    case 2: return "文件管理報表[I]"_b5;
    case 5: return "文件管理報表[II]"_b5;
    case 8: return "文件管理報表[Ⅲ]"_b5;
    case 9: return "文件管理報表[IV]"_b5;
    case 6: return "文件管理報表[B4]"_b5;
    case 3: return "接單日報表"_b5;
    case 4: return "結案日報表"_b5;
    case 7: return "月統計報表"_b5;
    case 98: return "進口菸品明細表"_b5;
    default: return {};
  }
}

// The title of the report itself, apart from the caption that heads the page. Numbers without a
// case get theirs from the number, so 5 ends in "(FileRep5)".
std::string FixedReportTitle(int number) {
  switch (number) {
    case 3: return "接單日報表 (FileRep3)"_b5;
    case 4: return "結案日報表 (FileRep4)"_b5;
    case 8: return "文件管理報表(FileRep8)"_b5;
    case 98: return "進口菸品明細表 (FileRP98)"_b5;
    default: return "文件管理報表 (FileRep"_b5 + std::to_string(number) + ")";
  }
}

// Splits the file name at its first dash: "A12-345" gives Code "A12" and Number "345", and further
// dashes stay in Number. Without a dash the whole name is the Code.
Report8Texts Report8Columns(const std::string& fileName, long long totalQty, const std::string& unit,
                            const std::string& note, const std::string& appNo) {
  Report8Texts texts;
  const std::size_t dash = fileName.find('-');
  texts.Code = dash == std::string::npos ? fileName : fileName.substr(0, dash);
  texts.Number = dash == std::string::npos ? std::string() : fileName.substr(dash + 1);
  std::string quantity = FormatNumberMask(static_cast<double>(totalQty), "#,##0");
  // A quantity of zero becomes empty, unit included, so that no unit stands alone. 1200 with the
  // unit "CTN" reads "1,200CTN".
  quantity = quantity == "0" ? std::string() : quantity + unit;
  std::string notePart;
  // Only the text between the first opening and the first closing bracket is used: "x[PO 7]y"
  // gives "PO 7". A missing bracket or the wrong order gives nothing.
  const std::size_t open = note.find('['), close = note.find(']');
  if (open != std::string::npos && close != std::string::npos && open < close)
    notePart = note.substr(open + 1, close - open - 1);
  if (!notePart.empty() && !quantity.empty()) {
    texts.Quantity = notePart + " " + quantity;
  } else if (!notePart.empty()) {
    texts.Quantity = notePart;
  } else if (!quantity.empty()) {
    // Without a note part the digits are right-aligned in six places so that the units line up:
    // "35" gets four blanks and "1,200" one. The digits are measured again because the unit is
    // already attached to the quantity.
    const std::size_t digits = FormatNumberMask(static_cast<double>(totalQty), "#,##0").size();
    texts.Quantity = std::string(digits < 6 ? 6 - digits : 0, ' ') + quantity;
  }
  // Start and width of each part: "ABCD1234567890" becomes "AB/CD/12/3456/7890". Characters after
  // the fourteenth are dropped.
  static const std::size_t kParts[][2] = {{0, 2}, {2, 2}, {4, 2}, {6, 4}, {10, 4}};
  for (const auto& [from, width] : kParts) {
    if (!texts.AppNo.empty()) texts.AppNo += "/";
    // The check comes first because substr throws when it starts beyond the end. Padding each part
    // keeps the result at 18 characters, so the slashes stay in line even for a short or empty
    // number.
    std::string part = from < appNo.size() ? appNo.substr(from, width) : std::string();
    part.resize(width, ' ');
    texts.AppNo += part;
  }
  return texts;
}

// The mask can leave "-0" when a small negative value rounds to zero, so both forms count as zero
// and print blank.
std::string TobaccoAmountText(double value) {
  const std::string text = FormatNumberMask(value, "#,##0");
  return text == "0" || text == "-0" ? std::string() : text;
}

// Works in two passes: the first counts the rows without a country, the second looks up and stores
// each one. False means only that the user declined.
bool FillMissingOrigins(DataSet& rows) {
  int missing = 0;
  try {
    for (rows.First(); !rows.Eof(); rows.Next())
      if (Trim(rows.FieldByName("Origin").AsString()).empty()) ++missing;
  } catch (const DbError&) {
  }
  // Each missing country means reading a data file, so more than 10 need the user's consent. Ten
  // or fewer are filled in without asking.
  if (missing > 10 &&
      ShowMessageBox("有 "_b5 + std::to_string(missing) + " 筆的生產國家未登錄，"_b5 + "\r\n" +
                         "需要重新讀入，要繼續嗎 ?"_b5 + "\r\n" + "如果繼續請耐心等候。"_b5,
                     mtConfirmation, mbYes | mbNo) != mrYes)
    return false;
  if (missing == 0) return true;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    if (!Trim(RowFieldText(rows, "Origin")).empty()) continue;
    const std::string origin = FirstItemOrigin(
        DBDFilePathOf(AddPathBackslash(RowFieldText(rows, "FilePath")), RowFieldText(rows, "FileName")));
    // A file that yields no country leaves the row as it is, so it is tried again the next time.
    if (origin.empty()) continue;
    try {
      // A separate query does the update, since the rows being walked are still open. Path, file
      // name and OPName together pick out the record.
      Query update(MainDatabaseName());
      update.SetSQL(
          "Update `FileMgr` Set `Origin` = :Code\r\nWhere (`FilePath` = :FPath)\r\n and  (`FileName` = "
          ":FName)\r\n"
          " and  (`OPName`   = :OP   )");
      update.ParamByName("Code").SetAsString(origin);
      update.ParamByName("FPath").SetAsString(RowFieldText(rows, "FilePath"));
      update.ParamByName("FName").SetAsString(RowFieldText(rows, "FileName"));
      update.ParamByName("OP").SetAsString(RowFieldText(rows, "OPName"));
      update.ExecSQL();
    } catch (const DbError&) {
      // A row that cannot be updated keeps its empty origin.
    }
  }
  // Opened again so that the countries just stored are in the rows the caller reads next.
  rows.Close();
  rows.Open();
  return true;
}

FixedReportData ReadFixedReport(const FileMgrReportRequest& request) {
  FixedReportData data;
  data.Number = FixedReportNumber(request.Kind);
  // Only report 6 can show the country; for other numbers the request's flag has no effect.
  data.OriginMode = data.Number == 6 && request.PrintCountry;
  data.Columns = ColumnsOf(data.Number, data.OriginMode);
  if (data.Number == 0) return data;
  if (data.Number == 98) {
    ReadTobaccoRows(data);
    return data;
  }
  if (data.Number == 3 || data.Number == 4 || data.Number == 7) {
    data.FromDate = request.Date;
    // Reports 3 and 4 cover a single day, so both dates are the same; only report 7 has a range.
    data.EndDate = data.Number == 7 ? LastDayOfMonthFrom(request.Date) : request.Date;
    Query own(MainDatabaseName());
    OpenOwnQuery(own, data.Number, data.FromDate, data.EndDate);
    ReadRegistryRows(data, own);
    return data;
  }
  // The remaining reports print the rows of the caller's query, so without one the result has
  // columns but no rows.
  if (!request.Rows) return data;
  Query& rows = *request.Rows;
  // Closing and opening runs the query again, so the report shows the present records and not
  // those of an earlier opening. The query is left closed at the end.
  rows.Close();
  rows.Open();
  if (data.OriginMode && !rows.IsEmpty() && !Global.FileMgrHas.Origin) data.OriginMode = false;
  // Has to come before the rows are read. The answer is not checked: when the user declines, the
  // report still prints, with blank countries.
  if (data.OriginMode && !rows.IsEmpty()) FillMissingOrigins(rows);
  ReadRegistryRows(data, rows);
  rows.Close();
  return data;
}

bool SaveFixedReportLines(const FixedReportData& data, const std::string& fileName) {
  // Having no lines or no file name counts as success, so a caller sees false only after a failed
  // write, which has then been shown to the user.
  if (data.ExportLines.empty() || fileName.empty()) return true;
  std::string error;
  if (SaveTextLines(data.ExportLines, fileName, error)) return true;
  ShowMessageBox("無法寫入檔案 ["_b5 + fileName + "] !\r\n" + error, mtError, mbOK);
  return false;
}

}  // namespace vyr
