/*
 * Reads packing rows in list order and turns them into text tables, carrying the running PO,
 * style, colour or unit down from row to row. MakeBreakDown picks the way. The cloth way feeds a
 * BreakDownSheet row by row and writes a table whenever a new style line closes the one before.
 * The other three ways built here first gather WorkLine records, sort them by a padded key and
 * then add cartons times quantity into the sheet's cells. Sizes have to be registered and put in
 * order before quantities are added, because cells are addressed by the size's position.
 */
#include "editors/bodytools/BreakDownWays.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "common/MessageBox.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/Wording.h"
#include "editors/bodytools/BreakDownCountWays.h"
#include "editors/bodytools/BreakDownTable.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

// The label is searched in the upper-cased copy but the value is cut from the original text at the
// same offset, so both must have the same byte length. The label itself is not folded and has to
// come in upper case. With label "PO", the text "po: 123" gives "123". A label at the very end
// gives true with an empty value; on false the value is left untouched.
bool FindLabelValue(const std::string& label, const std::string& text, std::string& value) {
  if (label.empty()) return false;
  const std::size_t at = Big5Find(Big5UpperCase(text), label);
  if (at == std::string::npos) return false;
  value = Trim(text.substr(at + label.size()));
  if (!value.empty() && (value.front() == '.' || value.front() == ':')) value = Trim(value.substr(1));
  return true;
}

