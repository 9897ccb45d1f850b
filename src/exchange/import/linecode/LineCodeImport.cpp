/*
 * Imports a text source whose lines start with numeric codes, steered by a conversion table of
 * keywords and code rules. The table is parsed into settings first, and the source is then walked
 * twice, once for header entries and once for body rows. Body lines carry a code, a sub-field and
 * a sequence number; a sub-field that does not rise starts a new item, whose rows lie at the end
 * of the table until it is finished. Container numbers met in the body text are collected on the
 * way and written to a header entry last.
 */
#include "exchange/import/linecode/LineCodeImport.h"

#include "common/files/TextFiles.h"
#include "common/text/CommentLines.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextWrap.h"
#include "exchange/import/dtx/DtxSyntax.h"
#include "exchange/import/dtx/SourceLoading.h"
#include "exchange/import/dtx/WorkRows.h"
#include "formats/exchange/BodyFieldAttributes.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

constexpr int kDefaultItemCode = 148;

// "code sub seq:value" of a body line; false for any other line.
bool ReadBodyLine(const std::string& line, int& code, int& subField, int& sequence, std::string& value) {
  // The first colon divides, so the value may hold colons of its own. "148 2 1:ABC" gives code
  // 148, sub-field 2, sequence 1 and the value ABC. The number outputs may already be changed when
  // the result is false.
  const std::size_t colon = line.find(':');
  if (colon == std::string::npos) return false;
  const std::string head = Trim(std::string_view(line).substr(0, colon));
  const std::size_t blank1 = head.find(' ');
  if (blank1 == std::string::npos) return false;
  const std::string rest = TrimLeft(std::string_view(head).substr(blank1));
  const std::size_t blank2 = rest.find(' ');
  if (blank2 == std::string::npos) return false;
  if (!ReadDTXInteger(head.substr(0, blank1), code) || !ReadDTXInteger(rest.substr(0, blank2), subField) ||
      !ReadDTXInteger(rest.substr(blank2), sequence))
    return false;
  value = Trim(std::string_view(line).substr(colon + 1));
  return true;
}

// Writes the lines into a header entry, the row found or appended.
void WriteLineCodeEntry(DataSet& entry, int entryNo, const std::vector<std::string>& lines) {
  std::string data;
  // A single empty line gives empty data rather than a lone line break; otherwise each line, the
  // last included, ends in a line break.
  if (lines.size() > 1 || (lines.size() == 1 && !lines[0].empty()))
    for (const std::string& line : lines) data += line + "\r\n";
  if (entry.Locate("EntryNo", {entryNo})) {
    entry.Edit();
  } else {
    entry.Append();
    entry.FieldByName("EntryNo").SetAsInteger(entryNo);
  }
  entry.FieldByName("Data").SetAsString(data);
  try {
    entry.Post();
  } catch (const DbError&) {
    // Cancelling a refused row takes the table out of edit mode, so the next entry can still be
    // written.
    entry.Cancel();
  }
}

std::vector<std::string> SplitAtSeparator(const std::string& value, char separator) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Steps by whole Big5 characters, because the second byte of one can equal a separator such as
  // "|". The value "a|b|" gives "a", "b" and an empty line, and an empty value gives one empty
  // line.
  for (std::size_t pos = 0; pos < value.size(); pos += Big5CharSize(value, pos)) {
    if (value[pos] != separator) continue;
    lines.push_back(value.substr(start, pos - start));
    start = pos + 1;
  }
  lines.push_back(value.substr(start));
  return lines;
}

}  // namespace

