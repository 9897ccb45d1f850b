/*
 * Holds the rules for storing, checking, showing and exporting the values of data tables. Field
 * texts are turned into dates and tariff codes, image names are shortened for storage and found
 * again for display, and pictures are fitted to their panel. Both exports walk the data set
 * through ForEachExportRow, collect the whole content in memory and write the file only after
 * every row was read. Most failures come back as text for the caller to show, an empty text
 * meaning none.
 */
#include "dbadmin/HubDataRules.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "common/Global.h"
#include "common/datafile/FieldValueConversion.h"
#include "common/dates/Dates.h"
#include "common/declaration/TariffNotes.h"
#include "common/files/FileHelpers.h"
#include "common/text/CodeTexts.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldDefs.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/office/ExcelExport.h"

namespace vyr {

using namespace literals;

namespace {

// Every cell is quoted, numbers included, after its content has been escaped.
std::string QuotedCsvCell(const std::string& value) {
  std::string escaped;
  CsvEscapeValue(value, true, escaped);
  return "\"" + escaped + "\"";
}

// A text that reads wholly as a number, and that number.
bool WholeTextNumber(const std::string& text, double& value) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return false;
  try {
    std::size_t used = 0;
    // std::stod accepts a number followed by other text, so the count of characters used is
    // compared: "12 kg" uses 2 of 5 and is refused. Text without a number, or a number out of
    // range, makes it throw.
    value = std::stod(trimmed, &used);
    return used == trimmed.size();
  } catch (const std::exception&) {
    return false;
  }
}

// Runs perRow on every row of the data set from the first, with its controls
// frozen, and returns it to its first row; false with error set when reading
// fails.
bool ForEachExportRow(DataSet& rows, const std::function<void()>& perRow, const ExportRowNotice& onRow,
                      std::string& error) {
  // Controls are switched on again on both ways out. The return to the first row lies inside the
  // try, so a failure there also counts as a failed read.
  rows.DisableControls();
  try {
    int number = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
      if (onRow) onRow(++number);
      perRow();
    }
    rows.First();
  } catch (const std::exception& failure) {
    rows.EnableControls();
    error = failure.what();
    return false;
  }
  rows.EnableControls();
  return true;
}

// The cell a field's value becomes in the workbook, and the width its text takes.
ExcelCell WorkbookCell(const Field& field, int& width) {
  ExcelCell cell;
  width = 0;
  // Leaves the width at 0, which the workbook export takes as a sign to write no cell.
  if (field.IsNull()) return cell;
  const std::string text = field.AsString();
  // The width is a count of bytes, so a Chinese character in Big5 counts as two, much as it takes
  // twice the room of a Latin letter.
  width = static_cast<int>(text.size());
  const FieldKind kind = field.DataType();
  if (IsIntegerKind(kind)) {
    cell.IsNumber = true;
    cell.Number = static_cast<double>(field.AsInteger());
  } else if (IsFloatKind(kind)) {
    cell.IsNumber = true;
    cell.Number = field.AsFloat();
  } else if (IsDateKind(kind)) {
    cell.IsNumber = true;
    // Stored as a day number, which the workbook shows as a date or time only through the number
    // format set next.
    cell.Number = field.AsDateTime();
    cell.Format.NumberFormat = kind == FieldKind::Date
                                   ? "yyyy/mm/dd"
                                   : (kind == FieldKind::Time ? "hh:mm:ss" : "yyyy/mm/dd hh:mm:ss");
  } else {
    cell.Text = text;
    cell.KeepAsText = true;
  }
  return cell;
}

}  // namespace

// False means the field has no special rule here and nothing was stored. True means the text was
// dealt with, which includes a date that cannot be read: the field then keeps its old value.
bool StoreHubFieldText(Field& field, const std::string& text) {
  const bool date = field.DataType() == FieldKind::Date;
  if (!date && field.FieldName() != "C.C. Code") return false;
  if (Trim(text).empty()) {
    field.Clear();
    return true;
  }
  if (!date) {
    field.SetAsString(FormatCCCCode(text));
    return true;
  }
  TDateTime value = 0;
  if (ParseDateText(text, value, true)) field.SetAsDateTime(value);
  return true;
}

// The name is tried as it stands first and inside the image folder second; an empty result means
// neither file exists.
std::string HubImageFile(const std::string& name) {
  if (Trim(name).empty()) return {};
  if (LocalFileExists(name)) return name;
  const std::string inFolder = AddPathBackslash(Global.UserImagePath) + name;
  return !Global.UserImagePath.empty() && LocalFileExists(inFolder) ? inFolder : std::string();
}

std::string HubImageFieldValue(const std::string& chosen) {
  const std::string folder =
      Global.UserImagePath.empty() ? std::string() : AddPathBackslash(Global.UserImagePath);
  // Cuts the image folder off the front, ignoring case, so "C:\IMG\a.bmp" is stored as "a.bmp" and
  // HubImageFile finds it again through the folder. The length test keeps a bare folder from
  // becoming an empty name.
  if (!folder.empty() && chosen.size() > folder.size() &&
      Big5UpperCase(chosen.substr(0, folder.size())) == Big5UpperCase(folder))
    return chosen.substr(folder.size());
  return chosen;
}

std::string HubImageNameRefusal(const std::string& value, int columnSize) {
  // Length is measured in bytes, and a column size of 0 or less means no limit.
  if (columnSize <= 0 || value.size() <= static_cast<std::size_t>(columnSize)) return {};
  return "圖檔名稱 ["_b5 + value + "] 超過欄位長度 "_b5 + std::to_string(columnSize) +
         " 個字元，無法存入 !"_b5 + "\r\n" + "請將圖檔放在圖檔資料夾 ["_b5 + Global.UserImagePath +
         "] 內再選取。"_b5;
}

