/*
 * Fills a copy of a template sheet with the values of one data file, already read into a work
 * folder, and saves it into the output workbook. FillExcelDBWorkbook finds the rows that hold
 * tokens, NextItemBlock cuts the body records into items, and ExcelDBFill replaces the tokens of
 * one copy of those rows per item. A "<...>" token takes a header entry or a running value, a
 * "[...]" token a field of the current item's records. WriteTokenValues turns the lines found into
 * the cell's text or number by the token's format name. The template sheet itself stays unfilled,
 * because later items copy its rows again.
 */
#include "filemgr/BatchExportExcel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/text/CodeTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/interaction/UiPort.h"
#include "platform/system/Clock.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/office/ExcelTemplateSheets.h"

namespace vyr {

using namespace literals;

namespace {

// The cast matters where char is signed: bytes from 0x80 up are negative there and the comparison
// would never hold. One such byte is enough for a line to count as Chinese, whatever else it
// holds.
bool HoldsBig5(const std::string& line) {
  return std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The first line at or after from that holds (or lacks) a Big5 byte;
// lines.size() when none does.
std::size_t FirstLineHolding(const std::vector<std::string>& lines, std::size_t from, bool big5) {
  while (from < lines.size() && HoldsBig5(lines[from]) != big5) ++from;
  // The size stands for "not found", so the result can serve directly as the end of a range.
  return from;
}

// The lines a multi-line token keeps by its format's name.
std::vector<std::string> KeptLines(const std::vector<std::string>& lines, const std::string& name) {
  // A half-open range: part(1, 3) keeps the second and the third line.
  const auto part = [&](std::size_t first, std::size_t last) {
    return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(first),
                                    lines.begin() + static_cast<std::ptrdiff_t>(last));
  };
  // With the lines "ABC", "中文", "DEF" this is 1: CPART keeps the last two lines and EPART only
  // "ABC". With "中文", "ABC", "DEF" it is 0: CPART keeps "中文" and EPART the two lines after it.
  const std::size_t firstChinese = FirstLineHolding(lines, 0, true);
  if (name == "CPART") {
    if (firstChinese == lines.size()) return {};
    if (firstChinese > 0) return part(firstChinese, lines.size());
    return part(0, FirstLineHolding(lines, 1, false));
  }
  if (name == "EPART") {
    // Without a Chinese line the whole text is the English part, while CPART above gives nothing.
    if (firstChinese == lines.size()) return lines;
    if (firstChinese > 0) return part(0, firstChinese);
    const std::size_t english = FirstLineHolding(lines, 1, false);
    // When each line holds Chinese there is no English part to cut out, and the full text is kept
    // instead of an empty cell.
    return english == lines.size() ? lines : part(english, lines.size());
  }
  // These two judge each line by itself instead of cutting at one point, so lines of both
  // languages may alternate.
  if (name == "CLINE" || name == "ELINE") {
    std::vector<std::string> kept;
    for (const std::string& line : lines)
      if (HoldsBig5(line) == (name == "CLINE")) kept.push_back(line);
    return kept;
  }
  return lines;
}

// The number, underline and runs belonged to the token, so they are reset together with its text.
void SetTokenText(ExcelCell& cell, const std::string& text) {
  cell.IsNumber = false;
  cell.Number = 0;
  cell.Text = text;
  cell.KeepAsText = true;
  cell.Underline.clear();
  cell.Runs.clear();
}

// SetTokenText comes first because it resets the number; the other way round the cell would end as
// an empty text.
void SetTokenNumber(ExcelCell& cell, double number) {
  SetTokenText(cell, {});
  cell.IsNumber = true;
  cell.Number = number;
}

// A date, a time or both ("115/03/05 10:20") read from the text; 0 when
// it does not read.
TDateTime ReadDateTime(const std::string& text, bool date, bool time) {
  // For "115/03/05 10:20" with both flags set, the blank splits the text into day "115/03/05" and
  // clock "10:20", which add up to the day number plus 0.43. Without a blank, the whole text is
  // the day and the clock part stays 0.
  TDateTime day = 0, clock = 0;
  const std::size_t blank = text.find(' ');
  const std::string dayText = date ? text.substr(0, blank) : std::string();
  const std::string clockText = !time  ? std::string()
                                : date ? (blank == std::string::npos ? "" : Trim(text.substr(blank)))
                                       : text;
  if (date && !ParseDateText(dayText, day)) return 0;
  // An unreadable clock does not spoil a readable day: the day alone is returned. When only a time
  // was wanted, the result is 0.
  if (time && !clockText.empty() && !ParseTimeText(clockText, clock)) return date ? day : 0;
  return day + clock;
}

// One line written by the format's name (upper case but for "u") and decimals.
void WriteOneValue(ExcelCell& cell, const std::string& x, const std::string& name, const std::string& key,
                   int decimals) {
  // A format holding "/" or ":" is itself the picture to print with, so name is used in its
  // original case, not key. The "/" asks for a date and the ":" for a time; "yyyy/mm/dd hh:nn"
  // asks for both.
  const bool slash = name.find('/') != std::string::npos, colon = name.find(':') != std::string::npos;
  if (slash || colon) {
    const TDateTime value = ReadDateTime(x, slash, colon);
    SetTokenText(cell, value > 0 ? FormatDateTimeGeneral(name, value) : x);
    return;
  }
  if (key == "YYYYMMDD" || key == "HHMMSS") {
    const TDateTime value = ReadDateTime(x, key == "YYYYMMDD", key == "HHMMSS");
    SetTokenText(cell, value > 0 ? FormatDateTimeGeneral(name, value) : x);
    return;
  }
  // These names store a date number in the cell, unlike the pictures above, which store finished
  // text. What does not read as a date stays as it was.
  if (key == "DATE" || key == "TIME" || key == "DATETIME") {
    const TDateTime value = ReadDateTime(x, key != "TIME", key != "DATE");
    if (value > 0)
      SetTokenNumber(cell, value);
    else
      SetTokenText(cell, x);
    return;
  }
  std::string prefix, suffix;
  double number = 0;
  const bool numeric = key == "VALUE" || key == "V" || key == "VSTR" || key == "VCOMMA" || key == "UNIT" ||
                       key == "U" || key == "u";
  // Commas go first, so that "1,234.5" is split as the single number 1234.5.
  if (numeric) {
    std::string plain = x;
    plain.erase(std::remove(plain.begin(), plain.end(), ','), plain.end());
    SplitNumberText(plain, prefix, number, suffix);
  }
  // Only a number above 0 is stored as one; zero and text without a number keep the original
  // wording.
  if (key == "VALUE" || key == "V") {
    if (number > 0)
      SetTokenNumber(cell, number);
    else
      SetTokenText(cell, x);
  } else if (key == "VSTR" || key == "VCOMMA") {
    // Decimals are held to 0..20 and the output to the buffer's size. With two decimals, 1234.5
    // becomes "1234.50" for VSTR, while VCOMMA leaves the writing to MoneyText.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 20), number);
    SetTokenText(cell, number <= 0 ? x : key == "VSTR" ? std::string(text) : MoneyText(decimals, number));
  } else if (key == "UNIT" || key == "U") {
    // The case of the name chooses the side: "U" takes what follows the number, "u" what stands
    // before it.
    SetTokenText(cell, Big5UpperCase(Trim(suffix)));
  } else if (key == "u") {
    SetTokenText(cell, prefix);
  } else if (key == "CUTCODE") {
    SetTokenText(cell, StripCodePunctuation(x));
  } else if (key == "CPART" || key == "CLINE") {
    SetTokenText(cell, HoldsBig5(x) ? x : std::string());
  } else if (key == "EPART" || key == "ELINE") {
    SetTokenText(cell, HoldsBig5(x) ? std::string() : x);
  } else {
    SetTokenText(cell, x);
  }
}

// The token a cell holds: "<...>" a header token, "[...]" a field token.
bool TokenOf(const ExcelCell& cell, bool& field) {
  // A number cell is not a token. The size test below also keeps a lone "[" or "<" from matching
  // as both its own start and end; field has a meaning only when the result is true.
  if (cell.IsNumber) return false;
  const std::string text = Trim(cell.Text);
  if (text.size() < 2) return false;
  field = text.front() == '[' && text.back() == ']';
  return field || (text.front() == '<' && text.back() == '>');
}

// Splits a token's inner text at its first ".".
void SplitToken(const std::string& inner, std::string& name, std::string& format) {
  // Only the first dot counts: "12.VCOMMA.2" gives the name "12" and the format "VCOMMA.2", whose
  // own dot WriteTokenValues splits later.
  const std::size_t dot = inner.find('.');
  name = Trim(inner.substr(0, dot));
  format = dot == std::string::npos ? std::string() : inner.substr(dot + 1);
}

// Gives 0 for an empty text or one with anything but digits, which the callers take as "not a
// field number".
int TokenFieldNumber(const std::string& text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  return std::atoi(text.c_str());
}

// The token filling of one output sheet from the work folder.
class ExcelDBFill {
 public:
  // Only references are kept, so the folder name and the sheet must outlive this object.
  ExcelDBFill(const std::string& receiver, ExcelSheet& sheet) : receiver_(receiver), sheet_(sheet) {}

