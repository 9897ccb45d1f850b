// The rules of an item format's key fields, which the item engines rely on:
// the key rows run unbroken from the first row and the clearing keys
// (DelKey "T") are a shorter run of key rows from the first; and the data
// name of a format given the ending of its target kind.
#pragma once

#include <string>
#include <vector>

#include "exchange/dbexport/ExportTargetKinds.h"

namespace vyr {

struct ExportKeyRow {
  bool Key = false;
  std::string DelKey = "F";  // "T" or "F"
};

// True when a row marked as key after posting must lose the mark again: the
// row before it exists and is no key.
bool KeyMarkBreaksRun(bool hasRowBefore, bool rowBeforeKey, bool key);

// The check of the item editor's exit. False with the warning when as many
// rows clear as are keys (or more); otherwise the rows are mended: a key
// after the first row without one is dropped, and so is a clearing mark
// after the first row without one.
bool MendKeyRunsAtExit(std::vector<ExportKeyRow>& rows, std::string& warning);

// The data name with the kind's ending (".DB", ".DBF", ".CSV", none for
// database tables): an ending without "]" is replaced, else the kind's is
// appended. Trimmed; an empty name stays empty.
std::string FixDataNameExtension(const std::string& name, ExportTargetKind kind);

}  // namespace vyr
