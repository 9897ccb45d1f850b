// The sum-total pass in its order of steps, with the program-wide flags it
// holds while it computes kept in one scope, so that an error half-way
// leaves no flag set and no batch update open.
#include "editors/formula/sum/SumTotalPass.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/db/DatabaseErrors.h"
#include "common/declaration/CartonRanges.h"
#include "common/declaration/ExportValues.h"
#include "common/declaration/ImportValues.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/text/NumberTexts.h"
#include "common/text/TableWording.h"
#include "editors/body/AfterSumFills.h"
#include "editors/body/AutoSave.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/FieldExit.h"
#include "editors/body/RefLookup.h"
#include "editors/formula/BodyFormula.h"
#include "editors/formula/RowRoutines.h"
#include "editors/formula/sum/PostSumChecks.h"
#include "editors/formula/sum/RequiredFields.h"
#include "editors/formula/sum/SumHeader.h"
#include "editors/formula/sum/SumHooks.h"
#include "editors/formula/sum/SumTotals.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/system/Clock.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "session/datafile/DataFileLoading.h"

namespace vyr {

using namespace literals;

namespace {

// The flags the pass sets while it computes, and the batch updates it opens:
// all put back as they were when the pass leaves, however it leaves.
class SumPassScope {
 public:
  SumPassScope(BodyEditor& editor, BodyFormula& formula)
      : editor_(editor),
        formula_(formula),
        insideSum_(Global.SumPassRunning),
        busy_(Global.SystemBusy),
        dollarRerun_(formula.DollarRerun),
        inheritUnit_(editor.InheritUnit),
        batches_(editor.BatchUpdateCount()) {
    Global.SumPassRunning = true;
    Global.SystemBusy = true;
    formula.DollarRerun = false;
  }
  ~SumPassScope() {
    while (editor_.BatchUpdateCount() > batches_) {
      try {
        editor_.EndBatchUpdate();
      } catch (const DbError&) {
        // The batch's commit failed; the count went down all the same.
      }
    }
    editor_.ShowProgress(0, 0);
    Global.SumPassRunning = insideSum_;
    Global.SystemBusy = busy_;
    formula_.DollarRerun = dollarRerun_;
    editor_.InheritUnit = inheritUnit_;
  }
  SumPassScope(const SumPassScope&) = delete;
  SumPassScope& operator=(const SumPassScope&) = delete;

