// The checks after the sum: the header's check amount and net weights
// against the items' totals, cartons numbered twice, inspection mode 8 for
// goods tax, special goods tax and the condensed list, and the tax or
// statistical methods the items use. Only the inspection-mode questions
// change data, on the user's Yes.
#include "editors/formula/sum/PostSumChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/declaration/TariffNotes.h"
#include "common/files/FileHelpers.h"
#include "common/text/CodeTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextWrap.h"
#include "common/text/Wording.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/formula/EntryParameters.h"
#include "editors/formula/sum/SumHeader.h"
#include "editors/formula/sum/SumTotals.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// A role that yields no positive form number matches nothing, so an unassigned role cannot be
// taken for the current form.
bool IsFormOfRole(const BodyEditor& editor, const char* code) {
  const int form = Global.Roles.EntryField(code);
  return form > 0 && editor.CurrentFormNo == form;
}

bool IsFocForm(const BodyEditor& editor) {
  return IsFormOfRole(editor, "AF04") || IsFormOfRole(editor, "AF05") || IsFormOfRole(editor, "AF06");
}

// Whether the master form defines the header entry: a role may point at an
// entry number the form does not have, and a check that compares a missing
// entry would report 0 on every sum. A master form whose entry dictionary
// cannot be read is taken at its word.
bool FormHasEntry(int entryNo) {
  // An unassigned role yields no positive entry number, so it counts as absent and the dictionary
  // is not opened for it.
  if (entryNo <= 0) return false;
  try {
    Table entries("CB21", Global.WorkMainPath);
    entries.SetOpenMode(OpenMode::ReadOnly);
    entries.Open();
    return entries.Locate("EntryNo", {entryNo});
  } catch (const DbError&) {
    return true;
  }
}

// The entry of the invoice's check amount: EY31 of an export, else EY30.
bool HasCheckAmountEntry() {
  return FormHasEntry(Global.Roles.EntryField(Global.IEType == "E" ? "EY31" : "EY30"));
}

// The check amount the invoice checks compare: with fees included in the
// header's amounts the plus fees come off and the minus fees back on.
double FeeAdjustedCheckAmount(DataSet* entry, const EntryParameters& params) {
  if (!params.FeesIncluded) return params.CheckTotal;
  // With a check total of 1000, plus fees of 50 and minus fees of 20, the amount compared is 1000
  // - 50 + 20 = 970.
  return params.CheckTotal - HeaderNumber(entry, "EY25") + HeaderNumber(entry, "EY26");
}

// A weight with 6 decimals, trailing zeros dropped.
std::string WeightText(double weight) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", weight);
  return StripNumberZeros(text);
}

// The tolerance matches the 6 decimals WeightText shows. Sums of doubles such as 0.1 + 0.2 miss
// 0.3 by a tiny binary error, and an exact comparison would report two weights that print the
// same.
bool SameWeight(double a, double b) { return std::fabs(a - b) < 0.000001; }

bool IsInspectionRule(const std::string& rule, char letter) { return rule.find(letter) != std::string::npos; }

// Writes 8 into the header's inspection mode, or asks first.
void SetInspectionMode8(BodyEditor& editor, const std::string& lead, bool silent) {
  // Does nothing when there is no header table, when the role has no entry number, or when the
  // mode is 8 already. That last test comes before the question, so a second check that also wants
  // 8 does not ask again once the first has written it.
  DataSet* entry = editor.EntryTable;
  const int entryNo = Global.Roles.EntryField("EZ75");
  if (entry == nullptr || entryNo <= 0) return;
  const std::string mode = HeaderText(entry, "EZ75");
  if (mode == "8") return;
  // In silent mode the 8 is written without a question. Otherwise an answer other than Yes leaves
  // the header untouched.
  if (!silent) {
    const std::string text =
        lead + "\r\n目前在表頭資料的申請審驗方式為 "_b5 + (mode.empty() ? "空白"_b5 : mode) +
        "\r\n\r\n按 [是] 鈕將申請審驗方式改為 8，\r\n按 [否] 鈕不作更改，稍後自行調整。"_b5;
    if (ShowMessageBox(text, mtInformation, mbYes | mbNo) != mrYes) return;
  }
  WriteEntryField(*entry, entryNo, "8");
}

// Reads from the row the editor stands on, so a caller that means a certain row must move there
// first. Text before or after the number is split off, and the number starts at 0.
double RowNumberOf(BodyEditor& editor, const char* code) {
  std::string prefix, unit;
  double number = 0;
  SplitNumberText(editor.GetFieldText(Global.Roles.BodyField(code)), prefix, number, unit);
  return number;
}

// Opens the CCCode rows of the code (the value bound) and stands on the
// first one valid on the date: started by then, and open-ended or not yet
// ended. False when none is.
bool FindValidTariffRow(Query& query, const std::string& code, TDateTime date) {
  // The code is bound as a parameter and not pasted into the SQL text. On True the query stays on
  // the row found, and the callers read its Mode field straight from there, so the query must not
  // be moved in between.
  query.SetSQL("Select * From `CCCode` Where `CCCode` = :iCode");
  query.ParamByName("iCode").SetAsString(code);
  query.Open();
  for (query.First(); !query.Eof(); query.Next()) {
    Field& start = query.FieldByName("StartDate");
    Field& end = query.FieldByName("EndDate");
    // A row without a start date is never valid, while a row without an end date has no upper
    // limit. Both limits are inclusive: a row that starts or ends exactly on the date still
    // counts.
    if (start.IsNull() || start.AsDateTime() > date) continue;
    if (!end.IsNull() && end.AsDateTime() < date) continue;
    return true;
  }
  return false;
}

}  // namespace

