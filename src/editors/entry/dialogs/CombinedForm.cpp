/*
 * Merges the entries and body fields of several forms into one temporary form held in the same
 * work tables. RunMultiSelect fills a CombinedFormBuilder, whose build clears or extends the
 * temporary form, prepares its CB20 row and then copies CB23 and CB24 rows form by form in list
 * order. One CombinedContents travels through all the copying; it holds the numbers already taken
 * and the next sequence numbers, so the first listed form that supplies an entry or field wins.
 */
#include "editors/entry/dialogs/CombinedForm.h"

#include <algorithm>
#include <set>
#include <string>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/DatabaseErrors.h"
#include "common/text/Wording.h"
#include "editors/entry/FormulaLine.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kCombinedSeqStep = 10;

// What the combined form already holds, and the sequence numbers its next
// entry and field take.
struct CombinedContents {
  std::set<int> EntryNos, RefEntryNos, FieldNos;
  // A new form starts at 10 and goes up by tens. When extending, ReadCombinedContents raises the
  // start above the highest number found, so a last SEQ of 40 makes the next row 50.
  int EntrySeq = kCombinedSeqStep;
  int FieldSeq = kCombinedSeqStep;
};

// Every column of the source row that the target has, by name: a form's
// tables written by an older designer may lack a column or two.
void CopyCombinedRow(DataSet& source, DataSet& target) {
  // The source row's FormNo and SEQ are copied along with the rest, so callers must overwrite them
  // after this call and before posting.
  for (int i = 0; i < target.FieldCount(); ++i) {
    Field& field = target.Fields(i);
    if (Field* from = source.FindField(field.FieldName())) field.SetValue(from->Value());
  }
}

// A row that cannot be posted (a key taken twice, say) is dropped and the
// build goes on with the next.
bool PostCombinedRow(DataSet& target) {
  try {
    target.Post();
    return true;
  } catch (const DbError&) {
    // Cancel discards the pending row, so that the next Append does not meet one that failed to
    // post.
    target.Cancel();
    return false;
  }
}

// Gives an empty text when the form has no CB20 row. It serves for the source forms as well as for
// the combined form itself.
std::string CombinedSourceFormType(int formNo) {
  Query query(Global.WorkMainPath);
  query.SetSQL("Select `FormType` From `CB20` Where `FormNo` = :iFormNo");
  query.ParamByName("iFormNo").SetAsInteger(formNo);
  query.Open();
  return query.Eof() ? std::string() : query.FieldByName("FormType").AsString();
}

void DeleteCombinedRows() {
  Query query(Global.WorkMainPath);
  for (const char* table : {"CB20", "CB23", "CB24"}) {
    query.SetSQL("Delete From `" + std::string(table) + "` Where `FormNo` = :iFormNo");
    query.ParamByName("iFormNo").SetAsInteger(kCombinedPrintFormNo);
    query.ExecSQL();
  }
}

// The combined form's own row: kept when it is extended, else made with the
// type of the first form listed. Answers the type it has.
std::string PrepareCombinedFormRow(int firstFormNo) {
  Table forms("CB20", Global.WorkMainPath);
  forms.Open();
  if (forms.Locate("FormNo", {kCombinedPrintFormNo})) {
    forms.Edit();
  } else {
    // Only a form that is being made takes its type from the first listed form; an extended one
    // keeps its own, which then decides whose fields may join.
    const std::string formType = CombinedSourceFormType(firstFormNo);
    forms.Append();
    forms.FieldByName("FormNo").SetAsInteger(kCombinedPrintFormNo);
    forms.FieldByName("FormType").SetAsString(formType);
    forms.FieldByName("MasterForm").SetAsBoolean(true);
    forms.FieldByName("PrintForm").SetAsBoolean(false);
  }
  // Both branches leave the row in edit or insert state, so name and class are written anew even
  // when the row was already there.
  forms.FieldByName("FormName").SetAsString(LocalizeWording("併單"_b5));
  forms.FieldByName("Class").SetAsString(LocalizeWording("標準"_b5));
  PostCombinedRow(forms);
  // The type is read back from the table instead of being taken from the variable above, because
  // in the extending case no type was looked up.
  return CombinedSourceFormType(kCombinedPrintFormNo);
}

