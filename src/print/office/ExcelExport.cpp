#include "print/office/ExcelExport.h"
#include "print/office/ExcelCellNotes.h"
#include "print/office/ExcelFormats.h"
#include "print/office/ExcelPictures.h"
#include "print/office/ExcelTemplateSheets.h"
#include "print/office/LegacyExcelSheets.h"
#include "print/office/ProgressRun.h"

#include <xlsxwriter.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <sstream>
#include <type_traits>

#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "common/text/Wording.h"
#include "formats/spreadsheet/XlsxWorkbook.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The whole text as a number; false for any other text.
bool ExcelNumber(const std::string& text, double& number) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return false;
  char* end = nullptr;
  number = std::strtod(trimmed.c_str(), &end);
  return end && *end == '\0';
}

// A number as a cell shows it, thousands grouped or not ("1,234.50"); false
// for any other text.
bool ExcelCellNumber(const std::string& text, double& number) {
  std::string plain = Trim(text);
  const std::size_t point = plain.find('.');
  const std::size_t end = point == std::string::npos ? plain.size() : point;
  const auto digit = [&](std::size_t i) { return i < end && plain[i] >= '0' && plain[i] <= '9'; };
  for (std::size_t i = 0; i < end; ++i) {
    if (plain[i] != ',') continue;
    // Each comma follows a digit and stands before a group of three.
    if (i == 0 || !digit(i - 1) || !digit(i + 1) || !digit(i + 2) || !digit(i + 3) ||
        (i + 4 < end && plain[i + 4] != ','))
      return false;
  }
  plain.erase(std::remove(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(end), ','),
              plain.begin() + static_cast<std::ptrdiff_t>(end));
  return ExcelNumber(plain, number);
}

// The shortest decimal form of a number.
std::string ShortestNumber(double number) {
  std::ostringstream out;
  out.precision(15);
  out << number;
  return out.str();
}

bool IsExcelWholeNumber(const std::string& text) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return false;
  const std::size_t start = trimmed[0] == '-' || trimmed[0] == '+' ? 1 : 0;
  return start < trimmed.size() &&
         std::all_of(trimmed.begin() + start, trimmed.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> SplitValueLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') continue;
    if (text[i] == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += text[i];
    }
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  while (lines.size() > 1 && TrimRight(lines.back()).empty()) lines.pop_back();
  return lines;
}

// Elements of the parts by their name without a namespace prefix.
bool IsXmlNamed(const pugi::xml_node& node, const char* name) {
  const char* full = node.name();
  const char* colon = std::strchr(full, ':');
  return std::strcmp(colon ? colon + 1 : full, name) == 0;
}
pugi::xml_node XmlChild(const pugi::xml_node& node, const char* name) {
  for (pugi::xml_node child : node.children())
    if (IsXmlNamed(child, name)) return child;
  return {};
}
bool XmlFlag(const pugi::xml_node& node, const char* name) {
  const std::string value = node.attribute(name).value();
  return value == "1" || value == "true";
}

// The column number of letters ("A" 1, "AA" 27); 0 for none.
int ColumnNumber(const std::string& letters) {
  int number = 0;
  for (char c : letters) {
    if (c < 'A' || c > 'Z') return 0;
    number = number * 26 + (c - 'A' + 1);
  }
  return number;
}

// The repeated rows and columns of a print-titles name ("INV!$1:$2",
// "'My sheet'!$A:$B,'My sheet'!$1:$3").
void ReadPrintTitles(const std::string& text, ExcelPageSetup& setup) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string range = text.substr(start, comma - start);
    if (const std::size_t bang = range.rfind('!'); bang != std::string::npos) range = range.substr(bang + 1);
    range.erase(std::remove(range.begin(), range.end(), '$'), range.end());
    const std::size_t colon = range.find(':');
    const std::string first = range.substr(0, colon);
    const std::string last = colon == std::string::npos ? first : range.substr(colon + 1);
    if (IsExcelWholeNumber(first) && IsExcelWholeNumber(last)) {
      setup.TitleFirstRow = std::atoi(first.c_str());
      setup.TitleLastRow = std::atoi(last.c_str());
    } else if (ColumnNumber(first) > 0 && ColumnNumber(last) > 0) {
      setup.TitleFirstColumn = ColumnNumber(first);
      setup.TitleLastColumn = ColumnNumber(last);
    }
    start = comma + 1;
  }
}

// The page setup of a sheet's part.
void ReadPageSetup(const std::string& xml, ExcelPageSetup& setup) {
  pugi::xml_document document;
  if (!document.load_buffer(xml.data(), xml.size())) return;
  pugi::xml_node sheet = XmlChild(document, "worksheet");
  if (pugi::xml_node page = XmlChild(sheet, "pageSetup")) {
    setup.Present = true;
    setup.PaperSize = page.attribute("paperSize").as_int(0);
    setup.Landscape = std::string(page.attribute("orientation").value()) == "landscape";
    setup.Scale = page.attribute("scale").as_int(0);
    setup.PagesWide = page.attribute("fitToWidth").as_int(1);
    setup.PagesTall = page.attribute("fitToHeight").as_int(1);
    if (XmlFlag(page, "useFirstPageNumber"))
      setup.FirstPageNumber = page.attribute("firstPageNumber").as_int(0);
    setup.AcrossThenDown = std::string(page.attribute("pageOrder").value()) == "overThenDown";
  }
  if (XmlFlag(XmlChild(XmlChild(sheet, "sheetPr"), "pageSetUpPr"), "fitToPage"))
    setup.Present = setup.FitToPages = true;
  if (pugi::xml_node margins = XmlChild(sheet, "pageMargins")) {
    setup.Present = setup.HasMargins = true;
    setup.Left = margins.attribute("left").as_double(setup.Left);
    setup.Right = margins.attribute("right").as_double(setup.Right);
    setup.Top = margins.attribute("top").as_double(setup.Top);
    setup.Bottom = margins.attribute("bottom").as_double(setup.Bottom);
    setup.Header = margins.attribute("header").as_double(setup.Header);
    setup.Footer = margins.attribute("footer").as_double(setup.Footer);
  }
  if (pugi::xml_node options = XmlChild(sheet, "printOptions")) {
    setup.Present = true;
    setup.Headings = XmlFlag(options, "headings");
    setup.Gridlines = XmlFlag(options, "gridLines");
    setup.CenterHorizontally = XmlFlag(options, "horizontalCentered");
    setup.CenterVertically = XmlFlag(options, "verticalCentered");
  }
  if (pugi::xml_node texts = XmlChild(sheet, "headerFooter")) {
    setup.Present = true;
    setup.HeaderText = Utf8ToBig5(XmlChild(texts, "oddHeader").text().get());
    setup.FooterText = Utf8ToBig5(XmlChild(texts, "oddFooter").text().get());
  }
}

