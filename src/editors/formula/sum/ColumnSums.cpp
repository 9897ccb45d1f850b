// The column sums of the body table: each field by its sum mode, with the
// carton counting of packing lists (same carton numbers once, duplicates,
// carton units), pallets, volumes and quantities per unit.
#include <algorithm>
#include <exception>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/WorkTableHelpers.h"
#include "common/declaration/CartonRanges.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TableWording.h"
#include "common/text/Wording.h"
#include "editors/body/BodyEditor.h"
#include "editors/formula/sum/SumHeader.h"
#include "editors/formula/sum/SumHooks.h"
#include "editors/formula/sum/SumTotals.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

// Adds up the columns of the body table row by row into one entry of Sums per field, where amounts
// are kept in slots by unit. ColumnSums settles the carton counting mode, chooses the rows and
// calls SumField for the columns that take part. Carton columns go on to CountCartons, which also
// collects the duplicate text and the number patterns that BuildCartonStatistics turns into lines.
// CartonRun carries the state of one pass between these calls, so rows have to be visited from top
// to bottom: carton units, pallet state and numbers already counted come from earlier rows.
struct SumTotals::CartonRun {
  int Parameter = 0;
  // Handed to ParseCartonRangeIn as its reading of the carton text: 2 when the counting mode ends
  // in 2, otherwise 1.
  int Notation = 1;
  // Set by the first carton column that SumField meets with a value, -1 until then. The duplicate
  // check runs for this column alone, so a second carton column does not report the same cartons
  // again.
  int FirstCartonField = -1;
  std::set<std::string> CountedKeys;
  bool GroupsOn = false;
  // Ranges already met, each stored as "from||to||unit", for example "A1||A5||C".
  std::vector<std::string> Groups;
  // Set by the first "#" in a pallet column and not reset during the pass; from then on rows add
  // cartons instead of pallets.
  bool InPallet = false;
  bool PalletStarted = false;
  bool UnitSeen = false;
  // Label waiting to be written in front of the next duplicate run. It is emptied once written, so
  // several runs within one range share one label.
  std::string ItemLabel;
  std::string CurrentItem;
  bool RunOpen = false;
  int RunStart = 0, RunEnd = 0;
};

namespace {

// The modes that count a repeated carton number once. 261 and 262 also forget the counted numbers
// at each heading row, 241 and 242 keep them for the whole pass.
bool SameNumberMode(int parameter) {
  return parameter == 241 || parameter == 242 || parameter == 261 || parameter == 262;
}

// Writes the pending run as "5" or "5-7" and marks it closed. With no open run it does nothing, so
// callers may call it after any carton.
void CloseDuplicateRun(std::string& text, bool& open, int start, int end) {
  if (!open) return;
  text += start == end ? std::to_string(start) : std::to_string(start) + "-" + std::to_string(end);
  open = false;
}

// The text split at "," (or else ".") into the carton texts it lists.
std::vector<std::string> CartonParts(const std::string& text) {
  // One comma anywhere makes the comma the separator for the whole text: "1-5,8" gives "1-5" and
  // "8", while "1.3" gives "1" and "3". The result has at least one part; an empty text yields one
  // empty part.
  const std::string separator = Big5Find(text, ",") != std::string::npos ? "," : ".";
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = Big5Find(text, separator, from);
    parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + separator.size();
  }
  return parts;
}

