/*
 * Splits a total net weight over chosen items, in equal shares or in proportion to another field,
 * and writes the shares into the body. The range text becomes a mask, the mask becomes rows, and
 * items with fixed weights can drop out before the shares are worked out. NetWeightWriter formats
 * each share as the field does and reads it back, so the sums are built from the stored values and
 * show what rounding did. The refusals come before the first write. What rounding leaves over goes
 * to one item: the last chosen number for equal shares, the largest share otherwise.
 */
#include "editors/body/NetWeightApportion.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/BodyRoutines.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "editors/body/BodyEditor.h"
#include "platform/db/DataSet.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// Shares up to this size count as zero, and a sum this close to the total counts as equal, so
// floating-point noise causes no extra write.
constexpr double kApportionEpsilon = 1e-10;

// A row mark that is no whole number reads as -1.
int ApportionItemNumber(const std::string& mark) {
  int value = -1;
  const std::string text = Trim(mark);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it can't use, so "12A" would read as 12 without the
  // check that the whole text was consumed.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return -1;
  return value;
}

double NetWeightNumber(const std::string& text, std::string* prefix = nullptr,
                       std::string* suffix = nullptr) {
  std::string before, after;
  double number = 0;
  SplitNumberText(Trim(text), before, number, after);
  if (prefix != nullptr) *prefix = before;
  if (suffix != nullptr) *suffix = after;
  return number;
}

// A chosen item: its position in the mask and its row.
struct ChosenItem {
  int Item = 0;
  int Row = 0;
};

// The rows of the chosen items. The search goes on from the row reached for
// the item before; when the items are in order, a higher item met first
// means the item is missing. Out of order, every search starts at the top.
std::vector<ChosenItem> FindChosenItems(BodyEditor& editor, const std::string& mask, bool outOfOrder) {
  DataSet& body = editor.DataTable();
  const int rows = body.RecordCount();
  std::vector<ChosenItem> found;
  int cursor = 1;
  for (int item = 1; item <= static_cast<int>(mask.size()); ++item) {
    if (mask[item - 1] != '*') continue;
    if (outOfOrder) cursor = 1;
    for (int row = cursor; row <= rows; ++row) {
      // The cursor stays on the row that ended the search, not behind it, because that row may
      // hold the next chosen item. With items 2 and 3 chosen and marks 1 and 3 in the body, the
      // search for 2 stops at mark 3, and the search for 3 starts on that same row.
      cursor = row;
      body.SetRecNo(row);
      const int mark = ApportionItemNumber(editor.GetFieldText(editor.RowMarkField()));
      if (mark == item) {
        found.push_back({item, row});
        break;
      }
      if (!outOfOrder && mark > item) break;
    }
  }
  return found;
}

// Reads and writes one field of the body by row. Callers must do their sums with the values that
// Rounded and Write return, since the stored text can differ from the number passed in. Read and
// Write leave the cursor on the row.
class NetWeightWriter {
 public:
  NetWeightWriter(BodyEditor& editor, std::string field, bool markSpecified)
      : editor_(editor), field_(std::move(field)), markSpecified_(markSpecified) {}

  // The text the field would hold for x, read back as a number.
  double Rounded(double x) { return NetWeightNumber(TextOf(x)); }
  // Writes x into the row; the value stored comes back.
  double Write(int row, double x) {
    editor_.DataTable().SetRecNo(row);
    const std::string text = TextOf(x);
    editor_.SetFieldText(field_, text);
    return NetWeightNumber(text);
  }
  double Read(int row) {
    editor_.DataTable().SetRecNo(row);
    return NetWeightNumber(editor_.GetFieldText(field_));
  }

 private:
  std::string TextOf(double x) {
    std::string text = FloatToPlainText(x);
    // The "+" marks the weight as fixed, which a later run with MinusSpecified recognises and
    // leaves alone.
    if (markSpecified_) text = "+" + text;
    return editor_.FormatFieldText(text, field_);
  }
  BodyEditor& editor_;
  std::string field_;
  bool markSpecified_;
};

