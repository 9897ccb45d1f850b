/*
 * Reads textile quota lines into grid cells, checks typed numbers and writes the rows back as
 * fixed columns. TextileQuotaLayout supplies the column table that the titles, the reader and the
 * writer all walk, so they agree on the order of the cells. Reading can move the columns by a
 * caret line and records this in the layout; the same layout object must therefore be handed to
 * the writer afterwards. Writing builds a separate list and replaces the caller's lines only when
 * no row is refused.
 */
#include "editors/entry/dialogs/lists/TextileQuotaLines.h"

#include <cstddef>

#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

constexpr auto kQuotaText = QuotaColumnKind::Text;
constexpr auto kQuotaQuantity = QuotaColumnKind::Quantity;
constexpr auto kQuotaAmount = QuotaColumnKind::Amount;

// A cell's number: empty for 0, else by the format code (code 1 and no code
// as the plain number).
std::string QuotaNumberText(double value, int format) {
  if (value == 0) return std::string();
  // The format code goes to QuantityText only when it is neither -1 nor 1; the two empty texts
  // leave out anything around the number.
  return format == -1 || format == 1 ? GeneralFloatText(value) : QuantityText("", "", format, value, -1, "");
}

// The saved text of a typed number: "," removed, written by the format code;
// false for a text that is no number.
bool QuotaSavedNumber(const std::string& cell, int format, std::string& saved) {
  std::string typed;
  for (char c : Trim(cell))
    if (c != ',') typed += c;
  // Cleared first so that a blank cell succeeds with an empty text, which is not the same as a
  // failed conversion.
  saved.clear();
  if (typed.empty()) return true;
  double value = 0;
  if (!TryTextToFloat(typed, value)) {
    // On failure the output carries the message instead of a number, quoting the cell as typed
    // with its commas; callers pass it on as their fault.
    saved = "'" + Trim(cell) + "' is not a valid floating point value";
    return false;
  }
  // Differs from QuotaNumberText in two ways: code 1 goes through QuantityText, and 0 has no
  // special case.
  saved = format == -1 ? GeneralFloatText(value) : QuantityText("", "", format, value, -1, "");
  return true;
}

}  // namespace

bool TextileCellNumber(const std::string& typed, int format, std::string& shown, std::string& fault) {
  std::string plain;
  // The first pass uses -1 to get a plain text, which is then read again and formatted for
  // display. "1,200" loses its comma before it is read as a number.
  if (!QuotaSavedNumber(typed, -1, plain)) {
    fault = plain;
    return false;
  }
  shown = plain.empty() ? std::string() : QuotaNumberText(TextToFloatOrDefault(plain, 0), format);
  return true;
}

TextileLayout TextileQuotaLayout(int kind, int quantityFormat, int amountFormat) {
  TextileLayout layout;
  layout.Kind = kind;
  layout.QuantityFormat = quantityFormat;
  layout.AmountFormat = amountFormat;
  if (kind == 1 || kind == 3) {
    // Each column starts where the previous one ends: 1 + 3 = 4, 4 + 5 = 9, up to column 78 with
    // 20, a line of 97 bytes. The reader uses Start but the writer only Width, so a changed width
    // must also move the starts after it. Number columns have field size 0 because only text
    // columns are cut by it.
    layout.Columns = {{kQuotaText, 1, 3, 3, "運輸"},           {kQuotaText, 4, 5, 5, "種類"},
                      {kQuotaText, 9, 11, 12, "類    別"},     {kQuotaText, 20, 22, 22, "配 額 文 件 編 號"},
                      {kQuotaQuantity, 42, 18, 0, "出口數量"}, {kQuotaAmount, 60, 18, 0, "FOB 金額"},
                      {kQuotaText, 78, 20, 20, "備   註"}};
  } else if (kind == 2 || kind == 4) {
    // The same rule holds here, with the last column at 83 and a line of 102 bytes.
    layout.Columns = {{kQuotaText, 1, 4, 2, "APPLY_CD"},      {kQuotaText, 5, 4, 3, "QUOTA_KIND"},
                      {kQuotaText, 9, 11, 8, "QUOTA_CAT"},    {kQuotaText, 20, 16, 15, "APP_NO"},
                      {kQuotaText, 36, 9, 9, "EC_NO"},        {kQuotaQuantity, 45, 15, 0, "QUOTA_QTY"},
                      {kQuotaAmount, 60, 18, 0, "FOB_VALUE"}, {kQuotaText, 78, 3, 2, "QUOTA_YY"},
                      {kQuotaText, 81, 2, 1, "CAT_MARK"},     {kQuotaText, 83, 20, 20, "REMARK"}};
  }
  return layout;
}

std::vector<std::string> TextileGridTitles(const TextileLayout& layout) {
  std::vector<std::string> titles;
  for (const QuotaColumn& column : layout.Columns) {
    const std::string title = Utf8ToBig5(column.Title);
    // A number column yields two titles, the unit after the quantity but the currency before the
    // amount. ReadTextileQuotaLines and TextileQuotaLines use this order of cells too.
    if (column.Kind == kQuotaQuantity) {
      titles.push_back(title);
      titles.push_back(layout.SecondLayout() ? "QUOTA_QTYU" : "單位"_b5);
    } else if (column.Kind == kQuotaAmount) {
      titles.push_back(layout.SecondLayout() ? "FOBCurrency" : "幣別"_b5);
      titles.push_back(title);
    } else {
      titles.push_back(title);
    }
  }
  return titles;
}

