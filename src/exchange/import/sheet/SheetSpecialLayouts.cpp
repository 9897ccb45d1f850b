/*
 * Finds the columns of a C1 list from the lines themselves, cleans up the rows imported from it,
 * looks values up in a second file and moves packing marks. For C1 the order is AnalyzeC1Layout,
 * ApplyC1Columns before the rules run, and FinishC1Items once the body rows exist.
 * AskSheetReferenceFile loads the reference lines but leaves Key1 and Key2 empty; they must be set
 * before LookupReferenceFile can match by them. The functions that take a DataSet move its cursor
 * and do not put it back.
 */
#include "exchange/import/sheet/SheetSpecialLayouts.h"

#include <cmath>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/system/SettingsFiles.h"
#include "common/text/QuantityTexts.h"
#include "exchange/import/dispatch/ScratchFile.h"
#include "exchange/import/dtx/WorkRows.h"
#include "exchange/import/sheet/CsvSource.h"
#include "formats/spreadsheet/SheetToCsv.h"
#include "platform/db/DataSet.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

template <>
HookSet<SheetReferenceHooks>& HooksOf<SheetReferenceHooks>() {
  // The one shared set: whoever installs the dialog and AskSheetReferenceFile both reach this same
  // object.
  static HookSet<SheetReferenceHooks> hooks;
  return hooks;
}

namespace {

// The fixed C1 column table: target field, mode, index into the positions.
struct C1Column {
  int Target;
  const char* Mode;
  std::size_t Position;
};
// A rule must agree in both target and mode, so target 5 takes the fourth filled column in mode N
// and the fifth in mode U. With filled columns 1, 2, 4, 5 and 7, index 3 means column 5.
constexpr C1Column kC1Columns[] = {{1, "A", 0},  {4, "A", 1}, {5, "N", 3}, {5, "U", 4}, {17, "N", 3},
                                   {17, "U", 4}, {6, "N", 6}, {7, "N", 8}, {9, "A", 2}};

bool C1CellFilled(DataSet& table, const std::string& name) {
  return !name.empty() && !Trim(ImportCellText(table, name)).empty();
}

// The brand line's description into the brand field of the item row above;
// the brand line is deleted.
void FoldBrandLine(DataSet& table, int brandRow, int itemRow, const std::string& descField,
                   const std::string& brandField) {
  // Expects itemRow above brandRow, so that deleting the brand row leaves the item's row number
  // valid.
  table.SetRecNo(brandRow);
  std::string brand = ImportCellText(table, descField);
  const std::size_t mark = Big5Find(Big5UpperCase(brand), "BRAND:");
  // Skips the six characters of the mark: "Brand: ABC" gives "ABC". A line without the mark is
  // taken whole.
  if (mark != std::string::npos) brand = Trim(brand.substr(mark + 6));
  table.Delete();
  // Without a brand field the row is still deleted; only its text is not kept.
  if (brandField.empty()) return;
  table.SetRecNo(itemRow);
  table.Edit();
  SetImportCell(table, brandField, brand);
  table.Post();
}

// An item row is one whose item field yields a number above 0, so a heading marked "B" does not
// count.
bool IsC1ItemRow(DataSet& table, const std::string& itemField) {
  std::string prefix, unit;
  double number = 0;
  SplitNumberTextEx(Trim(ImportCellText(table, itemField)), prefix, number, unit, false, false, true);
  return number > 0;
}

}  // namespace

int CountCSVFields(const std::string& line) {
  int count = 0;
  for (int n = 1; n <= 100; ++n) {
    if (!Trim(GetCSVField(line, n)).empty()) ++count;
  }
  return count;
}

