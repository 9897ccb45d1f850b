/*
 * Opens, fills and releases the work tables of one run, and lays checked values out over the
 * columns of the findings table. OpenDXDataTables starts by closing whatever the run still holds,
 * then opens Entry and the body table and finishes by creating DXError; CloseDXDataTables undoes
 * this and is also what the destructor calls. UseETradeOver carries the choice made on opening to
 * the closing, where it decides whether the working copy is deleted. A DbError while opening Entry
 * or the body table ends the opening, while one in creating DXError just marks the findings as
 * lost.
 */
#include "edi/singlewindow/messages/DXWorkSet.h"

#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/db/TableCopies.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/text/TextWrap.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Each OrgData column after the first starts with this indent.
constexpr int kOrgDataIndent = 6;
constexpr int kOrgDataColumns = kDXErrorOrgDataColumns;
// A moderately long value is spread over more, shorter lines, never
// narrower than this.
constexpr int kNarrowestOrgDataLine = 44;

// The open mode is set before Open, and a DbError from Open goes through to the caller, with the
// half-made table freed by its unique_ptr.
std::unique_ptr<Table> OpenWorkTable(const std::string& folder, const std::string& name, bool readOnly) {
  auto table = std::make_unique<Table>(name, folder);
  table->SetOpenMode(readOnly ? OpenMode::ReadOnly : OpenMode::Shared);
  table->Open();
  return table;
}

// Reads each row of a freshly opened table once, in table order, while the
// cursor streams it in: the rows are then held whole, so the item blocks can
// read them by record number without one statement per row.
void ReadRowsInOrder(Table& table) {
  // Without a column there is no field 0 to read below.
  if (table.FieldCount() == 0) return;
  // RecNo counts from 1 but FieldTextAt takes a row from 0, so record 1 is read as row 0.
  for (table.First(); !table.Eof(); table.Next()) table.FieldTextAt(table.RecNo() - 1, 0);
  table.First();
}

}  // namespace

const char* DXBodyTableName(DXBodyKind body) {
  switch (body) {
    case DXBodyKind::ETrade: return "eTrade";
    case DXBodyKind::Statis: return "Statis";
    case DXBodyKind::Packing: return "Packing";
    case DXBodyKind::Item: break;
  }
  // Item leaves the switch by break and shares this return, so a value outside the enum also gets
  // a table name.
  return "Item";
}

DXWorkSet::DXWorkSet(std::string folder) : Folder(std::move(folder)) {}

DXWorkSet::~DXWorkSet() { CloseDXDataTables(*this); }

TableDef DXErrorDefinition() {
  TableDef def;
  def.Name = kDXErrorTable;
  def.Field("DeclNo", FieldKind::String, 14)
      .Field("MsgID", FieldKind::String, kDXErrorMsgIDSize)
      .Field("CName", FieldKind::String, kDXErrorCNameSize)
      .Field("ErrorStr", FieldKind::String, kDXErrorErrorStrSize)
      .Field("Type", FieldKind::String, 1)
      .Field("FNo", FieldKind::Integer)
      .Field("LNo", FieldKind::Integer)
      .Field("ItemNo", FieldKind::Integer);
  // The names run from OrgData0 to OrgData9; SetDXErrorOrgData builds the same names, so both have
  // to change together.
  for (int i = 0; i < kOrgDataColumns; ++i)
    def.Field("OrgData" + std::to_string(i), FieldKind::String, kDXErrorOrgDataSize);
  def.Field("IsError", FieldKind::Boolean);
  return def;
}

// The whole value has to be one letter, in either case: "c" gives 'C', while "YES" or an empty
// value falls through to the switch. The switch yields 'Y' or 'N', so 'C' can come from the entry
// alone.
char LineBreakModeFor(const std::string& entryValue) {
  const std::string mode = Big5UpperCase(entryValue);
  if (mode == "Y" || mode == "N" || mode == "C") return mode[0];
  const FieldDefNo fi21 = GetFieldDefNo("FI21");
  return IsFormulaActive(fi21.DoIt, "FI21") && fi21.FieldNo == 1 ? 'Y' : 'N';
}

bool OpenDXDataTables(DXWorkSet& run, DXBodyKind body, bool readOnly) {
  CloseDXDataTables(run);
  run.AttachmentFiles.clear();
  run.UseETradeOver = false;
  std::string bodyName = DXBodyTableName(body);
  try {
    run.EntryTable = OpenWorkTable(run.Folder, "Entry", readOnly);
    if (body == DXBodyKind::ETrade && Global.LongGoodsNameRule && run.NX101WriterRunning) {
      // The certificate writer rearranges the rows of over-long goods names,
      // so it works on a copy and the data file's own table stays as it is.
      if (CopyParadoxTable(run.Folder + "eTrade.DB", run.Folder + kETradeOverTable + ".DB")) {
        bodyName = kETradeOverTable;
        run.UseETradeOver = true;
      } else {
        ShowMessageBox("拷貝 eTradeOver 資料表失敗 !\r\n本次傳輸無法處理大品名及貨品名稱超長問題。"_b5,
                       mtWarning, mbOK);
      }
    }
    // bodyName already names the copy when one was made, so in that case the copy is emptied and
    // eTrade keeps its rows.
    if (!readOnly) FindDatabase(run.Folder)->EmptyTable(bodyName);
    // The copy is opened for writing even in a read-only run, because the writer rearranges its
    // rows.
    run.BodyTable = OpenWorkTable(run.Folder, bodyName, readOnly && !run.UseETradeOver);
    ReadRowsInOrder(*run.BodyTable);
  } catch (const DbError&) {
    CloseDXDataTables(run);
    return false;
  }
  run.CheckErrorCount = 0;
  run.CheckWarningCount = 0;
  // Has to be reset before CreateDXErrorTable below, which sets it to true on failure. That
  // failure does not change the return value, so callers learn of it from this flag.
  run.FindingsLost = false;
  run.SenderBusinessID = Trim(ReadEntryField(*run.EntryTable, Global.Roles.EZ[74]));
  run.XMLLineBreakMode = LineBreakModeFor(Trim(ReadEntryField(*run.EntryTable, kXMLLineBreakEntry)));
  CreateDXErrorTable(run);
  return true;
}