std::vector<ListCells> ReadTextileQuotaLines(TextileLayout& layout, const std::vector<std::string>& lines) {
  std::vector<ListCells> rows;
  if (layout.Columns.empty()) return rows;
  std::size_t first = 0;
  if (!lines.empty() && Big5Find(lines[0], "^") != std::string::npos) {
    std::vector<int> carets;
    // Big5Find is used because the second byte of a Big5 character can have the value of "^".
    // Carets beyond the number of columns are ignored.
    for (std::size_t at = Big5Find(lines[0], "^");
         at != std::string::npos && carets.size() < layout.Columns.size();
         at = Big5Find(lines[0], "^", at + 1))
      carets.push_back(static_cast<int>(at) + 1);
    // Carets at 1, 4 and 9 give the first column width 3 and the second width 5. With fewer carets
    // than columns, the remaining columns keep their default start and width.
    for (std::size_t i = 0; i < carets.size(); ++i) {
      layout.Columns[i].Start = carets[i];
      if (i + 1 < carets.size()) layout.Columns[i].Width = carets[i + 1] - carets[i];
    }
    // Recorded for the second layout only, since the first is written with a caret line in any
    // case.
    layout.HadMaskLine = layout.SecondLayout();
    first = 1;
  }
  const std::size_t shortest = layout.SecondLayout() ? 19 : 9;
  for (std::size_t i = first; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.size() <= shortest) continue;
    ListCells row;
    for (const QuotaColumn& column : layout.Columns) {
      const std::string text = Trim(CopyBytes(line, column.Start, column.Width));
      if (column.Kind == kQuotaText) {
        // The second trim removes a blank that the cut may have left at the end.
        row.push_back(Trim(Big5SafeHead(text, static_cast<std::size_t>(column.FieldSize))));
        continue;
      }
      std::string prefix;
      std::string suffix;
      double number = 0;
      SplitNumberTextEx(text, prefix, number, suffix, false, true, true);
      // The text behind the number is kept as the unit of a quantity, the text in front of it as
      // the currency of an amount.
      if (column.Kind == kQuotaQuantity) {
        row.push_back(QuotaNumberText(number, layout.QuantityFormat));
        row.push_back(Trim(suffix));
      } else {
        row.push_back(Trim(prefix));
        row.push_back(QuotaNumberText(number, layout.AmountFormat));
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

bool TextileQuotaLines(const TextileLayout& layout, const std::vector<ListCells>& rows,
                       std::vector<std::string>& lines, std::string& fault) {
  std::vector<std::string> built;
  if (layout.Columns.empty()) return true;
  if (!layout.SecondLayout() || layout.HadMaskLine) {
    std::string mask;
    // A width of 3 gives "^" and two blanks, so the next caret falls on the first byte of the next
    // column, as the reader expects.
    for (const QuotaColumn& column : layout.Columns) mask += "^" + SpaceString(column.Width - 1);
    built.push_back(mask);
  }
  for (const ListCells& row : rows) {
    std::string line;
    std::size_t cell = 0;
    // Hands out the cells in order, then empty texts once a short row has run out. Each call moves
    // on, so every branch below must take exactly as many cells as its column has.
    auto next = [&row, &cell] { return cell < row.size() ? Trim(row[cell++]) : (++cell, std::string()); };
    for (const QuotaColumn& column : layout.Columns) {
      if (column.Kind == kQuotaText) {
        line += PadRightSpaces(Big5SafeHead(next(), static_cast<std::size_t>(column.Width)), column.Width);
      } else if (column.Kind == kQuotaQuantity) {
        std::string quantity;
        if (!QuotaSavedNumber(next(), layout.QuantityFormat, quantity)) {
          fault = quantity;
          return false;
        }
        const std::string unit = next();
        // The last 4 bytes belong to the unit: a column of 18 leaves 14 for the quantity, which is
        // set to the right.
        if (static_cast<int>(quantity.size()) > column.Width - 4) {
          fault = "出口數量 "_b5 + quantity + " 超過欄位寬度 !"_b5;
          return false;
        }
        line += PadLeftSpaces(quantity, column.Width - 4) + PadRightSpaces(unit, 4);
      } else {
        // The currency is taken even when the kind does not write it; otherwise the amount would
        // be read from the wrong cell.
        const std::string currency = next();
        std::string amount;
        if (!QuotaSavedNumber(next(), layout.AmountFormat, amount)) {
          fault = amount;
          return false;
        }
        // Joined before the width check, so the currency counts towards the room. An empty amount
        // gets no currency. One byte of the column stays blank, which leaves 17 of 18.
        if (layout.CurrencyWritten() && !amount.empty()) amount = currency + amount;
        if (static_cast<int>(amount.size()) > column.Width - 1) {
          fault = "FOB 金額 "_b5 + amount + " 超過欄位寬度 !"_b5;
          return false;
        }
        line += PadLeftSpaces(amount, column.Width - 1) + " ";
      }
    }
    if (!Trim(line).empty()) built.push_back(line);
  }
  lines = std::move(built);
  return true;
}

}  // namespace vyr
