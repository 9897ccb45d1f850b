// The totals of the block carried into the header: the readers of a
// field's total lines, the writing of the work list into a header entry, the
// header totals of each body type and the plus/minus fee rows of the block.
#include <cmath>
#include <cstdint>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/WorkTableHelpers.h"
#include "common/declaration/CombinedFieldMap.h"
#include "common/messages/XNoMapFields.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/RoundingModes.h"
#include "editors/body/BodyEditor.h"
#include "editors/formula/FieldFormat.h"
#include "editors/formula/sum/SumHeader.h"
#include "editors/formula/sum/SumTotals.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Gives only the number and drops the unit. The text before the number, such as a currency, is
// handed back through lead when the caller asks for it.
double NumberOfText(const std::string& text, std::string* lead = nullptr) {
  std::string prefix, unit;
  double number = 0;
  SplitNumberText(text, prefix, number, unit, Global.UnitNotUppercase);
  if (lead != nullptr) *lead = prefix;
  return number;
}

// The package unit the customs tables use for a unit of the table Unit of
// the main database (OLDUNIT to NEWUNIT); the unit itself when none.
std::string ConvertPackageUnit(const std::string& unit) {
  // A row that is found but has no new unit also falls back to the unit given.
  std::string converted, note;
  return LookupUnitRow(unit, converted, note) == UnitLookup::Found && !converted.empty() ? converted : unit;
}

// The entry number of a header role; 0 without one.
int EntryOfRole(const char* code) { return std::max(Global.Roles.EntryField(code), 0); }

}  // namespace

// Fills WorkLines with the total lines of one body field. On false the list is empty, not left as
// it was; callers that ignore the result and then save with force therefore write an empty text
// into the header entry.
bool SumTotals::ReadTotalLines(const std::string& fieldName, bool withUnit) {
  WorkLines.clear();
  if (fieldName.empty() || fieldName == "F0" || editor_.DataTable().FindField(fieldName) == nullptr)
    return false;
  std::vector<std::string> lines = ReadTotalLinesOf(fieldName);
  if (lines.empty()) return false;
  const TCellParam attr = editor_.LoadFieldAttributes(fieldName);
  for (std::string& line : lines) {
    // With position "R" and default unit "KGM", a line "12.5" becomes "12.5KGM"; with "L" and
    // "USD", "100" becomes "USD100". A line that already has its unit there stays as it is.
    if (withUnit) {
      std::string prefix, unit;
      double number = 0;
      SplitNumberText(line, prefix, number, unit, Global.UnitNotUppercase);
      // Only a unit that stands after or before the number is completed.
      if (Big5UpperCase(attr.UnitPosition) == "R" && unit.empty()) line = Trim(line) + attr.DefaultUnit;
      if (attr.UnitPosition == "L" && Trim(prefix).empty()) line = attr.DefaultUnit + Trim(line);
    }
  }
  // A single line loses its padding; several lines keep theirs.
  if (lines.size() == 1) lines[0] = Trim(lines[0]);
  WorkLines = lines;
  return true;
}

// Finds the first row marked "T" whose amount starts with "---" and takes the line right below it.
// Works for body types "I" and "S" only; for "I" the invoice amount column can supply both the
// rule and the line. False leaves WorkLines empty.
bool SumTotals::ReadFirstTotalLine() {
  WorkLines.clear();
  DataSet& body = editor_.DataTable();
  const std::string& type = editor_.CurBodyType();
  const std::string amount = Global.Roles.BodyField(type == "S" ? "ST32" : "IV32");
  const std::string invoice = Global.Roles.BodyField("IV04");
  const Field* mark = body.FindField(editor_.RowMarkField());
  if (mark == nullptr || (type != "I" && type != "S")) return false;
  const auto text = [&body](const std::string& field, int row) {
    const Field* f = field.empty() ? nullptr : body.FindField(field);
    return f != nullptr ? Trim(body.FieldTextAt(row, f->Index())) : std::string();
  };
  // FieldTextAt counts rows from 0, unlike SetRecNo. The last row is left out because the line is
  // read from the row after the rule.
  for (int row = 0; row + 1 < body.RecordCount(); ++row) {
    if (Trim(body.FieldTextAt(row, mark->Index())) != "T") continue;
    const bool ruleInAmount = text(amount, row).rfind("---", 0) == 0;
    const bool ruleInInvoice = type == "I" && invoice != amount && text(invoice, row).rfind("---", 0) == 0;
    if (!ruleInAmount && !ruleInInvoice) continue;
    std::string line = text(amount, row + 1);
    if (line.empty() && type == "I" && invoice != amount) line = text(invoice, row + 1);
    // An empty line is added as well, so a filled WorkLines does not prove there is an amount.
    // CopyTotalsToEntry tests the text itself before it adds fees.
    WorkLines.push_back(line);
    return true;
  }
  return false;
}