SheetC1Layout AnalyzeC1Layout(const std::vector<std::string>& lines) {
  SheetC1Layout layout;
  int largest = 0;
  for (std::size_t at = 0; at < lines.size(); ++at) {
    const int count = CountCSVFields(lines[at]);
    if (count > largest) {
      largest = count;
      layout.DensestLine = static_cast<int>(at);
    } else if (count == 0 && largest < 9) {
      // Each blank line replaces the one before until a line with nine or more filled fields has
      // been seen. Field counts 2, 0, 3, 0, 10, 0 give BlankLine 3 and DensestLine 4.
      layout.BlankLine = static_cast<int>(at);
    }
  }
  // No line has a filled field, so there are no positions to collect and no densest line to index.
  if (layout.DensestLine < 0) return layout;
  const std::string& densest = lines[static_cast<std::size_t>(layout.DensestLine)];
  // Looks only at the first 20 columns, although the count above covered 100.
  for (int column = 1; column <= 20 && layout.Positions.size() < 10; ++column)
    if (!Trim(GetCSVField(densest, column)).empty()) layout.Positions.push_back(column);
  return layout;
}

void ApplyC1Columns(const SheetC1Layout& layout, std::vector<SheetRule>& rules, int& firstLine,
                    int& lastLine) {
  // A blank on the very first line (index 0) does not move the section. Otherwise both limits are
  // replaced, and 99999 leaves the end open.
  if (layout.BlankLine > 0) {
    firstLine = layout.BlankLine + 1;
    lastLine = 99999;
  }
  for (SheetRule& rule : rules)
    for (const C1Column& column : kC1Columns) {
      if (column.Target != rule.Target || rule.Mode != column.Mode) continue;
      // Fewer filled columns than the table expects give column 0, not an index past the end of
      // Positions.
      rule.Column = column.Position < layout.Positions.size() ? layout.Positions[column.Position] : 0;
      // The found column replaces a composite source, so the old expression must not remain beside
      // it.
      rule.Expression.clear();
      break;
    }
}

void FinishC1Items(DataSet& table) {
  const std::string itemField = Global.Roles.BodyField("IV00");
  const std::string descField = Global.Roles.BodyField("IV03");
  const std::string brandField = Global.Roles.BodyField("IV29");
  if (table.State() == DataSetState::Edit || table.State() == DataSetState::Insert) table.Post();
  // Goes from the bottom up, so a deletion does not shift the rows still to be visited. Empty rows
  // must be gone before the next loop, which takes the row directly above an item for its brand
  // line.
  for (int row = table.RecordCount(); row >= 1; --row) {
    table.SetRecNo(row);
    if (!C1CellFilled(table, itemField) && !C1CellFilled(table, descField)) table.Delete();
  }
  int previousItem = 0;
  for (int row = 1; row <= table.RecordCount(); ++row) {
    table.SetRecNo(row);
    if (!IsC1ItemRow(table, itemField)) {
      // Rows after the first item are left alone here, and so are earlier rows whose item field
      // already holds text.
      if (previousItem == 0 && !C1CellFilled(table, itemField)) {
        table.Edit();
        SetImportCell(table, itemField, "B");
        table.Post();
      }
      continue;
    }
    // The row just above a further item is the previous item's brand line.
    if (previousItem > 0 && row - 1 > previousItem) {
      FoldBrandLine(table, row - 1, previousItem, descField, brandField);
      // The deletion moved the current item up by one. With items in rows 3 and 6, row 5 is folded
      // into row 3 and the second item is now row 5.
      --row;
    }
    previousItem = row;
  }
  // Counted again because folding has removed rows. The last item has no further item below it to
  // trigger the fold, so its brand line is handled here.
  const int last = table.RecordCount();
  if (previousItem > 0 && last > previousItem)
    FoldBrandLine(table, last, previousItem, descField, brandField);
}