// A sheet's name (Big5) as a formula or a defined name writes it (UTF-8):
// in quotes, a quote in it doubled.
std::string QuotedSheetName(const std::string& sheetName) {
  std::string quoted = "'";
  for (const char c : Big5ToUtf8(sheetName)) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

// The page setup written to a sheet; what the writer refuses is left at
// its default, as a definition's odd setting should not stop the export.
void WritePageSetup(lxw_workbook* workbook, lxw_worksheet* worksheet, const std::string& sheetName,
                    const ExcelPageSetup& setup) {
  if (!setup.Present) return;
  if (setup.PaperSize > 0 && setup.PaperSize < 256) worksheet_set_paper(worksheet, setup.PaperSize);
  if (setup.Landscape) worksheet_set_landscape(worksheet);
  if (setup.Scale >= 10 && setup.Scale <= 400) worksheet_set_print_scale(worksheet, setup.Scale);
  if (setup.FitToPages)
    worksheet_fit_to_pages(worksheet, static_cast<uint16_t>(std::clamp(setup.PagesWide, 0, 32767)),
                           static_cast<uint16_t>(std::clamp(setup.PagesTall, 0, 32767)));
  if (setup.FirstPageNumber > 0 && setup.FirstPageNumber <= 32767)
    worksheet_set_start_page(worksheet, static_cast<uint16_t>(setup.FirstPageNumber));
  if (setup.AcrossThenDown) worksheet_print_across(worksheet);
  if (setup.HasMargins) worksheet_set_margins(worksheet, setup.Left, setup.Right, setup.Top, setup.Bottom);
  if (setup.Headings) worksheet_print_row_col_headers(worksheet);
  if (setup.CenterHorizontally) worksheet_center_horizontally(worksheet);
  if (setup.CenterVertically) worksheet_center_vertically(worksheet);
  if (setup.PrintAreas.size() == 1) {
    const ExcelMerge& area = setup.PrintAreas.front();
    worksheet_print_area(
        worksheet, static_cast<lxw_row_t>(area.FirstRow - 1), static_cast<lxw_col_t>(area.FirstColumn - 1),
        static_cast<lxw_row_t>(area.LastRow - 1), static_cast<lxw_col_t>(area.LastColumn - 1));
  } else if (setup.PrintAreas.size() > 1) {
    // Several printed ranges: the sheet's own print-area name lists them all.
    const std::string quoted = QuotedSheetName(sheetName);
    std::string formula;
    for (const ExcelMerge& area : setup.PrintAreas) {
      char range[LXW_MAX_CELL_RANGE_LENGTH] = {};
      lxw_rowcol_to_range_abs(
          range, static_cast<lxw_row_t>(area.FirstRow - 1), static_cast<lxw_col_t>(area.FirstColumn - 1),
          static_cast<lxw_row_t>(area.LastRow - 1), static_cast<lxw_col_t>(area.LastColumn - 1));
      formula += (formula.empty() ? "=" : ",") + quoted + "!" + range;
    }
    workbook_define_name(workbook, (quoted + "!_xlnm.Print_Area").c_str(), formula.c_str());
  }
  if (setup.TitleFirstRow > 0 && setup.TitleLastRow >= setup.TitleFirstRow)
    worksheet_repeat_rows(worksheet, static_cast<lxw_row_t>(setup.TitleFirstRow - 1),
                          static_cast<lxw_row_t>(setup.TitleLastRow - 1));
  if (setup.TitleFirstColumn > 0 && setup.TitleLastColumn >= setup.TitleFirstColumn)
    worksheet_repeat_columns(worksheet, static_cast<lxw_col_t>(setup.TitleFirstColumn - 1),
                             static_cast<lxw_col_t>(setup.TitleLastColumn - 1));
  lxw_header_footer_options header{};
  header.margin = setup.Header;
  if (!setup.HeaderText.empty() || setup.HasMargins)
    worksheet_set_header_opt(worksheet, Big5ToUtf8(setup.HeaderText).c_str(), &header);
  lxw_header_footer_options footer{};
  footer.margin = setup.Footer;
  if (!setup.FooterText.empty() || setup.HasMargins)
    worksheet_set_footer_opt(worksheet, Big5ToUtf8(setup.FooterText).c_str(), &footer);
}

// A text in several fonts, or whose mask underlines some of its
// characters, written as a rich text of runs of equal font; false when the
// whole text is in the cell's font and nothing is underlined.
bool WriteRichText(lxw_worksheet* worksheet, lxw_row_t r, lxw_col_t c, const ExcelCell& cell,
                   ExcelFormatCache& formats) {
  lxw_format* plain = formats.Get(cell.Format);
  const bool underlines = cell.Underline.find('_') != std::string::npos;
  const bool fonts = std::any_of(cell.Runs.begin(), cell.Runs.end(),
                                 [&](const ExcelTextRun& run) { return run.Font != cell.Format; });
  if (!underlines && !fonts) return false;
  std::vector<std::pair<lxw_format*, std::string>> runs;
  for (std::size_t i = 0; i < cell.Text.size();) {
    const std::size_t size = Big5CharSize(cell.Text, i);
    const bool under = i < cell.Underline.size() && cell.Underline[i] == '_';
    const ExcelCellFormat& font = cell.FontAt(i);
    lxw_format* format = under ? formats.Underlined(font) : formats.Get(font);
    if (runs.empty() || runs.back().first != format) runs.push_back({format, {}});
    runs.back().second += cell.Text.substr(i, size);
    i += size;
  }
  if (runs.size() == 1) {
    // One font for the whole text: the cell takes it.
    worksheet_write_string(worksheet, r, c, Big5ToUtf8(runs[0].second).c_str(), runs[0].first);
    return true;
  }
  std::vector<std::string> texts;
  std::vector<lxw_rich_string_tuple> tuples;
  for (const auto& run : runs) texts.push_back(Big5ToUtf8(run.second));
  for (std::size_t i = 0; i < runs.size(); ++i)
    tuples.push_back({runs[i].first, const_cast<char*>(texts[i].c_str())});
  std::vector<lxw_rich_string_tuple*> list;
  for (auto& tuple : tuples) list.push_back(&tuple);
  list.push_back(nullptr);
  return worksheet_write_rich_string(worksheet, r, c, list.data(), plain) == LXW_NO_ERROR;
}

// The conversion of one sheet: the queue of entry pieces, the item row and
// the rows the line items add.
class SheetConversion {
 public:
  SheetConversion(ExcelSheet& sheet, ExcelFormValues& values, const ExcelProgress& progress)
      : sheet_(sheet), values_(values), progress_(progress) {}

  void Run() {
    hasBody_ = values_.HasBody();
    bodyCount_ = hasBody_ ? values_.BodyRowCount() : 0;
    markerField_ = hasBody_ ? values_.MarkerField() : 0;
    bool multiRow = false;
    int r = 1;
    while (r <= sheet_.LastRow) {
      if (itemRow_ > 0) {
        itemRow_ = r;
      } else if (RowHasFieldCode(r)) {
        Flush();
        itemRow_ = r;
        MarkFilledRows(r);
      }
      multiRow = false;
      rowWroteBody_ = false;
      for (int c = 1; c <= sheet_.LastColumn && !Stopped(); ++c) {
        const ExcelCell* cell = sheet_.Find(r, c);
        // A formula holds no codes: it stays as the definition has it.
        if (!cell || cell->IsNumber || !cell->Formula.empty()) continue;
        const std::string text = TrimRight(cell->Text);
        if (text.empty()) continue;
        if (hasBody_ && ConvertFieldCell(c, r, text)) {
          if (bodyCount_ > 0) multiRow = rowWroteBody_ = true;
        } else {
          ConvertEntryCell(c, r, text, *cell);
        }
      }
      if (itemRow_ > 0) {
        const int highest = Flush();
        // The next row of the definition follows the item rows and whatever
        // the queued pieces of this row pushed down.
        if (multiRow)
          r = std::max(r + std::max(outRows_, 1), highest + 1);
        else
          r = highest > 0 ? highest + 1 : r + 1;
      } else {
        ++r;
      }
      if (Stopped()) break;
    }
    if (!hasBody_ || !multiRow) Flush();
  }

 private:
  // A piece of a cell's value and the font it had in the definition (none
  // for an empty piece).
  struct Piece {
    int Column = 0, Row = 0;
    std::string Text, Mask;
    bool KeepAsText = false;
    std::optional<ExcelCellFormat> Font;
  };

  // Whether the user asked to stop, without a progress step.
  bool Stopped() { return Progress({}); }
  // One progress step of the step that runs (caption_); true once the user
  // asked to stop.
  bool Step() { return Progress(caption_); }
  bool Progress(const std::string& caption) {
    if (!stopped_ && progress_) stopped_ = progress_(caption);
    return stopped_;
  }

  // The code of a cell holding "[" and "]": the text between the first of
  // each; false for any other cell.
  static bool FieldCode(const ExcelCell& cell, std::string& number, std::string& modifier) {
    if (cell.IsNumber || !cell.Formula.empty()) return false;
    const std::size_t open = Big5Find(cell.Text, "["), close = Big5Find(cell.Text, "]");
    if (open == std::string::npos || close == std::string::npos) return false;
    const std::string code = close > open ? cell.Text.substr(open + 1, close - open - 1) : std::string();
    const std::size_t dot = code.find('.');
    number = Trim(code.substr(0, dot));
    modifier = dot == std::string::npos ? std::string() : Trim(code.substr(dot + 1));
    return true;
  }

  bool RowHasFieldCode(int r) const {
    const auto row = sheet_.Rows.find(r);
    if (row == sheet_.Rows.end()) return false;
    std::string number, modifier;
    for (const auto& [column, cell] : row->second)
      if (FieldCode(cell, number, modifier)) return true;
    return false;
  }

  // A field's text of a body row as the conversion left it: continuation
  // rows taken into a "C" join are empty for that field from then on.
  std::string BodyText(int row, int fieldNo) {
    if (joined_.count({row, fieldNo})) return {};
    return values_.BodyText(row, fieldNo);
  }

  // Which body rows give an output row. With a "C" code on the item row
  // only rows where one of its other codes has a value do: the rows that
  // merely continued a joined field drop out.
  void MarkFilledRows(int r) {
    filled_.assign(bodyCount_, true);
    std::vector<int> plain;
    bool join = false;
    for (const auto& [column, cell] : sheet_.Rows[r]) {
      std::string number, modifier;
      if (!FieldCode(cell, number, modifier)) continue;
      if (modifier == "C")
        join = true;
      else if (IsExcelWholeNumber(number) && values_.IsBodyField(std::atoi(number.c_str())))
        plain.push_back(std::atoi(number.c_str()));
    }
    if (join) {
      for (int row = 0; row < bodyCount_; ++row)
        filled_[row] = std::any_of(plain.begin(), plain.end(),
                                   [&](int fieldNo) { return !values_.BodyText(row, fieldNo).empty(); });
    }
    outRows_ = static_cast<int>(std::count(filled_.begin(), filled_.end(), true));
  }

  // The non-empty lines of the field in this row and in the continuation
  // rows below it (up to the next row with an item number), joined by a
  // blank; the continuation rows lose the field's text.
  std::string JoinContinuation(int row, int fieldNo) {
    std::string joined;
    const auto add = [&](const std::string& text) {
      for (const std::string& line : SplitValueLines(text)) {
        const std::string piece = Trim(line);
        if (piece.empty()) continue;
        if (!joined.empty()) joined += ' ';
        joined += piece;
      }
    };
    add(BodyText(row, fieldNo));
    for (int next = row + 1; next < bodyCount_ && Trim(BodyText(next, markerField_)).empty(); ++next) {
      add(BodyText(next, fieldNo));
      joined_.insert({next, fieldNo});
    }
    return joined;
  }

  // Only the rows from r down move, so that a long item block growing at
  // its end does not renumber the whole sheet for every row.
  // An added item row looks like the item row.
  void InsertRowAt(int r) { InsertExcelRow(sheet_, r, itemRow_); }

  // One value into a cell. From the item row on, a value due in a row the
  // line items have not reached yet first inserts a row there. A piece
  // appended to a cell extends its underline mask at its place; a piece
  // with a font gets it on the characters it adds.
  void WriteCell(int c, int r, const std::string& text, const std::string& mask, bool replace,
                 bool keepAsText, const std::optional<ExcelCellFormat>& font = std::nullopt) {
    if (itemRow_ > 0 && hasBody_ && replace && r != itemRow_ && (!rowWroteBody_ || r >= itemRow_ + outRows_))
      InsertRowAt(r);
    ExcelCell& cell = sheet_.Rows[r][c];
    cell.Formula.clear();
    if (replace || cell.IsNumber) {
      cell.Text.clear();
      cell.Underline.clear();
      cell.Runs.clear();
      cell.KeepAsText = false;
    }
    if (!replace && cell.IsNumber) cell.Text = ShortestNumber(cell.Number);
    cell.IsNumber = false;
    if (mask.find('_') != std::string::npos) {
      cell.Underline.resize(cell.Text.size(), ' ');
      cell.Underline += mask;
    }
    if (font && !text.empty()) {
      const ExcelCellFormat& current = cell.Runs.empty() ? cell.Format : cell.Runs.back().Font;
      if (*font != current) cell.Runs.push_back({cell.Text.size(), *font});
    }
    cell.Text += text;
    cell.KeepAsText = cell.KeepAsText || keepAsText;
    sheet_.LastRow = std::max(sheet_.LastRow, r);
    sheet_.LastColumn = std::max(sheet_.LastColumn, c);
  }

  // Blanks end the text of a cell the pass wrote once its last piece is in:
  // a blank between a label and the value appended after it stays. A cell
  // without codes keeps its text as the definition has it.
  void TrimWrittenCell(int c, int r) {
    ExcelCell& cell = sheet_.Rows[r][c];
    cell.Text = TrimRight(cell.Text);
    if (cell.Underline.size() > cell.Text.size()) cell.Underline.resize(cell.Text.size());
  }

  // Writes the queued pieces: the first piece of a cell replaces it, the
  // pieces after it in the same cell are appended as they are. The highest row written.
  int Flush() {
    int highest = 0;
    int lastColumn = 0, lastRow = 0;
    if (!queue_.empty()) caption_ = LocalizeWording(" 轉換項次中 "_b5);
    for (std::size_t i = 0; i < queue_.size(); ++i) {
      const Piece& piece = queue_[i];
      const bool replace = piece.Column != lastColumn || piece.Row != lastRow;
      WriteCell(piece.Column, piece.Row, piece.Text, piece.Mask, replace, piece.KeepAsText, piece.Font);
      highest = std::max(highest, piece.Row);
      lastColumn = piece.Column, lastRow = piece.Row;
      const bool lastPiece =
          i + 1 == queue_.size() || queue_[i + 1].Column != piece.Column || queue_[i + 1].Row != piece.Row;
      const bool stop = Step();
      if (lastPiece || stop) TrimWrittenCell(piece.Column, piece.Row);
      if (stop) break;
    }
    queue_.clear();
    return highest;
  }

  // Queues the literal text[first, last) of the definition cell source as
  // pieces split at "|", each "|" moving the row on (when rows advance),
  // and where the font changes; each piece keeps its font. True when a
  // non-empty piece went.
  bool QueueText(const std::string& text, const ExcelCell& source, std::size_t first, std::size_t last, int c,
                 int& r, bool advance) {
    bool queued = false;
    std::size_t start = first;
    const auto queue = [&](std::size_t end) {
      queue_.push_back({c, r, text.substr(start, end - start), {}, false, source.FontAt(start)});
      queued = true;
    };
    for (std::size_t i = first; i < last; i += Big5CharSize(text, i)) {
      if (text[i] == '|') {
        if (i > start) {
          queue(i);
          if (advance) ++r;
        } else if (advance) {
          queue_.push_back({c, r, {}, {}, false, std::nullopt});
          ++r;
        }
        start = i + 1;
      } else if (i > start && source.FontAt(i) != source.FontAt(start)) {
        queue(i);
        start = i;
      }
    }
    if (start < last) queue(last);
    return queued;
  }

  void ConvertEntryCell(int c, int r, const std::string& text, const ExcelCell& source) {
    std::size_t p = 0;
    bool advance = true;
    while (true) {
      const std::size_t open = Big5Find(text, "<", p), close = Big5Find(text, ">", p);
      if (open == std::string::npos || close == std::string::npos) {
        if (p > 0) QueueText(text, source, p, text.size(), c, r, advance);
        return;
      }
      const std::string reference = close > open ? text.substr(open + 1, close - open - 1) : std::string();
      ExcelEntryValue value;
      const bool found = close > open && values_.EntryLines(reference, value);
      const bool textBefore = open > p && QueueText(text, source, p, open, c, r, advance);
      if (found) {
        ExcelEntryReference parsed;
        ParseExcelEntryReference(reference, parsed);
        caption_ = LocalizeWording(" 讀取 "_b5) +
                   values_.EntryName(std::atoi(Trim(parsed.EntryNoText).c_str())) + "<" + parsed.EntryNoText +
                   "> " + LocalizeWording("項次資料中 "_b5);
        // Shown before the lines are queued; a stop ends the cell after them.
        Step();
      }
      if (found && !value.Lines.empty()) {
        // The value takes the font of the code's first character.
        const ExcelCellFormat& font = source.FontAt(open + 1);
        for (std::size_t k = 0; k < value.Lines.size(); ++k) {
          const std::string mask = k < value.Masks.size() ? value.Masks[k] : std::string();
          queue_.push_back({c, r, value.Lines[k], mask, value.KeepAsText, font});
          if (k + 1 < value.Lines.size()) ++r;
        }
        advance = true;
        if (Step()) return;
      } else if (found) {
        queue_.push_back({c, r, {}, {}, false, std::nullopt});
        advance = textBefore;
      } else {
        QueueText(text, source, std::min(open, close), std::max(open, close) + 1, c, r, advance);
        advance = true;
      }
      p = std::max(open, close) + 1;
    }
  }

  // The line a field code writes for one body row, and its underline mask.
  std::string FieldLine(int row, int fieldNo, const std::string& modifier, const ExcelFieldUnit& unit,
                        std::string& mask) {
    mask.clear();
    if (modifier == "C") return JoinContinuation(row, fieldNo);
    std::string line = SplitValueLines(BodyText(row, fieldNo))[0];
    if (IsExcelFieldModifier(modifier)) return ExcelFieldValue(line, modifier, unit);
    ExcelPrintedLine(line, mask, values_.FieldUnderlined(fieldNo));
    return line;
  }

  bool ConvertFieldCell(int c, int r, const std::string& text) {
    ExcelCell cell;
    cell.Text = text;
    std::string number, modifier;
    if (!FieldCode(cell, number, modifier) || !IsExcelWholeNumber(number)) return false;
    const int fieldNo = std::atoi(number.c_str());
    if (!values_.IsBodyField(fieldNo)) return false;
    const ExcelFieldUnit unit = values_.FieldUnit(fieldNo);
    const bool keepAsText = modifier != "V" && modifier != "VA";
    caption_ = LocalizeWording(" 轉換 "_b5) + values_.FieldName(fieldNo) + "[" + number + "] " +
               LocalizeWording("欄位資料中 "_b5);
    // Long bodies show a step every so many rows; the stop is asked at each.
    const int every = bodyCount_ <= 100 ? 1 : bodyCount_ <= 400 ? 10 : bodyCount_ <= 800 ? 15 : 20;
    int written = 0;
    int k = 0;
    for (int row = 0; row < bodyCount_; ++row) {
      if (static_cast<std::size_t>(row) < filled_.size() && !filled_[row]) continue;
      const std::string marker = Trim(BodyText(row, fieldNo));
      if (fieldNo == markerField_ && (marker == "B" || marker == "T" || marker == "S")) {
        WriteCell(c, r + k, {}, {}, true, false);
      } else {
        if (++written % every == 0 ? Step() : Stopped()) break;
        std::string mask;
        const std::string line = FieldLine(row, fieldNo, modifier, unit, mask);
        WriteCell(c, r + k, line, mask, true, keepAsText);
        TrimWrittenCell(c, r + k);
      }
      ++k;
    }
    // No row to show: the code does not stay in the cell.
    if (k == 0) WriteCell(c, r, {}, {}, true, false);
    return true;
  }

  ExcelSheet& sheet_;
  ExcelFormValues& values_;
  const ExcelProgress& progress_;
  std::string caption_;
  std::vector<Piece> queue_;
  bool hasBody_ = false, rowWroteBody_ = false, stopped_ = false;
  int bodyCount_ = 0, outRows_ = 0, itemRow_ = 0, markerField_ = 0;
  std::vector<bool> filled_;
  std::set<std::pair<int, int>> joined_;
};

}  // namespace

