// Decisions of the trade-facilitation sender's window: the message boxes
// that act as one group, the send button after the settings, and the saved
// check list.
#pragma once

#include <string>
#include <vector>

#include "platform/system/DateTime.h"

namespace vyr {

// The message boxes of which only one may be checked.
const std::vector<std::string>& ExclusiveKindBoxes();
// The boxes to uncheck when sender becomes checked: every other checked
// box of the group.
std::vector<std::string> BoxesToUncheck(const std::string& sender, const std::vector<std::string>& checked);

// The send button after the settings changed.
struct SendButtonInput {
  int VanAccounts = 0, PartnerAccounts = 0;
  bool DoSeaCargo = false, SeaCargoByVYR = false;
  bool DoSVTPolicy = false, DoKOVAPolicy = false, DoHVMRPolicy = false;
  // The VAN in use goes through the program's own link.
  bool OwnLink = false;
  bool WasEnabled = false, HasData = false;
};
struct SendButtonState {
  bool Enabled = false;
  std::string Caption;  // Big5; empty: the caption stays
};
SendButtonState ChooseSendButton(const SendButtonInput& input);

// The proposed file of a saved check list: the data file's name, "_", the
// ROC date "eeemmdd" and ".TXT".
std::string CheckListFileName(const std::string& dataFileName, TDateTime today);
// Puts the path and an empty line on top of the lines and writes them to
// path; false with the reason in error (the lines keep the new top).
bool SaveCheckList(const std::string& path, std::vector<std::string>& lines, std::string& error);

}  // namespace vyr