// Rows of the combined form that are already there when it is extended; new
// rows go on after them, so that no sequence number is taken twice.
void ReadCombinedContents(CombinedContents& contents) {
  Query query(Global.WorkMainPath);
  query.SetSQL("Select `EntryNo`, `RefEntryNo`, `SEQ` From `CB23` Where `FormNo` = :iFormNo");
  query.ParamByName("iFormNo").SetAsInteger(kCombinedPrintFormNo);
  query.Open();
  for (query.First(); !query.Eof(); query.Next()) {
    contents.EntryNos.insert(static_cast<int>(query.FieldByName("EntryNo").AsInteger()));
    contents.RefEntryNos.insert(static_cast<int>(query.FieldByName("RefEntryNo").AsInteger()));
    contents.EntrySeq = std::max(contents.EntrySeq,
                                 static_cast<int>(query.FieldByName("SEQ").AsInteger()) + kCombinedSeqStep);
  }
  query.Close();
  query.SetSQL("Select `FieldNo`, `SEQ` From `CB24` Where `FormNo` = :iFormNo");
  query.ParamByName("iFormNo").SetAsInteger(kCombinedPrintFormNo);
  query.Open();
  for (query.First(); !query.Eof(); query.Next()) {
    contents.FieldNos.insert(static_cast<int>(query.FieldByName("FieldNo").AsInteger()));
    contents.FieldSeq = std::max(contents.FieldSeq,
                                 static_cast<int>(query.FieldByName("SEQ").AsInteger()) + kCombinedSeqStep);
  }
}

// An entry is there already when its own number, its reference or the end
// of its reference chain is.
bool CombinedEntryPresent(const CombinedContents& contents, int entryNo, int refEntryNo) {
  // An entry whose reference target is already present counts as present too. If entry 200 refers
  // to 100 and 100 was added earlier, 200 is left out.
  if (contents.EntryNos.count(entryNo) != 0 || contents.EntryNos.count(refEntryNo) != 0) return true;
  // Zero means no reference. Stopping here keeps unreferenced entries from matching one another,
  // since their zeros are also stored in RefEntryNos.
  if (refEntryNo == 0) return false;
  // Two entries referring to the same number count as one, even if the number itself was never
  // added.
  if (contents.RefEntryNos.count(refEntryNo) != 0) return true;
  bool looped = false;
  // Follows the chain to its end, so with 300 referring to 200 and 200 to 100, entry 300 is tested
  // against 100. A loop only brings a warning; the test still runs with the number returned.
  const int chainEnd = formula::ResolveRefEntryNo(refEntryNo, &looped);
  if (looped) ShowMessageBox(formula::ReferenceLoopText(entryNo, chainEnd), mtWarning, mbOK);
  return contents.EntryNos.count(chainEnd) != 0 || contents.RefEntryNos.count(chainEnd) != 0;
}

void AddCombinedEntries(int formNo, Table& target, CombinedContents& contents) {
  Query source(Global.WorkMainPath);
  source.SetSQL(
      "Select * From `CB23` Where (`FormNo` = :iFormNo) and (`Type` = 'E') Order by `FormNo`, `SEQ`");
  source.ParamByName("iFormNo").SetAsInteger(formNo);
  source.Open();
  for (source.First(); !source.Eof(); source.Next()) {
    const int entryNo = static_cast<int>(source.FieldByName("EntryNo").AsInteger());
    const int refEntryNo = static_cast<int>(source.FieldByName("RefEntryNo").AsInteger());
    // The contents grow as rows are posted, so this also drops repeats within one source form, not
    // just those between forms.
    if (CombinedEntryPresent(contents, entryNo, refEntryNo)) continue;
    target.Append();
    CopyCombinedRow(source, target);
    target.FieldByName("FormNo").SetAsInteger(kCombinedPrintFormNo);
    target.FieldByName("SEQ").SetAsInteger(contents.EntrySeq);
    // Numbers are recorded only after a successful post, so an entry that was dropped can still
    // come in from a later form.
    if (PostCombinedRow(target)) {
      contents.EntryNos.insert(entryNo);
      contents.RefEntryNos.insert(refEntryNo);
    }
    // The step is taken even when the post failed. That leaves a gap, such as 10 then 30, but the
    // order stays right.
    contents.EntrySeq += kCombinedSeqStep;
  }
}