namespace {

bool IsNameChar(char ch) {
  return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '.' ||
         static_cast<unsigned char>(ch) >= 0x80;
}

// The sheet a reference that ends at "!" names: 'Two words'!A1 or Name!A1.
std::string SheetBefore(const std::string& formula, std::size_t bang) {
  if (bang == 0) return {};
  std::size_t end = bang;
  if (formula[end - 1] == '\'') {
    std::string name;
    for (std::size_t i = end - 1; i-- > 0;) {
      if (formula[i] != '\'') {
        name.insert(name.begin(), formula[i]);
      } else if (i > 0 && formula[i - 1] == '\'') {
        name.insert(name.begin(), '\'');
        --i;
      } else {
        break;
      }
    }
    return name;
  }
  std::size_t start = end;
  while (start > 0 && IsNameChar(formula[start - 1])) --start;
  return formula.substr(start, end - start);
}

}  // namespace

std::string ShiftExcelFormulaRows(const std::string& formula, const std::string& sheetName, int row) {
  std::string out;
  out.reserve(formula.size() + 4);
  std::size_t i = 0;
  while (i < formula.size()) {
    const char ch = formula[i];
    // Texts in quotes and sheet names in apostrophes stay as they are.
    if (ch == '"' || ch == '\'') {
      const std::size_t close = formula.find(ch, i + 1);
      const std::size_t end = close == std::string::npos ? formula.size() : close + 1;
      out.append(formula, i, end - i);
      i = end;
      continue;
    }
    if (i > 0 && (IsNameChar(formula[i - 1]) || formula[i - 1] == '$')) {
      out += ch;
      ++i;
      continue;
    }
    // A cell reference: [$]letters[$]digits, not followed by a name
    // character or "(" (a function or a defined name).
    std::size_t p = i;
    if (p < formula.size() && formula[p] == '$') ++p;
    const std::size_t letters = p;
    while (p < formula.size() && std::isalpha(static_cast<unsigned char>(formula[p])) && p - letters < 4) ++p;
    const std::size_t letterCount = p - letters;
    if (p < formula.size() && formula[p] == '$') ++p;
    const std::size_t digits = p;
    while (p < formula.size() && std::isdigit(static_cast<unsigned char>(formula[p]))) ++p;
    const bool reference = letterCount >= 1 && letterCount <= 3 && p > digits && p - digits <= 7 &&
                           (p == formula.size() || (!IsNameChar(formula[p]) && formula[p] != '('));
    if (!reference) {
      out += ch;
      ++i;
      continue;
    }
    const bool here =
        i == 0 || formula[i - 1] != '!' || Big5SameText(Utf8ToBig5(SheetBefore(formula, i - 1)), sheetName);
    const int number = std::atoi(formula.substr(digits, p - digits).c_str());
    out.append(formula, i, digits - i);
    out += std::to_string(here && number >= row ? number + 1 : number);
    i = p;
  }
  return out;
}