bool RefuseApportion(const std::string& text) {
  ShowMessageBox(text, mtError);
  return false;
}

}  // namespace

NetWeightApportionChoice PresetNetWeightApportion(const EditorSwitches& switches) {
  NetWeightApportionChoice choice;
  choice.CheckMinimum = switches.Active("FI47");
  if (switches.Active("FI51")) {
    const int preset = switches.Parameter("FI51");
    // A parameter of 9 becomes basis 0, which ApportionNetWeight turns down, so a method has to be
    // chosen first.
    choice.Basis = preset == 9 ? 0 : preset;
  }
  return choice;
}

std::string ApportionMinimumText(const std::string& masterFormName, int netWeightDecimals) {
  if (Big5Find(masterFormName, "XML") == std::string::npos) return "0.1";
  if (netWeightDecimals == 0 || (netWeightDecimals >= 101 && netWeightDecimals <= 107)) return "1";
  // Code 2 gives two places and so "0.01"; a code outside the listed ones gives six places and so
  // "0.000001".
  const int places = netWeightDecimals == 191                           ? 3
                     : netWeightDecimals >= 1 && netWeightDecimals <= 5 ? netWeightDecimals
                                                                        : 6;
  return "0." + std::string(static_cast<std::size_t>(places - 1), '0') + "1";
}