// Walks up from the bottom of the table to the closing row of "v" and takes the line above it,
// with the header's currency in front: "1030" becomes "USD1030" when the currency is "USD".
bool SumTotals::ReadLastTotalLine(const std::string& fieldName) {
  WorkLines.clear();
  DataSet& body = editor_.DataTable();
  const Field* field = fieldName.empty() || fieldName == "F0" ? nullptr : body.FindField(fieldName);
  const Field* mark = body.FindField(editor_.RowMarkField());
  if (field == nullptr || mark == nullptr) return false;
  // Stops at row 1, since the line is read from row - 1.
  for (int row = body.RecordCount() - 1; row >= 1; --row) {
    // The search stays inside the total block: the first row from below without the "T" mark ends
    // it.
    if (Trim(body.FieldTextAt(row, mark->Index())) != "T") return false;
    if (Trim(body.FieldTextAt(row, field->Index())).rfind("vvv", 0) != 0) continue;
    const std::string line = Trim(body.FieldTextAt(row - 1, field->Index()));
    if (line.empty()) return false;
    WorkLines.push_back(HeaderText(editor_.EntryTable, "EY00") + line);
    return true;
  }
  return false;
}

// Writes WorkLines into one header entry, each line closed by a line break, a single one too. With
// force an empty list overwrites the entry with empty text; without it a blank list leaves the
// entry alone. A role without an entry arrives as 0 and is skipped.
void SumTotals::SaveListToEntry(int entryNo, bool force) {
  if (entryNo <= 0 || editor_.EntryTable == nullptr) return;
  if (!force && (WorkLines.empty() || (WorkLines.size() == 1 && Trim(WorkLines[0]).empty()))) return;
  std::string text;
  for (const std::string& line : WorkLines) text += line + "\r\n";
  WriteEntryField(*editor_.EntryTable, entryNo, text);
}

// Turns "10 CTN" and "5 PLT" into the one line "10 CTN 5 PLT". An empty list stays empty.
void SumTotals::JoinWorkLines() {
  if (WorkLines.empty()) return;
  std::string joined;
  for (const std::string& line : WorkLines) joined += Trim(line) + " ";
  WorkLines.assign(1, Trim(joined));
}

// Carries a quantity total into the header as one line. The hint is added only to a single
// positive number without a unit, "120" becoming "120PCE" for the hint "PCE"; with several lines
// it would not be clear which one it belongs to. The forced save empties the entry when the field
// has no total.
void SumTotals::SaveTotalLinesToEntry(const std::string& fieldName, int entryNo) {
  ReadTotalLines(fieldName, false);
  if (!QuantityUnitHint.empty() && WorkLines.size() == 1) {
    std::string prefix, unit;
    double number = 0;
    SplitNumberText(WorkLines[0], prefix, number, unit, Global.UnitNotUppercase);
    if (number > 0 && unit.empty()) WorkLines[0] = TrimRight(WorkLines[0]) + QuantityUnitHint;
  }
  JoinWorkLines();
  SaveListToEntry(entryNo, true);
}

