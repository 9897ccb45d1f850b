// Cell-entry fills and the clearing of computed fields.
#include "editors/formula/RowRoutines.h"

#include <algorithm>

#include "common/Global.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TableWording.h"
#include "editors/body/BodyEditor.h"
#include "editors/formula/BodyFormula.h"
#include "editors/formula/EntryParameters.h"
#include "editors/formula/FieldFormat.h"
#include "platform/db/DataSet.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Prepares cells of the body table at two moments: when a cell is entered and before computed
// fields are worked out anew. FillOnColEnter runs its steps in a fixed order (header value, value
// from above, thousands separators, remembered unit, formula), so that later steps see what
// earlier ones wrote. ClearSumComputedFields walks the rows of an "I" body and passes single
// fields to ClearComputedField, which decides by the current row whether to empty them. Both work
// on the data set's current record, and the walk puts that position back at its end.
bool IsGroupMark(const std::string& mark) { return mark == "B" || mark == "T" || mark == "S"; }

// A line of "-" as long as the field: the rule line of a total block.
bool IsRuleLine(const std::string& text) {
  // The length is not compared with the field's: a lone "-" counts as a rule line, while "-5" and
  // a blank text do not.
  const std::string t = Trim(text);
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c == '-'; });
}

}  // namespace

void FillOnColEnter(BodyFormula& f, std::string& lastUnit) {
  BodyEditor& editor = f.Editor();
  const std::string field = editor.CurFieldName;
  if (field.empty() || editor.DataTable().FindField(field) == nullptr) return;
  const TCellParam attr = editor.LoadFieldAttributes(field);
  const std::string text = editor.GetFieldText(field);

  if (editor.CurBodyType() == "I" && Trim(text).empty()) {
    const EditorSwitches& sw = editor.Switches;
    std::string value;
    bool matched = false;
    if (field == f.RoleField("IV59") && sw.Active("FI23"))
      value = f.Params.SellerCountryCode, matched = true;
    else if (field == f.RoleField("IV60") && sw.Active("FI23"))
      value = f.Params.SellerCountryName, matched = true;
    else if (field == f.RoleField("IV61") && sw.Active("FI24"))
      value = f.Params.PriceTerm, matched = true;
    else if (field == f.RoleField("IV62") && sw.Active("FI25"))
      value = f.Params.Currency, matched = true;
    // An empty header value leaves the cell alone. The row's own mark must be "N" or an item
    // number, so a row that merely inherits its mark gets no header value.
    if (matched && !value.empty()) {
      const std::string own = Trim(editor.GetFieldText(editor.RowMarkField()));
      if (!IsGroupMark(Trim(GetInheritedFieldValue(editor.DataTable(), editor.RowMarkField()))) &&
          (own == "N" || IsItemNumberMark(own)) && editor.FormatFieldText(value, field) != text)
        f.WriteFormatted(field, value);
    }
  }

  // A continuation row copies only when the data file marks its rows by the
  // item above (UseOneBigBMark): then it belongs to that item.
  if (attr.EnterCopy && Trim(editor.GetFieldText(field)).empty()) {
    const std::string mark = Trim(GetInheritedFieldValue(editor.DataTable(), editor.RowMarkField()));
    if (!mark.empty() && !IsGroupMark(mark) && !editor.Op35GuardIsEmpty(attr.Formular)) {
      DataSet& body = editor.DataTable();
      // A row still being inserted is posted before the search upward, so that the search starts
      // from a stored row.
      if (body.State() == DataSetState::Insert) body.Post();
      const std::string above = editor.GetValueAbove(field);
      if (!above.empty()) editor.SetFieldText(field, above);
    }
  }

  if (attr.AutoEditMode) StripThousandsOnEdit(editor, field);

  if (attr.KeepBackUnit) {
    const std::string now = editor.GetFieldText(field);
    if (!Trim(now).empty()) {
      std::string prefix, unit;
      double number = 0;
      SplitNumberText(now, prefix, number, unit, Global.UnitNotUppercase);
      // A positive number makes its unit the remembered one, even an empty unit. Without such a
      // number the text must be three bytes long: "PCS" replaces lastUnit, "PIECES" leaves it as
      // it was.
      if (number > 0) {
        lastUnit = unit;
      } else {
        const std::string candidate = unit.empty() ? Trim(prefix) : unit;
        if (candidate.size() == 3) lastUnit = candidate;
      }
    }
  }

  if (attr.FormularMode == "E") {
    // The attributes are read again because the fills above may have changed the row since the
    // first reading.
    const TCellParam again = editor.LoadFieldAttributes(field);
    if (!again.SuspendFormular) f.RunFormular(again.Formular);
  }
}

