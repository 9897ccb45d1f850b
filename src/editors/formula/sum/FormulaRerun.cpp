// The row-wide steps around the sum: the rerun of every field formula, the
// copy-down of blank fields, the stamp of the sum time, the sum and
// simple-sum commands and the headless sum of the item body.
#include <algorithm>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/db/DatabaseErrors.h"
#include "common/system/SettingsFiles.h"
#include "common/text/TableWording.h"
#include "edi/etrade/TransportHooks.h"
#include "editors/body/AfterSumFills.h"
#include "editors/body/AutoSave.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/EditorStartup.h"
#include "editors/body/EditorTables.h"
#include "editors/body/Renumber.h"
#include "editors/body/TotalBlockMarks.h"
#include "editors/formula/BodyFormula.h"
#include "editors/formula/FormulaTables.h"
#include "editors/formula/PackingOperations.h"
#include "editors/formula/sum/SumHeader.h"
#include "editors/formula/sum/SumHooks.h"
#include "editors/formula/sum/SumTotalPass.h"
#include "editors/formula/sum/SumTotals.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "shell/declparams/DeclParamHooks.h"

namespace vyr {

using namespace literals;

namespace {

std::vector<std::string> RerunFieldNames(DataSet& body) {
  std::vector<std::string> names;
  for (int f = 0; f < body.FieldCount(); ++f) names.push_back(body.Fields(f).FieldName());
  return names;
}

}  // namespace

int RecalcAllFormulas(BodyFormula& formula) {
  BodyEditor& editor = formula.Editor();
  DataSet& body = editor.DataTable();
  BatchUpdate batch(editor);
  // The rerun walks down the rows: the unit a value inherits from the rows
  // above is remembered while it does.
  InheritedUnitMemory units(editor);
  const std::vector<std::string> names = RerunFieldNames(body);
  editor.BuildColumnAttributes(names);
  const std::string savedField = editor.CurFieldName;
  // A statement runs once per row however many fields hold it; over a
  // packing list the carton counts follow the rows down.
  struct RerunSwitches {
    BodyFormula& f;
    explicit RerunSwitches(BodyFormula& formula, bool packing) : f(formula) {
      f.MemoOn = true;
      f.PackingRecompute = packing;
      f.RememberedCartons = {};
    }
    ~RerunSwitches() {
      f.MemoOn = false;
      f.PackingRecompute = false;
      f.ClearMemo();
    }
  } switches(formula, editor.CurBodyType() == "P");
  int visited = 0;
  for (int row = 1; row <= body.RecordCount(); ++row) {
    body.SetRecNo(row);
    if (IsSumSkippedMark(GetInheritedFieldValue(body, editor.RowMarkField()))) continue;
    ++visited;
    if (row % 10 == 0) editor.ShowProgress(row, body.RecordCount());
    formula.ClearMemo();
    // A packing row whose quantity is still empty tells the rows below how
    // many cartons its item has.
    if (formula.PackingRecompute && !Trim(editor.GetFieldText(formula.RoleField("PK01"))).empty() &&
        Trim(editor.GetFieldText(formula.RoleField("PK03"))).empty())
      CountItemCartons(formula);
    bool anyDollar = false;
    for (int f = 0; f < static_cast<int>(names.size()); ++f) {
      if (!editor.LoadFieldAttributesByIndex(f)) break;
      const TCellParam& attr = editor.CurAttr();
      if (attr.FormularMode != "X" && attr.FormularMode != "A" && attr.FormularMode != "E") continue;
      const std::string text = FormulaWithoutComment(attr.Formular);
      if (text.empty()) continue;
      anyDollar = anyDollar || text.find('$') != std::string::npos;
      if (attr.SuspendFormular) continue;
      editor.RememberRowEntryValues();
      editor.CurFieldName = names[static_cast<std::size_t>(f)];
      formula.RunFormular(text);
    }
    PostSumRow(body);
    if (formula.DollarRerun && !anyDollar) break;
  }
  editor.CurFieldName = savedField;
  editor.ShowProgress(0, 0);
  return visited;
}

void CopyDownBlankFields(BodyEditor& editor) {
  DataSet& body = editor.DataTable();
  struct CopyField {
    std::string Name, Formula, Last;
  };
  std::vector<CopyField> fields;
  for (const std::string& name : RerunFieldNames(body)) {
    if (name == editor.RowMarkField()) continue;
    const TCellParam& attr = editor.LoadFieldAttributes(name);
    if (attr.EnterCopy || attr.ExitCopy) fields.push_back({name, attr.Formular, {}});
  }
  if (fields.empty()) return;
  BatchUpdate batch(editor);
  for (int row = 1; row <= body.RecordCount(); ++row) {
    body.SetRecNo(row);
    const std::string mark = GetInheritedFieldValue(body, editor.RowMarkField());
    if (mark.empty() || IsSumSkippedMark(mark)) continue;
    for (CopyField& field : fields) {
      if (editor.Op35GuardIsEmpty(field.Formula)) continue;
      const std::string value = body.FieldByName(field.Name).AsString();
      if (!Trim(value).empty()) {
        field.Last = value;
      } else if (!field.Last.empty()) {
        try {
          if (body.State() != DataSetState::Edit) body.Edit();
          body.FieldByName(field.Name).SetAsString(field.Last);
        } catch (const DbError&) {
          // A value the field refuses stays out.
        }
      }
    }
    PostSumRow(body);
  }
}

void StampSumTime(BodyEditor& editor) {
  if (editor.EntryTable == nullptr || editor.ReadOnlyData) return;
  WriteEntryField(*editor.EntryTable, 10934, FormatDateTimeGeneral("yyyy/mm/dd hh:nn:ss", Now()) + " (VYR)");
}

void DoSumTotal(SumTotals& sums, BodyFormula& formula, const SumPassMode& mode) {
  if (SumTotalPass(sums, formula, mode)) StampSumTime(sums.Editor());
}

void RunSumCommand(SumTotals& sums, BodyFormula& formula, const SumPassMode& mode) {
  BodyEditor& editor = sums.Editor();
  // A small trade-promotion fee follows the file being summed, never the
  // option an earlier file or dialog left behind.
  ReadSmallPromotionFeeOption(editor);
  DoSumTotal(sums, formula, mode);
  if (!editor.ReadOnlyData && sums.UpdateRegistry) UpdateRegistryCounts(editor);
}

bool AskSimpleSumOptions(const std::string& bodyType) {
  SimpleSumDialog dialog;
  const SumPassMode current = SumPassMode::SimpleFromSettings();
  dialog.BodyType = bodyType;
  dialog.ReItemNo = current.Renumber;
  dialog.ReCalculate = current.Recalculate;
  dialog.SumTotal = current.ColumnSums;
  dialog.ReDuty = current.Duties;
  dialog.ReDistribute = current.Apportion;
  if (ShowSimpleSumDialog(dialog) != kSimpleSumOK) return false;
  std::vector<std::pair<const char*, bool>> keys = {{"STotReItemNo", dialog.ReItemNo},
                                                    {"STotReCalculate", dialog.ReCalculate},
                                                    {"STotSumTotal", dialog.SumTotal}};
  if (bodyType != "P") {
    keys.emplace_back("STotReDuty", dialog.ReDuty);
    keys.emplace_back("STotReDistribute", dialog.ReDistribute);
  }
  for (const auto& [key, on] : keys) {
    Global.Settings.Switches[key] = on;
    WriteSystemINIBool("System", key, on);
  }
  return true;
}

void DoSubSumTotal(SumTotals& sums, BodyFormula& formula) {
  BodyEditor& editor = sums.Editor();
  if (editor.ReadOnlyData || !AskSimpleSumOptions(editor.CurBodyType())) return;
  RunSumCommand(sums, formula, SumPassMode::SimpleFromSettings());
}

namespace {

// How a headless run opens and leaves the editor's tables.
struct HeadlessTarget {
  const char* Caller = "";
  int FormNo = 0;
  std::string BodyType;
  // The body table to open in place of the body type's own (empty: its own).
  std::string TableName;
  // The close saves every changed work file into its data file, as leaving
  // the editor does; false closes the tables only.
  bool SaveChangedSlots = false;
};

// The close of a headless run that saves: the changed work files are
// tidied and written, without a sum (the run has just summed).
void SaveChangedSlotsOnClose(BodyEditor* editor) {
  AutoSaveSteps steps;
  if (editor != nullptr) steps.TidyAllBodies = [editor] { NormalizeTotalBlocksOfSlots(*editor); };
  SaveAllChangedSlots(Global.CurrentSlot, false, steps);
}

// Opens the editor's tables at the form (else at the first listed form of
// the body type) and runs the step on its editor when it shows that body;
// form 0 has no fields, so nothing runs. The current form and work folder
// are put back.
void RunOnBodyForm(const HeadlessTarget& run, const std::function<void(BodyEditor&)>& step) {
  const std::int32_t savedForm = Global.WorkFormNo;
  const std::string dataPath = Global.WorkDataPath;
  try {
    EditorTables tables;
    tables.TableNameOverride = run.TableName;
    // Without its form the run takes the body type's first form by number.
    tables.FormListNumberFirst = true;
    tables.Open();
    if (run.FormNo != 0 && !tables.ShowForm(run.FormNo)) {
      const auto forms = tables.FormList({});
      for (const FormListEntry& form : forms)
        if (form.BodyType == run.BodyType && tables.ShowForm(form.FormNo)) break;
    }
    BodyEditor* editor = run.FormNo != 0 ? tables.Editor() : nullptr;
    if (editor != nullptr && editor->CurBodyType() == run.BodyType) step(*editor);
    if (run.SaveChangedSlots) SaveChangedSlotsOnClose(editor);
    tables.Close();
  } catch (const DbError& error) {
    ShowDBEngineError(run.Caller, error);
  }
  Global.WorkFormNo = savedForm;
  Global.WorkDataPath = dataPath;
}

// The default form of a body type: the declaration (AF00) for the items,
// the trade-facilitation forms of exports (AF08) and imports (AF10), the
// packing list (AF03), the other forms (AF02).
const char* DefaultFormRole(const std::string& bodyType) {
  if (bodyType == "I") return "AF00";
  if (bodyType == "X" && Global.IEType == "E") return "AF08";
  if (bodyType == "X" && Global.IEType == "I") return "AF10";
  return bodyType == "P" ? "AF03" : "AF02";
}

}  // namespace

void SumTotalItemBody(bool keepRequiredCheck) {
  // The sum's changes stay changes of the data file: the close writes them
  // into it, as leaving the editor would.
  const HeadlessTarget run{"SumTotalItemBody", Global.Roles.EntryField("AF00"), "I", {}, true};
  RunOnBodyForm(run, [keepRequiredCheck](BodyEditor& editor) {
    const FieldDefNo fm46 = editor.Switches.Get("FM46");
    if (!keepRequiredCheck) editor.Switches.Set("FM46", fm46.FieldNo, false);
    SumTotals sums(editor);
    sums.HeadlessRun = true;
    if (Global.IEType != "E")
      sums.TaxFreeRows = ReadEditorReferenceLists(Global.DatabasePath, Global.IEType).TaxFreeRows;
    BodyFormula formula(editor);
    const FormulaTables lookupTables;
    lookupTables.AttachTo(formula);
    RunSumCommand(sums, formula);
    editor.Switches.Set("FM46", fm46.FieldNo, fm46.DoIt);
  });
}

void SumTotalBodyType(const std::string& bodyType, const std::string& workFolder,
                      const std::string& tableName, int formNo, int passes, bool quick) {
  if (formNo == 0) {
    const char* role = DefaultFormRole(bodyType);
    formNo = std::max(Global.Roles.EntryField(role), 0);
    if (formNo == 0) ShowMessageBox("公式內的 "_b5 + role + " 沒有定義 !"_b5, mtWarning, mbOK);
  }
  const std::string dataPath = Global.WorkDataPath;
  const bool saved = Global.WorkFileSaved;
  TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)];
  const bool modified = slot.Modified;
  if (!workFolder.empty()) Global.WorkDataPath = workFolder;
  // The registry row is the open data file's: a secondary work folder, or
  // a table standing in for the body (a copy of some of its rows), leaves
  // it alone.
  const bool ownBody = (workFolder.empty() || workFolder == dataPath) && tableName.empty();
  // The changed flag comes back before the close, so that the close writes
  // only a file that was changed before the run.
  const HeadlessTarget run{"SumTotalBodyType", formNo, bodyType, tableName, true};
  RunOnBodyForm(run, [passes, quick, ownBody, &slot, modified](BodyEditor& editor) {
    SumTotals sums(editor);
    sums.UpdateRegistry = ownBody;
    sums.HeadlessRun = true;
    if (Global.IEType != "E" && editor.CurBodyType() == "I")
      sums.TaxFreeRows = ReadEditorReferenceLists(Global.DatabasePath, Global.IEType).TaxFreeRows;
    BodyFormula formula(editor);
    const FormulaTables lookupTables;
    lookupTables.AttachTo(formula);
    for (int pass = 0; pass < passes; ++pass) {
      if (quick) {
        sums.QuickSumTotal();
      } else {
        RunSumCommand(sums, formula);
      }
    }
    slot.Modified = modified;
  });
  Global.WorkFileSaved = saved;
  Global.WorkDataPath = dataPath;
}

void RecalcExtraFees() {
  const HeadlessTarget run{"RecalcExtraFees", Global.Roles.EntryField("AF00"), "I", {}, false};
  RunOnBodyForm(run, [](BodyEditor& editor) {
    if (!editor.Switches.Active("FI34") || editor.ReadOnlyData) return;
    SumTotals sums(editor);
    sums.GenerateExtraFeeRows();
  });
}

void InstallSumTotalServices() {
  InstallHook(&SumHooks::RenumberItems, [](BodyEditor& editor) { RenumberItems(editor, false); });
  InstallHook(&DeclParamHooks::SumTotalItemBody,
              [](const std::string&, bool, bool keepRequiredCheck) { SumTotalItemBody(keepRequiredCheck); });
  // The trade-facilitation sender sums a body of the open data file before
  // it sends, once, with the body's default form; without that form nothing
  // was summed, and the sender says so.
  InstallHook(&ETradePartnerHooks::SumTotalBodyType, [](const std::string& bodyType) {
    SumTotalBodyType(bodyType, {}, {}, 0, 1, false);
    return Global.Roles.EntryField(DefaultFormRole(bodyType)) > 0;
  });
}

}  // namespace vyr