void CopyExcelCell(const ExcelCell& from, ExcelCell& out) {
  if (from.IsNumber || !from.Text.empty())
    out = from;
  else
    out.Format = from.Format;
}

void InsertExcelRow(ExcelSheet& sheet, int row, int formatRow) {
  std::map<int, ExcelCell> formatCells;
  if (const auto found = sheet.Rows.find(formatRow); formatRow > 0 && found != sheet.Rows.end())
    for (const auto& [column, cell] : found->second)
      if (cell.Format != ExcelCellFormat{}) formatCells[column].Format = cell.Format;
  const auto height = sheet.RowHeights.find(formatRow);
  const std::optional<double> formatHeight =
      height != sheet.RowHeights.end() ? std::optional<double>(height->second) : std::nullopt;
  const auto rowFormat = sheet.RowFormats.find(formatRow);
  const std::optional<ExcelCellFormat> formatOfRow =
      rowFormat != sheet.RowFormats.end() ? std::optional<ExcelCellFormat>(rowFormat->second) : std::nullopt;
  // The item row's merged cells within the row are merged in the new row too.
  std::vector<ExcelMerge> rowMerges;
  for (const ExcelMerge& range : sheet.Merges)
    if (formatRow > 0 && range.FirstRow == formatRow && range.LastRow == formatRow)
      rowMerges.push_back({row, range.FirstColumn, row, range.LastColumn});
  const auto moveDown = [row](auto& byRow) {
    std::vector<typename std::remove_reference_t<decltype(byRow)>::node_type> below;
    for (auto at = byRow.lower_bound(row); at != byRow.end();) below.push_back(byRow.extract(at++));
    for (auto& node : below) {
      ++node.key();
      byRow.insert(std::move(node));
    }
  };
  moveDown(sheet.Rows);
  moveDown(sheet.RowHeights);
  moveDown(sheet.RowFormats);
  std::set<int> hiddenRows;
  for (const int hidden : sheet.HiddenRows) hiddenRows.insert(hidden >= row ? hidden + 1 : hidden);
  sheet.HiddenRows = std::move(hiddenRows);
  for (auto* ranges : {&sheet.Merges, &sheet.PageSetup.PrintAreas})
    for (ExcelMerge& range : *ranges) {
      if (range.FirstRow >= row) ++range.FirstRow;
      if (range.LastRow >= row) ++range.LastRow;
    }
  sheet.Merges.insert(sheet.Merges.end(), rowMerges.begin(), rowMerges.end());
  // Formulas follow the cells they name, as Excel moves them on an insert.
  for (auto& [number, cells] : sheet.Rows)
    for (auto& [column, cell] : cells)
      if (!cell.Formula.empty()) cell.Formula = ShiftExcelFormulaRows(cell.Formula, sheet.Name, row);
  MoveExcelPictures(sheet.Pictures, row, 1);
  MoveExcelCellNotes(sheet, row, formatRow);
  if (!formatCells.empty()) sheet.Rows[row] = std::move(formatCells);
  if (formatHeight) sheet.RowHeights[row] = *formatHeight;
  if (formatOfRow) sheet.RowFormats[row] = *formatOfRow;
  if (sheet.LastRow >= row) ++sheet.LastRow;
}

