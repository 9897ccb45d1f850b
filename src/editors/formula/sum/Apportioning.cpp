// Header totals spread over the items: the net weight, the export FOB values
// and the import duty-paid value, each in proportion to a basis column,
// rounded per item with the rounding remainder spread back so that the items
// add up to the header figure (the duty-paid value also by the CIF/FOB
// ratio); and the "#37" balance of a column against a header entry.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/declaration/CombinedFieldMap.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TableWording.h"
#include "editors/body/BodyEditor.h"
#include "editors/formula/FieldAttributes.h"
#include "editors/formula/sum/SumHeader.h"
#include "editors/formula/sum/SumTotals.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Spreads header totals over the item rows in proportion to a basis column and makes the rounded
// shares add up again. ApportionItemValues collects the totals to spread as ShareTargets, writes a
// share per item, works the remainder back in from the bottom row up, and then writes the total
// block and the derived prices and quantities. The work goes through the body table's current row,
// so a row must be selected before its fields are read or written. BalanceToEntryTotal is a
// simpler path that puts a whole difference on one row.
enum class ShareKind { NetWeight, ForeignFob, LocalFob, DutyPaid };

// One column to fill. A BasisTotal or Total of -1 means there is nothing to spread by. Written
// sums the shares as they read back from the rows, and Adjustable counts the rows that set the
// size of the correction step. FullTotal keeps the header's net weight, because Total shrinks by
// the weights the user typed.
struct ShareTarget {
  ShareTarget(ShareKind kind, std::string field, std::string basis, int parameter, double basisTotal = -1,
              double total = -1)
      : Kind(kind),
        Field(std::move(field)),
        Basis(std::move(basis)),
        Parameter(parameter),
        BasisTotal(basisTotal),
        Total(total) {}
  ShareKind Kind;
  std::string Field, Basis;
  int Parameter = 0;
  double BasisTotal = -1, Total = -1, Written = 0, FullTotal = -1;
  int Adjustable = 0;
  std::string Unit;
};

// The smallest step of a field's decimal code.
double SmallestStep(int decimalCode) {
  // Code 2 gives 0.01; a code outside 1 to 8 other than 191 counts in whole units.
  if (decimalCode >= 1 && decimalCode <= 8) return std::pow(10.0, -decimalCode);
  if (decimalCode == 191) return 0.001;
  return 1;
}

// The smallest step of a net weight on master forms of the XML kind, whose
// messages carry at most six decimals.
double XmlNetWeightStep(int decimalCode) {
  if (decimalCode == 0 || (decimalCode >= 101 && decimalCode <= 107)) return 1;
  if (decimalCode == 191) return 0.001;
  if (decimalCode >= 1 && decimalCode <= 5) return std::pow(10.0, -decimalCode);
  // Codes 6 to 8 end here as well, at six decimals.
  return 0.000001;
}

// A formatted number cut to six decimals; codes 7 and 8 keep their width
// with zeros in place of the digits cut.
std::string CutToSixDecimals(const std::string& text, int decimalCode) {
  const std::size_t dot = text.find('.');
  if (dot == std::string::npos) return text;
  std::size_t end = dot + 1;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end - dot - 1 <= 6) return text;
  std::string cut = text.substr(0, dot + 7);
  // The digits are cut, not rounded: "1.23456789KGM" becomes "1.23456700KGM" with code 8 and
  // "1.234567KGM" with code 108.
  if (decimalCode != 108) cut.append(end - dot - 7, '0');
  return cut + text.substr(end);
}

// A row with an empty mark passes too, so this is a test against the total marks, not for an item
// number.
bool IsItemRowMark(const std::string& mark) { return mark != "T" && mark != "S" && mark != "B"; }

// The customs value ratios are carried to eight decimals.
double RoundToEightDecimals(double ratio) { return static_cast<double>(RoundHalfAway(ratio * 1e8)) / 1e8; }