bool ApportionNetWeight(BodyEditor& editor, const NetWeightApportionChoice& choice) {
  // The net weights of the declaration live in the item body only.
  if (editor.ReadOnlyData || editor.CurBodyType() != "I") return false;
  const std::string field = Global.Roles.BodyField("IV24");
  if (field.empty() || editor.DataTable().FindField(field) == nullptr) return false;
  const bool byCount = choice.Basis == NetWeightApportionChoice::ByCount;
  const std::string basisField =
      Global.Roles.BodyField(choice.Basis == NetWeightApportionChoice::ByQuantity ? "IV09" : "IV04");
  if (!byCount && choice.Basis != NetWeightApportionChoice::ByAmount &&
      choice.Basis != NetWeightApportionChoice::ByQuantity)
    return false;
  const double minimum = choice.CheckMinimum ? TextToFloatOrDefault(Trim(choice.MinimumText), 0) : 0;
  // A total that can't be read becomes -1 and so ends in the refusal for totals not above 0.
  double total = TextToFloatOrDefault(Trim(choice.NetWeightText), -1);
  int count = 0;
  std::string mask;
  ParseItemRanges(Trim(choice.RangeText), count, mask);

  BatchUpdate batch(editor);
  DataSet& body = editor.DataTable();
  const int startRow = body.IsEmpty() ? 0 : body.RecNo();
  std::vector<ChosenItem> items = FindChosenItems(editor, mask, choice.ItemsOutOfOrder);
  // Weights the user fixed are taken off the total and their items off the
  // count.
  if (choice.MinusSpecified) {
    std::vector<ChosenItem> kept;
    for (const ChosenItem& item : items) {
      body.SetRecNo(item.Row);
      std::string prefix, suffix;
      const double weight = NetWeightNumber(editor.GetFieldText(field), &prefix, &suffix);
      if (prefix == "+" || suffix == "+") {
        --count;
        total -= weight;
        // Clearing the mask keeps a fixed item from being taken as the last item below, which has
        // to be one that still receives a share.
        mask[item.Item - 1] = ' ';
      } else {
        kept.push_back(item);
      }
    }
    items = std::move(kept);
  }
  // The searches move the cursor, so the exits from here on call this first; a start row of 0
  // stands for an empty body.
  const auto comeBack = [&] {
    if (startRow > 0) body.SetRecNo(startRow);
  };
  if (total <= 0) {
    comeBack();
    return RefuseApportion("分配用的總淨重必須大於 0，無法分攤淨重 !"_b5);
  }
  if (count <= 0) {
    comeBack();
    return RefuseApportion("沒有可分攤淨重的項次，請輸入項次範圍 !"_b5);
  }
  const std::size_t lastChosen = mask.find_last_of('*');
  const int lastItem = lastChosen == std::string::npos ? 0 : static_cast<int>(lastChosen) + 1;

  NetWeightWriter writer(editor, field, choice.MarkSpecified);
  editor.LoadFieldAttributes(field);
  if (byCount) {
    const double share = writer.Rounded(total / count);
    // The last item takes what rounding left. For a total of 10 over three items in a two-decimal
    // field the share is 3.33 and the last one 10 - 2 * 3.33 = 3.34.
    const double lastShare = writer.Rounded(total - (count - 1) * share);
    for (const ChosenItem& item : items) writer.Write(item.Row, item.Item == lastItem ? lastShare : share);
    comeBack();
    return true;
  }

  double basisTotal = 0;
  std::vector<double> basis;
  for (const ChosenItem& item : items) {
    body.SetRecNo(item.Row);
    basis.push_back(basisField.empty() ? 0 : NetWeightNumber(editor.GetFieldText(basisField)));
    basisTotal += basis.back();
  }
  if (basisTotal <= 0) {
    comeBack();
    return RefuseApportion("分攤依據的合計為 0，無法分攤淨重 !"_b5);
  }
  const int decimals = editor.LoadFieldAttributes(field).Decimal;
  // The smallest step of the field: two decimals give 0.01, and codes above 100 count in whole
  // units.
  const double unit = decimals > 100 ? 1 : 1 / std::pow(10.0, decimals);
  // Raises a share that is zero or below the minimum to the larger of the field's step and the
  // minimum. With a step of 0.01 and a minimum of 0.5, a share of 0.2 becomes 0.5; without the
  // check, a share of 0 becomes 0.01.
  const auto atLeast = [&](double x) {
    if (x <= 0 || (choice.CheckMinimum && x < minimum)) {
      x = unit;
      if (choice.CheckMinimum && minimum > unit) x = minimum;
    }
    return x;
  };
  double written = 0, excess = 0, largest = 0;
  int largestRow = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    double x = basis[i] / basisTotal * total;
    if (x <= kApportionEpsilon) x = 0;
    x = writer.Write(items[i].Row, atLeast(x));
    written += x;
    excess += x - minimum;
    // The strict comparison keeps the first of several equal shares as the row that later takes
    // the leftover.
    if (largestRow == 0 || x > largest) {
      largest = x;
      largestRow = items[i].Row;
    }
  }
  // The minimum pushed the total up: the weights above the minimum give
  // back the difference in proportion to their part above it.
  if (written != total && choice.CheckMinimum && excess > 0) {
    // Say the total is 10, the minimum 1 and the plain shares 0.1, 1.9 and 8. The first pass
    // stores 1, 1.9 and 8, which is 10.9 with 7.9 above the minimum. The 0.9 too much is taken off
    // as about 0.10 and 0.80, so a two-decimal field ends with 1, 1.80 and 7.20.
    const double difference = written - total;
    double second = 0;
    for (const ChosenItem& item : items) {
      double y = writer.Read(item.Row);
      if (y > minimum) {
        double t = (y - minimum) / excess * difference;
        if (t <= kApportionEpsilon) t = 0;
        y = writer.Write(item.Row, atLeast(y - t));
      }
      second += y;
    }
    written = second;
  }
  // Whatever still separates the stored sum from the total is settled on the row that was largest
  // in the first pass.
  if (std::fabs(written - total) > kApportionEpsilon && largestRow > 0)
    writer.Write(largestRow, writer.Read(largestRow) - (written - total));
  comeBack();
  return true;
}

}  // namespace vyr