// Expects the invoice total in WorkLines, as CopyTotalsToEntry leaves it. Both entries get that
// total first; the shown one is then overwritten with the amount including freight and insurance.
void SumTotals::SaveTotalWithFreight(bool withFreight) {
  const int shown = DeclarationValueFields().InvoiceTotalShown;
  SaveListToEntry(EntryOfRole("EY48"), true);
  SaveListToEntry(shown, true);
  if (!withFreight || WorkLines.empty()) return;
  DataSet* entry = editor_.EntryTable;
  const double freight = HeaderNumber(entry, "EY02"), insurance = HeaderNumber(entry, "EY03");
  const std::string term = Big5UpperCase(HeaderText(entry, "EY24"));
  double total = NumberOfText(WorkLines[0]);
  // The delivery term decides what is still to be added. For 1000 with freight 80 and insurance
  // 20, FOB, FAS and EXW give 1100, CFR 1020 and C&I 1080; other terms keep 1000.
  if ((term == "FOB" || term == "FAS" || term == "EXW") && (freight > 0 || insurance > 0))
    total += freight + insurance;
  else if (term == "CFR" && insurance > 0)
    total += insurance;
  else if (term == "C&I" && freight > 0)
    total += freight;
  // A total of 0 or less leaves the text saved above in place.
  if (total > 0) WriteEntryField(*entry, shown, HeaderText(entry, "EY00") + AmountText(total));
}

// Rounds to whole hundredths first, so 12.347 becomes 12.35, then applies the format of the IV32
// column. Without that column the plain number is returned.
std::string SumTotals::AmountText(double value) {
  const double rounded = static_cast<double>(RoundHalfAway(value * 100)) / 100;
  const std::string field = Global.Roles.BodyField("IV32");
  if (field.empty()) return FloatToPlainText(rounded);
  // The attributes are a local copy, so forcing two decimals here does not change the column's own
  // format.
  TCellParam attr = editor_.LoadFieldAttributes(field);
  attr.Decimal = 2;
  return Trim(FormatFieldText(FloatToPlainText(rounded), attr, FieldFormatContext{}));
}