// The certificate kind of the trade-facilitation form and its item field:
// the first field of the form (its own fields, in their order) that is the
// item-number field of a certificate kind. Without one the row mark field
// is the item field and the kind stays empty.
std::string CertificateItemField(const BodyEditor& editor, std::string& kind) {
  static const std::pair<const char*, const char*> kItemKeys[] = {
      {"X101", "X101275"}, {"X201", "X201370"}, {"X301", "X301252"}, {"X303", "X303112"},
      {"X401", "X401250"}, {"X501", "X501280"}, {"X601", "X601292"}};
  const std::string rowMark = editor.RowMarkField();
  kind.clear();
  std::vector<std::pair<std::string, std::string>> itemFields;
  // Keys without a field, or mapped to the row mark field itself, are dropped, since they could
  // not tell certificate rows apart from the ordinary row mark.
  for (const auto& [name, key] : kItemKeys)
    if (const std::string field = ETradeFieldName(key); !field.empty() && field != rowMark)
      itemFields.emplace_back(name, field);
  if (itemFields.empty()) return rowMark;
  try {
    Table fields("CB24", Global.WorkMainPath);
    fields.SetOpenMode(OpenMode::ReadOnly);
    fields.Open();
    for (fields.First(); !fields.Eof(); fields.Next()) {
      // Only definitions of the current form and body type with SEQ below 30000 take part.
      if (fields.FieldByName("FormNo").AsInteger() != editor.CurrentFormNo ||
          fields.FieldByName("SEQ").AsInteger() >= 30000 ||
          Trim(fields.FieldByName("Type").AsString()) != editor.CurBodyType())
        continue;
      const std::string field = "F" + std::to_string(fields.FieldByName("FieldNo").AsInteger());
      // The outer loop follows the order of the table, so the form's earliest matching field
      // decides; the order of kItemKeys matters only when two kinds share a field.
      for (const auto& [name, itemField] : itemFields) {
        if (itemField != field) continue;
        kind = name;
        return field;
      }
    }
  } catch (const std::exception&) {
    // A master form without its form fields has no certificate kind.
  }
  return rowMark;
}

}  // namespace

// Adds a number to a list of item numbers, folding neighbours into ranges: "1" after a space plus
// 2 gives "1-2", plus 3 gives "1-3", plus 5 gives "1-3,5".
std::string AppendItemNumber(const std::string& line, int number) {
  const std::string text = TrimRight(line);
  // Searches backwards for the last separator and decides there; earlier numbers are not looked
  // at. The space counts as a separator because the first number follows the tariff code after
  // one.
  for (std::size_t i = text.size(); i-- > 0;) {
    const char c = text[i];
    if (c != ' ' && c != ',' && c != '-') continue;
    std::int64_t last = 0;
    if (!TryTextToInt(text.substr(i + 1), last) || last <= 0) break;
    if (number != last + 1) return text + "," + std::to_string(number);
    // The list already ends in a range, so its end is replaced instead of a second dash being
    // added.
    if (c == '-') return text.substr(0, i + 1) + std::to_string(number);
    return text + "-" + std::to_string(number);
  }
  return text + "," + std::to_string(number);
}

// Keeps one line per tariff code, "code item". The comparison covers exactly 15 characters, so a
// shorter code would not find its own line again; ColumnSums passes only codes of that length.
void SumTotals::AddTariffItem(const std::string& code, const std::string& item) {
  std::int64_t number = 0;
  TryTextToInt(item, number);
  for (std::string& line : TariffItemList) {
    if (line.compare(0, 15, code) == 0) {
      line = AppendItemNumber(line, static_cast<int>(number));
      return;
    }
  }
  TariffItemList.push_back(code + " " + item);
}

bool SumTotals::SkipOnItemBody(const std::string& fieldName) const {
  const EditorSwitches& sw = editor_.Switches;
  const bool exportFile = Global.IEType == "E";
  // A role without a field must not match, hence the test for an empty name.
  const auto isRole = [&fieldName](const char* code) {
    const std::string field = Global.Roles.BodyField(code);
    return !field.empty() && field == fieldName;
  };
  DataSet* entry = editor_.EntryTable;
  if (sw.Active("FI01") && isRole("IV24") && HeaderText(entry, "EY82") == "Y" &&
      NetWeightApportionCode(entry, sw) != 109 && HeaderNumber(entry, "EY21") > 0)
    return true;
  if (exportFile && HeaderNumber(entry, "EY48") > 0 &&
      ((sw.Active("FI02") && isRole("IV05")) || (sw.Active("FI03") && isRole("IV28"))))
    return true;
  if (sw.Active("FI04") && exportFile) {
    // 130 leaves out IV07, 131 leaves out IV06 and 132 leaves out both.
    const int p = sw.Parameter("FI04");
    if ((p == 130 || p == 132) && isRole("IV07")) return true;
    if ((p == 131 || p == 132) && isRole("IV06")) return true;
  }
  return sw.Active("FI06") && !exportFile && isRole("IV44");
}

