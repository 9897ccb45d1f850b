// What the sender form decides without a window: which message kinds it
// offers for the open data file, and the check and the send of a food
// inspection (X601) data file that the single-window split runs on a data
// file of its own.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "edi/etrade/MessageDispatch.h"

namespace vyr {

// The kind boxes of the sender by their control names.
struct KindBox {
  bool Enabled = false;
  bool Visible = true;
};

// What the boxes depend on: the data file's import/export type, the
// settings, and the optional tables of the main database.
struct KindBoxInputs {
  std::string IEType;
  ETradeSettings Settings;
  bool HasX502Base = false;
  bool HasX602Base = false;
  bool HasGTMIDPSW = false;
};
std::map<std::string, KindBox> ComputeKindBoxes(const KindBoxInputs& inputs);

// The number of the default kind (key eTradeDefaultXMode) that the checked
// boxes give: the last checked in the order 1 to 10, 13, 17, 18, 19, 14;
// 0 when none is checked.
int DefaultKindNumber(const std::vector<std::string>& checkedBoxes);
// The box the sender opens with checked for the default kind, or empty: a
// kind whose box the settings or tables leave out falls back to the
// certificate (8), and a box is checked only when the user could check it.
std::string DefaultKindBox(int number, const KindBoxInputs& inputs,
                           const std::map<std::string, KindBox>& boxes);

// An account box of the sender: the names it lists, the one chosen (-1
// none) and whether the user is offered the choice (more than one).
struct AccountChoice {
  std::vector<std::string> Names;
  int Index = -1;
  bool Offered = false;
};
// The box of send accounts: the remembered index (eTradeUsageIDPSW), or the
// first account when it is out of range.
AccountChoice ChooseSendAccount(const std::vector<VanAccountLine>& accounts, int remembered);
// The box of GTM accounts with the remembered name chosen (the first when
// it is not among them).
AccountChoice ChooseGtmAccount(const std::vector<std::string>& names, const std::string& remembered);

// The headless sum of the body before an X101 is sent; false when it failed
// or is not installed yet.
bool SumX101Body();

// Runs the X601 check of the data file whose tables the caller has read into
// workFolder; the current data file, work folder and slot are those of the
// data file for the call and as they were afterwards, also on failure. The
// memo lines are added to lines. True when the data file passed.
bool CheckDataFile(const std::string& workFolder, const std::string& dataFilePath, bool& warnings,
                   std::vector<std::string>& lines);

// Sends the X601 message of such a data file with the send account whose
// name begins with accountName; true when a message was produced.
bool SendX601DataFile(const std::string& workFolder, const std::string& dataFilePath,
                      const std::string& accountName, const std::string& mode);

}  // namespace vyr