// Each body type fills its own header entries by the same steps: a reader puts lines into
// WorkLines, then they are saved. WorkLines is shared by all these steps, so a value needed later
// must be taken out before the next reader runs. If the header can't be opened, nothing is
// written.
void SumTotals::CopyTotalsToEntry() {
  DataSet* entry = editor_.EntryTable;
  if (entry == nullptr) return;
  try {
    if (!entry->Active()) entry->Open();
  } catch (const DbError&) {
    return;
  }
  const std::string& type = editor_.CurBodyType();
  const bool exportFile = Global.IEType == "E";
  const auto field = [](const char* code) { return Global.Roles.BodyField(code); };
  if (type == "I") {
    // The export half of a combined declaration has its own value fields.
    const DeclarationValueFieldNumbers values = DeclarationValueFields();
    SaveTotalLinesToEntry(field("IV01"), EntryOfRole("EY06"));
    SaveTotalLinesToEntry(field("IV09"), EntryOfRole("ED17"));
    // "Y" in this entry keeps the value totals of the header as they are, and ItemTotal with them.
    // The quantities above and the net weight below are still written.
    if (HeaderText(entry, "EZ29") != "Y") {
      // The invoice check compares the items' own first total line, currency
      // and all, not the rounded or fee-adjusted amount that XML forms and
      // totals with freight write into the header.
      std::string firstTotalLine;
      const bool withFreight = Trim(ReadEntryField(*entry, 10906)) == "Y";
      if (Global.ValueSwitches.XMLForm || withFreight) {
        const double minus = HeaderNumber(entry, "EY26");
        double plus = HeaderNumber(entry, "EY25");
        // For an export on EXW terms the plus fees are left out, while the minus fees still count.
        if (Big5UpperCase(HeaderText(entry, "EY24")) == "EXW" && exportFile) plus = 0;
        ReadFirstTotalLine();
        if (!WorkLines.empty()) firstTotalLine = WorkLines[0];
        // Saved before the line is replaced by its rounded amount, so this entry gets the text as
        // it stands in the body.
        SaveListToEntry(values.FirstTotalLine, true);
        const double first = WorkLines.empty() ? 0 : NumberOfText(WorkLines[0]);
        const bool hadLine = !WorkLines.empty() && !Trim(WorkLines[0]).empty();
        if (!WorkLines.empty()) WorkLines[0] = AmountText(first);
        // With "Y" the invoice total is saved without fees, and only then does WorkLines take the
        // amount with them. For 1000, plus 50 and minus 20, the invoice total is 1000, and
        // SaveTotalWithFreight goes on with 1030.
        if (HeaderText(entry, "EY29") == "Y") {
          SaveListToEntry(values.InvoiceTotal, true);
          if (!WorkLines.empty()) WorkLines[0] = AmountText(first + plus - minus);
          // Needs a real total line: without one the first amount counts as 0, and the fees alone
          // would be stored as the total.
          if (hadLine && (plus > 0 || minus > 0))
            WriteEntryField(*entry, values.FirstTotalLine, FloatToPlainText(first + plus - minus));
        } else {
          SaveListToEntry(values.InvoiceTotal, true);
        }
        SaveTotalWithFreight(withFreight);
      } else {
        ReadFirstTotalLine();
        if (!WorkLines.empty()) firstTotalLine = WorkLines[0];
        // With neither XML form nor freight, the same unrounded line goes into all four entries.
        for (int entryNo :
             {EntryOfRole("EY48"), values.InvoiceTotal, values.FirstTotalLine, values.InvoiceTotalShown})
          SaveListToEntry(entryNo, true);
      }
      // The closing total is looked for in the IV32 column, then in IV04 if that is another field.
      // If neither has one, the save below empties the entry.
      if (!ReadLastTotalLine(field("IV32")) && field("IV04") != field("IV32"))
        ReadLastTotalLine(field("IV04"));
      SaveListToEntry(EntryOfRole("EY08"), true);
      ItemTotal = NumberOfText(firstTotalLine, &ItemTotalLead);
      if (Global.ValueSwitches.XMLForm && SumPassStarted && ItemTotal > 0 &&
          HeaderNumber(entry, exportFile ? "EY31" : "EY30") == 0)
        SumPassStarted = false;
      if (exportFile) {
        // Only a first line with a positive number reaches the header, cut to that one line.
        // Otherwise the entry keeps its earlier text, unlike most saves here.
        for (const auto& [from, to] : {std::pair{"IV05", "EY09"}, std::pair{"IV28", "EY10"}}) {
          ReadTotalLines(field(from), true);
          if (!WorkLines.empty() && NumberOfText(WorkLines[0]) > 0) {
            WorkLines.resize(1);
            SaveListToEntry(EntryOfRole(to), true);
          }
        }
        const EntryParameters params =
            LoadEntryParameters(entry, Global.IEType, editor_.Switches.Parameter("FI01"),
                                editor_.Switches.Parameter("FI06"), editor_.Switches.Active("FI29"));
        if (PerItemPromotionFee(params)) SavePromotionFeeTotal(params.TradePromotionFeeRate);
      }
    }
    if (exportFile) {
      // This entry takes all lines of the field without completing their units, so the field is
      // read again rather than reusing the lines completed above.
      ReadTotalLines(field("IV05"), false);
      SaveListToEntry(10908, true);
    }
    ReadTotalLines(field("IV24"), false);
    SaveListToEntry(EntryOfRole("EY07"), true);
    // The net weight goes into a second entry too, unless that entry is the one of EY21, which it
    // would overwrite.
    if (EntryOfRole("EY47") != EntryOfRole("EY21")) SaveListToEntry(EntryOfRole("EY47"), true);
    // WorkLines still holds the net weight lines here; a reader placed in between would put
    // another field's number into ItemsNetWeight.
    ItemsNetWeight = WorkLines.empty() ? 0 : NumberOfText(WorkLines[0]);
  } else if (type == "P") {
    // Tested beforehand because the forced save would empty the entry for a packing list without
    // this column.
    if (!field("PK28").empty() && editor_.DataTable().FindField(field("PK28")) != nullptr) {
      ReadTotalLines(field("PK28"), false);
      for (std::string& line : WorkLines) {
        line = TrimLeft(line);
        // Drops one leading plus sign, so "+12" is saved as "12".
        if (!line.empty() && line[0] == '+') line.erase(0, 1);
      }
      JoinWorkLines();
      SaveListToEntry(EntryOfRole("EZ35"), true);
    }
    ReadTotalLines(field("PK01"), false);
    const Field* cartons = field("PK01").empty() ? nullptr : editor_.DataTable().FindField(field("PK01"));
    // The sum modes are kept by field index and may be fewer than the fields, hence the bound
    // check. Mode 'b' puts the lines of this column into one.
    if (cartons != nullptr && cartons->Index() < static_cast<int>(SumModes.size()) &&
        SumModes[static_cast<std::size_t>(cartons->Index())] == 'b')
      JoinWorkLines();
    SaveListToEntry(EntryOfRole("EY13"), true);
    // Copied out now, because the loop below reuses WorkLines for the other columns.
    const std::string packages = WorkLines.empty() ? std::string() : Trim(WorkLines[0]);
    if (editor_.Switches.Active("FI39") && !packages.empty()) WritePackageTotals(packages);
    const std::pair<const char*, const char*> totals[] = {
        {"PK03", "EY11"}, {"PK04", "EY12"}, {"PK06", "EY14"}, {"PK07", "EY15"}, {"PK05", "EY16"}};
    for (const auto& [from, to] : totals) {
      const std::string code = from;
      // Only PK04 and PK06 have missing units completed from the column's default. PK03 is joined
      // into one line, while the others keep their separate lines.
      ReadTotalLines(field(from), code == "PK04" || code == "PK06");
      if (code == "PK03") JoinWorkLines();
      SaveListToEntry(EntryOfRole(to), true);
    }
  } else if (type == "S") {
    ReadFirstTotalLine();
    SaveListToEntry(EntryOfRole("EY49"), true);
  } else if (type == "X") {
    SaveTotalLinesToEntry(field("IV09"), EntryOfRole("ED19"));
  }
  WorkLines.clear();
}

