// Item-body operations on origins, taxes, preferences, lookups and copies.
#include "editors/formula/ItemOperations.h"

#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/RoleFields.h"
#include "common/text/CodeTexts.h"
#include "common/text/NumberTexts.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/formula/BodyFormula.h"
#include "platform/db/DataSet.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The cap holds for single numbers and inside a range alike: "1-500" stops at 300.
constexpr std::size_t kMaxFieldList = 300;

// Callers post such a row before they move the cursor to another one.
bool IsEditingRow(DataSet& set) {
  return set.State() == DataSetState::Edit || set.State() == DataSetState::Insert;
}

// Writes the formatted text only when it differs from what the field holds.
void WriteWhenChanged(BodyFormula& f, const std::string& field, const std::string& text) {
  // "F0" stands for a role without a field, so there is nowhere to write.
  if (field == "F0") return;
  BodyEditor& editor = f.Editor();
  // The comparison is made on the formatted text, so a value that differs only in its notation
  // does not count as a change.
  if (editor.FormatFieldText(text, field) == editor.GetFieldText(field)) return;
  f.WriteFormatted(field, text);
}

// The nearest non-empty origin of this row or the rows above, with its
// country name; the position comes back.
bool NearestOriginAbove(BodyFormula& f, std::string& code, std::string& name) {
  // The search begins with the current row, so an origin of its own wins over those above. With
  // rows 5 and 4 empty and "JP" in row 3, a call on row 5 gives "JP". The outputs hold a usable
  // pair only when the result is true.
  BodyEditor& editor = f.Editor();
  DataSet& body = editor.DataTable();
  const std::string origin = f.RoleField("IV59");
  if (origin == "F0") return false;
  // The cursor is about to leave the row, so pending input is stored first.
  if (IsEditingRow(body)) body.Post();
  const int row = body.RecNo();
  bool found = false;
  for (int above = row; above >= 1 && !found; --above) {
    body.SetRecNo(above);
    code = Trim(editor.GetFieldText(origin));
    if (code.empty()) continue;
    // The name comes from the row that gave the code, even when it is empty there, so that code
    // and name stay a pair.
    name = Trim(editor.GetFieldText(f.RoleField("IV60")));
    found = true;
  }
  // The caller goes on to write into its own row, so the cursor has to be back there whether or
  // not an origin was found.
  body.SetRecNo(row);
  return found;
}

// A number written with or without thousands separators.
bool ReadPlainNumber(std::string text, double& value) {
  // "1,234.5" is read as 1234.5; the separators go first because the conversion gets the text as
  // one number.
  std::erase(text, ',');
  return TryTextToFloat(Trim(text), value);
}

}  // namespace

