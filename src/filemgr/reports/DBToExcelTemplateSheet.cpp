// The template export: the template's sheet copied into the output
// workbook, its detail block (the rows holding "<column>" tokens) repeated
// and filled for every row, and the footer between "::STARTFOOTER::" and
// "::ENDFOOTER::" written once below the last copy.
#include <algorithm>
#include <cstdio>

#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "common/text/NumberTexts.h"
#include "filemgr/reports/DBToExcelExport.h"
#include "platform/system/Clock.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/office/ExcelExport.h"
#include "print/office/LegacyExcelSheets.h"

namespace vyr {

using namespace literals;

namespace {

// Used rows of a sheet at most this many get their cells aligned at the top.
constexpr int kTopAlignedRows = 500;

struct SheetRect {
  int Top = 0, Left = 0, Bottom = -1, Right = -1;
  bool Empty() const { return Bottom < Top; }
  void Widen(int row, int column) {
    if (Empty()) {
      Top = Bottom = row;
      Left = Right = column;
      return;
    }
    Top = std::min(Top, row);
    Bottom = std::max(Bottom, row);
    Left = std::min(Left, column);
    Right = std::max(Right, column);
  }
};

bool IsTemplateToken(const ExcelCell& cell) {
  if (cell.IsNumber) return false;
  const std::string text = Trim(cell.Text);
  return text.size() >= 2 && text.front() == '<' && text.back() == '>';
}

bool ColumnAReads(const ExcelSheet& sheet, int row, const char* marker) {
  const ExcelCell* cell = sheet.Find(row, 1);
  return cell && !cell->IsNumber && Big5UpperCase(Trim(cell->Text)) == marker;
}

// The cells of rect of the template copied to the sheet with their top
// left at (row, column), formats and values, and the merged ranges that lie
// inside the rect with them, unless mergesKept says the sheet still has
// them where the copy lands on the template's own place.
void CopyTemplateRect(const ExcelSheet& from, const SheetRect& rect, ExcelSheet& to, int row, int column,
                      bool mergesKept) {
  for (int r = rect.Top; r <= rect.Bottom; ++r)
    for (int c = rect.Left; c <= rect.Right; ++c) {
      const int targetRow = row + r - rect.Top, targetColumn = column + c - rect.Left;
      if (const ExcelCell* cell = from.Find(r, c)) {
        CopyExcelCell(*cell, to.Rows[targetRow][targetColumn]);
      } else if (auto found = to.Rows.find(targetRow); found != to.Rows.end()) {
        // A blank template cell passes its (default) format; a value stays.
        if (auto target = found->second.find(targetColumn); target != found->second.end())
          target->second.Format = {};
      }
    }
  if (!mergesKept || row != rect.Top || column != rect.Left)
    for (const ExcelMerge& merge : from.Merges)
      if (merge.FirstRow >= rect.Top && merge.LastRow <= rect.Bottom && merge.FirstColumn >= rect.Left &&
          merge.LastColumn <= rect.Right)
        to.Merges.push_back({merge.FirstRow + row - rect.Top, merge.FirstColumn + column - rect.Left,
                             merge.LastRow + row - rect.Top, merge.LastColumn + column - rect.Left});
  to.LastRow = std::max(to.LastRow, row + rect.Bottom - rect.Top);
  to.LastColumn = std::max(to.LastColumn, column + rect.Right - rect.Left);
}

// The template's pictures on the filled sheet: those among the detail rows
// repeat with every record, those of the footer's rows (up to footerLast,
// written from its first filled row footerFirst on) follow the footer to
// footerRow, those on the marker rows and below the footer go with those
// rows, and the rest below the detail move down by the rows the records
// added.
void PlaceTemplatePictures(const ExcelSheet& model, const SheetRect& detail, int records, int footerStart,
                           int footerFirst, int footerLast, int footerRow, ExcelSheet& sheet) {
  sheet.Pictures.clear();
  const int height = detail.Empty() ? 0 : detail.Bottom - detail.Top + 1;
  for (ExcelPicture picture : model.Pictures) {
    if (footerStart > 0 && picture.Row >= footerStart) {
      if (picture.Row <= footerStart || picture.Row > footerLast) continue;
      // The footer is written from its first filled row: a picture on a
      // blank row before it goes on that row.
      picture.Row = footerRow + std::max(0, picture.Row - footerFirst);
    } else if (height > 0 && picture.Row >= detail.Top && picture.Row <= detail.Bottom) {
      for (int k = 1; k < records; ++k) {
        sheet.Pictures.push_back(picture);
        sheet.Pictures.back().Row += k * height;
      }
    } else if (height > 0 && picture.Row > detail.Bottom) {
      picture.Row += std::max(0, records - 1) * height;
    }
    sheet.Pictures.push_back(std::move(picture));
  }
}

// Deletes the cells, merged ranges and heights of the rows from row on.
void ClearRowsFrom(ExcelSheet& sheet, int row) {
  sheet.Rows.erase(sheet.Rows.lower_bound(row), sheet.Rows.end());
  sheet.RowHeights.erase(sheet.RowHeights.lower_bound(row), sheet.RowHeights.end());
  sheet.Merges.erase(std::remove_if(sheet.Merges.begin(), sheet.Merges.end(),
                                    [row](const ExcelMerge& merge) { return merge.LastRow >= row; }),
                     sheet.Merges.end());
  sheet.LastRow = std::min(sheet.LastRow, row - 1);
}

void EmptyTemplateCell(ExcelCell& cell) {
  cell.Text.clear();
  cell.Underline.clear();
  cell.Runs.clear();
  cell.IsNumber = false;
  cell.KeepAsText = false;
}

void SetTemplateText(ExcelCell& cell, const std::string& text) {
  EmptyTemplateCell(cell);
  cell.Text = text;
  cell.KeepAsText = true;
}

void SetTemplateNumber(ExcelCell& cell, double number) {
  EmptyTemplateCell(cell);
  cell.IsNumber = true;
  cell.Number = number;
}

void FillIntegerToken(ExcelCell& cell, std::int64_t value, const std::string& format) {
  if (format == "VSTR")
    SetTemplateText(cell, std::to_string(value));
  else if (format == "VCOMMA")
    SetTemplateText(cell, IntMoneyText(value, 0));
  else
    SetTemplateNumber(cell, static_cast<double>(value));
}

void FillFloatToken(ExcelCell& cell, double value, const std::string& format, int decimals) {
  if (format == "VSTR") {
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 30), value);
    SetTemplateText(cell, text);
  } else if (format == "VCOMMA") {
    SetTemplateText(cell, MoneyText(decimals, value));
  } else {
    SetTemplateNumber(cell, value);
  }
}