// Order matters in the table: a rule line is filed as a body or header rule by the item and
// packing codes known at that point, so the lines setting those codes have to stand above the
// rules. Keywords are compared in upper case, while values are cut from the line as written.
void ParseLineCodeDTX(const std::vector<std::string>& lines, LineCodeSettings& settings) {
  for (const std::string& raw : lines) {
    const std::string line = Trim(raw);
    const std::string upper = Big5UpperCase(line);
    auto valueAfter = [&](std::string_view keyword) {
      return Trim(std::string_view(line).substr(keyword.size()));
    };
    if (upper.starts_with("::LINECODE::")) {
      const std::string value = valueAfter("::LINECODE::");
      int code = 2;
      // The separator is given as "$" and a byte value from 0 to 255; without the "$", or with a
      // number outside that range, it is the character with code 2.
      if (!value.starts_with("$") || !ReadDTXInteger(value.substr(1), code) || code < 0 || code > 255)
        code = 2;
      settings.Separator = static_cast<char>(code);
    } else if (upper.starts_with("::ITEMNO::")) {
      settings.ItemCode = DTXIntegerOr(valueAfter("::ITEMNO::"), kDefaultItemCode);
    } else if (upper.starts_with("::PACKINGNO::")) {
      settings.PackingCode = DTXIntegerOr(valueAfter("::PACKINGNO::"), kDefaultItemCode);
    } else if (upper.starts_with("::CONTAINERNO::")) {
      settings.ContainerCode = DTXIntegerOr(valueAfter("::CONTAINERNO::"), -1);
    } else if (upper.starts_with("::CONTAINERENTRY::")) {
      settings.ContainerEntry = DTXIntegerOr(valueAfter("::CONTAINERENTRY::"), -1);
    } else if (upper.starts_with("::WORDWRAPBYLINE::")) {
      settings.WrapByLine = Big5UpperCase(valueAfter("::WORDWRAPBYLINE::")) == "YES";
    } else if (upper.starts_with("::PASS===LINE::")) {
      settings.PassEqualLines = Big5UpperCase(valueAfter("::PASS===LINE::")) == "YES";
    } else if (!line.starts_with("::")) {
      const std::size_t colon = line.find(':');
      if (colon == std::string::npos) continue;
      const std::string left = Trim(std::string_view(line).substr(0, colon));
      const std::size_t blank = left.find(' ');
      // A rule without a second number applies to sub-field 1. With item code 148, "148 2:5" sends
      // sub-field 2 to column F5, while "30:12" sends code 30 to header entry 12.
      int code = 0, subField = 1;
      if (!ReadDTXInteger(left.substr(0, blank), code)) continue;
      if (blank != std::string::npos && !ReadDTXInteger(left.substr(blank), subField)) continue;
      std::string prefix, suffix;
      double number = 0;
      // Text around the target number becomes the prefix and suffix of a body value; header rules
      // do not keep it.
      SplitNumberText(Trim(std::string_view(line).substr(colon + 1)), prefix, number, suffix, true, false);
      const int target = static_cast<int>(number);
      if (code <= 0 || subField <= 0 || target <= 0) continue;
      if (code == settings.ItemCode || code == settings.PackingCode)
        settings.BodyRules.push_back({subField, target, prefix, suffix});
      else
        settings.HeaderRules.push_back({code, target});
    }
  }
}

// Without wrap the value is cut at the separators and width plays no part. With wrap each
// separator first becomes a line break or a blank, and pieces longer than width bytes are wrapped;
// a width of 0 or below means no limit. With "|" as separator, "ab|cd" gives two lines when
// wrapping by line, else the one line "ab cd" if five bytes fit.
std::vector<std::string> SplitLineCodeValue(const std::string& value, const LineCodeSettings& settings,
                                            bool wrap, int width) {
  const std::string separator(1, settings.Separator);
  if (!wrap) return SplitAtSeparator(value, settings.Separator);
  const std::string joined = ApplyDTXReplace(value, separator, settings.WrapByLine ? "\n" : " ");
  std::vector<std::string> lines;
  for (const std::string& line : SplitAtSeparator(joined, '\n')) {
    if (width <= 0 || static_cast<int>(line.size()) <= width)
      lines.push_back(line);
    else
      WrapTextBig5(line, width, lines, true, false, false);
  }
  return lines;
}

bool LineCodeImport::ImportLineCodeFile(const std::string& sourceFile, const std::string& dtxFile) {
  std::vector<std::string> dtx, source;
  // Both files are loaded before a table is touched, so a failure here leaves the work tables as
  // they were.
  if (!LoadTextLines(dtxFile, dtx) || !LoadTextLines(sourceFile, source)) return false;
  StripCommentLines(dtx);
  ParseLineCodeDTX(dtx, settings_);
  ImportLineCodeEntries(source);
  ImportLineCodeBodyRows(source);
  context_.DroppedRows = FindRowsTheSaveDrops(context_.WorkFolder);
  return true;
}

