// Batch-print lists: the forms a customer or a registered data file prints
// or exports one after the other, each with its output devices, kept in the
// memo ToDoList of Customer or of the file registry beside free work notes.
// The memo holds form sections "[列印表單]" (every data file), "[進口表單]"
// (import files) and "[出口表單]" (export files); other lines are notes.
// A form line is "form.subform.DEVICE(args).DEVICE(args)...".
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

class DataSet;

// The next token of a form line; the rest stays in line. A "." inside
// parentheses does not end a token; a token in double quotes runs to the
// closing quote before a "." (or at the end).
std::string NextDotToken(std::string& line);
// The form reference ("form" or "library.subform") and the devices (trimmed,
// upper-cased when asked).
std::string SplitBatchEntry(const std::string& line, std::vector<std::string>& devices, bool upperCase);
// The text in the device's parentheses (the whole token without them),
// without surrounding double quotes.
std::string ExtractParenArgs(const std::string& token);
// "from;to;copies" of a printer.
void SplitPrintRange(const std::string& args, std::string& from, std::string& to, std::string& copies);
// "target;from;to;rest" of a printer-font printer.
void SplitDeviceTarget(const std::string& args, std::string& from, std::string& to, std::string& target,
                       std::string& rest);
// "target;from;to;rest" of an export file; the target without its double quotes.
void SplitFileTarget(const std::string& args, std::string& from, std::string& to, std::string& target,
                     std::string& rest);

// The form sections of a memo (each form line once); "[進口表單]" and
// "[出口表單]" are supplied when the memo has none.
void CollectBatchFormSections(const std::vector<std::string>& memoLines, std::vector<std::string>& formLines);
// The work notes of a memo: the lines outside the form sections, trimmed.
void ExtractBatchNonFormLines(const std::vector<std::string>& memoLines, std::vector<std::string>& noteLines);

// Reads the form sections of the customer's list (customerCode given) or of
// the data file's registry row; true when the row exists.
bool ReadBatchPrintList(std::vector<std::string>& formLines, const std::string& customerCode,
                        const std::string& folder, const std::string& fileName, const std::string& op);
// The form sections of the user's own registry row of the data file (the
// operator's row, as the older print dialog reads it); true when found.
bool ReadBatchPrintListOfUser(std::vector<std::string>& formLines, const std::string& folder,
                              const std::string& fileName, const std::string& op);
// The memo written for the form lines and the notes kept from the old memo.
std::string ComposeBatchPrintMemo(const std::vector<std::string>& formLines,
                                  const std::vector<std::string>& noteLines);
// Asks first unless noAsk; an answer other than Yes is returned and nothing
// is written. Writes the form lines into the row, keeping its notes, and
// returns 6 (Yes). When the row is missing or cannot be written, the user
// is told and kBatchListNotSaved comes back.
inline constexpr int kBatchListNotSaved = 2;  // as Cancel: nothing was saved
int SaveBatchPrintList(const std::vector<std::string>& formLines, const std::string& customerCode,
                       const std::string& folder, const std::string& fileName, const std::string& op,
                       bool noAsk);
// The form lines that apply to the open data file (by its import/export
// type); a list without headers applies whole.
void FilterBatchPrintList(const std::vector<std::string>& formLines, std::vector<std::string>& lines);

// An edited list: its lines and the selected line (-1 none).
struct BatchListBox {
  std::vector<std::string> Items;
  int ItemIndex = -1;
};
void AddBatchFormLine(BatchListBox& listBox, const std::string& formReference, bool& changed);
void DeleteBatchFormLine(BatchListBox& listBox, bool& changed);
// Edits the devices of the selected line in the device dialog.
void SetBatchFormDevices(BatchListBox& listBox, bool& changed);

// Installed by the print dialogs: the output-device dialog of one batch line
// ("設定批次列印的輸出設備"); true (modal result 1) with the new line in
// line. The default leaves the line unchanged.
using BatchDeviceDialogHook = std::function<bool(std::string& line)>;
void InstallBatchDeviceDialogHook(BatchDeviceDialogHook hook);

// Incremental search of a form list by typed letters: formSearch (and, when
// the forms do not match, librarySearch in the library table) grows by the
// upper-cased key and the table is located on FormName by that prefix.
void LocateFormNameByKey(char key, DataSet& formTable, std::string& librarySearch, std::string& formSearch,
                         DataSet* libraryTable);

}  // namespace vyr
