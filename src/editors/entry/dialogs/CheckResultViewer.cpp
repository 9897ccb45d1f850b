/*
 * Resolves a line of the check result to the entry, item and field it names, and writes the result
 * out as text. Both jobs work on the line list the caller passes in, and nothing is kept here
 * between calls.
 */
#include "editors/entry/dialogs/CheckResultViewer.h"

#include <algorithm>

#include "common/MessageBox.h"
#include "common/datafile/FieldValueConversion.h"
#include "common/dates/DateFormats.h"
#include "common/files/TextFiles.h"
#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

DXSenderOutcome CheckResultJump(const std::vector<std::string>& lines, int caretLine, int jumpMode) {
  DXSenderOutcome outcome;
  if (jumpMode <= kCheckViewerNoJump) return outcome;
  int itemNo = 0, entryNo = 0;
  std::string part, fieldName;
  if (ParseCheckMessageAtCaret(lines, caretLine, itemNo, entryNo, part, fieldName) != mrYes) return outcome;
  outcome.ModalResult = mrYes;
  // A negative number from the parser becomes 0, so callers need not handle values below zero.
  outcome.JumpEntryNo = std::max(entryNo, 0);
  outcome.JumpItemNo = std::max(itemNo, 0);
  outcome.JumpFieldRef = fieldName;
  outcome.JumpMode = part;
  return outcome;
}

std::string CheckResultFileName(TDateTime today) { return FormatDateTokens("eeemmdd", today) + ".TXT"; }

bool SaveCheckResultLines(const std::string& path, std::vector<std::string>& lines) {
  // The two lines go in before the save is tried, so the saved text starts with its own path.
  lines.insert(lines.begin(), {path, std::string()});
  if (!SaveStringsWithPrompt(lines, path)) return false;
  ShowMessageBox(LocalizeWording("已存至 ...\r\n"_b5) + path, mtInformation, mbOK);
  return true;
}

}  // namespace vyr
