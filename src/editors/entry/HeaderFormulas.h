// The header formula engine: runs the formulas of the master form's entry
// dictionary (CB21) on the header table of a data file, and evaluates one
// line of a formula as the header editor does while an entry is edited.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataSet;

// What the header editor knows while it evaluates the lines of the entry it
// edits; the input windows read it. The engine's own runs pass none.
struct FormulaEditorState {
  // The entry being edited, -1 when none.
  int EditedEntryNo = -1;
  // Cleared by a window closed with Yes: the editor's automatic-window marker.
  bool AutoWindow = false;
};

// Runs the formulas of one mode on one data file: entryTable when given (an
// open Entry), else Entry of dataFolder (the work data folder when empty).
// option is "", "CopyToEntry" or "FileNameOnly"; runHooks mirrors every
// written entry into the registry. Nothing runs when the table is missing.
// Global.WorkDataPath is restored afterwards.
void RunEntryFormulars(DataSet* entryTable, const std::string& mode, const std::string& option, bool runHooks,
                       const std::string& dataFolder);

// Evaluates line lineIndex of lines in place. indent blanks go in front of
// every line a separator starts.
void RunEntryFormularLine(int lineIndex, int indent, std::vector<std::string>& lines,
                          FormulaEditorState* editor = nullptr);

// When text holds "//?{" and later "}", cuts the first such reference out of
// text, runs that block's statements and returns true.
bool RunEntryFormularBlock(std::string& text);

// Runs the statements of the CB25 block on the work data folder's header.
void ExecuteEntryBlock(const std::string& blockName);

// Puts the engine behind the hooks of loading, importing and the main window.
void InstallHeaderFormulaServices();

}  // namespace vyr