const ExcelCellFormat& ExcelCell::FontAt(std::size_t at) const {
  const ExcelCellFormat* font = &Format;
  for (const ExcelTextRun& run : Runs) {
    if (run.Start > at) break;
    font = &run.Font;
  }
  return *font;
}

const ExcelCell* ExcelSheet::Find(int row, int column) const {
  const auto r = Rows.find(row);
  if (r == Rows.end()) return nullptr;
  const auto c = r->second.find(column);
  return c == r->second.end() ? nullptr : &c->second;
}

bool IsExcelFieldModifier(const std::string& modifier) {
  return modifier == "V" || modifier == "VA" || modifier == "U" || modifier == "CS" || modifier == "CE" ||
         (modifier.size() > 1 && modifier[0] == 'S' && IsExcelWholeNumber(modifier.substr(1)));
}

std::string ExcelFieldValue(const std::string& line, const std::string& modifier,
                            const ExcelFieldUnit& unit) {
  const bool unitRight = Big5UpperCase(unit.UnitPlace) == "R";
  const int numberLength = std::max(0, unit.Length - unit.UnitLength);
  if (modifier == "V" || modifier == "VA") {
    std::string number = unitRight ? line.substr(0, std::min<std::size_t>(numberLength, line.size())) : line;
    const std::string unitText = unitRight && line.size() > static_cast<std::size_t>(numberLength)
                                     ? line.substr(numberLength, unit.UnitLength)
                                     : unit.DefaultUnit;
    number = Trim(number);
    if (!number.empty() && number[0] == '#') {
      number = Trim(number.substr(1));
    } else if (!number.empty() && number[0] == '@') {
      number = "'" + number;
    } else if (Trim(unitText) == "%") {
      double value = 0;
      std::string plain = number;
      plain.erase(std::remove(plain.begin(), plain.end(), ','), plain.end());
      if (ExcelNumber(plain, value)) number = ShortestNumber(value / 100);
    }
    if (modifier == "VA") {
      const std::size_t point = number.find('.');
      std::string head = number.substr(0, point);
      head.erase(std::remove(head.begin(), head.end(), ','), head.end());
      number = head + (point == std::string::npos ? std::string() : number.substr(point));
      if (number.find('.') != std::string::npos) {
        while (!number.empty() && number.back() == '0') number.pop_back();
        if (!number.empty() && number.back() == '.') number.pop_back();
      }
    }
    return number;
  }
  if (modifier == "U") {
    if (unitRight)
      return line.size() > static_cast<std::size_t>(numberLength) ? line.substr(numberLength, unit.UnitLength)
                                                                  : std::string();
    if (Big5UpperCase(unit.UnitPlace) != "L") return {};
    const std::string trimmed = Trim(line);
    if (trimmed.size() > 3 && trimmed[1] == trimmed[0] && trimmed[2] == trimmed[0] &&
        trimmed[3] == trimmed[0])
      return std::string(std::max(0, unit.UnitLength), trimmed[0]);
    std::string plain = trimmed;
    plain.erase(std::remove_if(plain.begin(), plain.end(),
                               [](char ch) { return ch == ',' || ch == '+' || ch == '-'; }),
                plain.end());
    double value = 0;
    return ExcelNumber(plain, value) ? unit.DefaultUnit : std::string();
  }
  if (modifier == "CS" || modifier == "CE") {
    const std::size_t dash = line.find('-');
    const std::string before = line.substr(0, dash);
    const std::string after = dash == std::string::npos ? line : line.substr(dash + 1);
    if (modifier == "CS") return IsExcelWholeNumber(before) ? Trim(before) : std::string();
    return IsExcelWholeNumber(after) ? Trim(after) : line;
  }
  if (modifier.size() > 1 && modifier[0] == 'S' && IsExcelWholeNumber(modifier.substr(1))) {
    const int n = std::atoi(modifier.c_str() + 1);
    int word = 1;
    std::size_t start = 0;
    while (word < n) {
      const std::size_t blank = line.find(' ', start);
      if (blank == std::string::npos) return {};
      start = blank + 1;
      ++word;
    }
    return n >= 1 ? line.substr(start, line.find(' ', start) - start) : std::string();
  }
  return line;
}