// The invoice FOB raised by the costs its price terms include.
double RaisedFob(DataSet* entry) {
  const std::string terms = Big5UpperCase(Trim(HeaderText(entry, "EY24")));
  double fob = HeaderNumber(entry, "EY09");
  // With EY09 1000, EY03 5 and EY02 45, "C&I" gives 1005, "CFR" 1045 and "CIF" 1050; other terms
  // leave 1000.
  if (terms == "C&I" || terms == "CIF") fob += HeaderNumber(entry, "EY03");
  if (terms == "CFR" || terms == "CIF") fob += HeaderNumber(entry, "EY02");
  return fob;
}

}  // namespace

double SumTotals::RowNumber(const std::string& fieldName) {
  // A role without a field counts as 0, so callers need not test for it.
  if (fieldName.empty()) return 0;
  std::string prefix, unit;
  double number = 0;
  SplitNumberText(editor_.GetFieldText(fieldName), prefix, number, unit, Global.UnitNotUppercase);
  return number;
}

// Runs in a fixed order: collect the targets, take out typed weights, write the shares, correct
// the remainder, write the totals, derive prices. Each later step uses the sums of the one before.
// Body types other than "I" are left alone.
void SumTotals::ApportionItemValues() {
  BodyEditor& editor = editor_;
  if (editor.CurBodyType() != "I") return;
  DataSet& body = editor.DataTable();
  DataSet* entry = editor.EntryTable;
  const EditorSwitches& sw = editor.Switches;
  const bool exportFile = Global.IEType == "E";
  // A role whose column the body lacks also comes back empty, so one empty() test covers both
  // cases.
  const auto role = [&body](const char* code) {
    const std::string field = Global.Roles.BodyField(code);
    return !field.empty() && body.FindField(field) != nullptr ? field : std::string();
  };
  const std::string quantity = role("IV09"), unitPrice = role("IV23"), amount = role("IV32");
  std::vector<ShareTarget> targets;
  const int netCode = NetWeightApportionCode(entry, sw);
  if (sw.Active("FI01") && HeaderText(entry, "EY82") == "Y" && netCode != 109 &&
      HeaderNumber(entry, "EY21") > 0 && !role("IV24").empty()) {
    // Codes up to 101 spread by the amount, higher ones by the quantity; 104 and 105 multiply that
    // by the unit price in rowBasis.
    ShareTarget t{ShareKind::NetWeight, role("IV24"), netCode <= 101 ? amount : quantity, netCode};
    t.Total = HeaderNumber(entry, "EY21");
    if (netCode == 100 || netCode == 101 || netCode == 104 || netCode == 105) {
      t.BasisTotal = HeaderNumber(entry, "EY48");
    } else if (netCode == 102 || netCode == 103) {
      t.BasisTotal = SumTotalLinesOf(quantity);
      if (t.BasisTotal <= 0) t.BasisTotal = SumTotalLinesOf(role("IV01"));
    } else {
      // With other codes there is no basis total, and -1 keeps the proportional share from being
      // computed.
      t.Total = -1;
    }
    std::string prefix;
    double number = 0;
    SplitNumberText(HeaderText(entry, "EY21"), prefix, number, t.Unit, Global.UnitNotUppercase);
    if (t.Unit.empty()) t.Unit = editor.LoadFieldAttributes(t.Field).DefaultUnit;
    if (t.Unit == "KGS") t.Unit = "KGM";
    t.FullTotal = HeaderNumber(entry, "EY21");
    targets.push_back(t);
  }
  // On XML forms the basis is the first total line of the body. ReadFirstTotalLine has to run
  // before WorkLines is looked at, which the order of the condition ensures.
  const double basisOfFob =
      Global.ValueSwitches.XMLForm
          ? (ReadFirstTotalLine() && !WorkLines.empty() ? RowNumberOfText(WorkLines[0]) : 0)
          : HeaderNumber(entry, "EY48");
  if (exportFile && sw.Active("FI02") && !role("IV05").empty() && sw.Parameter("FI02") == 110)
    targets.push_back(
        {ShareKind::ForeignFob, role("IV05"), amount, 110, basisOfFob, HeaderNumber(entry, "EY09")});
  if (exportFile && sw.Active("FI03") && !role("IV28").empty() &&
      (sw.Parameter("FI03") == 110 || sw.Parameter("FI03") == 120))
    targets.push_back({ShareKind::LocalFob, role("IV28"), amount, sw.Parameter("FI03"), basisOfFob,
                       HeaderNumber(entry, "EY10")});
  const double rate = HeaderNumber(entry, "EY01");
  // The CIF/FOB ratio modes: with the field "F803" the duty-paid value is
  // spread as by 150 and "F803" gets the ratio's value; without it the
  // ratio itself gives each item its value.
  const bool hasF803 = body.FindField("F803") != nullptr;
  const std::string beforeShare = role("IV97"), computedValue = role("IV98");
  double raisedFob = 0;
  if (!exportFile && sw.Active("FI06") && !role("IV44").empty()) {
    // 180 and 190 come here turned into 150, 160 or 170 by the header.
    const int p = Global.ValueSwitches.FI06Param;
    const double cif = HeaderNumber(entry, "EY66");
    if (p == 300 || p == 310) raisedFob = RaisedFob(entry);
    // The total to reach is the CIF value times the rate, in whole units: 1234.5 at rate 30 gives
    // 37035.
    if (p == 150 || p == 160 || p == 170 || ((p == 300 || p == 310) && hasF803))
      targets.push_back({ShareKind::DutyPaid, role("IV44"), amount, p, HeaderNumber(entry, "EY48"),
                         static_cast<double>(RoundHalfAway(cif * rate))});
    else if (p == 300 || p == 310)
      targets.push_back({ShareKind::DutyPaid, role("IV44"), amount, p, cif, raisedFob});
  }
  BatchUpdate batch(editor);
  // The unit prices and the statistical quantity are derived after the
  // spreading, whether or not there was anything to spread; the header
  // takes the totals again only when something was spread.
  const auto finish = [&] {
    // The net weight target is added before the others, so looking at the first one is enough.
    FillFromApportioned(netCode, !targets.empty() && targets[0].Kind == ShareKind::NetWeight);
  };
  if (targets.empty()) return finish();
  const std::string markField = editor.RowMarkField();
  const auto rowBasis = [&](const ShareTarget& t) {
    if (t.Kind == ShareKind::NetWeight && (t.Parameter == 104 || t.Parameter == 105))
      return RowNumber(quantity) * RowNumber(unitPrice);
    return RowNumber(t.Basis);
  };
  // Weights typed by the user stay; only the rest is spread.
  for (ShareTarget& t : targets) {
    if (t.Kind != ShareKind::NetWeight || (t.Parameter != 101 && t.Parameter != 103 && t.Parameter != 105))
      continue;
    for (int row = 1; row <= body.RecordCount(); ++row) {
      body.SetRecNo(row);
      if (!IsItemRowMark(GetInheritedFieldValue(body, markField))) continue;
      // Share and basis must shrink together to keep the proportion right: of 100 over a basis of
      // 1000, a typed 20 on a basis of 300 leaves 80 over 700, and a row with basis 350 gets 40.
      if (const double typed = RowNumber(t.Field); typed > 0) {
        t.Total -= typed;
        t.BasisTotal -= rowBasis(t);
      }
    }
  }
  bool work = false;
  // Mode 170 computes from price and rate and needs no totals; odd net weight codes go on even
  // when the typed weights have used up the total.
  for (const ShareTarget& t : targets)
    work = work || (t.Total > 0 && t.BasisTotal > 0) || t.Parameter == 170 ||
           (t.Kind == ShareKind::NetWeight && t.Parameter % 2 == 1);
  if (!work) return finish();
  const bool xmlForm = Global.ValueSwitches.XMLForm;
  // While the TWD FOB is spread, an invoice total equal to the invoice FOB
  // gives each item its invoice amount as its FOB; outside it both count 0.
  double invoiceTotal = 0, invoiceFob = 0;
  for (const ShareTarget& t : targets) {
    if (t.Kind != ShareKind::LocalFob || entry == nullptr) continue;
    invoiceTotal = RowNumberOfText(ReadEntryField(*entry, DeclarationValueFields().InvoiceTotalShown));
    invoiceFob = HeaderNumber(entry, "EY09");
  }
  // With no local FOB target both are still 0 and so equal, and the foreign FOB is then taken from
  // IV04 instead of being spread.
  const bool fobIsInvoiceAmount = invoiceTotal == invoiceFob;

  // Returns the value read back from the row, not the one passed in. The remainder is computed
  // from these results, so it includes what formatting rounded away.
  const auto write = [&](const ShareTarget& t, double value) {
    const std::string unit = t.Kind == ShareKind::NetWeight ? t.Unit : std::string();
    std::string text = editor.FormatFieldText(FloatToPlainText(value) + unit, t.Field);
    if (xmlForm && t.Kind == ShareKind::NetWeight) {
      const int decimals = editor.LoadFieldAttributes(t.Field).Decimal;
      if (decimals == 7 || decimals == 8 || decimals == 108) text = CutToSixDecimals(text, decimals);
    }
    editor.SetFieldText(t.Field, text);
    return RowNumber(t.Field);
  };
  // An empty field name is skipped, which lets optional columns be passed without a test.
  const auto writeFormatted = [&](const std::string& field, double value) {
    if (!field.empty()) editor.SetFieldText(field, editor.FormatFieldText(FloatToPlainText(value), field));
  };
  const auto cutPriceTimesQuantity = [&] {
    // The price is cut to six decimals before multiplying: 1.23456789 times 100 gives 123.4567.
    return std::trunc(RowNumber(unitPrice) * 1e6) / 1e6 * RowNumber(quantity);
  };
  const std::string ratioField = hasF803 ? std::string("F803") : std::string();
  bool zeroFobWarned = false;
  // The duty-paid values as computed, by item mark; the correction below may not move an item more
  // than 1 away from them.
  std::map<std::string, double> dutyByItem;
  int lastWritten = -1;
  bool blockReached = false;
  for (int row = 1; row <= body.RecordCount() && !blockReached; ++row) {
    if (row % 10 == 0) editor.ShowProgress(row, body.RecordCount());
    body.SetRecNo(row);
    const std::string mark = GetInheritedFieldValue(body, markField);
    if (!IsItemNumberMark(mark)) continue;
    for (ShareTarget& t : targets) {
      const std::string basisText = editor.GetFieldText(t.Basis);
      const Field* basisField = t.Basis.empty() ? nullptr : body.FindField(t.Basis);
      // A basis column filled to its full width with dashes is the rule line above the totals. It
      // ends the loop for good, so total lines do not receive shares.
      if (basisField != nullptr &&
          Trim(basisText) == std::string(static_cast<std::size_t>(basisField->Size()), '-')) {
        blockReached = true;
        break;
      }
      const bool dutyPaid = t.Kind == ShareKind::DutyPaid;
      const bool ratioMode = dutyPaid && (t.Parameter == 300 || t.Parameter == 310);
      // Without a basis text an old duty-paid value would stay, so it is set to 0 first. In modes
      // 170 and 300 price times quantity can still give the row a value below.
      if (dutyPaid && Trim(basisText).empty()) {
        writeFormatted(t.Field, 0);
        writeFormatted(ratioField, 0);
      }
      const TCellParam attr = editor.LoadFieldAttributes(t.Field);
      double b = rowBasis(t);
      if (dutyPaid && (t.Parameter == 170 || t.Parameter == 300)) b = cutPriceTimesQuantity();
      if (b <= 0) continue;
      double v = 0;
      if (t.Kind == ShareKind::ForeignFob && fobIsInvoiceAmount) {
        v = RowNumber(role("IV04"));
      } else if (t.Kind == ShareKind::LocalFob && (t.Parameter == 110 || rate == 1)) {
        // This reads the foreign FOB of the same row. When that is spread in the same run its
        // target comes earlier in the list, so the row already holds the new value.
        v = RowNumber(role("IV05")) * rate;
      } else if (t.Total > 0 && t.BasisTotal > 0) {
        // A total of 900 over a basis of 1000 gives a row of 200 a share of 180. Equal totals take
        // the basis as it is, without a division that could shift the last digit.
        v = t.Total == t.BasisTotal ? b : t.Total / t.BasisTotal * b;
      }
      // An item with a basis gets at least one step, so that formatting does not turn a tiny share
      // into 0.
      if (dutyPaid && attr.Decimal != 108) v = std::max(v, SmallestStep(attr.Decimal));
      double ratioValue = 0;
      if (dutyPaid && t.Parameter == 170) {
        v = rate * cutPriceTimesQuantity();
      } else if (ratioMode && hasF803) {
        // The warning comes once per run; the ratio then counts as 0 and "F803" is written with 0.
        if (raisedFob == 0 && !zeroFobWarned && ShowMessages) {
          ShowMessageBox("外幣離岸價格為 0 !"_b5, mtWarning, mbOK);
          zeroFobWarned = true;
        }
        const double ratio =
            raisedFob != 0 ? RoundToEightDecimals(HeaderNumber(entry, "EY66") / raisedFob) : 0;
        // Only "F803" takes this value, while v stays the proportional share. A CIF of 1100 over a
        // raised FOB of 1000 is 1.1, so a basis of 200 at rate 30 gives 6600.
        ratioValue = ratio * b * rate;
      } else if (ratioMode) {
        // In this mode BasisTotal holds the CIF value and Total the raised FOB, so the quotient is
        // the CIF/FOB ratio and not a share.
        v = (t.Total != 0 ? RoundToEightDecimals(t.BasisTotal / t.Total) : 0) * b * rate;
      }
      if (dutyPaid) dutyByItem[mark] = v;
      if (v <= 0) continue;
      if (t.Kind == ShareKind::NetWeight) {
        if (editor.Switches.Active("FI47")) v = std::max(v, xmlForm ? XmlNetWeightStep(attr.Decimal) : 0.1);
        // With an odd code a weight already on the row was typed and has been taken out of the
        // total, so it must not be overwritten.
        if (t.Parameter % 2 == 1 && RowNumber(t.Field) != 0) continue;
      }
      if (t.Kind == ShareKind::LocalFob) v = std::max(v, 1.0);
      // This column and the one written after the share keep v as computed; the remainder steps
      // further down change only the target field.
      if (dutyPaid) writeFormatted(computedValue, v);
      const double written = write(t, v);
      if (dutyPaid) writeFormatted(beforeShare, v);
      if (ratioMode) writeFormatted(ratioField, ratioValue);
      // Net weights of 0.1 or less are left out of the count that the correction step is divided
      // by.
      if (t.Kind != ShareKind::NetWeight || v > 0.1) ++t.Adjustable;
      t.Written += written;
      lastWritten = row;
    }
    PostSumRow(body);
  }
  editor.ShowProgress(0, 0);
  // Without a single share written, no total block is added and the header is not touched.
  if (lastWritten < 0) return finish();

  for (ShareTarget& t : targets) {
    const TCellParam attr = editor.LoadFieldAttributes(t.Field);
    const bool xmlNetWeight = xmlForm && t.Kind == ShareKind::NetWeight;
    const double u = xmlNetWeight ? XmlNetWeightStep(attr.Decimal) : SmallestStep(attr.Decimal);
    // The lowest value a correction may leave on a row.
    const double floor = t.Kind == ShareKind::NetWeight ? (xmlNetWeight ? u : 0.1) : 1;
    double r = t.Total - t.Written;
    // These modes have no total to reach; the sum of the items becomes the total. With the ratio
    // modes Total still held the raised FOB, which must not end up in the total line.
    if (t.Kind == ShareKind::DutyPaid && (t.Parameter == 160 || t.Parameter == 170 ||
                                          ((t.Parameter == 300 || t.Parameter == 310) && !hasF803))) {
      r = 0;
      t.Total = t.Written;
    }
    // Taxes carried to three decimals keep the items' duty-paid values as
    // computed; the remainder is only counted down.
    const bool keepDutyPaid = t.Kind == ShareKind::DutyPaid && sw.Active("FI12");
    // The step is the remainder divided among the adjustable rows, but at least one unit of the
    // field: 0.06 over 3 rows gives 0.02, while 0.01 over 3 rows stays at 0.01.
    double d = t.Adjustable > 0 ? std::max(std::fabs(r) / t.Adjustable, u) : u;
    // Formatting the step like the field keeps it to a size the column can hold.
    d = RowNumberOfText(editor.FormatFieldText(FloatToPlainText(d), t.Field));
    if (std::fabs(r) < u / 10) r = 0;
    if (r < 0) d = -d;
    // Refuses a value below the floor, and a duty-paid value more than 1 away from what was
    // computed for the item. A refused row is passed over and the remainder moves on to the next
    // one.
    const auto valid = [&](double x, const std::string& mark) {
      if (x < 0 || x < floor) return false;
      if (t.Kind == ShareKind::DutyPaid) {
        const auto it = dutyByItem.find(mark);
        if (it != dutyByItem.end() && std::fabs(x - it->second) > 1) return false;
      }
      return true;
    };
    // Each pass goes from the last written row upwards. Ten passes at most end the loop when no
    // row can take a further step.
    for (int round = 0; round < 10 && r != 0; ++round) {
      for (int row = lastWritten; row >= 1 && r != 0; --row) {
        body.SetRecNo(row);
        const std::string mark = GetInheritedFieldValue(body, markField);
        if (!IsItemNumberMark(mark)) continue;
        const double value = RowNumber(t.Field);
        if (value == 0) continue;
        // Entries starting with "+" are left as they are. The value is not 0 here, so the text has
        // a first character.
        if (t.Kind == ShareKind::NetWeight && t.Parameter % 2 == 1 &&
            TrimLeft(editor.GetFieldText(t.Field))[0] == '+')
          continue;
        double x = value + d;
        // A weight above the floor comes down to it exactly instead of being refused, so part of
        // the step is still used.
        if (t.Kind == ShareKind::NetWeight && x < floor && value >= floor) x = floor;
        if (!valid(x, mark)) continue;
        double now = 0;
        if (keepDutyPaid) {
          // The row keeps its value; only the amount it would have taken is counted.
          now = RowNumberOfText(editor.FormatFieldText(FloatToPlainText(x), t.Field));
        } else {
          now = write(t, x);
          PostSumRow(body);
        }
        // Counts what really changed on the row, which may differ from d after formatting.
        r -= now - value;
        if (std::fabs(r) < 1e-9) r = 0;
        // The last step shrinks to what is left, so a step of 0.02 does not overshoot a remainder
        // of 0.01.
        if (std::fabs(r) < std::fabs(d)) d = r;
        // Less than one step cannot be shown in the field, so it is dropped and both loops end.
        if (std::fabs(r) < u - 1e-9) r = 0;
      }
    }
    // What the steps left goes whole onto the last row that stays valid;
    // a foreign FOB may end anywhere from its smallest step up.
    if (r != 0 && t.Kind != ShareKind::DutyPaid) {
      const double lastFloor = t.Kind == ShareKind::ForeignFob ? u : floor;
      for (int row = lastWritten; row >= 1; --row) {
        body.SetRecNo(row);
        if (!IsItemNumberMark(GetInheritedFieldValue(body, markField))) continue;
        const double value = RowNumber(t.Field);
        // The whole remainder must fit on one row; rows that would fall below the floor are passed
        // over, and if none fits it stays.
        if (value == 0 || value + r < 0 || value + r < lastFloor) continue;
        write(t, value + r);
        PostSumRow(body);
        break;
      }
    }
  }
  WriteApportionTotals(
      targets.size(), [&targets](std::size_t i, std::string& field, double& total, std::string& unit) {
        const ShareTarget& t = targets[i];
        field = t.Field;
        // With an odd code Total has lost the typed weights, but the total line must show the
        // header's full figure.
        total = t.Kind == ShareKind::NetWeight && t.Parameter % 2 == 1 ? t.FullTotal : t.Total;
        unit = t.Kind == ShareKind::NetWeight ? t.Unit : std::string();
      });
  finish();
  CopyTotalsToEntry();
}