// Sums rows first to last (counted from 1) and returns whether at least one row passed the row
// filters, even if none of its columns added anything.
bool SumTotals::ColumnSums(int first, int last, bool blockMode) {
  DataSet& body = editor_.DataTable();
  const std::string& bodyType = editor_.CurBodyType();
  const int fields = body.FieldCount();
  if (static_cast<int>(SumModes.size()) < fields) LoadSumModes();
  CartonRun run;
  run.GroupsOn = bodyType == "P" && editor_.Switches.Active("FM25");

  DuplicateCartons = false;
  DuplicateCartonText.clear();
  // The setting as found is kept because the mode below may be replaced by the dialog; the end of
  // the pass needs the original value.
  SavedCartonParameter = editor_.Switches.Parameter("FI41");
  bool hadData = false;
  TariffItemListOn = editor_.Switches.Active("FM03") && bodyType == "I";
  if (TariffItemListOn) TariffItemList.clear();
  Sums.assign(static_cast<std::size_t>(fields), FieldSum{});

  int parameter = SavedCartonParameter;
  // 256 and 257 behave as 251 and 252 during the pass; they differ in that the setting is put back
  // afterwards.
  if (parameter == 256) parameter = 251;
  if (parameter == 257) parameter = 252;
  if (bodyType == "P" && (parameter == 251 || parameter == 252)) {
    CartonModeDialog dialog;
    dialog.SecondReading = parameter == 252;
    if (ShowCartonModeDialog(dialog) == kCartonModeOK) {
      // The two choices form the tens and the reading forms the last digit. Same numbers as one
      // without headings gives 241 or 242, neither gives 221 or 222, both give 261 or 262, and
      // headings alone give 271 or 272.
      int tens = 40;
      if (!dialog.ByHeading && !dialog.SameAsOne) tens = 20;
      if (dialog.ByHeading && dialog.SameAsOne) tens = 60;
      if (dialog.ByHeading && !dialog.SameAsOne) tens = 70;
      parameter = 200 + tens + (dialog.SecondReading ? 2 : 1);
    }
    editor_.Switches.Set("FI41", parameter, editor_.Switches.Get("FI41").DoIt);
  }
  run.Parameter = parameter;
  run.Notation = parameter % 10 == 2 ? 2 : 1;

  const std::string rowMark = editor_.RowMarkField();
  const std::string tariffField = Global.Roles.BodyField("IV25");
  // On the trade-facilitation body only the rows numbered for the form's
  // certificate are summed.
  std::string certificateKind;
  const std::string certificateField =
      bodyType == "X" ? CertificateItemField(editor_, certificateKind) : rowMark;
  for (int row = std::max(first, 1); row <= std::min(last, body.RecordCount()); ++row) {
    body.SetRecNo(row);
    if ((row - first) % 10 == 0) editor_.ShowProgress(row - first, last - first + 1);
    const std::string mark = GetInheritedFieldValue(body, rowMark);
    // In the per-heading modes a heading row starts numbering afresh, so carton 1 under the next
    // heading is neither a repeat nor a duplicate.
    if (mark == "B" && (parameter == 261 || parameter == 262 || parameter == 271 || parameter == 272)) {
      run.CountedKeys.clear();
      run.Groups.clear();
    }
    // Rows marked T or S are left out entirely. Heading rows marked B go on, because a carton unit
    // may be written on them.
    if (mark == "T" || mark == "S") continue;
    if (certificateField != rowMark) {
      std::int64_t itemNo = 0;
      // A row without a whole number in the certificate's item field does not belong to the
      // certificate and is not summed.
      if (!TryTextToInt(Trim(editor_.GetFieldText(certificateField)), itemNo)) continue;
    }
    if (TariffItemListOn && IsItemNumberMark(mark) && !tariffField.empty()) {
      const std::string code = Trim(editor_.GetFieldText(tariffField));
      if (code.size() == 15) AddTariffItem(code, mark);
    }
    hadData = true;
    for (int f = 0; f < fields; ++f) {
      if (SumModes[static_cast<std::size_t>(f)] == 'X') continue;
      if (bodyType == "I" && !blockMode && SkipOnItemBody(body.Fields(f).FieldName())) continue;
      SumField(f, mark, run);
    }
  }

  // The hint is wanted only while no counted quantity carried its own unit; failing a hint from
  // the cells, the default unit of the quantity field is used.
  if (run.UnitSeen) {
    QuantityUnitHint.clear();
  } else if (QuantityUnitHint.empty()) {
    const std::string field = Global.Roles.BodyField(bodyType == "I" ? "IV01" : "PK03");
    if (!field.empty()) QuantityUnitHint = editor_.LoadFieldAttributes(field).DefaultUnit;
  }
  // Putting 256 or 257 back makes the next pass on body P ask again. A setting that began as 251
  // or 252 keeps the confirmed mode, such as 241, and is not asked for again while that stands.
  if (SavedCartonParameter == 256 || SavedCartonParameter == 257)
    editor_.Switches.Set("FI41", SavedCartonParameter, editor_.Switches.Get("FI41").DoIt);
  if (!hadData && ShowMessages) {
    std::string text = "沒有資料可以加總 !"_b5;
    if (const std::string hint = bodyType == "X" ? ETradeItemNoHint(certificateKind, "\r\n") : "";
        !hint.empty())
      text += "\r\n\r\n" + hint;
    ShowMessageBox(text, mtInformation, mbOK);
  }
  return hadData;
}