void AddCombinedFields(int formNo, Table& target, CombinedContents& contents) {
  Query source(Global.WorkMainPath);
  source.SetSQL("Select * From `CB24` Where `FormNo` = :iFormNo Order by `FormNo`, `SEQ`");
  source.ParamByName("iFormNo").SetAsInteger(formNo);
  source.Open();
  for (source.First(); !source.Eof(); source.Next()) {
    const int fieldNo = static_cast<int>(source.FieldByName("FieldNo").AsInteger());
    // Fields are compared by number alone; unlike entries, they have no references to follow.
    if (contents.FieldNos.count(fieldNo) != 0) continue;
    target.Append();
    CopyCombinedRow(source, target);
    target.FieldByName("FormNo").SetAsInteger(kCombinedPrintFormNo);
    target.FieldByName("EntryNo").SetAsInteger(kCombinedPrintFormNo);
    target.FieldByName("SEQ").SetAsInteger(contents.FieldSeq);
    if (PostCombinedRow(target)) contents.FieldNos.insert(fieldNo);
    contents.FieldSeq += kCombinedSeqStep;
  }
}

}  // namespace

// A form listed twice uses up two places, but its rows are found present the second time and are
// not added again.
void CombinedFormBuilder::AddFormNo(int formNo) {
  if (formNos_.size() < kCombinedFormLimit) formNos_.push_back(formNo);
}

bool CombinedFormBuilder::BuildCombinedForm() {
  if (formNos_.empty()) return false;
  // The combined form's number may stand anywhere in the list, not only first, to switch from
  // replacing to extending.
  const bool extending = std::find(formNos_.begin(), formNos_.end(), kCombinedPrintFormNo) != formNos_.end();
  try {
    // Old rows must go before the form row is prepared; done afterwards, this would delete the row
    // just made.
    if (!extending) DeleteCombinedRows();
    const std::string formType = PrepareCombinedFormRow(formNos_.front());
    CombinedContents contents;
    if (extending) ReadCombinedContents(contents);
    Table entries("CB23", Global.WorkMainPath);
    Table fields("CB24", Global.WorkMainPath);
    entries.Open();
    fields.Open();
    for (const int formNo : formNos_) {
      // The combined form is the target here, so copying it as a source would read back its own
      // rows.
      if (formNo == kCombinedPrintFormNo) continue;
      AddCombinedEntries(formNo, entries, contents);
      // Entries come from every other listed form, but body fields only from forms of the matching
      // type. With types A, B and A listed for a new form, the second gives entries alone.
      if (CombinedSourceFormType(formNo) == formType) AddCombinedFields(formNo, fields, contents);
    }
  } catch (const DbError& error) {
    ShowDBEngineError("TMutiSelectFrm.BuildCombinedForm", error);
    return false;
  }
  return true;
}

int RunMultiSelect(const std::vector<int>& formNos) {
  // The count is taken on the raw list, so the combined form plus one other form is enough to
  // extend it.
  if (formNos.size() < 2) return 0;
  CombinedFormBuilder builder;
  for (const int formNo : formNos) builder.AddFormNo(formNo);
  return builder.BuildCombinedForm() ? kCombinedPrintFormNo : 0;
}

}  // namespace vyr