std::vector<int> ParseFieldNumberList(const std::string& text) {
  std::vector<int> numbers;
  std::size_t start = 0;
  while (start <= text.size() && numbers.size() < kMaxFieldList) {
    const std::size_t dot = text.find('.', start);
    const std::string piece = Trim(text.substr(start, dot == std::string::npos ? dot : dot - start));
    // The search for the dash starts at the second character, so a leading minus is not taken for
    // a range: "-5" stays one piece, is read as a negative number and is skipped.
    const std::size_t dash = piece.find('-', 1);
    std::int64_t from = 0, to = 0;
    if (dash == std::string::npos) {
      if (TryTextToInt(piece, from) && from > 0 && from <= 99999) numbers.push_back(static_cast<int>(from));
    } else if (TryTextToInt(Trim(piece.substr(0, dash)), from) &&
               TryTextToInt(Trim(piece.substr(dash + 1)), to) && from > 0 && from <= to && to <= 99999) {
      // The counter is 64 bits wide and both ends were checked against 99999 above, so the
      // narrowing to int loses nothing.
      for (std::int64_t n = from; n <= to && numbers.size() < kMaxFieldList; ++n)
        numbers.push_back(static_cast<int>(n));
    }
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return numbers;
}

// The row mark decides between filling and clearing. An item row of an import gets header values
// into its empty fields. A row with an empty mark or "N" is cleared: mode 0 empties the switched
// fields, mode 1 everything but the IV03 field, mode 2 everything but the fields listed in the
// second argument. Rows with other marks stay as they are.
void CopyImportTerms(BodyFormula& f) {
  BodyEditor& editor = f.Editor();
  // A first argument other than 1 or 2 counts as mode 0, the same as none.
  const int mode = f.Args.Given(0) && (f.Args.Number[0] == 1 || f.Args.Number[0] == 2)
                       ? static_cast<int>(f.Args.Number[0])
                       : 0;
  const bool import = Global.IEType == "I" && editor.CurBodyType() == "I";
  // Mode 2 clears rows of other declarations and body types too; the other modes need an import.
  if (mode != 2 && !import) return;
  const std::string mark = Trim(editor.GetFieldText(editor.RowMarkField()));
  if (mark == "B" || mark == "T" || mark == "S") return;
  const bool itemRow = IsItemNumberMark(mark);
  if (!itemRow && !mark.empty() && mark != "N") return;
  const EditorSwitches& sw = editor.Switches;
  const bool origin = sw.Active("FI23"), priceTerm = sw.Active("FI24"), currency = sw.Active("FI25");

  if (itemRow) {
    // Mode 2 can arrive here without an import, and then an item row is left alone.
    if (!import) return;
    std::string code = f.Params.SellerCountryCode, name = f.Params.SellerCountryName;
    // A third argument of 1 prefers the origin of this row or the nearest row above to the
    // seller's country. The seller's country stays when no row gives one.
    if (f.Args.Given(2) && f.Args.Number[2] == 1) {
      std::string aboveCode, aboveName;
      if (NearestOriginAbove(f, aboveCode, aboveName)) code = aboveCode, name = aboveName;
    }
    // A field that already holds text keeps it, and an empty header value writes nothing.
    const auto fill = [&](bool on, const char* role, const std::string& value) {
      const std::string field = f.RoleField(role);
      if (on && field != "F0" && Trim(editor.GetFieldText(field)).empty() && !value.empty())
        WriteWhenChanged(f, field, value);
    };
    fill(origin, "IV59", code);
    fill(origin, "IV60", name);
    fill(priceTerm, "IV61", f.Params.PriceTerm);
    fill(currency, "IV62", f.Params.Currency);
    return;
  }

  if (mode == 0) {
    const std::pair<bool, const char*> cleared[] = {
        {origin, "IV59"}, {origin, "IV60"}, {priceTerm, "IV61"}, {currency, "IV62"}};
    for (const auto& [on, role] : cleared)
      if (on) editor.SetFieldText(f.RoleField(role), "");
    return;
  }
  std::vector<int> kept;
  if (mode == 1) {
    // Mode 1 depends on the switches as a group: with one of the three on, the whole row is
    // cleared, not just the fields of that switch.
    if (!origin && !priceTerm && !currency) return;
    kept.push_back(RoleFieldNumber(f.RoleField("IV03")));
  } else {
    kept = ParseFieldNumberList(f.Args.Text[1]);
  }
  DataSet& body = editor.DataTable();
  for (int i = 0; i < body.FieldCount(); ++i) {
    const std::string name = body.Fields(i).FieldName();
    const int n = RoleFieldNumber(name);
    // Columns whose name gives no positive field number are passed over. With the list "3.5-7" the
    // fields F3, F5, F6 and F7 keep their text.
    if (n <= 0 || std::find(kept.begin(), kept.end(), n) != kept.end()) continue;
    if (!editor.GetFieldText(name).empty()) editor.SetFieldText(name, "");
  }
}

// The rate is the tax itself, or tax times degree for a category marked "Y". With category "2"
// missing from the table, a tax of 7 and a degree of 12, the rate is 84. A missing or unreadable
// input leaves the old rate in place.
void ComputeWineTaxRate(BodyFormula& f) {
  BodyEditor& editor = f.Editor();
  const std::string category = Trim(editor.GetFieldText("F" + std::to_string(f.Args.FieldOr(0, 0))));
  const std::string taxText = Trim(editor.GetFieldText("F" + std::to_string(f.Args.FieldOr(1, 0))));
  if (category.empty() || taxText.empty()) return;
  auto& last = f.LastWineCategory;
  // The degree mark is kept with its category, so a run of rows of one category asks the table
  // once.
  if (category != last.Category) {
    std::string degree;
    bool found = false;
    if (DataSet* wine = f.WineTaxTable) {
      if (!wine->Active()) wine->Open();
      // A row in the table settles the matter even when its Degree is empty; the fixed list below
      // serves for a category that was not found.
      if (wine->Locate("Code", {Variant(category)}) && wine->FindField("Degree") != nullptr) {
        degree = Trim(wine->FieldByName("Degree").AsString());
        found = true;
      }
    }
    if (!found)
      degree = category == "1B" || category == "2" || category == "3B" || category == "5" ? "Y" : "";
    last.Category = category;
    last.Degree = Big5UpperCase(degree);
  }
  double tax = 0;
  if (!ReadPlainNumber(taxText, tax)) return;
  double rate = tax;
  if (last.Degree == "Y") {
    double degree = 0;
    const std::string degreeText = Trim(editor.GetFieldText("F" + std::to_string(f.Args.FieldOr(2, 0))));
    if (degreeText.empty() || !ReadPlainNumber(degreeText, degree)) return;
    rate = tax * degree;
  }
  f.WriteFormatted(f.RoleField("IV70"), FloatToPlainText(rate));
}

void AskGoodsTaxRate(BodyFormula& f) {
  // The sum pass must not be stopped by a dialog.
  if (Global.SumPassRunning || f.GoodsTaxTable == nullptr) return;
  BodyEditor& editor = f.Editor();
  const std::string code = StripCodePunctuation(Trim(editor.GetFieldText(f.RoleField("IV25"))));
  const int row = editor.DataTable().RecNo();
  auto& last = f.LastGoodsTax;
  // The question comes when both the code and the row differ from those last looked up. Leaving
  // and re-entering a field thus does not repeat it, nor does the next row with the same code.
  if (code.empty() || code == last.Code || row == last.Row) return;
  // Both are remembered before the table is searched, so a code without a rate and a cancelled
  // dialog count as dealt with.
  last.Code = code;
  last.Row = row;
  DataSet& table = *f.GoodsTaxTable;
  // The rates the dialog saves go in through a table of their own: read
  // afresh so that a rate entered on an earlier row is the one offered.
  if (table.Active())
    table.Refresh();
  else
    table.Open();
  if (!table.Locate("CCCode", {Variant(code)})) return;
  const std::string mode = Trim(table.FieldByName("Mode").AsString());
  if (mode.empty()) return;
  GoodsTaxDialog dialog;
  dialog.TariffCode = FormatCCCCode(code);
  dialog.Rate = table.FieldByName("GoodsRate").IsNull() ? 0 : table.FieldByName("GoodsRate").AsFloat();
  dialog.ByQuantity = Trim(table.FieldByName("ByQTY").AsString()) == "T";
  // "T*" has to be tested first, since the search for a plain "T" would match it as well. With
  // "T*" no tax is preselected when the rate is 0; with "T" that choice is disabled.
  if (mode.find("T*") != std::string::npos) {
    dialog.ModeText = "T* 部份進口應課徵貨物稅"_b5;
    dialog.NoTaxSelected = dialog.Rate == 0;
  } else if (mode.find('T') != std::string::npos) {
    dialog.ModeText = "T  進口應課徵貨物稅"_b5;
    dialog.NoTaxEnabled = false;
  }
  // A cancelled dialog leaves the rate and the quantity mark of the row unchanged.
  if (ShowGoodsTaxDialog(dialog) != kDialogOK) return;
  // The quantity mark goes with a charged rate, so it is emptied when no tax was chosen.
  editor.SetFieldText(f.RoleField("IV75"), dialog.ByQuantity && !dialog.NoTax ? "Y" : "");
  if (dialog.NoTax)
    editor.SetFieldText(f.RoleField("IV45"), "");
  else
    f.WriteFormatted(f.RoleField("IV45"), FloatToPlainText(dialog.Rate));
}

void RememberPreferenceFlag(BodyFormula& f) {
  BodyEditor& editor = f.Editor();
  const std::string flag = Big5UpperCase(Trim(editor.GetFieldText(f.RoleField("IY00"))));
  const std::string code = StripCodePunctuation(Trim(editor.GetFieldText(f.RoleField("IV25"))));
  const std::string country = Trim(editor.GetFieldText(f.RoleField("IV59")));
  // Existing choices are updated and none is added. Several entries with the same tariff code and
  // origin all take the flag, and a flag other than Y, 1, N or 0 leaves them as they were.
  for (BodyEditor::PreferenceChoice& choice : editor.OldPTSelect) {
    if (choice.TariffCode != code || choice.CountryCode != country) continue;
    if (flag == "Y" || flag == "1") choice.Use = true;
    if (flag == "N" || flag == "0") choice.Use = false;
  }
}

void LookupOtherField(BodyFormula& f) {
  const int n = f.Args.FieldOr(0, 0);
  if (n <= 0 || !f.LookupField) return;
  EditorSwitches& sw = f.Editor().Switches;
  // These are copies taken before the switches are turned off; both ways out below restore from
  // them.
  const FieldDefNo fi31 = sw.Get("FI31"), fi45 = sw.Get("FI45");
  sw.Set("FI31", fi31.FieldNo, false);
  sw.Set("FI45", fi45.FieldNo, false);
  // The lookup may throw, and without the restoring handler both switches would stay off for later
  // formulas.
  try {
    f.LookupField(f, "F" + std::to_string(n));
  } catch (...) {
    sw.Set("FI31", fi31.FieldNo, fi31.DoIt);
    sw.Set("FI45", fi45.FieldNo, fi45.DoIt);
    throw;
  }
  sw.Set("FI31", fi31.FieldNo, fi31.DoIt);
  sw.Set("FI45", fi45.FieldNo, fi45.DoIt);
}

void CopyTextDown(BodyFormula& f) {
  // A field number of 1 or less is refused: F1 holds the row mark, which decides below where rows
  // are inserted.
  if (!f.Args.Given(0) || !f.Args.Given(1) || f.Args.Number[0] <= 1) return;
  BodyEditor& editor = f.Editor();
  DataSet& body = editor.DataTable();
  const std::string field = "F" + std::to_string(f.Args.FieldOr(0, 0));
  if (body.FindField(field) == nullptr) return;
  const std::string text = editor.GetFieldText(field);
  // The count includes the current row and its fraction is dropped: 4 gives three copies, 3.9
  // gives two.
  const auto count = static_cast<long long>(f.FieldNumber("F" + std::to_string(f.Args.FieldOr(1, 0))));
  if (count <= 1) return;
  if (count > 20 && ShowMessageBox("拷貝行數大於 20，是否繼續 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  if (IsEditingRow(body)) body.Post();
  const int row = body.RecNo();
  try {
    for (long long copied = 1; copied < count; ++copied) {
      // The position is tested again for every copy, because appended and inserted rows change the
      // record count as the loop runs.
      if (body.RecNo() >= body.RecordCount()) {
        body.Append();
      } else {
        body.Next();
        const std::string mark = Trim(body.FieldByName("F1").AsString());
        if (mark == "T" || mark == "S" || mark == "B") {
          // The block positions are shifted with the number of the total row, before the insert
          // pushes that row down. The next copy meets the same total row again and goes in before
          // it too.
          editor.ShiftBlockOnInsert(body.RecNo());
          body.Insert();
        } else {
          // An ordinary row below keeps its other fields and has its text in this field replaced.
          body.Edit();
        }
      }
      body.FieldByName(field).SetAsString(text);
      body.Post();
    }
  } catch (...) {
    // The unfinished row is given up and the cursor goes back; copies posted before the failure
    // stay.
    if (IsEditingRow(body)) body.Cancel();
    body.SetRecNo(row);
    throw;
  }
  body.SetRecNo(row);
}

}  // namespace vyr