// Shared by the invoice check and the FOC check. The prefix opens the message, and each lead is
// the text put in front of its amount. Both amounts are formatted with the same number of decimals
// so that they can be read against each other.
void ReportInvoiceTotalMismatch(SumTotals& sums, const std::string& prefix, const std::string& checkLead,
                                const std::string& itemLead, double itemTotal, double checkAmount,
                                int decimals) {
  if (checkAmount == itemTotal || !sums.ShowMessages) return;
  const auto amount = [decimals](double value) {
    return QuantityToText("", "", decimals, value, -1, false, "");
  };
  ShowMessageBox(prefix + "發票總金額與商品明細總金額不相等 !\r\n發票總金額："_b5 + checkLead +
                     amount(checkAmount) + "\r\n明細總金額："_b5 + itemLead + amount(itemTotal),
                 mtWarning, mbOK);
}

void CheckInvoiceTotals(SumTotals& sums, const EntryParameters& params) {
  BodyEditor& editor = sums.Editor();
  const EditorSwitches& sw = editor.Switches;
  if (editor.CurBodyType() != "I") return;
  const double check = FeeAdjustedCheckAmount(editor.EntryTable, params);
  // The FOC forms are left to CheckFocTotal, which tests the same condition the other way round,
  // so one sum is not compared by both. HasCheckAmountEntry stands last because it opens a table,
  // which the cheaper tests before it often spare.
  if (sw.Active("FM42") && !IsFocForm(editor) && !params.ParameterValuesNotComputed &&
      HasCheckAmountEntry()) {
    // The field is needed here for its number of decimals alone, since the total itself is already
    // in sums.ItemTotal. IV04 stands in when IV32 has no field or points at F0.
    std::string field = Global.Roles.BodyField("IV32");
    if (field.empty() || field == "F0") field = Global.Roles.BodyField("IV04");
    const int decimals = editor.LoadFieldAttributes(field).Decimal;
    // The text "Leading" is not printed in front of the amount. Any other check total text is
    // shown as it stands.
    const std::string checkLead = params.CheckTotalText == "Leading" ? std::string() : params.CheckTotalText;
    ReportInvoiceTotalMismatch(sums, {}, checkLead, sums.ItemTotalLead, sums.ItemTotal, check, decimals);
  }
}

// Compares the total of the IV67 column with the same fee-adjusted amount that CheckInvoiceTotals
// uses, but on the FOC forms. The total is read from the first total line of the body. If there is
// none, foc stays 0 and a check amount other than 0 is reported.
void CheckFocTotal(SumTotals& sums, const EntryParameters& params) {
  BodyEditor& editor = sums.Editor();
  const double check = FeeAdjustedCheckAmount(editor.EntryTable, params);
  if (editor.Switches.Active("FM44") && IsFocForm(editor) && HasCheckAmountEntry()) {
    const std::string field = Global.Roles.BodyField("IV67");
    const int decimals = editor.LoadFieldAttributes(field).Decimal;
    double foc = 0;
    {
      // The inner block ends the batch update before the message box opens. Inside it the body is
      // left on its last row, and the IsEmpty test keeps Last away from a body without rows.
      BatchUpdate batch(editor);
      if (sums.ReadTotalLines(field, false) && !sums.WorkLines.empty()) {
        std::string prefix, unit;
        SplitNumberText(sums.WorkLines[0], prefix, foc, unit);
      }
      if (!editor.DataTable().IsEmpty()) editor.DataTable().Last();
    }
    ReportInvoiceTotalMismatch(sums, "FOC ", {}, {}, foc, check, decimals);
  }
}

void CheckTotalNetWeight(SumTotals& sums, const EntryParameters& params, int parameter) {
  if (!sums.ShowMessages) return;
  // The parameter picks the weights to compare with the items' sum: 10 the check weight, 20 the
  // declared weight, 30 both, 40 whichever of three header weights are filled in. Any other value
  // counts as 10.
  if (parameter != 10 && parameter != 20 && parameter != 30 && parameter != 40) parameter = 10;
  // A weight the master form has no entry for is not compared.
  const bool hasCheck = FormHasEntry(10897), hasDeclared = FormHasEntry(Global.Roles.EntryField("EY47"));
  // Comparing both needs both entries, so 30 falls back to the one the form has. With the check
  // entry alone it becomes 10, otherwise 20. If neither exists it becomes 20 as well, and the next
  // line then ends the check.
  if (parameter == 30 && !(hasCheck && hasDeclared)) parameter = hasCheck ? 10 : 20;
  if ((parameter == 10 && !hasCheck) || (parameter == 20 && !hasDeclared)) return;
  const double checkWeight = params.Entry10897, declared = params.DeclarationNetWeight;
  const double items = sums.ItemsNetWeight;
  const std::string itemsLine = "細項淨重加總："_b5 + WeightText(items);
  std::string text;
  if (parameter == 10 && !SameWeight(checkWeight, items)) {
    text = "總淨重不符 !\r\n核對用總淨重："_b5 + WeightText(checkWeight) + "\r\n" + itemsLine;
  } else if (parameter == 20 && !SameWeight(declared, items)) {
    text = "總淨重不符 !\r\n報單的總淨重："_b5 + WeightText(declared) + "\r\n" + itemsLine;
  } else if (parameter == 30 && (!SameWeight(checkWeight, items) || !SameWeight(declared, items))) {
    text = "總淨重不符 !\r\n核對用總淨重："_b5 + WeightText(checkWeight) + "\r\n報單的總淨重："_b5 +
           WeightText(declared) + "\r\n" + itemsLine;
  } else if (parameter == 40) {
    // This case also takes in the packing list's weight and skips weights that are not above 0.
    // With items of 120.5, a check weight of 120.5, a declared weight of 121 and a packing weight
    // of 0, the message lists the declared weight alone.
    const double packing = HeaderNumber(sums.Editor().EntryTable, "EY12");
    const std::pair<std::string, double> weights[] = {
        {"核對用總淨重："_b5, checkWeight}, {"報單的總淨重："_b5, declared}, {"裝箱單總淨重："_b5, packing}};
    std::string lines;
    for (const auto& [label, weight] : weights)
      if (weight > 0 && !SameWeight(weight, items)) lines += label + WeightText(weight) + "\r\n";
    if (!lines.empty()) text = "總淨重不符 !\r\n"_b5 + lines + itemsLine;
  }
  if (!text.empty()) ShowMessageBox(text, mtWarning, mbOK);
}