// Writes a block of three lines: dashes, the totals, and a line of "v". The callback gives field,
// total and unit for each index, so this method need not know the target type.
void SumTotals::WriteApportionTotals(
    std::size_t count, const std::function<void(std::size_t, std::string&, double&, std::string&)>& target) {
  DataSet& body = editor_.DataTable();
  int start =
      TotalBlockRow > 0 && TotalBlockRow <= body.RecordCount() ? TotalBlockRow : body.RecordCount() + 1;
  for (int line = 0; line < 3; ++line) {
    const int row = start + line;
    if (row > body.RecordCount()) {
      body.Append();
      if (Field* mark = body.FindField(editor_.RowMarkField())) mark->SetAsString("T");
    } else {
      body.SetRecNo(row);
      body.Edit();
    }
    for (std::size_t i = 0; i < count; ++i) {
      std::string field, unit;
      double total = 0;
      target(i, field, total, unit);
      // A target without a positive total leaves its column untouched on these lines.
      if (total <= 0) continue;
      const int width = std::max(editor_.LoadFieldAttributes(field).FieldLength, 1);
      const std::string text = line == 1
                                   ? editor_.FormatFieldText(FloatToPlainText(total) + unit, field)
                                   : std::string(static_cast<std::size_t>(width), line == 0 ? '-' : 'v');
      editor_.SetFieldText(field, text);
    }
    PostSumRow(body);
  }
}

