// //G{name}: a fixed-width table of body columns laid out by a block of
// "key::value" lines.
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/datafile/BodyTypes.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "editors/entry/FormulaLine.h"
#include "editors/entry/SystemValues.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// One column of the table (TBlockSets).
struct TBlockSets {
  // The line's key as typed, used as the heading and as the least width of the column.
  std::string Caption;
  std::string FieldName;  // empty: no field
  // Text printed in item rows when the column has no field; it stays out of total rows.
  std::string Constant;
  // What follows the alignment letter, case kept. A leading S lets a field show in total rows, a
  // trailing S adds it to the row's sum, so "S" alone does both. "Sum" on a column without a field
  // prints that sum.
  std::string Mode;
  char Align = 'L';
  bool All = false;
  // Bytes, not characters; Start is a byte offset from 0 in the line.
  std::size_t Width = 0;
  std::size_t Start = 0;
};

// Counts the digits straight after the first point: "12.50" gives 2, "12.5kg" gives 1, "12" gives
// 0.
int DecimalsWritten(const std::string& text) {
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return 0;
  int count = 0;
  for (std::size_t i = point + 1; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    ++count;
  return count;
}

// Writes the padded value over what the line holds from start on. A shorter line is first filled
// with spaces up to start, since replace throws for a position past the end.
void PutAt(std::string& line, std::size_t start, const std::string& value, std::size_t width) {
  if (line.size() < start) line.resize(start, ' ');
  std::string cell = PadRightSpaces(value, static_cast<int>(width));
  line.replace(start, std::min(cell.size(), line.size() - start), cell);
}

std::string BodyTableOf(const std::string& letter) {
  if (letter == "B") return BodyTypeTableName("T");
  if (letter == "X") return BodyTypeTableName("X");
  return BodyTypeTableName(letter);
}

}  // namespace