// The last two digits of the parameter choose what is written: 10 the count and the unit, 11 the
// count, 12 the unit. For "12 CTN" and 310, EY42 gets 12, ED25 gets CTN and EZ04 the converted
// unit; for 110, EZ04 gets CTN itself.
void SumTotals::WritePackageTotals(const std::string& packages) {
  std::string prefix, unit;
  double count = 0;
  SplitNumberText(packages, prefix, count, unit, Global.UnitNotUppercase);
  if (unit.empty()) unit = Trim(prefix);
  const int parameter = editor_.Switches.Parameter("FI39");
  DataSet& entry = *editor_.EntryTable;
  if (parameter % 100 == 10 || parameter % 100 == 11)
    WriteEntryField(entry, EntryOfRole("EY42"), NumberToTextByMode(0, true, count));
  // Tested on the full parameter before the last two digits, since 310 and 312 would also match
  // the branch below and lose the conversion.
  if (parameter == 310 || parameter == 312) {
    WriteEntryField(entry, EntryOfRole("ED25"), unit);
    unit = ConvertPackageUnit(unit);
    WriteEntryField(entry, EntryOfRole("EZ04"), unit);
  } else if (parameter % 100 == 10 || parameter % 100 == 12) {
    WriteEntryField(entry, EntryOfRole("EZ04"), unit);
  }
}

// Adds the header fees, converted at the header's rate, to the sum of the item fees. With item
// fees of 500, plus 1000, minus 200, rate 30 and fee rate 0.0004 the result is 500 + 800 * 30 *
// 0.0004 = 509.6. On EXW terms only the minus part counts, giving 497.6.
void SumTotals::SavePromotionFeeTotal(double feeRate) {
  DataSet& entry = *editor_.EntryTable;
  ReadTotalLines(Global.Roles.BodyField("IV52"), false);
  double fee = WorkLines.empty() ? 0 : NumberOfText(WorkLines[0]);
  const double rate = HeaderNumber(&entry, "EY01");
  const double plus = HeaderNumber(&entry, "EY25"), minus = HeaderNumber(&entry, "EY26");
  if (Big5UpperCase(HeaderText(&entry, "EY24")) == "EXW")
    fee -= minus * rate * feeRate;
  else
    fee += (plus - minus) * rate * feeRate;
  WorkLines.clear();
  // The fraction is cut off before the comparison, so 100.9 is not written but 101 is. The small
  // fee switch lets smaller amounts through. An amount held back leaves the list empty, and the
  // forced save then empties the entry.
  if (std::trunc(fee) > 100 || Global.ValueSwitches.SmallPromotionFee)
    WorkLines.push_back(FloatToPlainText(fee));
  SaveListToEntry(EntryOfRole("EY61"), true);
  WorkLines.clear();
}