void MoveMarkValueUp(DataSet& table, const std::string& fieldName) {
  if (table.FindField(fieldName) == nullptr) return;
  // The cursor must stand on the item row when this is called; all row numbers below are counted
  // from it.
  const int itemRow = table.RecNo();
  // The blank between a mark and its number; the blanks that right-align
  // the text in its field are no separator.
  const std::string text = Trim(ImportCellText(table, fieldName));
  // Only the last blank is replaced, so "CTN NO 12" becomes "CTN NO@12".
  const std::size_t blank = text.rfind(' ');
  if (blank != std::string::npos) {
    std::string marked = text;
    marked[blank] = '@';
    table.Edit();
    SetImportCell(table, fieldName, marked);
    table.Post();
  }
  if (itemRow >= table.RecordCount()) return;
  table.SetRecNo(itemRow + 1);
  if (C1CellFilled(table, fieldName)) return;
  for (int row = itemRow + 2; row <= table.RecordCount(); ++row) {
    table.SetRecNo(row);
    if (!C1CellFilled(table, fieldName)) continue;
    if (C1CellFilled(table, "F1")) return;  // the next item
    const std::string value = ImportCellText(table, fieldName);
    try {
      // The old place is emptied before the value is written above. If that fails the edit is
      // cancelled and the value stays where it was, so it does not stand in two rows.
      table.Edit();
      SetImportCell(table, fieldName, "");
      table.Post();
    } catch (const std::exception&) {
      table.Cancel();
      return;
    }
    table.SetRecNo(itemRow + 1);
    table.Edit();
    SetImportCell(table, fieldName, value);
    table.Post();
    return;
  }
}

std::string LookupReferenceFile(const SheetReference& reference, int column, const std::string& line) {
  const std::string key = Trim(GetCSVField(line, 3));
  for (const std::string& each : reference.Lines) {
    bool match = false;
    if (reference.Workbook) {
      std::string prefix, unit;
      double number = 0;
      SplitNumberTextEx(Trim(GetCSVField(each, 19)), prefix, number, unit, false, false, true);
      // The rounded number is compared as text: a cell "12.0" matches the key "12", but not "012".
      // The first matching line wins.
      match = Trim(GetCSVField(each, 18)) == reference.Key1 && std::to_string(std::llround(number)) == key;
    } else {
      match = Trim(GetCSVField(each, 2)) == reference.Key2 && Trim(GetCSVField(each, 1)) == reference.Key1 &&
              Trim(GetCSVField(each, 3)) == key;
    }
    if (match) return GetCSVField(each, column);
  }
  return {};
}

SheetReference AskSheetReferenceFile() {
  SheetReference reference;
  std::string name = ReadSystemINI("System", "UlvarFileName");
  const auto& ask = HooksOf<SheetReferenceHooks>().Installed().AskReferenceFile;
  if (!ask) {
    // Said once per section, so the user knows why the reference columns stay empty.
    ShowMessageBox("參考檔對話框 (TRefFileNameFrm) 尚未建置，參考檔欄位不匯入。"_b5, mtInformation, mbOK);
    return reference;
  }
  if (!ask(name)) return reference;
  // Stored before the file is looked for, so even the name of a missing file is offered again next
  // time.
  WriteSystemINI("System", "UlvarFileName", name);
  if (!LocalFileExists(name)) return reference;
  // Looks for ".XLS" within the extension, so .xlsx and .xlsm count as workbooks too.
  reference.Workbook = Big5UpperCase(ExtractFileExt(name)).find(".XLS") != std::string::npos;
  if (!reference.Workbook) {
    LoadSourceCSV(name, reference.Lines, false);
    return reference;
  }
  // Converted into a scratch file: a CSV file of the user's beside the
  // workbook is never overwritten.
  const ScratchFile csv("Reference.csv");
  std::string message;
  if (csv.Path().empty() || !ConvertSheetToCSV(name, "", csv.Path(), true, message)) {
    if (!message.empty()) ShowMessageBox(message, mtError, mbOK);
    // The reference goes back without lines, so every lookup in it gives an empty text.
    return reference;
  }
  // The lines are held in memory from here on, so lookups do not need the scratch file.
  LoadSourceCSV(csv.Path(), reference.Lines, false);
  return reference;
}

}  // namespace vyr