// Turns the quantity totals of the invoice and of the packing list into one text each and compares
// the texts. Differences in spelling or number format therefore count as differences too, not just
// different quantities.
void CheckInvoicePackingQty(SumTotals& sums) {
  BodyEditor& editor = sums.Editor();
  const EditorSwitches& sw = editor.Switches;
  if (!sw.Active("FM41") || !sums.ShowMessages) return;
  const int parameter = sw.Parameter("FM41");
  const std::string& type = editor.CurBodyType();
  // Parameter 1 limits the check to sums of the invoice and 2 to sums of the packing list. With
  // other values it runs after either.
  if ((parameter == 1 && type != "I") || (parameter == 2 && type != "P")) return;
  // The total lines of a body, sorted and joined; the body shown is read
  // as it stands, the other one from the work folder.
  const auto joined = [&](const char* bodyType, const char* tableName, const char* role) {
    std::vector<std::string> lines;
    try {
      // The body on screen may hold changes that are not in the work folder yet, so it is read
      // from the editor's own table. The other body is opened read-only from its file.
      if (type == bodyType) {
        lines = ReadTotalLinesOf(editor.DataTable(), Global.Roles.BodyField(role));
      } else {
        Table other(tableName, Global.WorkDataPath);
        other.SetOpenMode(OpenMode::ReadOnly);
        other.Open();
        lines = ReadTotalLinesOf(other, Global.Roles.BodyField(role));
      }
    } catch (const DbError&) {
      // A body that cannot be read has no total lines.
    }
    for (std::string& line : lines) line = Trim(line);
    // Sorting makes the order of the total lines irrelevant: "5 KGS" and "10 PCS" give the same
    // joined text whichever came first. Two bodies without total lines give two empty texts and
    // pass.
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "&&") + line;
    return text;
  };
  const std::string invoice = joined("I", "Item", "IV01");
  const std::string packing = joined("P", "Packing", "PK03");
  if (invoice == packing) return;
  ShowMessageBox("加總後發票與裝箱單的數量不符 !"_b5 + "\r\n" + "發　票數量："_b5 + invoice + "\r\n" +
                     "裝箱單數量："_b5 + packing,
                 mtWarning, mbOK);
}

// Shows the cartons numbered twice, which were collected in sums before this call, and offers to
// save a long list to a text file. The list is cleared at the end so that it is not shown again
// with the next one.
void ReportDuplicateCartons(SumTotals& sums) {
  BodyEditor& editor = sums.Editor();
  const int fi41 = editor.Switches.Parameter("FI41");
  if (!editor.Switches.Active("FM25") || editor.CurBodyType() != "P" || fi41 == 241 || fi41 == 242 ||
      fi41 == 261 || fi41 == 262 || !sums.DuplicateCartons)
    return;
  const std::string message = "箱號重複："_b5 + Trim(sums.DuplicateCartonText);
  // Lengths here are bytes, not characters. A short message fits one box. A longer one is wrapped
  // at 40 and, above 600 bytes, at 80, which keeps the box from growing too tall, and only then is
  // saving offered.
  if (message.size() <= 50) {
    ShowMessageBox(message, mtWarning, mbOK);
  } else {
    std::vector<std::string> lines;
    WrapTextBig5(message, message.size() > 600 ? 80 : 40, lines, true, false, false);
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
    text += "\r\n\r\n是否要將錯誤訊息存檔 ?\r\n要存請按 [是] 鈕，不存按 [否]。"_b5;
    if (ShowMessageBox(text, mtWarning, mbYes | mbNo) == mrYes) {
      std::string file;
      std::size_t from = 0;
      const std::string& duplicates = sums.DuplicateCartonText;
      // Cuts the list at its commas and writes one number a line. For "3,5," the parts are "3",
      // "5" and an empty rest after the last comma. That rest is dropped, while an empty part in
      // the middle stays as a blank line. The loop ends because from moves past the end after the
      // last part.
      while (from <= duplicates.size()) {
        std::size_t comma = duplicates.find(',', from);
        if (comma == std::string::npos) comma = duplicates.size();
        const std::string part = Trim(duplicates.substr(from, comma - from));
        if (!(comma == duplicates.size() && part.empty())) file += part + "\r\n";
        from = comma + 1;
      }
      const std::string folder = UserDataFolder();
      const std::string name =
          AddPathBackslash(folder) + "箱號重複"_b5 + FormatDateTimeGeneral("yyyymmddhhnn", Now()) + ".TXT";
      std::error_code error;
      // The error code keeps create_directories from throwing. Its result is not looked at,
      // because a folder that could not be made shows up as a failed write on the next line, and
      // the user is told so.
      std::filesystem::create_directories(ToFsPath(folder), error);
      const bool saved = WriteFileAtomically(name, file).Ok;
      ShowMessageBox(saved ? "已存檔至 "_b5 + name : "存檔失敗 !"_b5, mtWarning, mbOK);
    }
  }
  sums.DuplicateCartonText.clear();
}