// True as soon as one row has text in either field. Both fields must exist with a size above 0;
// with one of them missing the answer is false even if the other is filled.
bool SumTotals::PairHasData(const std::string& first, const std::string& second) {
  DataSet& body = editor_.DataTable();
  const Field* a = first.empty() ? nullptr : body.FindField(first);
  const Field* b = second.empty() ? nullptr : body.FindField(second);
  if (a == nullptr || b == nullptr || a->Size() <= 0 || b->Size() <= 0) return false;
  for (int row = 0; row < body.RecordCount(); ++row)
    if (!Trim(body.FieldTextAt(row, a->Index())).empty() || !Trim(body.FieldTextAt(row, b->Index())).empty())
      return true;
  return false;
}

// The three forms may map their flags to the same body fields. A pair equal to the first one is
// not scanned again, as its answer is already known to be false.
bool SumTotals::HasPermitItemFlags() {
  const std::string x301[] = {ETradeFieldName("X301275"), ETradeFieldName("X301280")};
  const std::string x401[] = {ETradeFieldName("X401265"), ETradeFieldName("X401270")};
  const std::string x601[] = {ETradeFieldName("X601305"), ETradeFieldName("X601310")};
  if (PairHasData(x301[0], x301[1])) return true;
  const auto same = [](const std::string* p, const std::string* q) { return p[0] == q[0] && p[1] == q[1]; };
  if (!same(x301, x401) && PairHasData(x401[0], x401[1])) return true;
  return !same(x301, x601) && PairHasData(x601[0], x601[1]);
}

// Adds up weight and value over the rows that belong to a permit form and saves the four totals by
// their message keys. Replaces the contents of WorkLines.
void SumTotals::SumPermitItemTotals() {
  DataSet& body = editor_.DataTable();
  DataSet* entry = editor_.EntryTable;
  if (entry == nullptr) return;
  const auto index = [&body](const std::string& name) {
    const Field* f = name.empty() ? nullptr : body.FindField(name);
    return f != nullptr ? f->Index() : -1;
  };
  const auto number = [&body](int row, int column) {
    return column < 0 ? 0.0 : NumberOfText(body.FieldTextAt(row, column));
  };
  // A row counts for a form only when its item number cell holds a whole number, so rows with a
  // blank or a rule there are left out. A missing column makes no row count.
  const auto isItem = [&body](int row, int column) {
    std::int64_t n = 0;
    return column >= 0 && TryTextToInt(Trim(body.FieldTextAt(row, column)), n);
  };
  // With parameter 300 or 310 the values come from F803 instead of the IV44 column, provided the
  // switch is active and the body has that field.
  const int sw06 = editor_.Switches.Parameter("FI06");
  const bool dutyPaidF803 =
      editor_.Switches.Active("FI06") && (sw06 == 300 || sw06 == 310) && body.FindField("F803") != nullptr;
  const int weight = index(Global.Roles.BodyField("IV24"));
  const int value = index(dutyPaidF803 ? std::string("F803") : Global.Roles.BodyField("IV44"));
  const int amount = index(Global.Roles.BodyField("IV04"));
  const int x301Item = index(ETradeFieldName("X301252")), x401Item = index(ETradeFieldName("X401250"));
  double x301Weight = 0, x301Value = 0, x401Weight = 0, x401Amount = 0;
  // The X301 totals are collected for imports only. On an export they stay 0, and the saves below
  // write empty text for them.
  const bool importFile = Global.IEType != "E";
  for (int row = 0; row < body.RecordCount(); ++row) {
    if (importFile && isItem(row, x301Item)) {
      x301Weight += number(row, weight);
      x301Value += number(row, value);
    }
    if (isItem(row, x401Item)) {
      x401Weight += number(row, weight);
      x401Amount += number(row, amount);
    }
  }
  // A positive weight of 12.5 is saved as "12.5KGM"; a total of 0 empties its entry, so no earlier
  // total stays behind.
  const auto save = [this](const char* key, double total, const char* unit) {
    WorkLines.clear();
    if (total > 0) WorkLines.push_back(FloatToPlainText(total) + unit);
    SaveListToEntry(XNoMapKeyToFieldNo(key), true);
  };
  save("X401220", x401Amount, "");
  save("X401140", x401Weight, "KGM");
  save("X301145", x301Value, "");
  save("X301120", x301Weight, "KGM");
  WorkLines.clear();
}