void SumTotals::SumField(int f, const std::string& mark, CartonRun& run) {
  DataSet& body = editor_.DataTable();
  Field& field = body.Fields(f);
  const std::string name = field.FieldName();
  const TCellParam& attr = editor_.LoadFieldAttributes(name);
  const char mode = SumModes[static_cast<std::size_t>(f)];
  // An empty cell adds nothing, except in a pallet column, where a row below "#" still contributes
  // its cartons.
  if (field.IsNull() && mode != 'P') return;
  const std::string text = field.AsString();
  FieldSum& sum = Sums[static_cast<std::size_t>(f)];
  const bool heading = mark == "B";
  std::string prefix, unit;
  double number = 0;
  switch (mode) {
    case 'A':
    case 'E': {
      if (heading) return;
      SplitNumberText(text, prefix, number, unit, Global.UnitNotUppercase);
      if (prefix == "'" || number <= 0) return;
      // Any other text in front of the number disqualifies the cell. The sign arrives in the
      // prefix, not in the number, so "-" is turned into a subtraction below.
      if (!prefix.empty() && prefix != "+" && prefix != "-" && prefix != "#") return;
      sum.Slot(0).Value += prefix == "-" ? -number : number;
      sum.Count = std::max(sum.Count, 1);
      sum.Slot(0).Unit.clear();
      return;
    }
    case 'P': {
      if (heading) return;
      const std::string trimmed = Trim(text);
      // Before the first "#" each filled cell is one pallet. Cells "1", "2", "#" and an empty one,
      // with 4 and 1 cartons on the last two rows, give 2 PLTS in slot 0 and 5 CTNS in slot 1.
      if (!run.InPallet && !trimmed.empty() && trimmed != "#") {
        sum.Slot(0).Value += 1;
        sum.Count = std::max(sum.Count, 1);
        sum.Slot(0).Unit = sum.Slot(0).Value > 1 ? "PLTS" : "PLT";
      }
      if (trimmed == "#") {
        if (!run.PalletStarted) sum.Slot(1).Value = 0;
        run.InPallet = run.PalletStarted = true;
      }
      if (run.InPallet) {
        int first = 0, last = 0;
        std::string cartonPrefix, cartonSuffix;
        const std::string cartonField = Global.Roles.BodyField("PK01");
        const int cartons = cartonField.empty()
                                ? 0
                                : ParseCartonRangeIn(run.Notation, editor_.GetFieldText(cartonField), first,
                                                     last, cartonPrefix, cartonSuffix);
        if (cartons > 0) {
          sum.Slot(1).Value += cartons;
          sum.Count = 2;
          sum.Slot(1).Unit = sum.Slot(1).Value > 1 ? "CTNS" : "CTN";
        }
      }
      return;
    }
    case 'B':
    case 'b': {
      if (editor_.CurBodyType() != "P") return;
      if (run.FirstCartonField < 0) run.FirstCartonField = f;
      for (const std::string& part : CartonParts(text)) {
        int first = 0, last = 0;
        std::string cartonPrefix, cartonSuffix;
        const int count = ParseCartonRangeIn(run.Notation, part, first, last, cartonPrefix, cartonSuffix);
        // False means that the remaining parts of this cell are not to be counted either.
        if (!CountCartons(f, part, count, first, last, cartonPrefix, cartonSuffix, mark, run)) break;
      }
      return;
    }
    case 'C': {
      if (heading) return;
      SplitNumberText(text, prefix, number, unit, Global.UnitNotUppercase);
      const bool isSigned = attr.Attribute == "r";
      if (isSigned && prefix == "-") number = -number;
      // A cell without a unit takes the column's default, so "5" joins the slot of "5 PCS" when
      // the default is PCS. Only a unit written in the cell itself sets UnitSeen.
      if (number > 0 || (isSigned && number != 0)) {
        if (!unit.empty())
          run.UnitSeen = true;
        else
          unit = attr.DefaultUnit;
      }
      const std::string quantityField =
          Global.Roles.BodyField(editor_.CurBodyType() == "I" ? "IV01" : "PK03");
      // A quantity cell with a unit but no amount is not summed, yet its text is kept as the hint
      // for the unit.
      if (!run.UnitSeen && number == 0 && !quantityField.empty() && name == quantityField &&
          (editor_.CurBodyType() == "I" || editor_.CurBodyType() == "P")) {
        if (unit.empty()) unit = Trim(prefix);
        if (!unit.empty()) QuantityUnitHint = unit;
      }
      const bool plainPrefix = prefix.empty() || prefix == "#" || prefix == "+";
      if (!((number > 0 && plainPrefix) || (isSigned && number != 0))) return;
      // The unit is converted before the slot search, so that amounts of 1 or less are compared
      // under the form PluralUnit returns.
      if (editor_.PluralUnits && editor_.ComplexTable != nullptr && number <= 1) {
        unit = editor_.PluralUnit(unit, false);
        if (attr.UnitLength > 0)
          unit = std::string(Big5SafeHead(unit, static_cast<std::size_t>(attr.UnitLength)));
      }
      int slot = 0;
      while (slot < sum.Count && sum.Slots[static_cast<std::size_t>(slot)].Unit != unit) ++slot;
      // Each distinct unit gets its own slot, in order of first appearance; unlike units are not
      // added together.
      if (slot == sum.Count) {
        sum.Slot(slot) = FieldSumSlot{0, unit};
        ++sum.Count;
      }
      FieldSumSlot& target = sum.Slot(slot);
      target.Value += number;
      if (IsDozenUnit(unit, nullptr, attr.UseDOZ)) {
        const double whole = static_cast<double>(static_cast<std::int64_t>(target.Value));
        const double fraction = target.Value - whole;
        // Dozens are held as dozens.pieces with two digits for the pieces, so more than 11 pieces
        // must carry. 5.06 plus 3.08 is 8.14: 14 pieces make one dozen and 2 pieces, giving 9.02.
        // Carrying after each addition keeps the pieces within their two digits.
        if (fraction > 0.11) {
          const std::int64_t pieces = RoundHalfAway(fraction * 100);
          const std::int64_t carry = pieces / 12;
          target.Value = whole + static_cast<double>(carry) + static_cast<double>(pieces - 12 * carry) / 100;
        }
      }
      return;
    }
    case 'D': {
      if (heading) return;
      std::size_t at = std::string::npos;
      // Takes the earliest of the three signs; npos is the largest value, so a missing sign loses
      // the comparison. "2.5x40" adds 2.5. The Big5 search matters because the letter x can also
      // be the second byte of a Big5 character.
      for (const char* sign : {"x", "X", "*"}) at = std::min(at, Big5Find(text, sign));
      if (at == std::string::npos) return;
      double volume = 0;
      if (!TryTextToFloat(Trim(text.substr(0, at)), volume) || volume <= 0) return;
      sum.Slot(0).Value += volume;
      sum.Count = std::max(sum.Count, 1);
      sum.Slot(0).Unit.clear();
      return;
    }
    default: return;
  }
}