// Asks for mode 8 on behalf of one tariff rule: T in the rule stands for goods tax, L for special
// goods tax, and force takes both as given. The two Asked flags are global, so a question answered
// with No does not come back for the next row or the next call while the flag stays set.
void CheckInspectionMode8(SumTotals& sums, const std::string& code, const std::string& rule, bool force) {
  BodyEditor& editor = sums.Editor();
  if (!editor.Switches.Active("FM48") || Global.IEType == "E") return;
  // Parameter 1 of FM48 makes the change without a question.
  const bool silent = editor.Switches.Parameter("FM48") == 1;
  const std::string codeLine =
      code.empty() ? std::string() : "稅則："_b5 + FormatCCCCode(StripCodePunctuation(code)) + "\r\n";
  if (!Global.GoodsTaxInspectionAsked && (force || IsInspectionRule(rule, 'T'))) {
    SetInspectionMode8(editor, codeLine + "需徵進口貨物稅時，申請審驗方式應為 8。"_b5, silent);
    Global.GoodsTaxInspectionAsked = true;
  }
  if (!Global.SpecialTaxInspectionAsked && (force || IsInspectionRule(rule, 'L'))) {
    // The goods tax step above may just have written 8, so the mode is read afresh here, and the
    // unit value is worked out only if it is still something else.
    if (HeaderText(editor.EntryTable, "EZ75") != "8") {
      const double quantity = RowNumberOf(editor, "IV09");
      // The unit value is IV44 divided by IV09 of the current row, and a quantity of 0 gives 0
      // instead of a division by zero. An amount of 1000000 for 2 pieces gives 500000 and asks,
      // while 960000 for 2 gives exactly 480000 and does not.
      const double unitValue = quantity != 0 ? RowNumberOf(editor, "IV44") / quantity : 0;
      if (unitValue > 480000)
        SetInspectionMode8(
            editor, codeLine + "需徵進口特種貨物及勞務稅(奢侈稅)時，\r\n申請審驗方式應為 8。"_b5, silent);
    }
    Global.SpecialTaxInspectionAsked = true;
  }
}

// Decides in two stages. If the permit data already in sums names one of the taxes, that is enough
// and no row is read. If it found a tariff code but neither tax, there is nothing to ask. Only
// when no code was found are the rows looked up one by one. ListTariffPermitRules fills these
// permit fields, so it has to run before this check to be of use to it.
void CheckGoodsTaxInspectionMode(SumTotals& sums, TDateTime importDate) {
  BodyEditor& editor = sums.Editor();
  if (!editor.Switches.Active("FM48") || Global.IEType == "E" || editor.CurBodyType() != "I") return;
  if (sums.Permits.GoodsTax || sums.Permits.SpecialTax) {
    CheckInspectionMode8(sums, {}, {}, true);
    return;
  }
  if (sums.Permits.CodeFound || HeaderText(editor.EntryTable, "EZ75") == "8") return;
  // Without the tariff table there is no rule to ask by.
  try {
    const auto db = FindDatabase("");
    if (!db || !db->TableExists("CCCode")) return;
  } catch (const DbError&) {
    return;
  }
  DataSet& body = editor.DataTable();
  const std::string tariff = Global.Roles.BodyField("IV25");
  {
    BatchUpdate batch(editor);
    // SetRecNo counts rows from 1, unlike FieldTextAt in the other loops, which counts from 0. The
    // row must be made current because GetFieldText here, and RowNumberOf further down, read the
    // current row.
    for (int row = 1; row <= body.RecordCount(); ++row) {
      // Once both questions are settled the remaining rows could not raise another one, so their
      // tariff lookups are saved.
      if (Global.GoodsTaxInspectionAsked && Global.SpecialTaxInspectionAsked) break;
      if (row % 10 == 0) editor.ShowProgress(row, body.RecordCount());
      body.SetRecNo(row);
      // Total lines, headings and continuation lines have no item number and carry no tariff code
      // of their own to check.
      if (!IsItemNumberMark(Trim(editor.GetFieldText(editor.RowMarkField())))) continue;
      const std::string code = StripCodePunctuation(Trim(editor.GetFieldText(tariff)));
      if (code.empty()) continue;
      // A new query for each row, since FindValidTariffRow sets its SQL and opens it anew.
      Query query;
      if (FindValidTariffRow(query, code, importDate))
        CheckInspectionMode8(sums, code, Trim(query.FieldByName("Mode").AsString()), false);
    }
    editor.ShowProgress(0, 0);
  }
  if (!body.IsEmpty()) body.Last();
}

