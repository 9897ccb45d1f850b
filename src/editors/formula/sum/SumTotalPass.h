// The sum-total pass of the line-item editor: the structure checks of the
// body, the formula reruns, the column sums into the total block, the
// header formulas that take the totals, and the checks the master form
// switches on; with the formula rerun, the copy-down of blank fields and the
// sum stamp it uses, and the headless runs other parts of the program call.
#pragma once

#include <string>

namespace vyr {

class BodyEditor;
class BodyFormula;
class SumTotals;

// The groups of a simple sum the user ticked (settings STotReItemNo,
// STotReCalculate, STotSumTotal, STotReDuty, STotReDistribute); a full sum
// runs them all.
struct SumPassMode {
  bool Simple = false;
  bool Renumber = true, Recalculate = true, ColumnSums = true, Duties = true, Apportion = true;
  static SumPassMode Full() { return {}; }
  // The simple sum with the groups of the settings.
  static SumPassMode SimpleFromSettings();
};

// Runs the pass over the editor's body. Nothing for a read-only file; the
// structure errors are reported and change nothing. A database error after
// the pass has started computing is reported after the program-wide flags,
// the formula mode and the batch updates are put back. Returns true when
// the pass ran to its end.
bool SumTotalPass(SumTotals& sums, BodyFormula& formula, const SumPassMode& mode = SumPassMode::Full());

// Reruns the formulas of every item row ("$" statements only while the
// formula's DollarRerun is set; then a row without any "$" formula ends the
// walk). Returns the rows visited.
int RecalcAllFormulas(BodyFormula& formula);
// Switch FI46: a blank field that copies on entry or exit takes the value of
// the item rows above.
void CopyDownBlankFields(BodyEditor& editor);
// Header entry 10934: the time of the last sum followed by " (VYR)".
void StampSumTime(BodyEditor& editor);
// The sum command: the pass, then the stamp of its time.
void DoSumTotal(SumTotals& sums, BodyFormula& formula, const SumPassMode& mode = SumPassMode::Full());
// The sum command as the editor and the headless runs give it: the fee
// option of header entry 10935 read into the program-wide flag, the pass
// with its stamp, then (unless the file is read-only or the run's registry
// updates are off) the registry's item or carton count of the open data
// file.
void RunSumCommand(SumTotals& sums, BodyFormula& formula, const SumPassMode& mode = SumPassMode::Full());

// The simple-sum dialog for the body type over the settings of the five
// groups; on OK the settings take its boxes and are saved (the last two
// not for the packing list). False when cancelled.
bool AskSimpleSumOptions(const std::string& bodyType);
// The simple-sum command: nothing for a read-only file; else the dialog,
// and on OK the sum with the groups ticked.
void DoSubSumTotal(SumTotals& sums, BodyFormula& formula);

// Sums the open data file's item body at its declaration form without a
// window (the value dialogs' sum button); keepRequiredCheck false switches
// the required-field check off for the run. Every changed work file is then
// written into its data file, as on leaving the editor. The current form
// and work folder are put back.
void SumTotalItemBody(bool keepRequiredCheck);
// Sums one body type of the data file in a work folder (empty: the current
// one) without a window: passes times the full sum, or with quick the
// column sums and total lines only. tableName names the body table to sum
// in place of the body type's own ("PrevFrmTempDB.DB"; empty: its own).
// Form 0 takes the body's default form (AF00, AF08 or AF10 of the
// trade-facilitation body by the work type, AF03, else AF02), warning when
// the master form defines none. The data file's changed flags and the
// current form and work folder are put back; a work file changed before
// the run is written into its data file as the editor's close does.
void SumTotalBodyType(const std::string& bodyType, const std::string& workFolder,
                      const std::string& tableName, int formNo, int passes, bool quick);
// The fee rows of the open data file's item body made anew from the fee
// lines of the header (switch FI34), without a window: the fee dialog runs
// it after it saved the lines. The current form and work folder are put
// back; the work files are not written.
void RecalcExtraFees();
// Installs SumTotalItemBody for the declaration parameters dialog.
void InstallSumTotalServices();

}  // namespace vyr