void ConvertExcelSheet(ExcelSheet& sheet, ExcelFormValues& values, const ExcelProgress& progress) {
  SheetConversion(sheet, values, progress).Run();
}

std::string WorkbookRefusal(const std::string& why) { return why.empty() ? std::string() : "\r\n" + why; }

bool ReadExcelSheets(const std::string& path, std::vector<ExcelSheet>& sheets, std::string* why,
                     bool keepFormulas, std::vector<ExcelDefinedName>* names) {
  const auto fail = [&](const std::string& reason) {
    sheets.clear();
    if (names) names->clear();
    if (why) *why = reason;
    return false;
  };
  spreadsheet::XlsxWorkbook workbook;
  // A cell kept here, with its format, takes some hundreds of bytes.
  workbook.SetCellLimit(kMaxExcelWorkbookCells);
  if (!workbook.Open(path)) return fail(workbook.Error());
  sheets.clear();
  std::size_t markup = 0;
  ExcelMediaParts media;
  // Print titles and print areas are names of the workbook, each for the
  // sheet it belongs to.
  std::map<int, std::string> titles, areas;
  std::string xml;
  pugi::xml_document defined;
  if (names) names->clear();
  if (workbook.ReadPart(workbook.WorkbookPart(), xml) && defined.load_buffer(xml.data(), xml.size())) {
    const auto& sheetNames = workbook.SheetNames();
    for (pugi::xml_node name : XmlChild(XmlChild(defined, "workbook"), "definedNames").children()) {
      const std::string kind = name.attribute("name").value();
      const pugi::xml_attribute local = name.attribute("localSheetId");
      if (local && kind == "_xlnm.Print_Titles") titles[local.as_int()] = name.text().get();
      if (local && kind == "_xlnm.Print_Area") areas[local.as_int()] = name.text().get();
      const std::string formula = name.text().get();
      // Excel's own names (titles, areas, filter ranges) come back from
      // what the sheets keep.
      if (!names || kind.empty() || kind.rfind("_xlnm.", 0) == 0 || formula.empty() ||
          formula.find('[') != std::string::npos)
        continue;
      if (local && (local.as_int() < 0 || local.as_uint() >= sheetNames.size())) continue;
      names->push_back({kind, local ? Utf8ToBig5(sheetNames[local.as_uint()]) : std::string(),
                        formula[0] == '=' ? formula.substr(1) : formula});
    }
  }
  std::vector<ExcelCellFormat> formats;
  std::string stylesXml, theme;
  if (workbook.ReadPart(workbook.StylesPart(), stylesXml)) {
    // The theme part stands beside the styles part, as Excel writes it.
    const std::string& styles = workbook.StylesPart();
    if (!workbook.ReadPart(styles.substr(0, styles.rfind('/') + 1) + "theme/theme1.xml", theme))
      theme.clear();
    formats = ReadExcelCellFormats(stylesXml, theme);
  }
  const std::vector<ExcelCellFormat> ruleFormats = ReadExcelRuleFormats(stylesXml, theme);
  const ExcelRunFonts runFonts(stylesXml, theme);
  stylesXml.clear();
  for (std::size_t i = 0; i < workbook.SheetNames().size(); ++i) {
    ExcelSheet sheet;
    sheet.Name = Utf8ToBig5(workbook.SheetNames()[i]);
    // The page setup, the layout and the pictures are read from the sheet
    // as a tree, which takes some tens of bytes for each element and
    // attribute: those are counted before, over the whole workbook.
    const bool hasPart = workbook.ReadPart(workbook.SheetParts()[i], xml);
    if (!hasPart && !workbook.Error().empty()) return fail(workbook.Error());
    if (hasPart) {
      markup += static_cast<std::size_t>(std::count(xml.begin(), xml.end(), '<')) +
                static_cast<std::size_t>(std::count(xml.begin(), xml.end(), '='));
      if (markup > kMaxExcelWorkbookMarkup)
        return fail("活頁簿的標記 (元素及屬性) 超過上限 "_b5 + std::to_string(kMaxExcelWorkbookMarkup) +
                    "。"_b5);
      ReadPageSetup(xml, sheet.PageSetup);
    }
    if (const auto found = titles.find(static_cast<int>(i)); found != titles.end()) {
      sheet.PageSetup.Present = true;
      ReadPrintTitles(found->second, sheet.PageSetup);
    }
    if (const auto found = areas.find(static_cast<int>(i)); found != areas.end()) {
      sheet.PageSetup.PrintAreas = ReadExcelAreas(found->second);
      if (!sheet.PageSetup.PrintAreas.empty()) sheet.PageSetup.Present = true;
    }
    std::vector<spreadsheet::XlsxRow> rows;
    if (!workbook.ReadSheet(static_cast<int>(i), rows)) return fail(workbook.Error());
    // The runs of rich texts take their fonts once the cells have their formats.
    struct RichCell {
      int Row, Column;
      std::string Text;
      std::vector<spreadsheet::XlsxRun> Runs;
    };
    std::vector<RichCell> rich;
    for (auto& row : rows) {
      for (std::size_t c = 0; c < row.Cells.size(); ++c) {
        const auto& read = row.Cells[c];
        if (read.Kind == spreadsheet::XlsxCellKind::Empty) continue;
        ExcelCell cell;
        if (read.Kind == spreadsheet::XlsxCellKind::Text) {
          cell.Text = Utf8ToBig5(read.Text);
          cell.KeepAsText = true;
          if (!read.Runs.empty())
            rich.push_back({row.Index + 1, static_cast<int>(c) + 1, read.Text, std::move(row.Cells[c].Runs)});
        } else {
          cell.IsNumber = true;
          cell.Number = read.Number;
        }
        if (keepFormulas) cell.Formula = read.Formula;
        sheet.Rows[row.Index + 1][static_cast<int>(c) + 1] = cell;
        sheet.LastRow = std::max(sheet.LastRow, row.Index + 1);
        sheet.LastColumn = std::max(sheet.LastColumn, static_cast<int>(c) + 1);
      }
    }
    rows = {};
    if (hasPart) {
      ReadExcelSheetLayout(xml, formats, sheet);
      sheet.Validations = ReadExcelValidations(xml);
      sheet.ConditionalFormats = ReadExcelConditionalFormats(xml, ruleFormats);
      sheet.Hyperlinks = ReadExcelHyperlinks(xml, workbook.ExternalTargets(workbook.SheetParts()[i]));
      const std::string comments = workbook.RelatedPartOfType(workbook.SheetParts()[i], "/comments");
      std::string commentsXml;
      if (!comments.empty() && workbook.ReadPart(comments, commentsXml))
        sheet.Comments = ReadExcelComments(commentsXml);
    }
    for (const RichCell& cell : rich) {
      ExcelCell& target = sheet.Rows[cell.Row][cell.Column];
      for (const spreadsheet::XlsxRun& run : cell.Runs)
        target.Runs.push_back({Utf8ToBig5(cell.Text.substr(0, std::min(run.Start, cell.Text.size()))).size(),
                               runFonts.Of(run.Properties, target.Format)});
    }
    if (hasPart) {
      ExcelPictureLimit passed = ExcelPictureLimit::None;
      if (!ReadExcelPictures(workbook, workbook.SheetParts()[i], xml, media, kMaxExcelWorkbookPictureBytes,
                             kMaxExcelWorkbookPictures, sheet.Pictures, passed))
        return fail(ExcelPictureLimitText(passed));
    }
    sheets.push_back(std::move(sheet));
  }
  return true;
}