void FitHubImage(int pictureWidth, int pictureHeight, int panelWidth, int panelHeight, int& width,
                 int& height) {
  width = panelWidth;
  height = 0;
  if (pictureWidth <= 0 || pictureHeight <= 0) return;
  // The panel's full width is tried first, then its height if the picture would be too tall. A 400
  // by 300 picture in a 200 by 100 panel gives height 150, so it becomes 133 by 100.
  height = static_cast<int>(static_cast<double>(pictureHeight) / pictureWidth * panelWidth);
  if (height > panelHeight) {
    height = panelHeight;
    width = static_cast<int>(static_cast<double>(pictureWidth) / pictureHeight * panelHeight);
  }
}

bool ChecksTariffCodes(const std::string& tableName) {
  const std::string upper = Big5UpperCase(tableName);
  // Both tests look at the start of the name: "cccode1" is checked, "CCCODE2D" and names beginning
  // with it are not.
  return upper.rfind("CCCODE", 0) == 0 && upper.rfind("CCCODE2D", 0) != 0;
}

// The code may be changed: one of exactly 10 characters gets its check digit appended before it is
// validated, so the caller must store the string it gets back. The entry "0000VerDate" is let
// through ahead of these rules.
std::string CheckTariffCodeOnPost(std::string& code) {
  if (code == "0000VerDate") return {};
  if (code.size() == 10) code += CCCCodeCheckDigit(code);
  if (Trim(code).empty()) return "稅則號列不可為空白 !"_b5;
  if (!ValidateCCCCode(code)) return "稅則號列 ["_b5 + code + "] 不合編碼規則 !"_b5;
  return {};
}

std::string PrintedValueText(const std::string& text) {
  double value = -1;
  // Any spelling of zero prints as nothing, "0.00" as well as "0", while "0 kg" is not wholly a
  // number and stays.
  if (WholeTextNumber(text, value) && value == 0) return {};
  if (text == "True") return "T";
  if (text == "False") return "F";
  return text;
}

bool ExportRowsToCsv(DataSet& rows, const std::vector<std::string>& titles, const std::string& path,
                     std::string& error, const ExportRowNotice& onRow) {
  std::string text;
  std::string line;
  for (const std::string& title : titles) AppendListItem(line, QuotedCsvCell(title), ",");
  text += line + "\r\n";
  const bool read = ForEachExportRow(
      rows,
      [&] {
        line.clear();
        for (int i = 0; i < rows.FieldCount(); ++i)
          AppendListItem(line, QuotedCsvCell(rows.Fields(i).AsString()), ",");
        text += line + "\r\n";
      },
      onRow, error);
  if (!read) return false;
  // Reached only after a complete read, so a reading failure leaves a file already at the path
  // untouched.
  const AtomicWriteResult written = WriteFileAtomically(path, text);
  if (!written.Ok) {
    error = written.Error;
    return false;
  }
  return true;
}

bool ExportRowsToWorkbook(DataSet& rows, const std::vector<std::string>& titles,
                          const std::vector<bool>& visible, const std::string& path, std::string& error,
                          const ExportRowNotice& onRow) {
  std::vector<ExcelSheet> sheets(1);
  ExcelSheet& sheet = sheets.front();
  sheet.Name = "Sheet1";
  // The sheet column (from 1) of each field, 0 for a field left out.
  std::vector<int> columnOf(static_cast<std::size_t>(rows.FieldCount()), 0);
  int columns = 0;
  for (int i = 0; i < rows.FieldCount(); ++i) {
    const auto n = static_cast<std::size_t>(i);
    if (!visible.empty() && (n >= visible.size() || !visible[n])) continue;
    // Visible fields are numbered without gaps: with visible set to true, false, true the columns
    // are 1, 0 and 2. An empty list keeps every field, and a field beyond the end of a shorter
    // list is left out.
    columnOf[n] = visible.empty() ? i + 1 : ++columns;
    const std::string title = n < titles.size() ? titles[n] : rows.Fields(i).FieldName();
    ExcelCell& cell = sheet.Rows[1][columnOf[n]];
    cell.Text = title;
    cell.KeepAsText = true;
    sheet.ColumnWidths[columnOf[n]] = std::max<double>(1, static_cast<double>(title.size()));
  }
  // Row 1 holds the titles, so the first record goes to row 2.
  int row = 1;
  const bool read = ForEachExportRow(
      rows,
      [&] {
        ++row;
        for (int i = 0; i < rows.FieldCount(); ++i) {
          const int column = columnOf[static_cast<std::size_t>(i)];
          if (column == 0) continue;
          int width = 0;
          ExcelCell cell = WorkbookCell(rows.Fields(i), width);
          if (width == 0) continue;
          sheet.Rows[row][column] = std::move(cell);
          // A column grows to its longest text, starting from the width of its title.
          sheet.ColumnWidths[column] = std::max(sheet.ColumnWidths[column], static_cast<double>(width));
        }
      },
      onRow, error);
  if (!read) return false;
  // Empty values add no cell, so the extent is set from the counters to keep empty rows and
  // columns at the edge inside the sheet.
  sheet.LastRow = row;
  sheet.LastColumn = visible.empty() ? rows.FieldCount() : columns;
  if (!WriteExcelSheets(path, sheets)) {
    error = "無法寫入 ["_b5 + path + "] !"_b5;
    return false;
  }
  return true;
}

}  // namespace vyr