// Applies to the condensed form alone, the one role AF01 points at. It does not look at the tax
// rules or the Asked flags, so it asks after each sum until the mode is 8 or the user says Yes.
void CheckCondensedInspectionMode(SumTotals& sums) {
  BodyEditor& editor = sums.Editor();
  if (!editor.Switches.Active("FM48") || !IsFormOfRole(editor, "AF01")) return;
  SetInspectionMode8(editor, "使用濃縮表時，申請審驗方式應為 8。"_b5, editor.Switches.Parameter("FM48") == 1);
}

// Collects the different tax or statistical methods of the rows and writes them to header entry
// 10901 without asking. Exports use the IV26 column, other declarations IV33.
void WriteTaxMethodStatistics(SumTotals& sums) {
  BodyEditor& editor = sums.Editor();
  if (editor.EntryTable == nullptr) return;
  DataSet& body = editor.DataTable();
  const Field* field = body.FindField(Global.Roles.BodyField(Global.IEType == "E" ? "IV26" : "IV33"));
  // The set drops duplicates and sorts as text, so rows with 50, 31 and 50 give "31,50".
  std::set<std::string> methods;
  for (int row = 0; field != nullptr && row < body.RecordCount(); ++row)
    if (const std::string value = Trim(body.FieldTextAt(row, field->Index())); !value.empty())
      methods.insert(value);
  std::string text;
  for (const std::string& method : methods) text += (text.empty() ? "" : ",") + method;
  // Written even when the text is empty, so that methods from an earlier sum do not stay behind
  // after the rows have lost theirs.
  WriteEntryField(*editor.EntryTable, 10901, text);
}

// Copies the user's remembered yes or no on preferential rates into the rows' flag column. It goes
// over the rows twice: first to see whether any row would get a value, so that the user is not
// asked for nothing, and after a Yes to write the values.
void OfferPreferentialRates(SumTotals& sums) {
  BodyEditor& editor = sums.Editor();
  if (!Global.Settings.On("EDILDCSCountryQuery") || editor.OldPTSelect.empty()) return;
  DataSet& body = editor.DataTable();
  const std::string flag = Global.Roles.BodyField("IY00");
  if (flag.empty() || body.FindField(flag) == nullptr) return;
  const std::string tariff = Global.Roles.BodyField("IV25"), country = Global.Roles.BodyField("IV59");
  // The first decision remembered for the row's code and country, when its
  // preference flag is still empty.
  const auto decisionOf = [&]() -> const BodyEditor::PreferenceChoice* {
    const std::string code = StripCodePunctuation(Trim(editor.GetFieldText(tariff)));
    // A flag that is already filled is kept, whoever set it, and a row without a tariff code
    // cannot be matched. Both passes use this function, so they agree on which rows qualify.
    if (code.empty() || !Trim(editor.GetFieldText(flag)).empty()) return nullptr;
    const std::string origin = Trim(editor.GetFieldText(country));
    for (const BodyEditor::PreferenceChoice& choice : editor.OldPTSelect)
      if (StripCodePunctuation(choice.TariffCode) == code && Trim(choice.CountryCode) == origin)
        return &choice;
    return nullptr;
  };
  BatchUpdate batch(editor);
  bool found = false;
  // Stops at the first row with a decision, since one is enough to justify the question.
  for (int row = 1; row <= body.RecordCount() && !found; ++row) {
    if (row % 10 == 0) editor.ShowProgress(row, body.RecordCount());
    body.SetRecNo(row);
    found = decisionOf() != nullptr;
  }
  editor.ShowProgress(0, 0);
  if (!found || ShowMessageBox("要將是否使用優惠稅率的決定\r\n寫至[是否優惠]欄嗎 ?"_b5, mtConfirmation,
                               mbYes | mbNo) != mrYes)
    return;
  for (int row = 1; row <= body.RecordCount(); ++row) {
    if (row % 10 == 0) editor.ShowProgress(row, body.RecordCount());
    body.SetRecNo(row);
    if (const BodyEditor::PreferenceChoice* choice = decisionOf())
      editor.SetFieldText(flag, choice->Use ? "Y" : "N");
  }
  editor.ShowProgress(0, 0);
}

void CheckTaxTotalLimit(SumTotals& sums) {
  BodyEditor& editor = sums.Editor();
  if (!editor.Switches.Active("FM50") || !sums.ShowMessages) return;
  // The parameter counts in units of 100000: a value of 5 sets the limit at 500000. A total
  // exactly at the limit is not reported.
  const double limit = static_cast<double>(editor.Switches.Parameter("FM50")) * 100000;
  if (HeaderNumber(editor.EntryTable, "EY62") > limit)
    ShowMessageBox("稅費合計大於 "_b5 + MoneyText(0, limit) + " 臺幣"_b5, mtInformation, mbOK);
}