bool AddExcelSheet(lxw_workbook* workbook, const ExcelSheet& sheet, ExcelFormatCache& formats) {
  lxw_worksheet* worksheet = workbook_add_worksheet(workbook, Big5ToUtf8(sheet.Name).c_str());
  if (!worksheet) return false;
  WritePageSetup(workbook, worksheet, sheet.Name, sheet.PageSetup);
  WriteExcelSheetLayout(worksheet, sheet, formats);
  WriteExcelHyperlinks(worksheet, sheet);
  for (const auto& [row, cells] : sheet.Rows) {
    for (const auto& [column, cell] : cells) {
      const auto r = static_cast<lxw_row_t>(row - 1);
      const auto c = static_cast<lxw_col_t>(column - 1);
      lxw_format* format = formats.Get(cell.Format);
      double number = 0;
      if (!cell.Formula.empty() && cell.IsNumber)
        worksheet_write_formula_num(worksheet, r, c, cell.Formula.c_str(), format, cell.Number);
      else if (!cell.Formula.empty())
        worksheet_write_formula_str(worksheet, r, c, cell.Formula.c_str(), format,
                                    Big5ToUtf8(cell.Text).c_str());
      else if (cell.IsNumber)
        worksheet_write_number(worksheet, r, c, cell.Number, format);
      else if (!cell.KeepAsText && ExcelCellNumber(cell.Text, number))
        worksheet_write_number(worksheet, r, c, number, format);
      else if (!cell.Text.empty() && !WriteRichText(worksheet, r, c, cell, formats))
        worksheet_write_string(worksheet, r, c, Big5ToUtf8(cell.Text).c_str(), format);
      else if (cell.Text.empty() && format)
        worksheet_write_blank(worksheet, r, c, format);
    }
  }
  WriteExcelCellNotes(worksheet, sheet);
  WriteExcelConditionalFormats(worksheet, sheet, formats);
  // A picture of a kind the writer does not take is left out rather than
  // losing the whole workbook.
  WriteExcelPictures(worksheet, sheet.Pictures);
  return true;
}

