// The ESC prefix mode of the line-item editor's keys (setting KeyUsage 1):
// Esc starts it, digits make a repeat count, and the next character names a
// command, which the form then runs. The letters are commands here, never
// text typed into the cell.
#pragma once

#include <string>

namespace vyr {

enum class EscCommand {
  None,
  FieldParameters,
  Calculator,
  InsertRows,
  DeleteRows,
  InsertFieldCells,
  DeleteFieldCells,
  FirstRow,
  LastRow,
  SumTotal,
  CloseEditor,
  HideColumn,
  CopyLinesAbove,
  InsertCopyField,
  GoToRow,
  FourOperations,
  Renumber,
  Save,
  Transfer,
  DeclQuantities,
  SortDescription,
};

// What a character typed in the prefix mode asks for: the command (None:
// nothing runs) with its repeat count (1 when none was typed) and the count
// as typed (0 when none; the column command takes it as its mode).
struct EscKeyResult {
  EscCommand Command = EscCommand::None;
  int Count = 1;
  int TypedCount = 0;
};

class EscPrefixMode {
 public:
  bool Pending = false;
  int Count = 0;

  // Esc toggles the mode and forgets the count; true when the mode started.
  bool Toggle();
  // A character while the mode is pending. Digits add to the count (the
  // mode ends at 1000 or more); a command ends the mode, except that a
  // command that would change a read-only file runs nothing and the mode
  // keeps waiting; the declaration quantities exist for the bodies I, X and
  // T only; any other character ends the mode.
  EscKeyResult Character(char key, bool readOnly, const std::string& bodyType);
};

}  // namespace vyr