  // Expects a cell that TokenOf accepted, since it cuts off the first and last character
  // unchecked. A number names a header entry; other names are the running values below, and an
  // unknown name empties the cell.
  void HeaderToken(ExcelCell& cell, int itemNo) {
    const std::string text = Trim(cell.Text);
    std::string name, format;
    SplitToken(text.substr(1, text.size() - 2), name, format);
    if (const int entry = TokenFieldNumber(name); entry > 0) {
      std::vector<std::string> lines;
      ReadEntryLinesIn(receiver_, entry, lines, true);
      // The entry with the role EY39 skips the general formats: its first line is normalized as a
      // declaration number, and only the format "/" changes how it is written.
      if (entry != Global.Roles.EntryField("EY39")) {
        WriteTokenValues(cell, lines, format);
      } else if (lines.empty()) {
        SetTokenText(cell, {});
      } else {
        const std::string number = NormalizeDeclNo(lines.front());
        SetTokenText(cell, Trim(format) == "/" ? DeclNoWithSlashes(number) : number);
      }
      return;
    }
    const std::string key = Big5UpperCase(name);
    const TDateTime now = Now();
    if (key == "DETAILNO")
      WriteTokenValues(cell, {std::to_string(itemNo)}, format);
    else if (key == "SYSTIME")
      WriteTokenValues(cell, {FormatDateTimeGeneral("hh:nn:ss", now)}, format);
    else if (key == "SYSDATE")
      WriteTokenValues(cell, {FormatDateTimeGeneral("yyyy/mm/dd", now)}, format);
    else if (key == "SYSDATETIME")
      WriteTokenValues(cell, {FormatDateTimeGeneral("yyyy/mm/dd hh:nn:ss", now)}, format);
    else
      SetTokenText(cell, {});
  }