 private:
  BodyEditor& editor_;
  BodyFormula& formula_;
  bool insideSum_, busy_, dollarRerun_, inheritUnit_;
  int batches_;
};

bool IsImportFile() { return Global.IEType != "E"; }

// The rounding of import taxes at three decimals by the parameter of FI12:
// 100 rounds, 110 rounds up, anything else cuts the fourth decimal.
char FI12RoundingLetter(int parameter) { return parameter == 110 ? 'n' : parameter == 100 ? 'd' : 'c'; }

// The item's duty, tax and fee fields, which an import sums only after the
// duty step has computed them.
std::vector<std::string> TaxFieldList() {
  static const char* const kRoles[] = {"IV37", "IV38", "IV40", "IV41", "IV42", "IV43", "IV46", "IV48",
                                       "IV49", "IV50", "IV51", "IV52", "IV54", "IV56", "IV85", "IV64",
                                       "IV65", "IV63", "IV19", "IV81", "IV95", "IY02", "IV74"};
  std::vector<std::string> fields;
  for (const char* code : kRoles)
    if (const std::string field = Global.Roles.BodyField(code); !field.empty()) fields.push_back(field);
  fields.push_back("F803");
  for (const char* code : {"IV17", "IV18"})
    if (const std::string field = Global.Roles.BodyField(code); !field.empty()) fields.push_back(field);
  fields.push_back("F302");
  fields.push_back("F306");
  return fields;
}

// The method codes of the declaration and duty-paid quantities that the
// pass fills; the others fill only on leaving the invoice quantity.
bool IsPassQuantityMethod(int code) {
  return code == 140 || code == 141 || code == 144 || code == 145 || code == 150 || code == 151 ||
         code == 154 || code == 155;
}

void RunHeaderFormulas(BodyEditor& editor, const std::string& option) {
  const auto& run = InstalledDataFileLoadingHooks().RunEntryFormulars;
  if (!run) return;
  const std::string& type = editor.CurBodyType();
  const std::string mode = type == "P" ? "P" : type == "X" ? "T" : type == "T" ? "B" : "M";
  run(mode, option, true, Global.WorkDataPath);
  if (type == "X") run("XM", option, true, Global.WorkDataPath);
  if (editor.EntryTable != nullptr && editor.EntryTable->Active()) editor.EntryTable->Refresh();
}

// The declaration value of the header computed again from its parameters
// and the totals just copied there (the items and the condensed list, not
// while the header says not to compute); a simple sum does it only with its
// duties ticked. The warnings only with taxes and messages.
void RecomputeDeclarationValue(SumTotals& sums, const EntryParameters& params, const SumPassMode& mode,
                               bool withTaxes) {
  BodyEditor& editor = sums.Editor();
  const std::string& type = editor.CurBodyType();
  DataSet* entry = editor.EntryTable;
  if ((type != "I" && type != "S") || params.ParameterValuesNotComputed || entry == nullptr) return;
  if (!entry->Active()) entry->Open();
  if (mode.Simple && !mode.Duties) return;
  if (IsImportFile()) {
    const int fi06 = editor.Switches.Parameter("FI06");
    const bool fi06Wide = editor.Switches.Active("FI06") && (fi06 == 300 || fi06 == 310);
    LoadImportValueFields(entry);
    ComputeImportValues(withTaxes && sums.ShowMessages);
    SaveImportValueFields(entry, {}, sums.UpdateRegistry, !fi06Wide);
  } else {
    LoadExportValueFields(entry);
    ComputeExportFOB(withTaxes);
    SaveExportValueFields(entry, {}, sums.UpdateRegistry);
  }
}

// Setting DeleteExcludeF4: a heading "B" and the unnumbered rows under it
// (and those at the top) keep only their mark and description.
void ClearHeadingRowFields(BodyEditor& editor) {
  DataSet& body = editor.DataTable();
  BatchUpdate batch(editor);
  bool heading = true;
  for (int row = 1; row <= body.RecordCount(); ++row) {
    body.SetRecNo(row);
    const std::string mark = Big5UpperCase(Trim(editor.GetFieldText("F1")));
    std::int64_t number = 0;
    if (mark == "NIL" || mark == "N" || (TryTextToInt(mark, number) && number != -1)) {
      heading = false;
      continue;
    }
    if (mark == "B") heading = true;
    if (!heading) continue;
    body.Edit();
    for (int f = 0; f < body.FieldCount(); ++f) {
      const std::string name = body.Fields(f).FieldName();
      if (name != "F1" && name != "F4") body.Fields(f).Clear();
    }
    PostSumRow(body);
  }
}

// A value typed into a cell is formatted as the cell is left ("100" becomes
// "100PCS"), while an import stores values as it read them: the rows above
// the total block get the format a typed value gets, so that imported and
// typed items read alike. Values already formatted stay untouched. A number
// too wide for its field keeps its text: typed, it would show "nil" at once
// and be typed again; imported, it would be lost without a word. Nor does a
// packing quantity gain or lose its per-carton "@" here: typed, it follows
// the cartons the row held at that moment, and added afterwards it would
// multiply the quantity the import wrote by the cartons.
void FormatValuesAsTyped(SumTotals& sums, BodyFormula& formula) {
  BodyEditor& editor = sums.Editor();
  DataSet& body = editor.DataTable();
  const Field* markField = body.FindField(editor.RowMarkField());
  const int ruleRow = sums.FirstTotalRuleRow();
  const int lastRow = ruleRow > 0 ? ruleRow - 1 : body.RecordCount();
  BatchUpdate batch(editor);
  InheritedUnitMemory units(editor);
  for (int row = 1; row <= lastRow; ++row) {
    if (markField != nullptr) {
      const std::string mark = Trim(body.FieldTextAt(row - 1, markField->Index()));
      if (mark == "T" || mark == "S") continue;
    }
    body.SetRecNo(row);
    std::vector<std::pair<int, std::string>> changes;
    for (int f = 0; f < body.FieldCount(); ++f) {
      const std::string value = body.FieldTextAt(row - 1, f);
      if (Trim(value).empty()) continue;
      std::string formatted = FormatAsTyped(editor, formula, body.Fields(f).FieldName(), value, false);
      if (formatted != value && Trim(formatted) != "nil") changes.emplace_back(f, std::move(formatted));
    }
    if (changes.empty()) continue;
    body.Edit();
    for (const auto& [field, text] : changes) body.Fields(field).SetAsString(text);
    PostSumRow(body);
  }
}

// Sums every row again by the current modes into the block that the first
// sum prepared.
void SumIntoBlock(SumTotals& sums) {
  BodyEditor& editor = sums.Editor();
  DataSet& body = editor.DataTable();
  editor.InheritUnit = false;
  if (sums.ColumnSums(1, body.RecordCount(), false) && sums.LastItemRow > 0) {
    body.SetRecNo(sums.LastItemRow);
    sums.WriteTotalLines(true);
  }
  editor.InheritUnit = true;
}

// Sums only the fields given (by their defined modes).
void SumOnly(SumTotals& sums, const std::vector<std::string>& fields) {
  sums.RestrictSumModes(fields);
  SumIntoBlock(sums);
}

// Sums the field by its defined mode and the fields after it by the modes
// they have; the fields before it are left out.
void SumFromField(SumTotals& sums, const std::string& fieldName) {
  const Field* field = sums.Editor().DataTable().FindField(fieldName);
  if (field == nullptr) return;
  const auto at = static_cast<std::size_t>(field->Index());
  for (std::size_t f = 0; f < at && f < sums.SumModes.size(); ++f) sums.SumModes[f] = 'X';
  if (at < sums.SumModes.size() && at < sums.DefinedSumModes.size())
    sums.SumModes[at] = sums.DefinedSumModes[at];
  SumIntoBlock(sums);
}

// Setting VYRDebugMode: an import date missing or 30 days old, an export's
// declaration date missing or not today.
void RemindOfDates(SumTotals& sums, const EntryParameters& params) {
  if (!Global.Settings.On("VYRDebugMode") || !sums.ShowMessages || sums.Editor().CurBodyType() != "I") return;
  const TDateTime today = std::floor(Now());
  std::string text;
  if (IsImportFile()) {
    if (params.ImportDate <= 0) {
      text = "進口日期沒有輸入 !"_b5;
    } else if (std::floor(params.ImportDate) <= today - 30) {
      text = "進口日期("_b5 + FormatDateTimeGeneral("yyyy/mm/dd", params.ImportDate) + ")是 30 日之前 !"_b5;
    }
  } else if (params.DeclarationDate <= 0) {
    text = "報關日期沒有輸入 !"_b5;
  } else if (std::floor(params.DeclarationDate) != today) {
    text = "報關日期不是今天的日期 !"_b5;
  }
  if (!text.empty()) ShowMessageBox(text, mtInformation, mbOK);
}

// The rate field's definition in the data file loses its unit, so that the
// rate written without "%" is not given one back.
void ClearRateUnit(BodyEditor& editor, const std::string& field) {
  DataSet* defs = editor.FileFieldDefs;
  if (defs == nullptr) return;
  try {
    if (!defs->Active()) defs->Open();
    if (!defs->Locate("Type;FieldNo", {Variant(editor.CurBodyType()),
                                       Variant(static_cast<std::int64_t>(BodyFieldNumber(field)))}))
      return;
    defs->Edit();
    defs->FieldByName("UnitLength").SetAsInteger(0);
    defs->FieldByName("DefaultUnit").SetAsString("");
    PostSumRow(*defs);
  } catch (const DbError&) {
    // The definition keeps its unit.
  }
  editor.ClearAttributeCache();
}

// Setting EDIGoodsRateNo100: the goods-tax rate of an item taxed by
// quantity (IV75 "1" or "Y") loses its "%".
void RemoveQuantityRatePercent(BodyEditor& editor) {
  const std::string flag = Global.Roles.BodyField("IV75"), rate = Global.Roles.BodyField("IV45");
  const std::string item = Global.Roles.BodyField("IV00");
  DataSet& body = editor.DataTable();
  if (body.FindField(rate) == nullptr || body.FindField(flag) == nullptr) return;
  BatchUpdate batch(editor);
  bool cleared = false;
  for (int row = 1; row <= body.RecordCount(); ++row) {
    if (row % 10 == 0) editor.ShowProgress(row, body.RecordCount());
    body.SetRecNo(row);
    const std::string taxed = Trim(editor.GetFieldText(flag));
    if ((taxed != "1" && taxed != "Y" && taxed != "y") || !IsItemNumberMark(Trim(editor.GetFieldText(item))))
      continue;
    std::string text = editor.GetFieldText(rate);
    const std::size_t percent = text.find('%');
    if (percent == std::string::npos) continue;
    text[percent] = ' ';
    if (!cleared) ClearRateUnit(editor, rate);
    cleared = true;
    editor.SetFieldText(rate, text);
  }
  editor.ShowProgress(0, 0);
}

// A packing list whose goods-name field (PK16) is filled by step #30 but
// holds nothing asks whether to go on; false to stop the sum.
bool ConfirmCartonGoodsName(SumTotals& sums) {
  BodyEditor& editor = sums.Editor();
  if (IsBodyStepSuspended(30)) return true;
  const std::string field = Global.Roles.BodyField("PK16");
  DataSet& body = editor.DataTable();
  const Field* column = body.FindField(field);
  if (column == nullptr) return true;
  const TCellParam& attr = editor.LoadFieldAttributes(field);
  if (attr.SuspendFormular || attr.Formular.find("#30") == std::string::npos) return true;
  for (int row = 0; row < body.RecordCount(); ++row)
    if (!Trim(body.FieldTextAt(row, column->Index())).empty()) return true;
  if (!sums.ShowMessages) return true;
  return ShowMessageBox(
             "發現碼單的貨品名稱欄(P16)沒有資料，\r\n但是這欄的 [暫停公式] 沒有打勾。\r\n\r\n要繼續作完 [加總] 嗎 ?"_b5,
             mtConfirmation, mbYes | mbNo) == mrYes;
}

// Setting PAKGFromBatchKX: a packing row of one carton loses the "@" marks
// of its quantity and weights; a row of several cartons followed by a row
// whose quantity holds "@" gets a blank row between them.
void CleanBatchPackingRows(BodyEditor& editor) {
  DataSet& body = editor.DataTable();
  const std::string cartons = Global.Roles.BodyField("PK01"), quantity = Global.Roles.BodyField("PK03");
  BatchUpdate batch(editor);
  for (int row = 1; row <= body.RecordCount(); ++row) {
    if (row % 10 == 0) editor.ShowProgress(row, body.RecordCount());
    body.SetRecNo(row);
    int first = 0, last = 0;
    std::string prefix, suffix;
    if (ParseCartonRange(editor.GetFieldText(cartons), first, last, prefix, suffix) <= 1) {
      for (const char* code : {"PK03", "PK04", "PK05", "PK06"}) {
        const std::string field = Global.Roles.BodyField(code);
        std::string value = editor.GetFieldText(field);
        if (value.find('@') == std::string::npos) continue;
        std::replace(value.begin(), value.end(), '@', ' ');
        editor.SetFieldText(field, value);
      }
    } else if (row < body.RecordCount()) {
      body.SetRecNo(row + 1);
      if (editor.GetFieldText(quantity).find('@') != std::string::npos) {
        body.Insert();
        PostSumRow(body);
      }
    }
  }
  editor.ShowProgress(0, 0);
}

void ReportPassError(const DbError& error) {
  if (error.IsEngineError()) {
    ShowDBEngineError("SumTotalPass", error);
  } else {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
}

bool StructureIsSound(SumTotals& sums) {
  BodyEditor& editor = sums.Editor();
  DataSet& body = editor.DataTable();
  int headingRow = -1;
  bool headingPending = false;
  std::string misplaced;
  {
    BatchUpdate batch(editor);
    bool totalSeen = false;
    for (int row = 1; row <= body.RecordCount(); ++row) {
      body.SetRecNo(row);
      const std::string mark = GetInheritedFieldValue(body, editor.RowMarkField());
      if (mark == "T") {
        totalSeen = true;
      } else if (mark == "B") {
        headingRow = row;
        headingPending = true;
      } else if (totalSeen) {
        if (IsItemNumberMark(mark)) {
          misplaced = mark;
          break;
        }
      } else if (IsItemNumberMark(mark) || mark == "N") {
        headingPending = false;
      }
    }
  }
  // The structure is reported in every run, a batch run too: a file it
  // stops is not summed, and one with a bare heading is summed regardless.
  if (!misplaced.empty()) {
    ShowMessageBox("有表身資料在加總行後面 !\r\n\r\n項次："_b5 + misplaced + " 在加總行後面。"_b5, mtWarning,
                   mbOK);
    return false;
  }
  // An unpaid foreign CIF comes from the NT-dollar CIF and the rate.
  DataSet* entry = editor.EntryTable;
  const int foreignCif = Global.Roles.EntryField("EY66");
  if (entry != nullptr && foreignCif > 0 && HeaderNumber(entry, "EY66") == 0 &&
      HeaderNumber(entry, "EY67") > 0 && HeaderNumber(entry, "EY01") > 0)
    WriteEntryField(*entry, foreignCif,
                    FloatToPlainText(HeaderNumber(entry, "EY67") / HeaderNumber(entry, "EY01")));
  if (headingPending) {
    body.SetRecNo(headingRow);
    ShowMessageBox(
        "大品名 B 後面沒有表身細項資料 !\r\n\r\n第 "_b5 + std::to_string(headingRow) + " 行大品名有問題。"_b5,
        mtWarning, mbOK);
    body.Last();
  }
  return true;
}

// The validations of the item body and the condensed list in their order:
// FM45 the NT-dollar total above n million, FM50 the tax total, FM43 the
// net weights, FM22 to FM24 the items' details, FM47 n items or more on the
// body (a hint to use the condensed list).
void CheckSumLimits(SumTotals& sums) {
  BodyEditor& editor = sums.Editor();
  const EditorSwitches& sw = editor.Switches;
  const std::string& type = editor.CurBodyType();
  if (type != "I" && type != "S") return;
  const bool items = type == "I";
  if (items && sums.ShowMessages && sw.Active("FM45")) {
    const std::string amount = Global.Roles.BodyField("IV32"), invoice = Global.Roles.BodyField("IV04");
    if (!sums.ReadLastTotalLine(amount) && invoice != amount) sums.ReadLastTotalLine(invoice);
    const double total = (sums.WorkLines.empty() ? 0 : SumTotals::ReadRate(sums.WorkLines[0])) *
                         HeaderNumber(editor.EntryTable, "EY01");
    const int n = sw.Parameter("FM45");
    if (static_cast<double>(n) * 1000000 < total)
      ShowMessageBox("總金額大於 "_b5 + std::to_string(n) + " 百萬臺幣"_b5, mtInformation, mbOK);
    sums.WorkLines.clear();
  }
  if (items) CheckTaxTotalLimit(sums);
  if (items) CheckNetWeightTotals(sums);
  CheckItemDetails(sums);
  if (items && sums.ShowMessages && sw.Active("FM47")) {
    DataSet& body = editor.DataTable();
    const Field* item = body.FindField(Global.Roles.BodyField("IV00"));
    int count = 0;
    for (int row = 0; item != nullptr && row < body.RecordCount(); ++row)
      count += IsItemNumberMark(Trim(body.FieldTextAt(row, item->Index()))) ? 1 : 0;
    const int n = sw.Parameter("FM47");
    if (item != nullptr && count >= n)
      ShowMessageBox("表身項次數目超過 "_b5 + std::to_string(n) + " 項。\r\n請檢查是否須使用濃縮表。"_b5,
                     mtInformation, mbOK);
  }
}

void RunComputingSteps(SumTotals& sums, BodyFormula& formula, const SumPassMode& mode) {
  BodyEditor& editor = sums.Editor();
  DataSet& body = editor.DataTable();
  const EditorSwitches& sw = editor.Switches;
  const std::string& type = editor.CurBodyType();
  const bool itemLike = type == "I" || type == "S";
  const bool full = !mode.Simple;
  editor.InheritUnit = false;

  formula.Params = LoadEntryParameters(editor.EntryTable, Global.IEType, sw.Parameter("FI01"),
                                       sw.Parameter("FI06"), sw.Active("FI29"));
  editor.DecimalsCopied[0] = editor.DecimalsCopied[1] = false;
  if (sw.Active("FI55")) sums.VehicleCountToQuantity();
  if (type == "I" && sw.Active("FI05")) {
    sums.MakeDeclUnitPrice(false);
    if (IsPassQuantityMethod(sw.Parameter("FI05"))) sums.MakeDeclQuantity(false);
  }
  if (type == "X" && sw.Active("FI13") && IsPassQuantityMethod(sw.Parameter("FI13")))
    sums.MakeDeclQuantity(false);
  if (type == "I" && sw.Active("FI14") && IsPassQuantityMethod(sw.Parameter("FI14")))
    sums.MakeDutyPaidQuantity();
  sums.TariffItemListOn = sw.Active("FM03") && type == "I";
  if (sw.Active("FI46")) CopyDownBlankFields(editor);
  if ((full || mode.Renumber) && InstalledSumHooks().RenumberItems) InstalledSumHooks().RenumberItems(editor);
  if (full || mode.Recalculate) RecalcAllFormulas(formula);
  if (sw.Active("FI46")) CopyDownBlankFields(editor);
  if ((full || mode.Apportion) && type == "I") ClearSumComputedFields(formula);

  sums.LoadSumModes();
  if (full || mode.ColumnSums) {
    BatchUpdate batch(editor);
    sums.PrepareTotalBlock();
    if (IsImportFile() && itemLike) sums.ExcludeFromSum(TaxFieldList());
    if (sums.ColumnSums(1, body.RecordCount(), false) && sums.LastItemRow > 0) {
      body.SetRecNo(sums.LastItemRow);
      sums.WriteTotalLines(true);
    }
  }
  editor.InheritUnit = true;
  {
    BatchUpdate batch(editor);
    sums.CopyTotalsToEntry();
  }
  sums.ClearUnitSlots();
  if (sw.Active("FI07")) sums.SumPlusMinusRows();
  RunHeaderFormulas(editor, "CopyToEntry");
  RecomputeDeclarationValue(sums, formula.Params, mode, false);
  if (full || mode.Apportion) {
    sums.ApportionItemValues();
    sums.BalanceToEntryTotal();
  }
  // The spread duty-paid value leaves its remainder and original columns,
  // which the block sums again with the modes of the first sum.
  const auto hasRole = [&body](const char* code) {
    const std::string field = Global.Roles.BodyField(code);
    return !field.empty() && body.FindField(field) != nullptr;
  };
  if (hasRole("IV97") || hasRole("IV98")) {
    BatchUpdate batch(editor);
    SumIntoBlock(sums);
  }

  formula.DollarRerun = true;
  if (!IsImportFile() && sums.PerItemPromotionFee(formula.Params)) {
    sums.ComputeItemPromotionFees(formula.Params);
    const std::string fee = Global.Roles.BodyField("IV52");
    BatchUpdate batch(editor);
    sums.ClearTotalRowsOf(fee);
    SumFromField(sums, fee);
    sums.CopyTotalsToEntry();
  }
  if (IsImportFile() && itemLike) {
    if (sw.Active("FI32") || !(full || mode.Recalculate)) {
      RecalcAllFormulas(formula);
    } else {
      formula.DollarRerun = false;
      RecalcAllFormulas(formula);
      formula.DollarRerun = true;
    }
    if (full || mode.Duties) sums.ComputeItemDuties(formula.Params);
    BatchUpdate batch(editor);
    if (full || mode.ColumnSums) SumOnly(sums, TaxFieldList());
    sums.ComputeImportTaxes(false, formula.Params.ImportDate);
  } else {
    RecalcAllFormulas(formula);
  }
  formula.DollarRerun = false;

  if (sw.Active("FI01") && sw.Active("FI09") && HeaderText(editor.EntryTable, "EY82") == "Y" &&
      HeaderNumber(editor.EntryTable, "EY21") > 0 && NetWeightApportionCode(editor.EntryTable, sw) != 109 &&
      !IsImportFile() && itemLike && (full || mode.ColumnSums)) {
    if (const std::string field = Global.Roles.BodyField("IV27"); !field.empty()) {
      BatchUpdate batch(editor);
      SumOnly(sums, {field});
    }
  }
  Global.ETradeTotalCopied = false;
  if (sw.Active("FI34") && type == "I") sums.GenerateExtraFeeRows();
  if (sw.Active("FI11") && type == "I") WriteTaxMethodStatistics(sums);
  RunHeaderFormulas(editor, "");
  if (IsImportFile()) sums.ComputeImportTaxes(true, formula.Params.ImportDate);
  RecomputeDeclarationValue(sums, formula.Params, mode, true);
  if (full || mode.Apportion) sums.BalanceToEntryTotal();
  sums.UpdateFileMgrTotalQty();
  sums.UpdateFileMgrTaxAndWeights();
  try {
    body.Last();
  } catch (const DbError&) {
    // An empty table has no last row to go to.
  }
  if (sw.Active("FI28")) FillVerticalLine(editor);
  if (sw.Active("FI26") && type == "I") SetCustomsSectionEntry(editor);
  if (sw.Active("FI33") && type == "P" && Global.Roles.EntryField("EZ39") > 0 &&
      editor.EntryTable != nullptr) {
    std::string text;
    for (const std::string& line : sums.BuildCartonStatistics()) text += (text.empty() ? "" : "\r\n") + line;
    WriteEntryField(*editor.EntryTable, Global.Roles.EntryField("EZ39"), text);
  }
  if (Global.XNoMap2Found && type == "X" && !Global.ETradeTotalCopied && sums.HasPermitItemFlags())
    sums.SumPermitItemTotals();
  if (type == "I" || type == "S") CheckPriceTermsAndCurrency(sums);
  CheckInvoicePackingQty(sums);
  CheckInvoiceTotals(sums, formula.Params);
  if (sw.Active("FM49") && editor.IsDeclarationForm(true))
    CheckTotalNetWeight(sums, formula.Params, sw.Parameter("FM49"));
  CheckFocTotal(sums, formula.Params);
  ReportDuplicateCartons(sums);
  if (sums.SavedCartonParameter >= 0)
    editor.Switches.Set("FI41", sums.SavedCartonParameter, editor.Switches.Get("FI41").DoIt);
  CheckSumLimits(sums);
}

// The questions and reports after the pass has put its flags back.
void RunClosingChecks(SumTotals& sums, BodyFormula& formula) {
  BodyEditor& editor = sums.Editor();
  const EditorSwitches& sw = editor.Switches;
  ListTariffPermitRules(sums, IsImportFile() ? formula.Params.ImportDate : formula.Params.DeclarationDate);
  if (!Global.GoodsTaxInspectionAsked) CheckGoodsTaxInspectionMode(sums, formula.Params.ImportDate);
  if (!Global.SpecialTaxInspectionAsked) CheckGoodsTaxInspectionMode(sums, formula.Params.ImportDate);
  if (sw.Active("FM46") && sums.ShowMessages)
    ReportRequiredFields(editor, sw.Parameter("FM46"), editor.CurrentFormNo);
  CheckCondensedInspectionMode(sums);
  formula.TariffUnits.clear();
  OfferPreferentialRates(sums);
  LookupSessionOf(editor).ForgetReportedCodes();
  try {
    editor.DataTable().Last();
  } catch (const DbError&) {
    // An empty table has no last row to go to.
  }
}

}  // namespace

SumPassMode SumPassMode::SimpleFromSettings() {
  SumPassMode mode;
  mode.Simple = true;
  mode.Renumber = Global.Settings.On("STotReItemNo");
  mode.Recalculate = Global.Settings.On("STotReCalculate");
  mode.ColumnSums = Global.Settings.On("STotSumTotal");
  mode.Duties = Global.Settings.On("STotReDuty");
  mode.Apportion = Global.Settings.On("STotReDistribute");
  return mode;
}

bool SumTotalPass(SumTotals& sums, BodyFormula& formula, const SumPassMode& mode) {
  BodyEditor& editor = sums.Editor();
  Global.ValueSwitches.FI06Param = editor.Switches.Parameter("FI06");
  Global.FI12RoundingLetter = FI12RoundingLetter(editor.Switches.Parameter("FI12"));
  // Every pass reports each problem of the reference lookups once again.
  LookupSessionOf(editor).ResetWarnings();
  RemindOfDates(sums, LoadEntryParameters(editor.EntryTable, Global.IEType, editor.Switches.Parameter("FI01"),
                                          editor.Switches.Parameter("FI06"), editor.Switches.Active("FI29")));
  if (editor.ReadOnlyData) return false;
  editor.ClearAttributeCache();
  formula.TariffUnits.clear();
  sums.SumPassStarted = true;
  sums.Permits = {};
  if (!sums.HasItemData()) {
    if (!sums.HeadlessRun && sums.ShowMessages) ShowMessageBox("沒有資料可加總 !"_b5, mtWarning, mbOK);
    return false;
  }
  // Items typed or imported after the last sum's block are summed with
  // the others, not taken for rows of the block.
  try {
    sums.MoveItemsAboveTotalBlock();
  } catch (const DbError& error) {
    ReportPassError(error);
    return false;
  }
  if (!StructureIsSound(sums)) return false;
  const std::string& type = editor.CurBodyType();
  if (type == "P" && !ConfirmCartonGoodsName(sums)) return false;
  // The clean-ups below work on values as a typed value would stand.
  try {
    FormatValuesAsTyped(sums, formula);
  } catch (const DbError& error) {
    ReportPassError(error);
    return false;
  }
  if (type == "I" && Global.Settings.On("DeleteExcludeF4")) ClearHeadingRowFields(editor);
  if ((type == "I" || type == "S") && Global.Settings.On("EDIGoodsRateNo100"))
    RemoveQuantityRatePercent(editor);
  if (type == "P" && Global.Settings.On("PAKGFromBatchKX")) CleanBatchPackingRows(editor);
  try {
    {
      SumPassScope scope(editor, formula);
      RunComputingSteps(sums, formula, mode);
    }
    if (sums.SumNeeded != nullptr) *sums.SumNeeded = false;
    // The data file may be saved in advance (setting DBDAdvanceAutoSave);
    // the sum is not run again for it, and a headless run asks nobody.
    if (!sums.HeadlessRun)
      AdvanceAutoSave(Global.Settings.On("DBDAdvanceAutoSave"), Global.CurrentSlot, false, AutoSaveSteps{});
    RunClosingChecks(sums, formula);
  } catch (const DbError& error) {
    ReportPassError(error);
    return false;
  } catch (const std::exception& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
  editor.ClearAttributeCache();
  formula.TariffUnits.clear();
  return true;
}

}  // namespace vyr