// kind: the date kind of the value, which gives the number format of a cell
// that has none of its own.
void FillDateToken(ExcelCell& cell, TDateTime value, FieldKind kind, const std::string& format,
                   const std::string& formatAsWritten) {
  if (value <= 0) {
    EmptyTemplateCell(cell);
    return;
  }
  if (!format.empty() && format != "DATE" && format != "TIME" && format != "DATETIME") {
    SetTemplateText(cell, FormatDateText(formatAsWritten, value));
    return;
  }
  SetTemplateNumber(cell, value);
  if (cell.Format.NumberFormat.empty() && cell.Format.NumberFormatId == 0) {
    const bool time = format == "TIME" || (format.empty() && kind == FieldKind::Time);
    const bool both = format == "DATETIME" || (format.empty() && kind == FieldKind::DateTime);
    cell.Format.NumberFormat = time ? "hh:mm:ss" : (both ? "yyyy/mm/dd hh:mm:ss" : "yyyy/mm/dd");
  }
}

// A token cell filled from the current row of the source: "<column>",
// "<column.format>" or "<column.format.decimals>", or one of DETAILNO,
// SYSDATE, SYSTIME and SYSDATETIME.
void FillTemplateCell(ExcelCell& cell, DataSet& source, int recordNo) {
  const std::string token = Trim(cell.Text);
  const std::string inner = token.substr(1, token.size() - 2);
  const std::size_t point = Big5Find(inner, ".");
  const std::string name = Trim(inner.substr(0, point));
  const std::string rest = point == std::string::npos ? std::string() : inner.substr(point + 1);
  const std::size_t second = Big5Find(rest, ".");
  const std::string formatAsWritten = Trim(rest.substr(0, second));
  const std::string format = Big5UpperCase(formatAsWritten);
  const int decimals = second == std::string::npos ? 0 : std::atoi(rest.c_str() + second + 1);
  Field* field = source.FindField(name);
  if (!field) {
    const std::string special = Big5UpperCase(name);
    if (special == "DETAILNO")
      FillIntegerToken(cell, recordNo, format);
    else if (special == "SYSTIME")
      FillDateToken(cell, Now(), FieldKind::Time, format, formatAsWritten);
    else if (special == "SYSDATE")
      FillDateToken(cell, Now(), FieldKind::Date, format, formatAsWritten);
    else if (special == "SYSDATETIME")
      FillDateToken(cell, Now(), FieldKind::DateTime, format, formatAsWritten);
    else
      EmptyTemplateCell(cell);
    return;
  }
  if (field->IsNull() || (IsTextKind(field->DataType()) && field->AsString().empty())) {
    EmptyTemplateCell(cell);
    return;
  }
  switch (field->DataType()) {
    case FieldKind::String: SetTemplateText(cell, field->AsString()); break;
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::AutoInc: FillIntegerToken(cell, field->AsInteger(), format); break;
    case FieldKind::Boolean: SetTemplateText(cell, field->AsBoolean() ? "True" : "False"); break;
    case FieldKind::Float:
    case FieldKind::Currency: FillFloatToken(cell, field->AsFloat(), format, decimals); break;
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime:
      FillDateToken(cell, field->AsDateTime(), field->DataType(), format, formatAsWritten);
      break;
    case FieldKind::Memo: {
      std::string text;
      for (char c : field->AsString())
        if (c != '\r') text += c;
      if (!text.empty() && text.back() == '\n') text.pop_back();
      SetTemplateText(cell, text);
      if (text.find('\n') != std::string::npos) cell.Format.Wrap = true;
      break;
    }
    default: EmptyTemplateCell(cell); break;
  }
}