// Compares net weights in one of two ways. When there is no weight to apportion, or EY82 holds
// something other than N, the rows are added up and held against the body's total line. Otherwise
// the header's weight to apportion (EY21) is compared with the declared one (EY47).
void CheckNetWeightTotals(SumTotals& sums) {
  BodyEditor& editor = sums.Editor();
  if (!editor.Switches.Active("FM43") || !sums.ShowMessages) return;
  DataSet* entry = editor.EntryTable;
  const std::string toApportion = HeaderText(entry, "EY21"), apportion = HeaderText(entry, "EY82");
  std::string text;
  if (toApportion.empty() || (!apportion.empty() && apportion != "N")) {
    const std::string field = Global.Roles.BodyField("IV24");
    if (!sums.ReadTotalLines(field, false) || sums.WorkLines.empty()) return;
    std::string prefix, unit;
    double total = 0;
    SplitNumberText(sums.WorkLines[0], prefix, total, unit);
    // WorkLines is a scratch list shared through sums, so it is emptied once the total has been
    // taken from it.
    sums.WorkLines.clear();
    if (total <= 0) return;
    DataSet& body = editor.DataTable();
    const Field* column = body.FindField(field);
    const Field* mark = body.FindField(editor.RowMarkField());
    double rows = 0;
    for (int row = 0; column != nullptr && row < body.RecordCount(); ++row) {
      // Rows whose mark the sum passes over must be left out here too, or the rows' weight would
      // differ from the total by exactly those rows.
      if (mark != nullptr && IsSumSkippedMark(Trim(body.FieldTextAt(row, mark->Index())))) continue;
      double weight = 0;
      SplitNumberText(body.FieldTextAt(row, column->Index()), prefix, weight, unit);
      rows += weight;
    }
    const TCellParam& attr = editor.LoadFieldAttributes(field);
    const std::string rowText = QuantityToText("", "", attr.Decimal, rows, -1, attr.UseDOZ, "");
    const std::string totalText = QuantityToText("", "", attr.Decimal, total, -1, attr.UseDOZ, "");
    // The texts are compared, not the numbers. Both went through the same formatting with the
    // field's own decimals, so rounding noise from adding up the rows does not count as a
    // mismatch.
    if (rowText != totalText)
      text = "淨重不符 !\r\n細項的淨重："_b5 + rowText + "\r\n總計的淨重："_b5 + totalText;
  } else if (HeaderNumber(entry, "EY21") != HeaderNumber(entry, "EY47")) {
    text = "淨重不符 !\r\n分配用的總淨重 <"_b5 + std::to_string(Global.Roles.EntryField("EY21")) +
           ".EY21>："_b5 + toApportion + "\r\n報單的總淨重　 <"_b5 +
           std::to_string(Global.Roles.EntryField("EY47")) + ".EY47>："_b5 + HeaderText(entry, "EY47");
  }
  if (!text.empty()) ShowMessageBox(text, mtWarning, mbOK);
}

// Walks the body once and collects three lists: items whose description is too long (FM22), items
// in MTK without a width (FM23) and items without a price (FM24). A description can run over
// several rows, so its length is known only when the next item, a heading or the end closes it.
void CheckItemDetails(SumTotals& sums) {
  BodyEditor& editor = sums.Editor();
  const EditorSwitches& sw = editor.Switches;
  const bool lengths = sw.Active("FM22"), widths = sw.Active("FM23"), prices = sw.Active("FM24");
  if (!lengths && !widths && !prices) return;
  DataSet& body = editor.DataTable();
  const Field* markField = body.FindField(Global.Roles.BodyField("IV00"));
  if (markField == nullptr) return;
  const std::string description = Global.Roles.BodyField("IV03");
  // A negative parameter is raised to 0 first, because converted to an unsigned size it would
  // become a huge limit that no description could exceed.
  const std::size_t limit = static_cast<std::size_t>(std::max(sw.Parameter("FM22"), 0));
  // Caps each list so that a long declaration does not produce a message box too big to read.
  constexpr std::size_t kMostListed = 101;
  std::vector<std::string> longItems, noWidth, noPrice;
  // A field the body does not have reads as 0 with empty prefix and unit. For width and price that
  // means the item counts as not filled in.
  const auto numberOf = [&](int row, const char* code, std::string* prefixOut, std::string* unitOut) {
    const Field* field = body.FindField(Global.Roles.BodyField(code));
    std::string prefix, unit;
    double number = 0;
    if (field != nullptr) SplitNumberText(body.FieldTextAt(row, field->Index()), prefix, number, unit);
    if (prefixOut != nullptr) *prefixOut = Trim(prefix);
    if (unitOut != nullptr) *unitOut = unit;
    return number;
  };
  const Field* descField = body.FindField(description);
  const auto descriptionAt = [&](int row) {
    return descField != nullptr ? Trim(body.FieldTextAt(row, descField->Index())) : std::string();
  };
  // The item being read with its description; a heading's text waits for
  // the next numbered item.
  std::string openItem, text, heading;
  const auto join = [](std::string& to, const std::string& part) {
    if (!part.empty()) to += (to.empty() ? "" : " ") + part;
  };
  // Ends the item being read and records it if it is over the limit. Calling it with no item open
  // is harmless, which lets the first item, a heading and the end of the loop all use it.
  const auto close = [&] {
    if (lengths && !openItem.empty() && text.size() > limit && longItems.size() < kMostListed)
      longItems.push_back(openItem + "(" + std::to_string(text.size()) + ")");
    openItem.clear();
    text.clear();
  };
  for (int row = 0; row < body.RecordCount(); ++row) {
    const std::string mark = Trim(body.FieldTextAt(row, markField->Index()));
    // Nothing from the total line onwards belongs to an item. S rows are skipped without closing
    // the item, so text after them still joins it.
    if (mark == "T") break;
    if (mark == "S") continue;
    if (mark == "B") {
      // A heading ends the item before it. Its text replaces any heading still waiting, and rows
      // with an empty mark that follow it are passed over because no item is open.
      close();
      heading = descriptionAt(row);
    } else if (IsItemNumberMark(mark)) {
      close();
      openItem = mark;
      // The heading counts towards the first numbered item after it and no further. Heading
      // "SHIRTS", item 3 "COTTON" and a continuation row "BLUE" give "SHIRTS COTTON BLUE", 18
      // bytes with the joining spaces. With a limit of 15 the list shows "3(18)".
      text = heading;
      heading.clear();
      join(text, descriptionAt(row));
      std::string prefix, unit;
      numberOf(row, "IV27", &prefix, &unit);
      // The unit may stand before or after the number, so both sides of IV27 are tested for MTK.
      if (widths && (prefix == "MTK" || unit == "MTK") && numberOf(row, "IV10", nullptr, nullptr) <= 0 &&
          noWidth.size() < kMostListed)
        noWidth.push_back(mark);
      if (prices && numberOf(row, "IV02", nullptr, nullptr) <= 0 && noPrice.size() < kMostListed)
        noPrice.push_back(mark);
    } else if (mark.empty() && !openItem.empty()) {
      join(text, descriptionAt(row));
    }
  }
  // The last item has no following mark to close it, so it is closed here.
  close();
  const auto joined = [](const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& entry : list) out += (out.empty() ? "" : ", ") + entry;
    return out;
  };
  if (!longItems.empty()) {
    const std::string mode = HeaderText(editor.EntryTable, "EZ75");
    std::string message = "以下的細項資料長度超過 "_b5 + std::to_string(limit) +
                          " 個字。\r\n(括號內數值為該項目前的長度)\r\n\r\n"_b5 + joined(longItems) +
                          "\r\n\r\n[申請審驗方式]目前為 ("_b5 + (mode.empty() ? "空白"_b5 : mode) + ")";
    // With mode 8 already set there is nothing to change, and the list is shown as information
    // only. Otherwise a Yes writes 8 straight into the header.
    if (mode == "8") {
      ShowMessageBox(message, mtInformation, mbOK);
    } else {
      message += "\r\n\r\n按 [是] 鈕將申請審驗方式改為 8，\r\n按 [否] 鈕不作更改，稍後自行調整。"_b5;
      const int entryNo = Global.Roles.EntryField("EZ75");
      if (ShowMessageBox(message, mtInformation, mbYes | mbNo) == mrYes && editor.EntryTable != nullptr &&
          entryNo > 0)
        WriteEntryField(*editor.EntryTable, entryNo, "8");
    }
  }
  // ShowMessages holds back the two lists below. The length question above does not depend on it.
  if (!sums.ShowMessages) return;
  if (!noWidth.empty())
    ShowMessageBox("以下細項資料的幅寬必須輸入。\r\n\r\n"_b5 + joined(noWidth), mtInformation, mbOK);
  if (!noPrice.empty())
    ShowMessageBox("以下細項資料的單價必須輸入。\r\n\r\n"_b5 + joined(noPrice), mtInformation, mbOK);
}

