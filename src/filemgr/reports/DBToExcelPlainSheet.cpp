// The plain export: every row of the source as one sheet row, each column
// in the format of its type, written through libxlsxwriter. The other
// sheets of an existing workbook stay.
#include <xlsxwriter.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "filemgr/reports/DBToExcelExport.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "print/office/ExcelExport.h"
#include "print/office/ExcelFormats.h"

namespace vyr {

using namespace literals;

namespace {

// Column widths are kept for the first 101 columns, in characters.
constexpr int kTrackedColumns = 101;

// A kind, together with whether the text is Chinese, picks one cell format; Wrapped is for memos
// that still hold a line break.
enum class PlainCellKind { Text, Header, Integer, Float, Boolean, Date, Time, DateTime, Wrapped };

// The cast matters where char is signed: a Big5 lead byte would otherwise compare as negative and
// never reach 0x80.
bool HasHighByte(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The few formats of a plain sheet, made once per workbook: the font follows
// the text (Chinese text in 新細明體, other text in Arial), size 12, black,
// aligned at the top.
class PlainSheetFormats {
 public:
  // The workbook is only borrowed, and libxlsxwriter frees the formats with it, so nothing from
  // here may be used after workbook_close.
  explicit PlainSheetFormats(lxw_workbook* workbook) : workbook_(workbook) {}

  lxw_format* Get(PlainCellKind kind, bool chinese) {
    // The reference points into the map, where a new key starts as null; assigning to it below
    // stores the format, so later cells of the same kind share it.
    lxw_format*& made = formats_[{kind, chinese}];
    if (made) return made;
    made = workbook_add_format(workbook_);
    // Without the _b5 suffix that the titles carry, because libxlsxwriter takes its strings as
    // UTF-8.
    static const std::string kChineseFont = "新細明體";
    format_set_font_name(made, chinese ? kChineseFont.c_str() : "Arial");
    format_set_font_size(made, 12);
    format_set_font_color(made, LXW_COLOR_BLACK);
    // Vertical and horizontal alignment are kept apart by libxlsxwriter, so the horizontal call in
    // the switch adds to this one.
    format_set_align(made, LXW_ALIGN_VERTICAL_TOP);
    switch (kind) {
      case PlainCellKind::Header: format_set_align(made, LXW_ALIGN_CENTER); break;
      case PlainCellKind::Integer:
        format_set_num_format(made, "(#,##0_);[Red](#,##0)");
        format_set_align(made, LXW_ALIGN_RIGHT);
        break;
      case PlainCellKind::Float:
        format_set_num_format(made, "(#,##0.00_);[Red](#,##0.00)");
        format_set_align(made, LXW_ALIGN_RIGHT);
        break;
      case PlainCellKind::Date:
        format_set_num_format(made, "yyyy/mm/dd");
        format_set_align(made, LXW_ALIGN_RIGHT);
        break;
      case PlainCellKind::Time:
        format_set_num_format(made, "hh:mm:ss");
        format_set_align(made, LXW_ALIGN_RIGHT);
        break;
      case PlainCellKind::DateTime:
        format_set_num_format(made, "yyyy/mm/dd hh:mm:ss");
        format_set_align(made, LXW_ALIGN_RIGHT);
        break;
      case PlainCellKind::Wrapped:
        format_set_text_wrap(made);
        format_set_align(made, LXW_ALIGN_LEFT);
        break;
      default: format_set_align(made, LXW_ALIGN_LEFT); break;
    }
    return made;
  }

 private:
  lxw_workbook* workbook_;
  std::map<std::pair<PlainCellKind, bool>, lxw_format*> formats_;
};

// A memo's text with its line breaks as line feeds and a final one cut, and
// the length of its longest line.
std::string MemoCellText(const std::string& text, int& longest, bool& wrapped) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\r') out += c;
  // Cuts one line feed at most: "a\r\nb\r\n" becomes "a\nb", while "a\n\n" keeps one and still
  // counts as wrapped.
  if (!out.empty() && out.back() == '\n') out.pop_back();
  longest = 0;
  wrapped = false;
  std::size_t start = 0;
  // The last line has no line feed after it and is measured up to the end of the text. For
  // "ab\ncdef" the first pass gives 2 and moves start to 3, the second gives 7 - 3 = 4, so longest
  // is 4.
  while (true) {
    const std::size_t end = out.find('\n', start);
    longest = std::max(longest, static_cast<int>((end == std::string::npos ? out.size() : end) - start));
    if (end == std::string::npos) break;
    wrapped = true;
    start = end + 1;
  }
  return out;
}

// One column value into its cell; the width it needs in characters, 0 for
// none.
int WriteXLSCellFromField(lxw_worksheet* sheet, lxw_row_t r, lxw_col_t c, const Field& field,
                          PlainSheetFormats& formats) {
  switch (field.DataType()) {
    case FieldKind::String: {
      // Plain ASCII is the same in the stored UTF-8 and in Big5: written as stored.
      if (const DbValueView stored = field.Stored();
          stored.Type == DbType::Text && !stored.Bytes.empty() &&
          std::none_of(stored.Bytes.begin(), stored.Bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        // Bytes is a view, so a copy is made to get the terminated string that the library needs.
        const std::string text(stored.Bytes);
        worksheet_write_string(sheet, r, c, text.c_str(), formats.Get(PlainCellKind::Text, false));
        return static_cast<int>(text.size());
      }
      const std::string text = field.AsString();
      if (text.empty()) return 0;
      worksheet_write_string(sheet, r, c, Big5ToUtf8(text).c_str(),
                             formats.Get(PlainCellKind::Text, HasHighByte(text)));
      // The length is in Big5 bytes, not characters: three Chinese characters count as 6, which
      // suits their double width on the sheet.
      return static_cast<int>(text.size());
    }
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::AutoInc:
      worksheet_write_number(sheet, r, c, static_cast<double>(field.AsInteger()),
                             formats.Get(PlainCellKind::Integer, false));
      return 13;
    case FieldKind::Boolean:
      worksheet_write_boolean(sheet, r, c, field.AsBoolean(), formats.Get(PlainCellKind::Text, false));
      return 5;
    case FieldKind::Float:
    case FieldKind::Currency:
      worksheet_write_number(sheet, r, c, field.AsFloat(), formats.Get(PlainCellKind::Float, false));
      return 15;
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime: {
      const TDateTime value = field.AsDateTime();
      // A date or time of zero or less leaves the cell unwritten and asks for no width.
      if (value <= 0) return 0;
      const PlainCellKind kind =
          field.DataType() == FieldKind::Date
              ? PlainCellKind::Date
              : (field.DataType() == FieldKind::Time ? PlainCellKind::Time : PlainCellKind::DateTime);
      // The cell holds a plain serial number; only the number format makes it show as a date or
      // time. The widths returned are the lengths of those formats, such as 10 for "yyyy/mm/dd".
      worksheet_write_number(sheet, r, c, value, formats.Get(kind, false));
      return kind == PlainCellKind::Date ? 10 : (kind == PlainCellKind::Time ? 8 : 19);
    }
    case FieldKind::Memo: {
      int longest = 0;
      bool wrapped = false;
      const std::string text = MemoCellText(field.AsString(), longest, wrapped);
      if (text.empty()) return 0;
      worksheet_write_string(
          sheet, r, c, Big5ToUtf8(text).c_str(),
          formats.Get(wrapped ? PlainCellKind::Wrapped : PlainCellKind::Text, HasHighByte(text)));
      // The longest single line sets the width, since a wrapped memo shows its lines below each
      // other.
      return longest;
    }
    default: return 0;
  }
}

}  // namespace

// Reads the sheets to keep, writes them and the new sheet to a temporary file, and reports the
// outcome through Succeeded and the title. Both ways out go through EndWriter.
void DBToExcelExport::WritePlainSheet(DataSet& source) {
  const std::string sheetName = RemoveFileExt(NameOfPath(SourceName));
  if (view_) view_->ShowWorkbookName(OutputFile);
  SetTitle("匯出 "_b5 + sheetName + " 至 Excel"_b5);
  // An existing workbook keeps its other sheets; a sheet of this name is
  // written anew after them.
  std::vector<ExcelSheet> kept;
  if (LocalFileExists(OutputFile)) {
    Succeeded = true;
    std::string why;
    // A workbook that can't be read ends the export before anything is written, as going on would
    // replace it without its other sheets.
    if (!ReadExcelSheets(OutputFile, kept, &why)) {
      Succeeded = false;
      SetTitle("開啟 "_b5 + OutputFile + " 檔案時失敗 !"_b5 + WorkbookRefusal(why));
      EndWriter();
      return;
    }
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [&](const ExcelSheet& sheet) {
                                // Compared without regard to case, because Excel refuses two
                                // sheets whose names differ only in case.
                                return Big5UpperCase(sheet.Name) == Big5UpperCase(sheetName);
                              }),
               kept.end());
  }
  const bool written = WriteFileThroughTemporary(OutputFile, [&](const std::string& temporary) {
    lxw_workbook* workbook = workbook_new(temporary.c_str());
    if (!workbook) return false;
    ExcelFormatCache keptFormats(workbook);
    bool ok = true;
    // The kept sheets go in first, which puts the new one last; after one failure the && skips the
    // rest.
    for (const ExcelSheet& sheet : kept) ok = ok && AddExcelSheet(workbook, sheet, keptFormats);
    lxw_worksheet* sheet = ok ? workbook_add_worksheet(workbook, Big5ToUtf8(sheetName).c_str()) : nullptr;
    if (!sheet) {
      // Closing is also what frees the workbook, so it is needed on this path too; the false
      // result rejects the temporary file.
      workbook_close(workbook);
      return false;
    }
    PlainSheetFormats formats(workbook);
    std::vector<int> widths(kTrackedColumns, 0);
    const auto track = [&widths](int column, int width) {
      // Columns from index 101 on are still written but keep the default width; the check also
      // guards the vector's bounds.
      if (column < kTrackedColumns) widths[column] = std::max(widths[column], width);
    };
    lxw_row_t r = 0;
    if (WriteFieldNames) {
      for (int c = 0; c < source.FieldCount(); ++c) {
        const std::string& name = source.Fields(c).FieldName();
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), Big5ToUtf8(name).c_str(),
                               formats.Get(PlainCellKind::Header, HasHighByte(name)));
        track(c, static_cast<int>(name.size()));
      }
      // Sheet rows count from 0, so the data starts at row 1 below the names and at row 0 without
      // them.
      r = 1;
    }
    const int columns = source.FieldCount();
    const bool finished = WalkRows(source, [&] {
      for (int c = 0; c < columns; ++c) {
        const Field& field = source.Fields(c);
        // A null writes no cell, but r still advances after the loop, so a row of nulls leaves a
        // blank sheet row and later rows stay in place.
        if (field.IsNull()) continue;
        track(c, WriteXLSCellFromField(sheet, r, static_cast<lxw_col_t>(c), field, formats));
      }
      ++r;
    });
    // Widths are known only once the rows are written. They are capped at 40 characters and scaled
    // for the 12-point font: 10 gives 120 / 8.5, about 14.1, and 60 gives 480 / 8.5, about 56.5.
    for (int c = 0; c < kTrackedColumns && c < columns; ++c)
      if (widths[c] > 0)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             std::min(widths[c], 40) * 12 / 8.5, nullptr);
    // A stopped export leaves the workbook as it was.
    const bool closed = workbook_close(workbook) == LXW_NO_ERROR;
    return finished && closed;
  });
  if (written) {
    // A stop also makes written false; testing StopRequested keeps the failure title for real
    // write errors.
    Succeeded = true;
  } else if (!StopRequested) {
    Succeeded = false;
    SetTitle("建立 "_b5 + OutputFile + " 檔失敗 !"_b5);
  }
  EndWriter();
}

}  // namespace vyr