  // first..last: the block's body rows (record numbers); none when 0.
  void FieldToken(ExcelCell& cell, Table* items, int first, int last) {
    std::string text = Trim(cell.Text);
    text = Big5ReplaceAll(Big5ReplaceAll(text, "[", ""), "]", "");
    std::string name, format;
    SplitToken(text, name, format);
    const int field = TokenFieldNumber(name);
    if (field <= 0) {
      SetTokenText(cell, {});
      return;
    }
    std::vector<std::string> values;
    if (items && first > 0) {
      try {
        // Field number 5 reads column F5 of the block's records. If reading fails partway, the
        // values gathered so far are dropped, so the cell does not show part of an item.
        CollectFieldRange(*items, "F" + std::to_string(field), first, last, values);
      } catch (const DbError&) {
        values.clear();
      }
    }
    // EMPTY0 puts a "0" where the item has no value; WriteTokenValues then writes it as plain
    // text.
    if (values.empty() && Big5UpperCase(Trim(format)) == "EMPTY0") values.push_back("0");
    WriteTokenValues(cell, values, format);
  }

  // Fills the tokens of rows first..last.
  void FillRows(int first, int last, int itemNo, Table* items, int bodyFirst, int bodyLast) {
    // Starts at the first stored row not below first, so row numbers without cells cost nothing.
    for (auto row = sheet_.Rows.lower_bound(first); row != sheet_.Rows.end() && row->first <= last; ++row)
      for (auto& [column, cell] : row->second) {
        bool field = false;
        if (!TokenOf(cell, field)) continue;
        if (field)
          FieldToken(cell, items, bodyFirst, bodyLast);
        else
          HeaderToken(cell, itemNo);
      }
  }