namespace {

// True when the code table of the main database holds the code in its key
// column. A table that cannot be read throws: the check ends and the pass
// reports the error, rather than calling every code wrong.
bool CodeTableHolds(const char* table, const char* column, const std::string& code) {
  const auto db = FindDatabase("");
  if (!db || !db->TableExists(table)) ThrowDbError(DbErrorKind::TableMissing, table);
  Query query;
  // Table and column names cannot be bound as parameters and go into the SQL as they are, so they
  // must be constants from the code, as they are in the calls here. The code comes from the header
  // and is bound.
  query.SetSQL(std::string("Select 1 From `") + table + "` Where `" + column + "` = :Code");
  query.ParamByName("Code").SetAsString(code);
  query.Open();
  return !query.IsEmpty();
}

// One header code checked: more than 3 letters (said even in a batch run),
// then missing or not in its table.
void CheckHeaderCode(SumTotals& sums, const char* role, const char* table, const char* column,
                     const std::string& tooLong, const std::string& missing, const std::string& wrong) {
  const std::string code = HeaderText(sums.Editor().EntryTable, role);
  std::string text;
  if (code.size() > 3) {
    text = tooLong;
  } else if (!CodeTableHolds(table, column, code) && sums.ShowMessages) {
    text = code.empty() ? missing : wrong;
  }
  if (!text.empty()) ShowMessageBox(text, mtWarning, mbOK);
}

}  // namespace

