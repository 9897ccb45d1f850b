/*
 * Turns the characters typed after Esc into an editor command with a repeat count, without running
 * it. Toggle must start the mode first; Character then collects digits in Count until a key from
 * the table, or an unknown one, ends the mode. The caller runs the command it gets back.
 */
#include "editors/body/EscCommands.h"

#include <cctype>

namespace vyr {

namespace {

struct EscLetter {
  char Key;
  EscCommand Command;
  bool ChangesData;
};

// The commands by their character; letters are listed in upper case and
// answer in either case.
constexpr EscLetter kEscLetters[] = {
    {'"', EscCommand::FieldParameters, true},
    {'#', EscCommand::FieldParameters, true},
    {'L', EscCommand::FieldParameters, true},
    {'P', EscCommand::FieldParameters, true},
    {'*', EscCommand::Calculator, false},
    {'+', EscCommand::InsertRows, true},
    {'-', EscCommand::DeleteRows, true},
    {'@', EscCommand::InsertFieldCells, true},
    {'^', EscCommand::DeleteFieldCells, true},
    {'A', EscCommand::FirstRow, false},
    {'Z', EscCommand::LastRow, false},
    {'C', EscCommand::SumTotal, true},
    {'D', EscCommand::SumTotal, true},
    {'G', EscCommand::SumTotal, true},
    {'V', EscCommand::SumTotal, true},
    {'E', EscCommand::CloseEditor, false},
    {'H', EscCommand::HideColumn, false},
    {'J', EscCommand::CopyLinesAbove, true},
    {'M', EscCommand::InsertCopyField, true},
    {'N', EscCommand::GoToRow, false},
    {'Q', EscCommand::FourOperations, true},
    {'R', EscCommand::Renumber, true},
    {'S', EscCommand::Save, true},
    {'T', EscCommand::Transfer, true},
    {'U', EscCommand::DeclQuantities, true},
    {'X', EscCommand::SortDescription, true},
};

}  // namespace

bool EscPrefixMode::Toggle() {
  Pending = !Pending;
  Count = 0;
  return Pending;
}

EscKeyResult EscPrefixMode::Character(char key, bool readOnly, const std::string& bodyType) {
  EscKeyResult result;
  // Esc itself is left to Toggle, so here it neither ends the mode nor touches the count.
  if (!Pending || key == 27) return result;
  if (key >= '0' && key <= '9') {
    Count = Count * 10 + (key - '0');
    // Typing 1, 2 gives 12 and the mode goes on; a fourth digit, as in 1000, ends it with no
    // command. Count keeps its value until the next Toggle clears it.
    if (Count >= 1000) Pending = false;
    return result;
  }
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
  const EscLetter* letter = nullptr;
  for (const EscLetter& candidate : kEscLetters)
    if (candidate.Key == upper) letter = &candidate;
  // Dropping the letter makes U act like an unknown key on other bodies: the mode ends.
  if (letter != nullptr && letter->Command == EscCommand::DeclQuantities && bodyType != "I" &&
      bodyType != "X" && bodyType != "T")
    letter = nullptr;
  // This return comes before Pending is cleared, so the count typed so far also survives the
  // refused key.
  if (letter != nullptr && letter->ChangesData && readOnly) return result;
  Pending = false;
  if (letter == nullptr) return result;
  result.Command = letter->Command;
  result.TypedCount = Count;
  result.Count = Count > 0 ? Count : 1;
  return result;
}

}  // namespace vyr
