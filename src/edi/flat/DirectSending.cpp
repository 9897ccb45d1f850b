/*
 * Prepares the starting state of a sending dialog and answers its OK. The choice built from the
 * settings and the open file's header comes back to ConfirmDirectSending with the index the user
 * picked; both outcomes there only show a message.
 */
#include "edi/flat/DirectSending.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/Wording.h"
#include "edi/flat/EDIConversion.h"
#include "edi/flat/FlatConversion.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// An unassigned entry number and a database error both give an empty text, so the dialog can still
// open.
std::string OpenFileHeaderValue(int entryNo) {
  if (entryNo <= 0) return {};
  try {
    return Trim(ReadWorkEntryField(entryNo));
  } catch (const DbError&) {
    return {};
  }
}

}  // namespace

DirectSendingChoice PrepareDirectSending() {
  DirectSendingChoice choice;
  choice.BoxMode = Global.EDIUseCompanyEDI;
  choice.Entries = EDIFolderChoices();
  if (choice.BoxMode) {
    const std::string box = OpenFileHeaderValue(Global.Roles.EY[83]);
    // An empty box matches no company, which leaves Index at -1; of several matches the last one
    // wins.
    for (int i = 0; i < Global.CompanyEdiCount && i < static_cast<int>(Global.CompanyEdiPaths.size()); ++i)
      if (!box.empty() && Global.CompanyEdiPaths[static_cast<std::size_t>(i)].BrokerBox == box)
        choice.Index = i;
  } else if (!choice.Entries.empty()) {
    choice.Index = 0;
  }
  std::string name = Global.OpenDataName;
  // The folder goes first, so a dot in its name is not taken for the extension: "a.b/C12.dat"
  // becomes "C12".
  if (const std::size_t slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  choice.FileName = name;
  choice.Customer = OpenFileHeaderValue(Global.Roles.EY[40]);
  return choice;
}

bool ConfirmDirectSending(const DirectSendingChoice& choice, int chosenIndex) {
  if (choice.BoxMode && chosenIndex < 0) {
    ShowMessageBox(LocalizeWording("沒有選擇箱號 !"_b5), mtWarning, mbOK);
    return false;
  }
  ShowMessageBox(MessageOfOpenFile() + LocalizeWording(" 目前沒有提供直接傳送 !"_b5), mtWarning, mbOK);
  return true;
}

}  // namespace vyr