void CloseDXDataTables(DXWorkSet& run) {
  // Decided before the tables are released, because it needs the body table's name; the flag alone
  // does not delete anything.
  const bool dropCopy = run.UseETradeOver && run.BodyTable &&
                        Big5Find(run.BodyTable->TableName(), kETradeOverTable) != std::string::npos;
  if (run.EntryTable) run.EntryTable->Close();
  if (run.BodyTable) run.BodyTable->Close();
  run.EntryTable.reset();
  run.BodyTable.reset();
  // Comes after the body table is closed, as that table is the copy being deleted.
  if (dropCopy) DeleteParadoxTable(run.Folder + kETradeOverTable + ".DB");
  run.UseETradeOver = false;
  CloseDXErrorTable(run);
}

bool CreateDXErrorTable(DXWorkSet& run) {
  CloseDXErrorTable(run);
  try {
    auto db = FindDatabase(run.Folder);
    // CloseDXErrorTable deletes DXError just when this run holds it open, so one left in the
    // folder by an earlier run is removed here.
    if (db->TableExists(kDXErrorTable)) db->DeleteTable(kDXErrorTable);
    db->CreateTable(DXErrorDefinition());
    run.ErrorTable = OpenWorkTable(run.Folder, kDXErrorTable, false);
    return true;
  } catch (const DbError&) {
    run.ErrorTable.reset();
    run.FindingsLost = true;
    return false;
  }
}

void CloseDXErrorTable(DXWorkSet& run) {
  // Cleared before the early return, so the findings go even when no table is open.
  run.Findings.clear();
  if (!run.ErrorTable) return;
  try {
    run.ErrorTable->Close();
  } catch (const DbError&) {
  }
  // Has its own try block, so a failed Close does not keep the table from being deleted.
  try {
    FindDatabase(run.Folder)->DeleteTable(kDXErrorTable);
  } catch (const DbError&) {
  }
  run.ErrorTable.reset();
}

// With a width of 80, a text of 60 bytes without "||" stays whole in column 0. One of 200 bytes is
// wrapped at 74 first; if that gives five lines or fewer, its spread of 200 / 10 = 20 is raised to
// 44 and it is wrapped again at 44.
std::array<std::string, kDXErrorOrgDataColumns> DXErrorOrgDataLines(const std::string& text, int width) {
  std::array<std::string, kDXErrorOrgDataColumns> columns;
  const auto fit = [&](const std::string& line) {
    // A negative width would turn into a huge size_t in the cast, so it is raised to 0.
    return std::string(Big5SafeHead(line, static_cast<std::size_t>(std::max(width, 0))));
  };
  if (static_cast<int>(text.size()) <= width && Big5Find(text, "||") == std::string::npos) {
    columns[0] = text;
    return columns;
  }
  // Leaves room for the indent: 80 - 6 = 74, so a full continuation line again comes to 80 bytes.
  // The first line is wrapped to the same width although it has no indent.
  const int firstWidth = width - kOrgDataIndent;
  std::vector<std::string> lines;
  WrapTextBig5(text, firstWidth, lines, true, true, false);
  const int spread = static_cast<int>(text.size()) / 10;
  if (lines.size() <= 5 && spread < firstWidth) {
    lines.clear();
    WrapTextBig5(text, std::max(spread, kNarrowestOrgDataLine), lines, true, true, false);
  }
  const int count = std::min(static_cast<int>(lines.size()), kOrgDataColumns);
  for (int i = 0; i < count; ++i) {
    columns[i] = fit(i == 0 ? lines[i] : std::string(kOrgDataIndent, ' ') + lines[i]);
  }
  return columns;
}

void SetDXErrorOrgData(DataSet& errorTable, const std::string& text) {
  // OrgData0 stands for all ten columns, which DXErrorDefinition gives the same size.
  const auto columns = DXErrorOrgDataLines(text, errorTable.FieldByName("OrgData0").Size());
  for (int i = 0; i < kOrgDataColumns; ++i) {
    // Unused columns are not written, so the row should be a new one; on a row already filled, old
    // text would remain in them.
    if (columns[i].empty()) continue;
    try {
      errorTable.FieldByName("OrgData" + std::to_string(i)).SetAsString(columns[i]);
    } catch (const DbError&) {
      // One line that cannot be stored does not keep the others out.
    }
  }
}

}  // namespace vyr