// Works in three passes: the block lines become columns, the body rows are read in full to find
// the widths, then the lines are laid out and their last column is written again. An unreadable
// block, a TYPE other than AA, a block without columns or a database error gives an empty text,
// never a partial table.
std::string BuildBlockTable(const std::string& blockName) {
  std::vector<std::string> block;
  if (!formula::ReadBlockLines(blockName, block)) return {};
  std::string kind;
  std::string body = "I";
  std::size_t startPos = 1;
  bool sumTotal = false;
  std::vector<TBlockSets> columns;
  columns.reserve(10);
  for (const std::string& blockLine : block) {
    const std::size_t pair = Big5Find(blockLine, "::");
    if (pair == std::string::npos) continue;
    const std::string key = Trim(blockLine.substr(0, pair));
    const std::string value = Trim(blockLine.substr(pair + 2));
    const std::string upper = Big5UpperCase(key);
    if (upper == "TYPE") {
      kind = Big5UpperCase(value);
    } else if (upper == "BODY") {
      body = Big5UpperCase(value).substr(0, 1);
    } else if (upper == "STARTPOS") {
      // STARTPOS counts from 1; text that is no number, or a number below 1, becomes 1.
      startPos = static_cast<std::size_t>(std::max(1, TextToIntDef(value, 1)));
    } else if (upper == "SUMTOTAL") {
      sumTotal = Big5UpperCase(value) == "YES";
    } else {
      // Any key that is not one of the four settings is a column, and columns keep the order of
      // the lines.
      TBlockSets column;
      column.Caption = key;
      // The first and last character are dropped whatever they are. With "[3.RS]" the rest is
      // "3.RS": field F3, right-aligned, mode "S". With "[.RSum]" there is no field number, so the
      // column has no field and its mode is "Sum".
      const std::string columnText = value.size() >= 2 ? value.substr(1, value.size() - 2) : std::string();
      const std::size_t dot = columnText.find('.');
      const int fieldNo = TextToIntDef(Trim(columnText.substr(0, dot)), 0);
      if (fieldNo > 0) column.FieldName = "F" + std::to_string(fieldNo);
      if (dot != std::string::npos) {
        const std::string rest = columnText.substr(dot + 1);
        if (Big5UpperCase(rest) == "ALL") {
          column.All = true;
        } else if (!rest.empty() && rest[0] == '"') {
          // A constant without its closing quote runs to the end of the text.
          const std::size_t close = rest.find('"', 1);
          column.Constant = rest.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        } else if (!rest.empty()) {
          column.Align = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
          column.Mode = rest.substr(1);
        }
      }
      columns.push_back(column);
    }
  }
  if (kind != "AA" || columns.empty()) return {};
  for (TBlockSets& column : columns) column.Width = std::max(column.Caption.size(), column.Constant.size());
  // Starts from the caption of the Sum column and grows below with the sums; stays 0 when there is
  // no such column.
  std::size_t sumWidth = 0;
  for (const TBlockSets& column : columns)
    if (column.FieldName.empty() && column.Mode == "Sum") sumWidth = column.Width;

  struct Row {
    bool Total = false;
    std::vector<std::string> Values;
  };
  std::vector<Row> rows;
  try {
    Table table(BodyTableOf(body), Global.WorkDataPath);
    table.SetOpenMode(OpenMode::ReadOnly);
    table.Open();
    Field* first = table.FindField("F1");
    const std::string markColumn = formula::RowMarkColumn(body == "B" ? 'T' : body[0]);
    Field* mark = table.FindField(markColumn);
    for (table.First(); !table.Eof(); table.Next()) {
      std::int64_t item = 0;
      // An item row has a whole number above 0 in F1. Other rows count only when marked T and
      // SUMTOTAL is YES; a row meeting both tests is an item.
      const bool isItem = first && TryTextToInt(Trim(first->AsString()), item) && item > 0;
      const bool isTotal = mark && Trim(mark->AsString()) == "T";
      if (!isItem && !(isTotal && sumTotal)) continue;
      Row row;
      row.Total = !isItem;
      for (TBlockSets& column : columns) {
        Field* field = column.FieldName.empty() ? nullptr : table.FindField(column.FieldName);
        const std::string value = field ? Trim(field->AsString()) : std::string();
        // Values starting with v or - are printed blank further down, so they must not widen the
        // column.
        if (field && !value.empty() && value[0] != 'v' && value[0] != '-')
          column.Width = std::max(column.Width, value.size());
        // Columns without a field push an empty value too, so that Values and columns share one
        // index.
        row.Values.push_back(value);
      }
      rows.push_back(row);
    }
  } catch (const std::exception&) {
    return {};
  }
  // One space separates columns: widths 4 and 6 from position 1 start at offsets 0 and 5.
  std::size_t start = startPos - 1;
  for (TBlockSets& column : columns) {
    column.Start = start;
    start += column.Width + 1;
  }
  std::vector<std::string> lines;
  std::string heading;
  for (const TBlockSets& column : columns) {
    // Centres the caption, an odd space going to the left: width 9 and caption 4 give a lead of 3.
    const std::size_t lead =
        column.Width >= column.Caption.size() ? (column.Width - column.Caption.size() + 1) / 2 : 0;
    PutAt(heading, column.Start, std::string(lead, ' ') + column.Caption, column.Width);
  }
  lines.push_back(heading);
  // Only grows from row to row, so sums in early rows may be formatted with fewer decimals than
  // later ones; the last pass evens this out.
  int decimals = 0;
  for (const Row& row : rows) {
    std::string text;
    double sum = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const TBlockSets& column = columns[c];
      std::string cell;
      if (column.FieldName.empty()) {
        if (!row.Total) {
          // The sum holds only the fields to the left of this column, as the columns are worked
          // through in order.
          if (column.Mode == "Sum") {
            cell = QuantityText("", "", decimals, sum, -1, "R");
            sumWidth = std::max(sumWidth, cell.size());
          } else {
            cell = column.Constant;
          }
        }
      } else {
        const std::string& value = row.Values[c];
        const bool shown = !row.Total || (!column.Mode.empty() && column.Mode[0] == 'S');
        if (shown && !(value.empty() || value[0] == 'v' || value[0] == '-')) cell = value;
        if (!column.Mode.empty() && column.Mode.back() == 'S') {
          std::string prefix;
          std::string suffix;
          double number = 0;
          SplitNumberText(value, prefix, number, suffix);
          sum += number;
          decimals = std::max(decimals, DecimalsWritten(value));
        }
        // PutAt pads on the right, so right alignment has to be put into the cell beforehand.
        if (column.Align == 'R' && cell.size() < column.Width)
          cell.insert(0, column.Width - cell.size(), ' ');
      }
      PutAt(text, column.Start, cell, column.Width);
    }
    if (!Trim(text).empty()) lines.push_back(TrimRight(text));
  }
  // The last column is cut off and written again as a number, now that the final decimals and the
  // widest sum are known. Zero becomes blank.
  const TBlockSets& last = columns.back();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string& text = lines[i];
    // The lines were trimmed on the right and may end before the last column; substr would throw
    // there without this.
    if (text.size() < last.Start) text.resize(last.Start, ' ');
    const std::string cell = Trim(text.substr(last.Start));
    text.erase(last.Start);
    if (i == 0) {
      const std::size_t lead = sumWidth > last.Caption.size() ? (sumWidth - last.Caption.size() + 1) / 2 : 0;
      text += std::string(lead, ' ') + last.Caption;
    } else {
      std::string prefix;
      std::string suffix;
      double number = 0;
      SplitNumberText(cell, prefix, number, suffix);
      std::string value = number == 0 ? std::string() : QuantityText("", "", decimals, number, -1, "R");
      if (value.size() < sumWidth) value.insert(0, sumWidth - value.size(), ' ');
      text += value;
    }
    text = TrimRight(text);
  }
  std::string result;
  for (std::size_t i = 0; i < lines.size(); ++i) result += (i ? "\r\n" : "") + lines[i];
  return result;
}

}  // namespace vyr