bool WriteExcelSheets(const std::string& path, const std::vector<ExcelSheet>& sheets,
                      const std::vector<ExcelDefinedName>& names) {
  return WriteFileThroughTemporary(path, [&](const std::string& temporary) {
    lxw_workbook* workbook = workbook_new(temporary.c_str());
    if (!workbook) return false;
    ExcelFormatCache formats(workbook);
    bool ok = true;
    for (const ExcelSheet& sheet : sheets) {
      if (!AddExcelSheet(workbook, sheet, formats)) {
        ok = false;
        break;
      }
    }
    for (const ExcelDefinedName& name : names) {
      const std::string scope = name.Sheet.empty() ? std::string() : QuotedSheetName(name.Sheet) + "!";
      workbook_define_name(workbook, (scope + name.Name).c_str(), ("=" + name.Formula).c_str());
    }
    return workbook_close(workbook) == LXW_NO_ERROR && ok;
  });
}

bool ExportFormToExcel(const ExcelExportRequest& request, ExcelFormValues& values) {
  const auto status = [&](const std::string& text) { return request.Status ? request.Status(text) : false; };
  if (Trim(request.SheetName).empty()) {
    ShowMessageBox("在表單維護中沒有描述對映的 Excel 定義表，\r\n無法轉出 Excel 格式。"_b5, mtError, mbOK, 0);
    return false;
  }
  const std::string sheetName = Big5UpperCase(Trim(request.SheetName));
  status(" 連結 Excel 中 ..."_b5);
  std::vector<ExcelSheet> definition;
  std::string definitionPath;
  bool legacy = false;
  std::string why;
  // The definition's formulas stay formulas in the filled sheet.
  if (!ReadExcelTemplate(request.DefinitionPath, definition, definitionPath, legacy, &why, true)) {
    ShowMessageBox("開啟 "_b5 + definitionPath + " Excel 檔案失敗。"_b5 + WorkbookRefusal(why), mtError, mbOK,
                   0);
    return false;
  }
  std::vector<ExcelSheet> output;
  std::vector<ExcelDefinedName> names;
  // The workbook's other sheets are written back as they are, formulas
  // and all, with the names they use; an old .XLS workbook is added to as
  // well (and saved as XLSX).
  const auto readOutput = [&] {
    if (ReadExcelSheets(request.OutputFile, output, &why, true, &names)) return true;
    return why.empty() && ReadLegacyExcelSheets(request.OutputFile, output, &why, true);
  };
  if (LocalFileExists(request.OutputFile) && !readOutput()) {
    ShowMessageBox("開啟 "_b5 + request.OutputFile + " Excel 檔案失敗。"_b5 + WorkbookRefusal(why), mtError,
                   mbOK, 0);
    return false;
  }
  const auto named = [&](const ExcelSheet& sheet) { return Big5UpperCase(sheet.Name) == sheetName; };
  const auto source = std::find_if(definition.begin(), definition.end(), named);
  if (source == definition.end()) {
    ShowMessageBox("在 "_b5 + request.DefinitionPath + " 中沒有 "_b5 + sheetName + " 工作表！"_b5, mtError,
                   mbOK, 0);
    return false;
  }
  ExcelSheet sheet = *source;
  // The workbook reader knows each sheet's used area; no cells are searched.
  status(" 取得最大的行數(Row)及列數(Column)中 ..."_b5);
  status(" 轉換 Excel 資料中 ..."_b5);
  bool stopped = false;
  // A step shows its caption followed by a row of ">" that grows by one at
  // each step up to the width of the status panel and starts again; a plain
  // stop check shows the last text again.
  std::string shown = " 轉換 Excel 資料中 ..."_b5, caption;
  ProgressRun run(request.ProgressWidth);
  const ExcelProgress progress = [&](const std::string& step) {
    if (!step.empty()) {
      if (step != caption) run.Restart();
      caption = step;
      shown = run.Step(caption);
    }
    return stopped = stopped || status(shown);
  };
  ConvertExcelSheet(sheet, values, progress);
  status(stopped ? " 使用者中斷，資料存檔中 ..."_b5 : " 轉換 Excel 完成，資料存檔中 ..."_b5);
  // A sheet of that name is refilled where it stands; else the sheet is added last.
  sheet.Name = sheetName;
  const auto namesake = std::find_if(output.begin(), output.end(), [&](const ExcelSheet& other) {
    return Big5SameText(other.Name, sheetName);
  });
  if (namesake != output.end())
    *namesake = std::move(sheet);
  else
    output.push_back(std::move(sheet));
  if (!WriteExcelSheets(request.OutputFile, output, names)) {
    ShowMessageBox("儲存 Excel 檔案失敗。"_b5, mtError, mbOK, 0);
    return false;
  }
  return true;
}

}  // namespace vyr