void StripThousandsOnEdit(BodyEditor& editor, const std::string& field) {
  if (editor.ReadOnlyData) return;
  DataSet& body = editor.DataTable();
  Field* cell = body.FindField(field);
  if (cell == nullptr || body.IsEmpty()) return;
  const std::string text = cell->AsString();
  const std::string plain = TextForEditing(text, editor.LoadFieldAttributes(field).Attribute);
  // Returning before Edit keeps the row out of edit state when there is nothing to strip, so
  // merely entering a cell changes nothing.
  if (plain == text) return;
  if (body.State() != DataSetState::Edit && body.State() != DataSetState::Insert) body.Edit();
  cell->SetAsString(plain);
}

void ClearComputedField(BodyFormula& f, bool switchOn, const std::string& field,
                        const std::string& guardField) {
  BodyEditor& editor = f.Editor();
  if (!switchOn || field.empty() || field == "F0") return;
  if (Trim(editor.GetFieldText("F1")) == "S") return;
  const std::string text = editor.GetFieldText(field);
  if (IsRuleLine(text) || Trim(text).empty()) return;
  // The guard holds back rows with an item number; other rows are cleared even while the guard
  // field is empty.
  if (!guardField.empty() && IsItemNumberMark(Trim(editor.GetFieldText(editor.RowMarkField()))) &&
      Trim(editor.GetFieldText(guardField)).empty())
    return;
  editor.SetFieldText(field, "");
}

void ClearSumComputedFields(BodyFormula& f) {
  BodyEditor& editor = f.Editor();
  if (editor.CurBodyType() != "I") return;
  DataSet& body = editor.DataTable();
  const EditorSwitches& sw = editor.Switches;
  const EntryParameters& p = f.Params;
  const int code = p.NetWeightFormulaCode;
  const bool netWeights =
      p.ApportionNetWeight && p.NetWeightToApportion > 0 && code != 109 && sw.Active("FI01");
  const bool exportWork = Global.IEType == "E";
  const int fi04 = sw.Parameter("FI04");
  const bool fi04On = sw.Get("FI04").DoIt;
  std::string unused;
  const bool dutyValues =
      ReadEntryValue(editor.EntryTable, Global.Roles.EntryField("EY67"), unused) > 0 && sw.Active("FI06");
  const std::string guard = f.RoleField("IV32");
  const int rows = body.RecordCount();
  const int current = body.RecNo();
  {
    BatchUpdate batch(editor);
    for (int row = 1; row <= rows; ++row) {
      body.SetRecNo(row);
      if (row % 10 == 0) editor.ShowProgress(row, rows);
      if (netWeights) {
        const std::string weight = f.RoleField("IV24");
        const bool designated = Trim(editor.GetFieldText(weight)).starts_with("+");
        // Codes 100, 102 and 104 clear the weight in any case; 101, 103 and 105 keep one that
        // starts with "+", as a weight set by hand would otherwise be lost. Other codes clear no
        // weight.
        if (code == 100 || code == 102 || code == 104 ||
            ((code == 101 || code == 103 || code == 105) && !designated))
          ClearComputedField(f, true, weight);
      }
      if (exportWork) {
        ClearComputedField(f, sw.Active("FI02"), f.RoleField("IV05"), guard);
        ClearComputedField(f, sw.Active("FI03"), f.RoleField("IV28"), guard);
        // 130 clears the IV07 field, 131 the IV06 field and 132 both. No guard is passed, so item
        // rows are cleared here whatever the IV32 field holds.
        ClearComputedField(f, fi04On && (fi04 == 130 || fi04 == 132), f.RoleField("IV07"));
        ClearComputedField(f, fi04On && (fi04 == 131 || fi04 == 132), f.RoleField("IV06"));
      }
      if (dutyValues) {
        ClearComputedField(f, true, f.RoleField("IV44"));
        if (body.FindField("F803") != nullptr) ClearComputedField(f, true, "F803");
      }
      // Pending changes are posted before the loop moves to the next record.
      if (body.State() == DataSetState::Edit || body.State() == DataSetState::Insert) body.Post();
    }
  }
  editor.ShowProgress(0, 0);
  // On an empty body there may be no valid row to return to, hence the range check.
  if (current > 0 && current <= body.RecordCount()) body.SetRecNo(current);
}

}  // namespace vyr