// Checks the header's price terms and currency against their code tables, and the rows' values
// against the header. The parameter of FM21 chooses the parts: 0 or 1 the header codes, 10 the
// rows' currencies, 11 both of these, 111 these and the rows' price terms.
void CheckPriceTermsAndCurrency(SumTotals& sums) {
  BodyEditor& editor = sums.Editor();
  if (!editor.Switches.Active("FM21")) return;
  const int mode = editor.Switches.Parameter("FM21");
  const bool header = mode == 0 || mode == 1 || mode == 11 || mode == 111;
  const bool currencies = mode == 10 || mode == 11 || mode == 111;
  const bool terms = mode == 100 || mode == 101 || mode == 111;
  if (header) {
    CheckHeaderCode(sums, "EY24", "VYR05", "Code", "單價條件錯誤 (字數超過 3 字母) !"_b5,
                    "單價條件沒有輸入 !"_b5, "單價條件錯誤 !"_b5);
    CheckHeaderCode(sums, "EY00", "Currency", "Currency", "幣別錯誤 (字數超過 3 字母) !"_b5,
                    "幣別沒有輸入 !"_b5, "幣別錯誤 !"_b5);
    // The currency of the bill is checked for imports alone and may be left empty, unlike the two
    // codes above.
    if (Global.IEType == "I") {
      const std::string bill = HeaderText(editor.EntryTable, "EY34");
      if (bill.size() > 3) {
        ShowMessageBox("提單幣別錯誤 (字數超過 3 字母) !"_b5, mtWarning, mbOK);
      } else if (!bill.empty() && !CodeTableHolds("Currency", "Currency", bill) && sums.ShowMessages) {
        ShowMessageBox("提單幣別錯誤 !"_b5, mtWarning, mbOK);
      }
    }
  }
  if (Global.IEType == "E" || (!currencies && !terms) || !sums.ShowMessages) return;
  DataSet& body = editor.DataTable();
  const Field* mark = body.FindField("F1");
  const Field* currency = body.FindField(Global.Roles.BodyField("IV62"));
  const Field* term = body.FindField(Global.Roles.BodyField("IV61"));
  const std::string headerCurrency = HeaderText(editor.EntryTable, "EY00");
  const std::string headerTerm = HeaderText(editor.EntryTable, "EY24");
  std::string currencyItems, termItems;
  for (int row = 0; mark != nullptr && row < body.RecordCount(); ++row) {
    const std::string item = Trim(body.FieldTextAt(row, mark->Index()));
    if (!IsItemNumberMark(item)) continue;
    const auto at = [&](const Field* field) {
      return field ? Trim(body.FieldTextAt(row, field->Index())) : "";
    };
    // The comparison is on the trimmed text. An item with an empty currency differs from a filled
    // header and is listed as well.
    if (currencies && at(currency) != headerCurrency)
      currencyItems += (currencyItems.empty() ? "" : ",") + item;
    if (terms && at(term) != headerTerm) termItems += (termItems.empty() ? "" : ",") + item;
  }
  const auto show = [](const std::string& text) {
    std::vector<std::string> lines;
    // A long list of item numbers is wrapped at 50 bytes so that the box does not become wider
    // than the screen.
    if (text.size() > 50) {
      WrapTextBig5(text, 50, lines, true, false, false);
    } else {
      lines.push_back(text);
    }
    std::string wrapped;
    for (const std::string& line : lines) wrapped += (wrapped.empty() ? "" : "\r\n") + line;
    ShowMessageBox(wrapped, mtInformation, mbOK);
  };
  if (!currencyItems.empty()) show("表身項次："_b5 + currencyItems + " 的幣別與表頭尾的幣別不同 !"_b5);
  if (!termItems.empty()) show("表身項次："_b5 + termItems + " 的單價條件與表頭尾的單價條件不同 !"_b5);
}

void ListTariffPermitRules(SumTotals& sums, TDateTime date) {
  if (!sums.TariffItemListOn) return;
  // The list is taken over and the switch turned off before any work, so one collection is shown
  // at most once, even if the lookup fails. The clear is needed because a vector that was moved
  // from has no guaranteed content.
  const std::vector<std::string> codes = std::move(sums.TariffItemList);
  sums.TariffItemList.clear();
  sums.TariffItemListOn = false;
  // Without a date, today counts, cut to the whole day. With the time left in, a row whose end
  // date is today at midnight would already look expired in FindValidTariffRow.
  if (date <= 0) date = std::floor(Now());
  const bool import = Global.IEType == "I";
  std::vector<std::string> lines;
  int done = 0;
  for (const std::string& line : codes) {
    sums.Editor().ShowProgress(++done, static_cast<int>(codes.size()));
    // Each line holds the code in its first 15 characters, then one separator at index 15, then
    // the item numbers from index 16. A line with nothing after the separator gives an empty item
    // list.
    const std::string code = line.substr(0, std::min<std::size_t>(15, line.size()));
    const std::string items = line.size() > 16 ? line.substr(16) : std::string();
    lines.push_back("稅則："_b5 + code);
    lines.push_back("項次："_b5 + items);
    std::string notes;
    Query query;
    bool found = false;
    try {
      found = FindValidTariffRow(query, StripCodePunctuation(code), date);
    } catch (const DbError&) {
      // Without the tariff table no rule can be listed.
      return;
    }
    if (!found) {
      notes = "找不到此稅則"_b5;
    } else {
      sums.Permits.CodeFound = true;
      const std::string mode = query.FieldByName("Mode").AsString();
      // The flags are joined by or, so one code with T or L is enough and later codes without it
      // do not undo it.
      sums.Permits.GoodsTax = sums.Permits.GoodsTax || mode.find('T') != std::string::npos;
      sums.Permits.SpecialTax = sums.Permits.SpecialTax || mode.find('L') != std::string::npos;
      CollectTariffControlNotes(query, "N", "N", 54, false, true, true, notes);
      if (Trim(notes).empty()) notes = "沒有簽審規定"_b5;
    }
    for (const std::string& note : TextToLines(notes)) lines.push_back(note);
    lines.push_back({});
  }
  sums.Editor().ShowProgress(0, 0);
  const std::string other = import ? "[出口]"_b5 : "[進口]"_b5;
  // An import leaves out the notes that begin with the export label, and an export those with the
  // import label. A line shorter than the label simply compares unequal and stays.
  std::erase_if(lines, [&other](const std::string& l) { return l.compare(0, other.size(), other) == 0; });
  if (lines.empty()) return;
  MemoViewer memo;
  memo.Title = LocalizeWording("稅則的簽審規定"_b5);
  memo.Lines = std::move(lines);
  memo.Width = 500;
  memo.Height = 540;
  ShowMemoViewer(memo);
}

}  // namespace vyr