// Texts that differ only in case stay neighbours, and the last byte comparison still gives them a
// fixed order: "AB" comes before "ab". A text that is the beginning of another comes first.
bool WorkLineBefore(const std::string& a, const std::string& b) {
  const auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int x = fold(static_cast<unsigned char>(a[i])), y = fold(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

namespace {

// Shared error text of the ways that gather work lines; the cloth way reports through notes
// instead.
const std::string& NoBreakDownData() {
  static const std::string text = "沒有可作 Break Down 的資料 !"_b5;
  return text;
}

// Compares the whole text, so blanks would hide the mark; ways 2 to 4 trim the item number first.
// The test stands ahead of the label search and the carton count, so such rows leave no trace in
// the running values.
bool IsSubtotalMark(const std::string& mark) { return mark == "S" || mark == "T"; }

// --- way 1: cloth -----------------------------------------------------------

enum class ClothKind { Skip, End, Header, Style, Data };

// What Classify made of a row. Skip is the default, so an early return without a kind makes the
// callers pass the row over.
struct ClothLine {
  ClothKind Kind = ClothKind::Skip;
  std::string Text;  // with the goods code in front
  // Length of the goods code and its blank, so "A12" gives 4; 0 when no code was put in front of a
  // text.
  int PrefixLength = 0;
};

// Expects an upper-cased line and upper-cased codes, and accepts a word anywhere in the line. The
// fixed words count even when no codes are configured.
bool IsStyleText(const std::string& upper, const std::vector<std::string>& codes) {
  for (const std::string& code : codes)
    if (!code.empty() && Big5Find(upper, code) != std::string::npos) return true;
  for (const char* word : {"STYLE NO", "ORDER NO", "ART. NO", "SKU. NO", "P.O. NO", "UPC NO"})
    if (Big5Find(upper, word) != std::string::npos) return true;
  return false;
}

// Works as a small state machine: sheet_ holds the table of style_ until the next style line or
// the end of the list writes it. In mixed mode the first table of a style also takes in its rows
// from further down, and later blocks of that style are skipped. Rows and options are held by
// reference and must outlive the object, and the state is not reset, so one object serves one Run.
class ClothBreakDown {
 public:
  ClothBreakDown(const std::vector<BreakDownPackingRow>& rows, const BreakDownOptions& options)
      : rows_(rows), options_(options) {}

  BreakDownResult Run() {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const BreakDownPackingRow& row = rows_[i];
      if (IsSubtotalMark(row.Mark)) continue;
      const ClothLine line = Classify(row, true);
      if (line.Kind == ClothKind::End) break;
      if (line.Kind == ClothKind::Skip) continue;
      // Counted before the kind is looked at, so header and style lines with a carton text pass
      // through the sheet's running count too.
      const int cartons = RowCartonCount(sheet_, row.Carton);
      if (line.Kind == ClothKind::Header) {
        // Parsed from the row's own text without the goods code. Data lines do carry the code, and
        // PrefixLength tells AddSizeRow how far they are shifted.
        ParseSizeHeader(sheet_, row.Text);
      } else if (line.Kind == ClothKind::Style) {
        StyleLine(i, Trim(line.Text));
      } else if (!skipping_ && cartons > 0 && !row.Text.empty()) {
        DataLine(row, line, cartons);
      }
    }
    // The last table has no style line after it to write it. In mixed mode a style already in
    // written_ was gathered in full at its first table and must not appear twice.
    if (Pending() && (!options_.Mixed || written_.count(style_) == 0)) WriteBreakDownTable(sheet_, "", false);
    BreakDownResult result;
    result.Lines = sheet_.Output;
    // Set even when no header or style line was found; the notes then tell the user which words
    // are missing.
    result.Store = true;
    const std::string field = "欄位 ("_b5 + options_.TextFieldName + ") 中找不到 "_b5;
    if (!headerFound_) result.Notes.push_back(LocalizeWording(field + "COLOR/SIZE"));
    if (!styleFound_)
      result.Notes.push_back(LocalizeWording(field + "STYLE NO、ORDER NO、ART. NO 或 SKU. NO"_b5));
    return result;
  }

 private:
  // Sizes alone are enough to count as a table not yet written.
  bool Pending() const { return !sheet_.Sizes.empty() || !sheet_.Rows.empty(); }

  // What a row is; the header bookkeeping only on the main pass.
  ClothLine Classify(const BreakDownPackingRow& row, bool mainPass) {
    ClothLine line;
    const std::string carton = Trim(row.Carton);
    if (!carton.empty()) {
      // A carton text such as "---" ends the list, while "1-10" has digits and goes on as a normal
      // row.
      if (carton.find_first_not_of('-') == std::string::npos) {
        line.Kind = ClothKind::End;  // a rule line ends the packing data
        return line;
      }
      // A new carton text starts a new group, so the unit of the group above is no longer handed
      // down.
      lastUnit_.clear();
    }
    line.Text = row.Text;
    if (row.HasGoodsCode && !row.GoodsCode.empty()) {
      line.Text = row.Text.empty() ? row.GoodsCode : row.GoodsCode + " " + row.Text;
      if (!row.Text.empty()) line.PrefixLength = static_cast<int>(row.GoodsCode.size()) + 1;
    }
    const std::string upper = Big5UpperCase(line.Text);
    bool header = upper.find("COLOR/SIZE") != std::string::npos;
    if (header && !mainPass) return line;  // gathering keeps the first header's columns
    if (header) {
      // header_ keeps the first header text since the last style line, and later headers are
      // compared with that one. A different header gets a warning but is still parsed.
      if (header_.empty()) {
        header_ = line.Text;
      } else if (line.Text == header_) {
        header = false;
      } else {
        ShowMessageBox("COLOR/SIZE 不一樣時，要加 STYLE NO。"_b5, mtWarning, mbOK);
      }
      if (header) headerFound_ = true;
    }
    if (header) {
      line.Kind = ClothKind::Header;
    } else if (IsStyleText(upper, options_.StyleCodes)) {
      // Tested before the B mark, so a style line counts even on a row marked B.
      line.Kind = ClothKind::Style;
      // The next style may have other size columns without a warning. The gathering pass reads
      // ahead of the main pass and must leave this state alone.
      if (mainPass) header_.clear();
    } else {
      line.Kind = row.Mark == "B" ? ClothKind::Skip : ClothKind::Data;
    }
    return line;
  }

  // The row's quantity supplies just the unit; the numbers per size come from the text inside
  // AddSizeRow. A row without a number or unit takes the last unit seen under the same carton
  // text.
  void DataLine(const BreakDownPackingRow& row, const ClothLine& line, int cartons) {
    std::string prefix, unit;
    double number = 0;
    SplitNumberText(row.Quantity, prefix, number, unit);
    if (number == 0 || unit.empty()) unit = lastUnit_;
    if (!unit.empty()) lastUnit_ = unit;
    AddSizeRow(sheet_, line.Text, unit, cartons, row.RecNo, line.PrefixLength);
  }

  // The finished table is written before style_ changes, since the gathering and written_ need the
  // old style. With styles A, B, A in mixed mode, the line of B gathers the later A rows and
  // writes A; the second A line then sets skipping_ and its data rows are passed over.
  void StyleLine(std::size_t at, const std::string& style) {
    if (Pending() && !skipping_) {
      if (options_.Mixed) CollectMixedStyleRows(at);
      WriteBreakDownTable(sheet_, "", false);
      if (options_.Mixed) written_.insert(style_);
    }
    style_ = style;
    skipping_ = options_.Mixed && written_.count(style) > 0;
    styleFound_ = true;
    if (skipping_) return;
    // A blank line parts the blocks, with none at the top of the output.
    if (!sheet_.Output.empty()) sheet_.Output.emplace_back();
    sheet_.Output.push_back("~" + style);
  }

  // Adds the data lines of the pending style that stand further down the
  // list under a style line of the same text.
  void CollectMixedStyleRows(std::size_t from) {
    // Reading ahead changes the carton count and the unit, but the main pass goes on from the row
    // where the gathering began, so both are put back at the end.
    const int cartonsBefore = sheet_.LastCartons;
    const std::string unitBefore = lastUnit_;
    bool under = false;
    for (std::size_t j = from; j < rows_.size(); ++j) {
      const BreakDownPackingRow& row = rows_[j];
      if (IsSubtotalMark(row.Mark)) continue;
      const ClothLine line = Classify(row, false);
      if (line.Kind == ClothKind::End) break;
      if (line.Kind == ClothKind::Style) under = Trim(line.Text) == style_;
      if (line.Kind != ClothKind::Data && line.Kind != ClothKind::Style) continue;
      // Also called for rows of other styles, so the running count passes through the same data
      // and style lines as on the main pass.
      const int cartons = RowCartonCount(sheet_, row.Carton);
      if (line.Kind == ClothKind::Data && under && cartons > 0 && !row.Text.empty())
        DataLine(row, line, cartons);
    }
    sheet_.LastCartons = cartonsBefore;
    lastUnit_ = unitBefore;
  }

  const std::vector<BreakDownPackingRow>& rows_;
  const BreakDownOptions& options_;
  BreakDownSheet sheet_;
  std::string header_, lastUnit_, style_;
  // Styles whose table is finished; filled in mixed mode only.
  std::set<std::string> written_;
  bool skipping_ = false, headerFound_ = false, styleFound_ = false;
};

// --- ways 2 to 4: work lines --------------------------------------------------

struct WorkLine {
  // The ways fill this struct by brace lists in member order, so a new or moved member means
  // changing each of those lists. Way 3 leaves Size empty and way 4 leaves PO empty.
  std::string PO, Style, Color, Size, Unit;
  int SizeRank = 0;  // way 4: the place in the size order
  double Cartons = 0, Quantity = 0;
  // The sort fields joined with blank padding, so that one comparison goes field by field;
  // unpadded, "AB" with "C" would equal "A" with "BC".
  std::string Key;
};

// Stable, so lines with equal keys, for example the same goods in two units, keep the order of the
// packing list.
void SortWorkLines(std::vector<WorkLine>& lines) {
  std::stable_sort(lines.begin(), lines.end(),
                   [](const WorkLine& a, const WorkLine& b) { return WorkLineBefore(a.Key, b.Key); });
}

// The place of the size in the size order, or the order's length when it is
// not listed.
std::size_t SizeRank(const std::vector<std::string>& order, const std::string& size) {
  // With the order S, M, L, "M" gives 1 and "XL" gives 3. The comparison is exact, including case.
  return static_cast<std::size_t>(std::find(order.begin(), order.end(), size) - order.begin());
}

// Counts bytes, so a two-byte Big5 character counts as two. The result is 0 when the field is
// empty in all lines, which callers use to leave out the separating blank.
int LongestOf(const std::vector<WorkLine>& lines, std::string WorkLine::*field) {
  int longest = 0;
  for (const WorkLine& line : lines) longest = std::max(longest, static_cast<int>((line.*field).size()));
  return longest;
}

struct QuantityParts {
  std::string Prefix, Unit;
  double Number = 0;
};

QuantityParts SplitQuantity(const std::string& text) {
  QuantityParts parts;
  SplitNumberText(text, parts.Prefix, parts.Number, parts.Unit);
  return parts;
}

// The order of the labels decides, not their place in the text: with "PO" listed before "PO NO",
// the text "PO NO 12" gives the value "NO 12". The pointer leads into the given list and lives no
// longer than it.
const BreakDownLabel* FindFirstLabel(const std::vector<BreakDownLabel>& labels, const std::string& text,
                                     std::string& value) {
  for (const BreakDownLabel& label : labels)
    if (FindLabelValue(label.In, text, value)) return &label;
  return nullptr;
}

// PO, style and colour each come from labelled texts and hold until the next such label; a row
// with a SIZE value makes a work line from them. Flush turns the gathered lines into one table,
// per PO when split, otherwise once at the end.
class DetailBreakDown {
 public:
  DetailBreakDown(const std::vector<BreakDownPackingRow>& rows, const BreakDownOptions& options)
      : rows_(rows), options_(options) {}

  BreakDownResult Run() {
    std::string style, color, value;
    for (const BreakDownPackingRow& row : rows_) {
      const std::string mark = Trim(row.ItemNo);
      if (IsSubtotalMark(mark)) continue;
      if (const BreakDownLabel* label = FindFirstLabel(options_.POLabels, row.Text, value)) {
        // Must run before po_ and poCaption_ change, because Flush prints them in the heading.
        // Lines gathered before the first PO are not flushed here and go into that PO's table.
        if (options_.SplitByPO && !po_.empty() && value != po_) Flush();
        po_ = value;
        poCaption_ = label->Out;
      }
      if (const BreakDownLabel* label = FindFirstLabel(options_.StyleLabels, row.Text, value)) {
        style = value;
        styleCaption_ = label->Out;
      }
      if (FindLabelValue("COLOR", row.Text, value)) color = value;
      // Rows marked B and rows without a size add no quantity, but the PO, style and colour they
      // named stay in force for the rows below.
      if (mark == "B" || !FindLabelValue("SIZE", row.Text, value)) continue;
      const int cartons = RowCartonCount(sheet_, row.Carton);
      const QuantityParts q = SplitQuantity(row.Quantity);
      if (cartons > 0 && q.Number > 0) {
        WorkLine line{po_, style, color, value, q.Unit, 0, static_cast<double>(cartons), q.Number, {}};
        line.Key = PadRightSpaces(po_, 40) + PadRightSpaces(style, 40) + PadRightSpaces(color, 40) +
                   PadRightSpaces(value, 10);
        lines_.push_back(line);
      }
    }
    // Writes the last table, or the single one when not split. If no work line was ever gathered,
    // the output stays empty and becomes the error below.
    Flush();
    BreakDownResult result;
    if (sheet_.Output.empty()) {
      result.Error = NoBreakDownData();
      return result;
    }
    result.Lines = sheet_.Output;
    result.Store = true;
    return result;
  }

 private:
  void Flush() {
    // A PO without size rows gets neither a heading nor a table.
    if (lines_.empty()) return;
    SortWorkLines(lines_);
    sheet_.ClearTable();
    for (const WorkLine& line : lines_) sheet_.SizeOf(line.Size);
    // Sizes of the size order first, in its order; the others after them in
    // the order they came.
    std::vector<std::size_t> order(sheet_.Sizes.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return SizeRank(options_.SizeOrder, sheet_.Sizes[a].Label) <
             SizeRank(options_.SizeOrder, sheet_.Sizes[b].Label);
    });
    std::vector<BreakDownSize> sorted;
    for (std::size_t k : order) sorted.push_back(sheet_.Sizes[k]);
    // Reordered before quantities are added: AddToCell takes the position SizeOf returns, and a
    // later move would leave cells under the wrong size.
    sheet_.Sizes = sorted;

    // Width 0 drops the PO column, since a split table names its PO in the heading.
    const int poWidth = options_.SplitByPO ? 0 : LongestOf(lines_, &WorkLine::PO);
    const int styleWidth = LongestOf(lines_, &WorkLine::Style);
    for (const WorkLine& line : lines_) {
      std::string label = poWidth > 0 ? PadRightSpaces(line.PO, poWidth) : std::string();
      if (poWidth > 0 && styleWidth > 0) label += " ";
      label += PadRightSpaces(line.Style, styleWidth);
      // With PO "A1", style "S9" and colour "RED" at their full widths, the label reads "A1 S9
      // RED".
      if (!line.Color.empty() && poWidth + styleWidth > 0) label += " ";
      label += line.Color;
      const std::size_t row = sheet_.RowOf(label, line.Unit);
      // Lines with the same label and unit share a row; 5 cartons of 12 add 60 to the cell.
      sheet_.AddToCell(row, sheet_.SizeOf(line.Size), line.Cartons * line.Quantity);
    }
    std::string caption;
    if (options_.SplitByPO) {
      if (!sheet_.Output.empty()) sheet_.Output.emplace_back();
      sheet_.Output.push_back("~" + poCaption_ + " " + po_);
      caption = PadRightSpaces(styleCaption_, styleWidth);
    } else {
      if (!poCaption_.empty()) caption = PadRightSpaces(poCaption_, poWidth) + " ";
      // Matches the row labels: widths 6 for the PO and 8 for the style give 15, the blank before
      // COLOR/SIZE follows, and the colours start right below that word.
      caption = PadRightSpaces(caption + styleCaption_, poWidth + styleWidth + 1);
    }
    WriteBreakDownTable(sheet_, caption + " COLOR/SIZE", false);
    lines_.clear();
  }

  const std::vector<BreakDownPackingRow>& rows_;
  const BreakDownOptions& options_;
  BreakDownSheet sheet_;
  std::vector<WorkLine> lines_;
  std::string po_, poCaption_, styleCaption_;
};

// Gathers lines from texts of the form style, blank, colour, then writes one table per PO. The key
// begins with the PO, so after sorting the lines of a PO stand together and a change of PO marks
// the end of its table.
BreakDownResult StyleColorBreakDown(const std::vector<BreakDownPackingRow>& rows,
                                    const BreakDownOptions& options) {
  BreakDownSheet sheet;
  std::vector<WorkLine> lines;
  std::string po, poCaption, value;
  int cartons = 0;
  for (const BreakDownPackingRow& row : rows) {
    const std::string mark = Trim(row.ItemNo);
    if (IsSubtotalMark(mark)) continue;
    if (const BreakDownLabel* label = FindFirstLabel(options.POLabels, row.Text, value)) {
      po = value;
      poCaption = label->Out;
    }
    if (mark == "B" || row.Text.empty()) continue;
    // A row that yields no count keeps the one from above.
    if (const int n = RowCartonCount(sheet, row.Carton); n > 0) cartons = n;
    std::string style, color;
    const std::string text = Trim(row.Text);
    if (options.InputColor) {
      color = text;
    } else {
      // "A12 NAVY BLUE" gives style "A12" and colour "NAVY BLUE". A text without a blank cannot be
      // split and adds no line.
      const std::size_t blank = text.find(' ');
      if (blank == std::string::npos) continue;
      style = Trim(text.substr(0, blank));
      color = Trim(text.substr(blank));
    }
    // With the style emptied, all styles of a colour fall into the same row.
    if (options.ColorOnly) style.clear();
    const QuantityParts q = SplitQuantity(row.Quantity);
    // A "#" quantity counts once instead of per carton. The 1 stays for the rows below until one
    // brings its own count.
    if (q.Prefix == "#") cartons = 1;
    if (cartons > 0 && q.Number > 0) {
      WorkLine line{po, style, color, {}, q.Unit, 0, static_cast<double>(cartons), q.Number, {}};
      line.Key = PadRightSpaces(po, 40) + PadRightSpaces(style, 40) + PadRightSpaces(color, 40);
      lines.push_back(line);
    }
  }
  BreakDownResult result;
  if (lines.empty()) {
    result.Error = NoBreakDownData();
    return result;
  }
  SortWorkLines(lines);
  const int colorWidth = LongestOf(lines, &WorkLine::Color), styleWidth = LongestOf(lines, &WorkLine::Style);
  std::string currentPO = lines.front().PO;
  const auto flush = [&] {
    // One nameless size stands for the single quantity column, which is cell 0 in the AddToCell
    // call below.
    sheet.Sizes = {BreakDownSize{}};
    sheet.Output.push_back("~" + poCaption + " " + currentPO);
    // A caption word longer than its column still keeps a blank after it.
    std::string caption = PadRightSpaces("COLOR", std::max(colorWidth, 5) + 1);
    // Both options leave the style empty, so there is no style column to name.
    if (!options.ColorOnly && !options.InputColor)
      caption += PadRightSpaces("STYLE#", std::max(styleWidth, 6) + 1);
    WriteBreakDownTable(sheet, caption, true);
    sheet.Output.emplace_back();
  };
  for (const WorkLine& line : lines) {
    std::string label = PadRightSpaces(line.Color, colorWidth);
    if (colorWidth > 0 && styleWidth > 0) label += " ";
    label += line.Style;
    // The finished PO is written before the new line is added, else its first quantity would land
    // in the wrong table.
    if (line.PO != currentPO) {
      flush();
      currentPO = line.PO;
    }
    sheet.AddToCell(sheet.RowOf(label, line.Unit), 0, line.Cartons * line.Quantity);
  }
  flush();
  result.Lines = sheet.Output;
  result.Store = true;
  return result;
}

// Takes style, colour and size from the row's own fields instead of its text, and makes a single
// table for the whole list. Unlike ways 2 and 3 it passes over rows without an item number.
BreakDownResult ColorSizeBreakDown(const std::vector<BreakDownPackingRow>& rows,
                                   const BreakDownOptions& options) {
  BreakDownSheet sheet;
  std::vector<WorkLine> lines;
  for (const BreakDownPackingRow& row : rows) {
    const std::string mark = Trim(row.ItemNo);
    if (mark.empty() || IsSubtotalMark(mark) || mark == "B") continue;
    int cartons = RowCartonCount(sheet, row.Carton);
    WorkLine line{{}, Trim(row.Style), Trim(row.Color), Trim(row.Size), {}, 0, 0, 0, {}};
    const std::size_t rank = SizeRank(options.SizeOrder, line.Size);
    line.SizeRank = static_cast<int>(rank);
    const QuantityParts q = SplitQuantity(row.Quantity);
    if (q.Prefix == "#") cartons = 1;
    if (cartons <= 0 || q.Number <= 0) continue;
    line.Cartons = cartons;
    line.Quantity = q.Number;
    line.Unit = q.Unit;
    // Sizes of the size order sort by their place, the others after them.
    const std::string sizeKey =
        rank < options.SizeOrder.size() ? PadLeftSpaces(std::to_string(rank), 8) : "zz";
    // Ranks are padded on the left so that 2 sorts before 10 as text, and "zz" sorts after any
    // blank or digit. The size's own text follows and orders the unlisted sizes.
    line.Key = PadRightSpaces(line.Style, 40) + PadRightSpaces(line.Color, 40) +
               PadRightSpaces(sizeKey + line.Size, 20);
    lines.push_back(line);
  }
  BreakDownResult result;
  if (lines.empty()) {
    result.Error = NoBreakDownData();
    return result;
  }
  SortWorkLines(lines);
  const int styleWidth = LongestOf(lines, &WorkLine::Style);
  for (const WorkLine& line : lines) sheet.SizeOf(line.Size);
  // Without a size order the columns go by label in byte order. This has to come before the cells
  // are filled, as they are addressed by column position.
  if (options.SizeOrder.empty())
    std::sort(sheet.Sizes.begin(), sheet.Sizes.end(),
              [](const BreakDownSize& a, const BreakDownSize& b) { return a.Label < b.Label; });
  for (const WorkLine& line : lines)
    sheet.AddToCell(sheet.RowOf(PadRightSpaces(line.Style, styleWidth + 1) + line.Color, line.Unit),
                    sheet.SizeOf(line.Size), line.Cartons * line.Quantity);
  // The longer caption is taken when the style column has room: width 8 gives "STYLE #" padded to
  // 9, the same as the row labels.
  const char* word = styleWidth >= 10  ? "STYLE NO."
                     : styleWidth >= 8 ? "STYLE #"
                     : styleWidth == 7 ? "STYLE#"
                                       : "STYLE";
  const std::string caption =
      PadRightSpaces(word, std::max(styleWidth, static_cast<int>(std::strlen(word))) + 1);
  // A single size without a name means the list has no sizes, so a plain quantity column is
  // written. There is at least one work line here, so front() exists.
  if (sheet.Sizes.size() > 1 || !sheet.Sizes.front().Label.empty())
    WriteBreakDownTable(sheet, caption + "COLOR/SIZE:", false);
  else
    WriteBreakDownTable(sheet, caption, true);
  result.Lines = sheet.Output;
  result.Store = true;
  return result;
}

}  // namespace

BreakDownResult MakeBreakDown(const std::vector<BreakDownPackingRow>& rows, const BreakDownOptions& options) {
  switch (options.Way) {
    case BreakDownWay::Cloth: return ClothBreakDown(rows, options).Run();
    case BreakDownWay::Detail: return DetailBreakDown(rows, options).Run();
    case BreakDownWay::StyleColor: return StyleColorBreakDown(rows, options);
    case BreakDownWay::ColorSize: return ColorSizeBreakDown(rows, options);
    case BreakDownWay::BigMark: return BigMarkBreakDown(rows, options);
    case BreakDownWay::Shoes: return ShoeBreakDown(rows, options);
  }
  // Reached when Way holds none of the listed values; the result then has no lines and no error,
  // and Store stays false.
  return {};
}

}  // namespace vyr