void LineCodeImport::ImportLineCodeEntries(const std::vector<std::string>& source) {
  Table entry("Entry", context_.WorkFolder);
  try {
    entry.Open();
  } catch (const DbError&) {
    return;
  }
  if (context_.Empty.Get('E')) {
    entry.EmptyTable();
    // Switched off once acted on, so a later file of the same import adds to these entries instead
    // of clearing them.
    context_.Empty.Set('E', false);
  }
  for (const std::string& line : source) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    // A head that is no number becomes -1, which matches no rule because the parser keeps only
    // codes above 0.
    const int code = DTXIntegerOr(line.substr(0, colon), -1);
    for (const LineCodeHeaderRule& rule : settings_.HeaderRules) {
      if (rule.Code != code) continue;
      // Each matching line replaces the entry's whole text, so of several lines with the same code
      // the last one stays. The first rule for a code is the one used.
      WriteLineCodeEntry(entry, rule.Entry, SplitLineCodeValue(line.substr(colon + 1), settings_, false, 0));
      break;
    }
  }
}

void LineCodeImport::ImportLineCodeBodyRows(const std::vector<std::string>& source) {
  // One table takes all the body rows: Packing when a packing code is set, otherwise Item.
  const bool packing = settings_.PackingCode > 0;
  if (!packing && settings_.ItemCode <= 0) return;
  const char letter = packing ? 'P' : 'I';
  exchange::BodyFieldAttributes defs;
  defs.Load(std::string(1, letter), context_.WorkFolder);
  Table table(WorkTableOfLetter(letter), context_.WorkFolder);
  try {
    table.Open();
  } catch (const DbError&) {
    return;
  }
  // The clear switches act once per import: a later file adds its rows.
  if (context_.Empty.Get('I') || context_.Empty.Get('P')) {
    table.EmptyTable();
    context_.Empty.Set('I', false);
    context_.Empty.Set('P', false);
  }
  auto convert = [&](const std::string& value, int field) {
    const int index = defs.IndexOfFieldNo(field);
    // A column without a definition takes the value unconverted.
    return index < 0 ? value : defs.Convert(value, index);
  };
  const int field4Index = defs.IndexOfFieldNo(4);
  // A length of 0 tells the splitting below not to wrap.
  const int field4Length = field4Index < 0 ? 0 : defs.At(field4Index).FieldLength;
  // The high start value makes the first body line open an item, as its sub-field is not above it;
  // firstRow 0 means that no item is open yet.
  int firstRow = 0, previousSub = 9999, counter = 0;
  bool allField4 = true;
  std::vector<std::string> containers;
  // Closes the item that runs from firstRow to the end of the table, so it has to be called before
  // the next item's row is appended. An item that received nothing but field 4 text gets the "B"
  // mark on each of its rows, and any other item gets its number on the first row.
  auto finishItem = [&]() {
    if (firstRow <= 0) return;
    const int rows = table.RecordCount();
    if (allField4) {
      // An item opened by a line that wrote nothing is a single blank row, and it is taken out
      // again.
      bool empty = firstRow == rows;
      if (empty) {
        table.SetRecNo(rows);
        for (int f = 0; f < table.FieldCount() && empty; ++f)
          empty = Trim(table.Fields(f).AsString()).empty();
      }
      if (empty) {
        table.SetRecNo(rows);
        table.Delete();
        return;
      }
      for (int row = firstRow; row <= rows; ++row) {
        table.SetRecNo(row);
        table.Edit();
        SetImportCell(table, "F1", convert("B", 1));
        table.Post();
      }
      return;
    }
    table.SetRecNo(firstRow);
    table.Edit();
    // The counter rises only here, so items marked "B" leave no gap in the numbering.
    SetImportCell(table, "F1", convert(std::to_string(++counter), 1));
    table.Post();
  };
  const std::string separator(1, settings_.Separator);
  for (const std::string& line : source) {
    int code = 0, subField = 0, sequence = 0;
    std::string value;
    if (!ReadBodyLine(line, code, subField, sequence, value)) continue;
    if (code != settings_.ItemCode && code != settings_.PackingCode) continue;
    const LineCodeBodyRule* rule = nullptr;
    for (const LineCodeBodyRule& candidate : settings_.BodyRules)
      if (candidate.SubField == subField) {
        rule = &candidate;
        break;
      }
    if (rule == nullptr || subField <= 0 || rule->Field <= 0 || sequence <= 0) continue;
    // The sub-fields 1, 2, 3, 1, 2 make two items, the second from the fourth line on. A repeated
    // sub-field starts a new item as well.
    if (subField <= previousSub) {
      finishItem();
      // The blank row is posted at once, so that RecordCount includes it and gives the item's
      // first row number.
      table.Append();
      table.Post();
      firstRow = table.RecordCount();
      allField4 = true;
    }
    previousSub = subField;
    std::vector<std::string> lines;
    if (rule->Field == 4) {
      if (code == settings_.ContainerCode) {
        const std::size_t label = Big5Find(value, "CONTAINER NO.:");
        if (label != std::string::npos) {
          // 14 is the length of the label; text ahead of the label is dropped with it. With "|" as
          // separator, "CONTAINER NO.:AB1|==========|text" puts AB1 into the list and leaves
          // "==========|text" for the steps below.
          value = value.substr(label + 14);
          const std::size_t sep = Big5Find(value, separator);
          if (sep != std::string::npos) {
            containers.push_back(Trim(value.substr(0, sep)));
            value = value.substr(sep + 1);
            if (value.starts_with(std::string(10, '='))) {
              // The source's line of equal signs is redrawn at the width of field 4, or left out
              // when PassEqualLines is set. The example then continues as "text" alone, or as the
              // redrawn line, a separator and "text".
              const std::string rule4(static_cast<std::size_t>(std::max(field4Length, 0)), '=');
              if (value.find_first_not_of('=') == std::string::npos) {
                value = settings_.PassEqualLines ? std::string() : rule4;
              } else {
                const std::size_t next = Big5Find(value, separator);
                if (next != std::string::npos) {
                  value = value.substr(next + 1);
                  if (!settings_.PassEqualLines) value = rule4 + separator + value;
                }
              }
            }
          }
        }
      }
      // An emptied value gives no lines, not one empty line, so it takes up no row.
      if (!value.empty()) lines = SplitLineCodeValue(value, settings_, true, field4Length);
    } else {
      // Set even if the column turns out to be missing, so such an item is still numbered.
      allField4 = false;
      lines = SplitLineCodeValue(value, settings_, false, 0);
    }
    const std::string column = "F" + std::to_string(rule->Field);
    if (table.FindField(column) == nullptr) continue;
    // Each column is filled from the item's first row on its own, so the columns stand side by
    // side. In an item with rows 5 and 6, three lines for an empty column go to 5, 6 and an
    // appended row 7.
    int row = firstRow;
    for (const std::string& text : lines) {
      for (;; ++row) {
        if (row > table.RecordCount()) {
          table.Append();
          table.Post();
          row = table.RecordCount();
          break;
        }
        table.SetRecNo(row);
        // Cells already filled are passed over, so a second sub-field aimed at the same column
        // continues below the first.
        if (Trim(ImportCellText(table, column)).empty()) break;
      }
      table.SetRecNo(row);
      table.Edit();
      SetImportCell(table, column, convert(rule->Prefix + text + rule->Suffix, rule->Field));
      table.Post();
      // Moving on regardless of the text keeps the place of an empty line, whose cell would
      // otherwise look free to the next one.
      ++row;
    }
  }
  // No further line follows to close the last item; without any body line this does nothing.
  finishItem();
  table.Close();
  // The numbers of all items go into one entry, a line each. When none was found the entry keeps
  // its present text.
  if (settings_.ContainerEntry > 0 && !containers.empty()) {
    Table entry("Entry", context_.WorkFolder);
    entry.Open();
    WriteLineCodeEntry(entry, settings_.ContainerEntry, containers);
  }
}

}  // namespace vyr
