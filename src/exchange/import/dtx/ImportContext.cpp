/*
 * Turns a work table's letter into a flag slot or a table name and carries import settings into
 * and out of the context object. A letter's position in one string is its slot, so reading and
 * writing a switch agree. Unknown letters are absorbed without an error, and the import's result
 * reaches the file opener through the program's globals.
 */
#include "exchange/import/dtx/ImportContext.h"

#include <cstring>

#include "common/Global.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

constexpr char kTableLetters[] = "EIPXT";

int TableLetterIndex(char letter) {
  // strchr also finds the terminating zero, so without this test a '\0' letter would get index 5,
  // one past the five flags.
  const char* found = letter == '\0' ? nullptr : std::strchr(kTableLetters, letter);
  return found == nullptr ? -1 : static_cast<int>(found - kTableLetters);
}

}  // namespace

bool TableSwitches::Get(char letter) const {
  const int index = TableLetterIndex(letter);
  return index >= 0 && flags_[static_cast<std::size_t>(index)];
}

void TableSwitches::Set(char letter, bool on) {
  const int index = TableLetterIndex(letter);
  if (index >= 0) flags_[static_cast<std::size_t>(index)] = on;
}

std::string WorkTableOfLetter(char letter) {
  switch (letter) {
    case 'E': return "Entry";
    case 'I': return "Item";
    case 'P': return "Packing";
    case 'X': return "eTrade";
    case 'T': return "Body";
    default: return {};
  }
}

ImportContext HeadlessImportContext(const std::string& workFolder) {
  ImportContext context;
  context.WorkFolder = workFolder;
  return context;
}

void PublishImportResult(const ImportContext& context) {
  Global.ImportedDataName = context.NewDataFileName;
  Global.ImportRenameChoice = context.RenameSwitch;
}

std::string MapImportUnit(const ImportContext& context, const std::string& unit) {
  const std::string trimmed = Trim(unit);
  // The first matching pair wins when a unit is listed twice.
  for (const UnitPair& pair : context.Units)
    if (pair.From == trimmed) return pair.To;
  return trimmed;
}

}  // namespace vyr