 private:
  const std::string& receiver_;
  ExcelSheet& sheet_;
};

// The trimmed item markers (F1) of the body rows in record order.
std::vector<std::string> ItemMarkers(Table& items) {
  std::vector<std::string> markers;
  for (items.First(); !items.Eof(); items.Next()) markers.push_back(Trim(items.FieldByName("F1").AsString()));
  return markers;
}

}  // namespace

// One line is converted by WriteOneValue; several lines are only selected and joined, so number
// and date formats have no effect on them.
void WriteTokenValues(ExcelCell& cell, std::vector<std::string> lines, const std::string& format) {
  const std::size_t dot = format.find('.');
  const std::string name = format.substr(0, dot);
  const int decimals = dot == std::string::npos ? 0 : std::atoi(format.c_str() + dot + 1);
  // Upper case makes the names match in any case, except "u", which differs in meaning from "U".
  const std::string key = name == "U" || name == "u" ? name : Big5UpperCase(name);
  for (std::string& line : lines) {
    // One underscore is taken off each end: "_AB_" becomes "AB", and a lone "_" an empty line.
    if (line.starts_with('_')) line.erase(0, 1);
    if (line.ends_with('_')) line.pop_back();
  }
  if (lines.empty()) {
    SetTokenText(cell, {});
    return;
  }
  if (lines.size() == 1) {
    WriteOneValue(cell, Trim(lines.front()), name, key, decimals);
    return;
  }
  const std::vector<std::string> kept = KeptLines(lines, key);
  // A selection that leaves one line needs neither a line feed nor wrapping.
  if (kept.size() <= 1) {
    SetTokenText(cell, kept.empty() ? std::string() : kept.front());
    return;
  }
  const bool description = key == "CDES";
  std::string text;
  for (const std::string& line : kept) text += line + (description ? " " : "\n");
  if (!description) text.pop_back();
  SetTokenText(cell, text);
  if (!description) cell.Format.Wrap = true;
}

// With the markers "B", "1", "", "2", "T" and next at 0, the first call gives records 1 to 3 and
// sets next to 3, the second gives record 4, and the third meets "T" and returns false. A false
// result leaves block unset and moves next to the end.
bool NextItemBlock(const std::vector<std::string>& markers, int& next, ExcelItemBlock& block) {
  const int count = static_cast<int>(markers.size());
  int heading = 0;
  int at = next + 1;
  for (; at <= count; ++at) {
    const std::string& marker = markers[static_cast<std::size_t>(at - 1)];
    if (marker.empty() || marker == "S") continue;
    if (marker == "T") {
      next = count;
      return false;
    }
    if (marker == "B") {
      // Only the first heading is remembered, so several heading rows in a row all join the item
      // after them.
      if (heading == 0) heading = at;
      continue;
    }
    break;
  }
  if (at > count) {
    next = count;
    return false;
  }
  block.First = heading > 0 ? heading : at;
  // Records count from 1 but the vector from 0, so markers[last] is the record after last. Empty
  // markers continue the item; any other marker ends it.
  int last = at;
  while (last < count && markers[static_cast<std::size_t>(last)].empty()) ++last;
  block.Last = last;
  next = last;
  return true;
}

// "FORM/Sheet1" gives "FORM.XLS" and "Sheet1". Without a slash both results are left untouched.
bool SplitExcelTemplateName(const std::string& text, std::string& workbook, std::string& sheet) {
  const std::size_t slash = Big5Find(text, "/");
  if (slash == std::string::npos) return false;
  workbook = Trim(text.substr(0, slash));
  sheet = Trim(text.substr(slash + 1));
  if (ExtractFileExt(workbook).empty()) workbook = RemoveFileExt(workbook) + ".XLS";
  return true;
}

bool FillExcelDBWorkbook(const std::string& receiver, const std::string& dataFile, const std::string& output,
                         const std::string& sheetName, const std::string& templateFile) {
  const auto fail = [&](const std::string& text) {
    ShowMessageBox(text, mtWarning, mbOK);
    return false;
  };
  std::vector<ExcelSheet> templates;
  std::string found;
  bool legacy = false;
  std::string why;
  if (!ReadExcelTemplate(templateFile, templates, found, legacy, &why))
    return fail("開啟 "_b5 + templateFile + " 檔案時失敗 !"_b5 + WorkbookRefusal(why));
  // A new output starts from an empty list of sheets. An existing one that cannot be read stops
  // the export here, since saving would lose its other sheets.
  std::vector<ExcelSheet> workbook;
  if (LocalFileExists(output) && !ReadExcelSheets(output, workbook, &why))
    return fail("開啟 "_b5 + output + " 檔案時失敗 !"_b5 + WorkbookRefusal(why));
  const auto source = std::find_if(templates.begin(), templates.end(), [&](const ExcelSheet& sheet) {
    return Big5SameText(sheet.Name, sheetName);
  });
  if (source == templates.end()) return fail("開啟 "_b5 + sheetName + " Sheet 時失敗 !"_b5);
  bool fresh = false;
  // This reference points into the vector, so no sheet may be added to workbook while it is in
  // use.
  ExcelSheet& sheet = workbook[CopyTemplateSheet(*source, workbook, source->Name, fresh)];

  // The block: the smallest rectangle holding every token cell.
  int first = 0, last = 0;
  bool fields = false;
  for (const auto& [row, cells] : sheet.Rows)
    for (const auto& [column, cell] : cells) {
      bool field = false;
      if (!TokenOf(cell, field)) continue;
      fields = fields || field;
      first = first == 0 ? row : std::min(first, row);
      last = std::max(last, row);
    }
  ExcelDBFill fill(receiver, sheet);
  // Header tokens alone do not depend on items, so the sheet is filled once.
  if (first > 0 && !fields) {
    fill.FillRows(first, last, 1, nullptr, 0, 0);
  } else if (fields) {
    Table items("Item", receiver);
    std::vector<std::string> markers;
    try {
      items.SetOpenMode(OpenMode::ReadOnly);
      items.Open();
      markers = ItemMarkers(items);
    } catch (const DbError&) {
      // With no markers the loop below does not run, and the tokens are emptied or filled from the
      // header alone.
      markers.clear();
    }
    Table* body = items.Active() ? &items : nullptr;
    const int height = last - first + 1;
    // With tokens in rows 5 to 6 the height is 2: item one fills rows 5 and 6, item two rows 7 and
    // 8, and so on.
    int cursor = first, itemNo = 0, next = 0;
    ExcelItemBlock block;
    while (NextItemBlock(markers, next, block)) {
      Progress(next, static_cast<std::int64_t>(markers.size()), " 轉換 Excel 資料中 ..."_b5);
      // Every item after the first is written directly below the last one,
      // over what the template has there.
      if (itemNo > 0) CopyExcelRows(*source, first, last, sheet, cursor);
      ++itemNo;
      fill.FillRows(cursor, cursor + height - 1, itemNo, body, block.First, block.Last);
      cursor += height;
    }
    if (itemNo > 0) CurrentUiPort().ProgressDone();
    // A body without items leaves no token in the sheet.
    if (itemNo == 0) fill.FillRows(first, last, 1, nullptr, 0, 0);
  }
  // Rows take the height of what they hold.
  for (int row = 1; row <= sheet.LastRow; ++row) sheet.RowHeights.erase(row);
  if (sheet.LastRow <= 500)
    for (auto& [row, cells] : sheet.Rows)
      for (auto& [column, cell] : cells) cell.Format.Vertical = "top";
  // An output name that is only an extension is refused before anything is written.
  if (RemoveFileExt(NameOfPath(output)).empty())
    return fail(dataFile + "\r\n" + "沒有定義 Excel 的檔案名稱 !"_b5);
  if (!WriteExcelSheets(output, workbook))
    return fail(dataFile + "\r\n" + "儲存 "_b5 + output + " 時失敗 !"_b5);
  return true;
}

}  // namespace vyr