// Fills empty statistical quantities from the net weight and derives unit prices from the FOB
// values. Both read what the spreading left on the rows, so it has to run after it.
void SumTotals::FillFromApportioned(int netCode, bool netWeightApportioned) {
  BodyEditor& editor = editor_;
  DataSet& body = editor.DataTable();
  const EditorSwitches& sw = editor.Switches;
  const std::string net = Global.Roles.BodyField("IV24"), stat = Global.Roles.BodyField("IV27");
  const int fob = sw.Active("FI04") ? sw.Parameter("FI04") : 0;
  const bool statFromNet = netWeightApportioned && netCode != 109 && sw.Active("FI09") && !stat.empty();
  if (!statFromNet && fob != 130 && fob != 131 && fob != 132) return;
  double ratio = HeaderNumber(editor.EntryTable, "EY05"), percent = HeaderNumber(editor.EntryTable, "EY04");
  // A missing ratio or percentage counts as 1, which also keeps the price formula from dividing by
  // 0.
  if (ratio == 0) ratio = 1;
  if (percent == 0) percent = 1;
  const std::string quantity = Global.Roles.BodyField("IV09");
  for (int row = 1; row <= body.RecordCount(); ++row) {
    body.SetRecNo(row);
    if (!IsItemRowMark(GetInheritedFieldValue(body, editor.RowMarkField()))) continue;
    // A statistical quantity already there is kept.
    if (statFromNet && Trim(editor.GetFieldText(stat)).empty()) {
      const std::string weight = Trim(editor.GetFieldText(net));
      const Field* netField = body.FindField(net);
      if (!weight.empty() && netField != nullptr &&
          weight != std::string(static_cast<std::size_t>(netField->Size()), '-')) {
        std::string prefix, unit;
        double number = 0;
        SplitNumberText(weight, prefix, number, unit, Global.UnitNotUppercase);
        // A weight without a unit is taken as kilograms: "12.5" becomes "12.5KGM".
        editor.SetFieldText(stat, unit.empty() ? weight + "KGM" : weight);
      }
    }
    const double qty = RowNumber(quantity);
    const auto unitPrice = [&](const char* valueRole, const char* priceRole) {
      const std::string value = Global.Roles.BodyField(valueRole), price = Global.Roles.BodyField(priceRole);
      // No price is written without a positive quantity and value, so an existing one stays.
      if (price.empty() || qty <= 0 || RowNumber(value) <= 0) return;
      editor.SetFieldText(
          price, editor.FormatFieldText(FloatToPlainText(RowNumber(value) / qty * ratio / percent), price));
    };
    // Code 130 fills the price from IV05, 131 the one from IV28, and 132 both.
    if (fob == 130 || fob == 132) unitPrice("IV05", "IV07");
    if (fob == 131 || fob == 132) unitPrice("IV28", "IV06");
    PostSumRow(body);
  }
}