// Counts one carton text into the sums, the statistics and the duplicate check. A text without a
// count may instead name the unit for the rows that follow. Returns false only for a counted
// heading row while the duplicate check is on.
bool SumTotals::CountCartons(int f, const std::string& text, int count, int first, int last,
                             const std::string& prefix, const std::string& suffix, const std::string& mark,
                             CartonRun& run) {
  FieldSum& sum = Sums[static_cast<std::size_t>(f)];
  int rowCount = count;
  // Only numbers new to this column count: 1-5 followed by 4-7 adds 5 and then 2. Prefix and
  // suffix belong to the key, so A1 and B1 are different cartons.
  if (SameNumberMode(run.Parameter) && first > 0 && last > 0) {
    rowCount = 0;
    for (int carton = first; carton <= last; ++carton) {
      const std::string key = std::to_string(f) + "." + prefix + std::to_string(carton) + suffix;
      if (run.CountedKeys.insert(key).second) ++rowCount;
    }
  }
  // The statistics count the full range, repeats included, under a pattern such as "An" for A1-A5
  // and the unit in force.
  if (editor_.Switches.Active("FI33") && Global.Roles.EntryField("EZ39") > 0 && first > 0 && last >= first) {
    const std::string pattern = prefix + "n" + suffix;
    auto stat = std::find_if(
        sum.CartonStats.begin(), sum.CartonStats.end(),
        [&](const FieldSum::CartonStat& s) { return s.Pattern == pattern && s.Unit == sum.CartonUnit; });
    if (stat != sum.CartonStats.end())
      stat->Count += last - first + 1;
    else if (sum.CartonStats.size() <= 100)
      sum.CartonStats.push_back({pattern, sum.CartonUnit, last - first + 1});
  }
  if (run.GroupsOn && rowCount > 0 && f == run.FirstCartonField) {
    if (mark == "B") return false;
    const bool perItem = Global.Settings.On("CheckCTNNoInItem");
    if (!mark.empty()) {
      run.CurrentItem = mark;
      if (perItem) run.Groups.clear();
      run.ItemLabel = "項次("_b5 + mark + ") ";
    } else if (perItem) {
      run.ItemLabel = "項次("_b5 + run.CurrentItem + ") ";
    }
    // Each carton is compared with the stored ranges. A duplicate needs the same prefix, suffix
    // and unit and a number within the range; neighbouring duplicates are gathered into one run.
    for (int carton = first; carton <= last; ++carton) {
      const std::string cartonText = prefix + std::to_string(carton) + suffix;
      int found = -1;
      for (std::size_t g = 0; g < run.Groups.size(); ++g) {
        const std::string& group = run.Groups[g];
        const std::size_t a = group.find("||");
        const std::size_t b = group.find("||", a + 2);
        if (a == std::string::npos || b == std::string::npos) continue;
        std::string fromPrefix, fromSuffix, toPrefix, toSuffix, textPrefix, textSuffix;
        double from = 0, to = 0, number = 0;
        SplitNumberText(group.substr(0, a), fromPrefix, from, fromSuffix, true, false);
        SplitNumberText(group.substr(a + 2, b - a - 2), toPrefix, to, toSuffix, true, false);
        SplitNumberText(cartonText, textPrefix, number, textSuffix, true, false);
        if (textPrefix == fromPrefix && textSuffix == fromSuffix && group.substr(b + 2) == sum.CartonUnit &&
            from <= number && number <= to)
          found = static_cast<int>(g);
      }
      if (found >= 0) {
        DuplicateCartons = true;
        if (!run.RunOpen) {
          if (!DuplicateCartonText.empty()) DuplicateCartonText += ", ";
          DuplicateCartonText += run.ItemLabel;
          run.ItemLabel.clear();
          run.RunOpen = true;
          run.RunStart = carton;
        }
        run.RunEnd = carton;
      } else {
        CloseDuplicateRun(DuplicateCartonText, run.RunOpen, run.RunStart, run.RunEnd);
      }
    }
    // Stored after the comparison, otherwise the range would find itself and report each of its
    // cartons as a duplicate.
    run.Groups.push_back(prefix + std::to_string(first) + suffix + "||" + prefix + std::to_string(last) +
                         suffix + "||" + sum.CartonUnit);
    // A run still open at the end of the range is closed here, so runs do not extend across two
    // ranges.
    CloseDuplicateRun(DuplicateCartonText, run.RunOpen, run.RunStart, run.RunEnd);
  }
  if (rowCount > 0 && mark != "B") {
    if (!(Global.Settings.On("CalContainerNo") && !text.empty() && Trim(text)[0] == '#')) {
      sum.Slot(0).Value += rowCount;
      sum.Count = std::max(sum.Count, 1);
      sum.Slot(0).Unit.clear();
      // Slot 0 holds the total over all units, slots 1 to CartonUnitCount the share of each unit.
      // Before a unit has been named there are no such slots and only the total grows.
      for (int slot = 1; slot <= sum.CartonUnitCount; ++slot)
        if (sum.Slot(slot).Unit == sum.CartonUnit) {
          sum.Slot(slot).Value += rowCount;
          break;
        }
    }
  }
  // A text such as "C/NO" names the unit "C" for the following cartons of this column. A unit that
  // comes back reuses its slot.
  if (count <= 0) {
    const std::string upper = Big5UpperCase(text);
    std::size_t at = Big5Find(upper, "/NO");
    if (at == std::string::npos) at = Big5Find(upper, "\\NO");
    if (at != std::string::npos) {
      sum.CartonUnit = Trim(upper.substr(0, at));
      bool known = false;
      for (int slot = 1; slot <= sum.CartonUnitCount; ++slot)
        known = known || sum.Slot(slot).Unit == sum.CartonUnit;
      if (!known) {
        ++sum.CartonUnitCount;
        sum.Slot(sum.CartonUnitCount) = FieldSumSlot{0, sum.CartonUnit};
      }
    }
  }
  return true;
}

std::vector<std::string> SumTotals::BuildCartonStatistics() const {
  std::vector<std::string> lines{LocalizeWording("   箱號統計資料"_b5),
                                 LocalizeWording(" n 表示箱號的數字"_b5), ""};
  for (const FieldSum& sum : Sums) {
    if (sum.CartonStats.empty()) continue;
    std::size_t width = 0;
    for (const auto& stat : sum.CartonStats) width = std::max(width, stat.Pattern.size());
    for (const auto& stat : sum.CartonStats) {
      std::string count = std::to_string(stat.Count);
      // Patterns are right-aligned to the widest one and counts to five places, so 12 is written
      // with three spaces before it.
      lines.push_back(std::string(width + 1 - stat.Pattern.size(), ' ') + stat.Pattern +
                      std::string(count.size() < 5 ? 5 - count.size() : 0, ' ') + count + stat.Unit);
    }
    // Only the first column that has statistics is listed.
    break;
  }
  return lines;
}

}  // namespace vyr