// Collects the signed amounts in the total block into the plus and minus fees of the header. Needs
// the amount and mark columns and at least one description column; otherwise the header is left
// unchanged.
void SumTotals::SumPlusMinusRows() {
  DataSet& body = editor_.DataTable();
  const auto index = [&body](const std::string& name) {
    const Field* f = name.empty() ? nullptr : body.FindField(name);
    return f != nullptr ? f->Index() : -1;
  };
  const int amount = index(Global.Roles.BodyField("IV04"));
  const int goods = index(Global.Roles.BodyField("IV03"));
  const int fee = index(Global.Roles.BodyField("IV58"));
  const int mark = index(editor_.RowMarkField());
  if (amount < 0 || mark < 0 || (goods < 0 && fee < 0) || editor_.EntryTable == nullptr) return;
  double plus = 0, minus = 0;
  for (int row = 0; row < body.RecordCount(); ++row) {
    if (Big5UpperCase(Trim(body.FieldTextAt(row, mark))) != "T") continue;
    const std::string text = Trim(body.FieldTextAt(row, amount));
    if (text.empty() || (text[0] != '+' && text[0] != '-')) continue;
    const std::string description = Big5UpperCase((fee >= 0 ? body.FieldTextAt(row, fee) : "") + " " +
                                                  (goods >= 0 ? body.FieldTextAt(row, goods) : ""));
    // Freight and insurance have header entries of their own, which SaveTotalWithFreight adds.
    // Taken in here as well, they would count twice in a total with both fees and freight.
    if (Big5Find(description, "INSURANCE") != std::string::npos ||
        Big5Find(description, "FREIGHT") != std::string::npos)
      continue;
    // The sign only picks the sum and is cut off before reading, so "-20" raises the minus sum by
    // 20 and both sums are kept as positive amounts.
    const double number = NumberOfText(text.substr(1));
    (text[0] == '+' ? plus : minus) += number;
  }
  const std::string currency = HeaderText(editor_.EntryTable, "EY00");
  // Without fees a single blank is written, which replaces an amount from an earlier run.
  WriteEntryField(*editor_.EntryTable, EntryOfRole("EY25"),
                  plus != 0 ? currency + NumberToTextByMode(0, false, plus) : " ");
  WriteEntryField(*editor_.EntryTable, EntryOfRole("EY26"),
                  minus != 0 ? currency + NumberToTextByMode(0, false, minus) : " ");
  WorkLines.clear();
}

// Brings the package total of a packing list into the registry, from the first total line only.
// The last two digits of the parameter decide as in WritePackageTotals: 10 writes quantity and
// unit, 11 the quantity, 12 the unit.
void SumTotals::UpdateFileMgrTotalQty() {
  if (!UpdateRegistry || editor_.CurBodyType() != "P" || !editor_.Switches.Active("FI39")) return;
  const int mode = editor_.Switches.Parameter("FI39") % 100;
  if (mode < 10 || mode > 12) return;
  const std::vector<std::string> lines = ReadTotalLinesOf(Global.Roles.BodyField("PK01"));
  if (lines.empty()) return;
  std::string prefix, unit;
  double number = 0;
  SplitNumberText(Trim(lines[0]), prefix, number, unit, Global.UnitNotUppercase);
  // "CTNS 12": a unit written before the number.
  if (unit.empty()) unit = Trim(prefix);
  if (mode != 12) UpdateFileMgrField("TotalQTY", FloatToPlainText(number), "");
  if (mode != 11) UpdateFileMgrField("TotalQTYUnit", unit, "");
}

// Reads the finished header, not the body, so the net weight is current only after
// CopyTotalsToEntry has written it. The tax amount is left out for exports.
void SumTotals::UpdateFileMgrTaxAndWeights() {
  DataSet* entry = editor_.EntryTable;
  if (!UpdateRegistry || editor_.CurBodyType() != "I" || entry == nullptr) return;
  if (Global.IEType != "E")
    UpdateFileMgrField("TaxAmount", FloatToPlainText(HeaderNumber(entry, "EY62")), "");
  UpdateFileMgrField("NetWeight", FloatToPlainText(HeaderNumber(entry, "EY47")), "");
  // The gross weight sits in entry 16068 of master forms without the role.
  const double gross = Global.Roles.EntryField("EZ62") > 0 ? HeaderNumber(entry, "EZ62")
                                                           : NumberOfText(ReadEntryField(*entry, 16068));
  UpdateFileMgrField("GrossWeight", FloatToPlainText(gross), "");
}

}  // namespace vyr