double SumTotals::RowNumberOfText(const std::string& text) {
  std::string prefix, unit;
  double number = 0;
  SplitNumberText(text, prefix, number, unit, Global.UnitNotUppercase);
  return number;
}

// Reads rules such as "#37[9]<48>" from the field definitions: column F9 must add up to header
// entry 48. The column is summed down to the first "T" row, and the difference goes onto the last
// item row with a positive value.
void SumTotals::BalanceToEntryTotal() {
  BodyEditor& editor = editor_;
  DataSet* defs = editor.FieldDefs;
  if (defs == nullptr || editor.EntryTable == nullptr || IsBodyStepSuspended(37)) return;
  DataSet& body = editor.DataTable();
  struct Rule {
    std::string Field;
    double Wanted = 0, Sum = 0;
    int LastRow = -1;
  };
  std::vector<Rule> rules;
  try {
    if (!defs->Active()) defs->Open();
    for (defs->First(); !defs->Eof(); defs->Next()) {
      if (Trim(defs->FieldByName("Type").AsString()) != editor.CurBodyType()) continue;
      const std::string formula = defs->FieldByName("Formular").AsString();
      const std::size_t at = Big5Find(formula, "#37");
      if (at == std::string::npos) continue;
      // The rule runs from behind "#37" to the next semicolon, or to the end of the formula.
      std::string text =
          formula.substr(at + 3, formula.find(';', at) == std::string::npos ? std::string::npos
                                                                            : formula.find(';', at) - at - 3);
      text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
      const std::size_t fieldOpen = text.find('['), fieldClose = text.find(']');
      const std::size_t entryOpen = text.find('<'), entryClose = text.find('>');
      std::int64_t fieldNo = 0, entryNo = 0;
      // A rule with a missing bracket or an unreadable number is skipped; the others still apply.
      if (fieldOpen == std::string::npos || fieldClose == std::string::npos ||
          entryOpen == std::string::npos || entryClose == std::string::npos ||
          !TryTextToInt(text.substr(fieldOpen + 1, fieldClose - fieldOpen - 1), fieldNo) ||
          !TryTextToInt(text.substr(entryOpen + 1, entryClose - entryOpen - 1), entryNo))
        continue;
      const std::string field = "F" + std::to_string(fieldNo);
      if (body.FindField(field) == nullptr || editor.LoadFieldAttributes(field).SuspendFormular) continue;
      const double wanted = RowNumberOfText(ReadEntryField(*editor.EntryTable, static_cast<int>(entryNo)));
      // A header entry of 0 or less sets no target, so the column is not balanced.
      if (wanted > 0) rules.push_back({field, wanted});
    }
  } catch (const DbError&) {
    // A database error drops the rules read so far as well, so no column is changed.
    return;
  }
  if (rules.empty() || body.FindField("F1") == nullptr) return;
  BatchUpdate batch(editor);
  // The loops below move the current row; it is put back at the end.
  const int current = body.RecNo();
  int row = 1;
  for (; row <= body.RecordCount(); ++row) {
    body.SetRecNo(row);
    const std::string mark = Trim(editor.GetFieldText("F1"));
    if (mark == "T") break;
    if (!IsItemNumberMark(mark)) continue;
    for (Rule& rule : rules) {
      const double value = RowNumber(rule.Field);
      rule.Sum += value;
      // Negative values count in the sum, but only a positive one can mark the row that takes the
      // difference.
      if (value > 0) rule.LastRow = row;
    }
  }
  for (const Rule& rule : rules) {
    // Without a positive value there is no row to correct, and the total line is left alone too.
    if (rule.LastRow < 0) continue;
    body.SetRecNo(rule.LastRow);
    const double value = RowNumber(rule.Field);
    // The row's own value is added back because the sum contains it: wanted 100, sum 97 and a last
    // value of 30 give 33.
    editor.SetFieldText(rule.Field,
                        editor.FormatFieldText(FloatToPlainText(rule.Wanted - rule.Sum + value), rule.Field));
    for (int next = rule.LastRow + 1; next <= body.RecordCount(); ++next) {
      body.SetRecNo(next);
      if (Trim(editor.GetFieldText("F1")) != "T") continue;
      // The block's rule line stays; the total line under it takes the sum.
      const std::string text = Trim(editor.GetFieldText(rule.Field));
      // An empty cell is no rule line, so the first "T" row that is not just dashes takes the
      // total.
      if (!text.empty() && text.find_first_not_of('-') == std::string::npos) continue;
      editor.SetFieldText(rule.Field, editor.FormatFieldText(FloatToPlainText(rule.Wanted), rule.Field));
      break;
    }
  }
  if (current >= 1 && current <= body.RecordCount()) body.SetRecNo(current);
}

}  // namespace vyr