bool ReadTemplateWorkbook(const std::string& path, std::vector<ExcelSheet>& sheets, std::string& why) {
  // A workbook refused for its size is no old .XLS either.
  return ReadExcelSheets(path, sheets, &why) || (why.empty() && ReadLegacyExcelSheets(path, sheets, &why));
}

}  // namespace

void DBToExcelExport::WriteTemplateSheet(DataSet& source) {
  SetTitle("匯出資料至 Excel 檔"_b5);
  if (view_) view_->ShowWorkbookName(NameOfPath(OutputFile) + " -- " + SheetName);
  if (!LocalFileExists(TemplateFile)) {
    Succeeded = false;
    if (view_) view_->HideWindow();
    ShowMessageBox("找不到 "_b5 + TemplateFile, mtWarning, mbOK, 0);
    return;
  }
  std::vector<ExcelSheet> templates, output;
  const bool outputExists = LocalFileExists(OutputFile);
  std::string why;
  if (!ReadTemplateWorkbook(TemplateFile, templates, why)) {
    Succeeded = false;
    SetTitle("開啟 "_b5 + TemplateFile + " 檔案時失敗 !"_b5 + WorkbookRefusal(why));
    EndWriter();
    return;
  }
  if (outputExists && !ReadExcelSheets(OutputFile, output, &why)) {
    Succeeded = false;
    SetTitle("開啟 "_b5 + OutputFile + " 檔案時失敗 !"_b5 + WorkbookRefusal(why));
    EndWriter();
    return;
  }
  const std::string wanted = Big5UpperCase(Trim(SheetName));
  const auto named = [&wanted](const ExcelSheet& sheet) { return Big5UpperCase(sheet.Name) == wanted; };
  const auto found = std::find_if(templates.begin(), templates.end(), named);
  if (wanted.empty() || found == templates.end()) {
    Succeeded = false;
    SetTitle("開啟 "_b5 + SheetName + " 工作表時失敗 !"_b5);
    EndWriter();
    return;
  }
  const ExcelSheet& model = *found;
  // The template's sheet replaces one of its name in the output, and goes
  // after the output's other sheets.
  output.erase(std::remove_if(output.begin(), output.end(), named), output.end());
  output.push_back(model);
  ExcelSheet& sheet = output.back();

  // The detail block: every token above the footer; the footer: the rows
  // between the markers, which are not written themselves.
  int footerStart = 0;
  for (const auto& [row, cells] : model.Rows)
    if (ColumnAReads(model, row, "::STARTFOOTER::")) footerStart = row;
  SheetRect detail, footer;
  int firstColumn = 0;
  for (const auto& [row, cells] : model.Rows)
    for (const auto& [column, cell] : cells) {
      if (!cell.IsNumber && cell.Text.empty()) continue;
      firstColumn = firstColumn == 0 ? column : std::min(firstColumn, column);
      if ((footerStart == 0 || row < footerStart) && IsTemplateToken(cell)) detail.Widen(row, column);
    }
  int footerLast = model.LastRow;
  if (footerStart > 0) {
    for (int row = footerStart + 1; row <= model.LastRow; ++row) {
      if (ColumnAReads(model, row, "::ENDFOOTER::")) {
        footerLast = row - 1;
        break;
      }
      if (const auto cells = model.Rows.find(row); cells != model.Rows.end())
        for (const auto& [column, cell] : cells->second)
          if (cell.IsNumber || !cell.Text.empty()) footer.Widen(row, column);
    }
    ClearRowsFrom(sheet, footerStart);
  }
  if (!detail.Empty()) detail.Left = std::min(detail.Left, firstColumn);

  int cursor = detail.Empty() ? (footerStart > 0 ? footerStart : model.LastRow + 1) : detail.Top;
  int recordNo = 0;
  WalkRows(source, [&] {
    if (detail.Empty()) return;
    CopyTemplateRect(model, detail, sheet, cursor, detail.Left, true);
    ++recordNo;
    for (int r = cursor; r <= cursor + detail.Bottom - detail.Top; ++r)
      for (int c = detail.Left; c <= detail.Right; ++c)
        if (auto row = sheet.Rows.find(r); row != sheet.Rows.end())
          if (auto cell = row->second.find(c); cell != row->second.end() && IsTemplateToken(cell->second))
            FillTemplateCell(cell->second, source, recordNo);
    cursor += detail.Bottom - detail.Top + 1;
  });
  // The footer's rows were cleared, its merged ranges with them.
  if (!footer.Empty()) CopyTemplateRect(model, footer, sheet, cursor, footer.Left, false);
  const int footerFirst = footer.Empty() ? footerStart + 1 : footer.Top;
  PlaceTemplatePictures(model, detail, recordNo, footerStart, footerFirst, footerLast, cursor, sheet);

  sheet.RowHeights.clear();
  if (sheet.Rows.size() <= static_cast<std::size_t>(kTopAlignedRows))
    for (auto& [row, cells] : sheet.Rows)
      for (auto& [column, cell] : cells) cell.Format.Vertical = "top";
  if (RemoveFileExt(NameOfPath(OutputFile)).empty()) {
    Succeeded = false;
    SetTitle("沒有定義匯出的 Excel 檔案名稱 !"_b5);
  } else if (WriteExcelSheets(OutputFile, output)) {
    Succeeded = true;
  } else {
    Succeeded = false;
    SetTitle("儲存 "_b5 + OutputFile + " 時失敗 !"_b5);
  }
  EndWriter();
}

}  // namespace vyr
