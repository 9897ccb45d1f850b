/*
 * Makes the sender window's decisions from plain values, without touching the window itself: the
 * caller passes in the state of boxes, accounts and data and applies what is returned.
 */
#include "edi/etrade/SenderChoices.h"

#include <algorithm>

#include "common/dates/DateFormats.h"
#include "common/files/TextFiles.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

const std::vector<std::string>& ExclusiveKindBoxes() {
  static const std::vector<std::string> boxes = {
      "A101CBox",  "A101SPCBox",   "A201CBox",      "A203CBox",       "A204CBox",      "X2A7CBox", "A301CBox",
      "A302CBox",  "A401CBox",     "A501CBox",      "A601CBox",       "X2SPA4CBox",    "GTMCBox",  "SBIRCBox",
      "TrlSOCBox", "SeaCargoCBox", "SVTPolicyCBox", "KOVAPolicyCBox", "HVMRPolicyCBox"};
  return boxes;
}

std::vector<std::string> BoxesToUncheck(const std::string& sender, const std::vector<std::string>& checked) {
  std::vector<std::string> result;
  const auto& group = ExclusiveKindBoxes();
  // A box outside the group unchecks nothing.
  if (std::find(group.begin(), group.end(), sender) == group.end()) return result;
  for (const std::string& box : checked)
    if (box != sender && std::find(group.begin(), group.end(), box) != group.end()) result.push_back(box);
  return result;
}

SendButtonState ChooseSendButton(const SendButtonInput& input) {
  SendButtonState state;
  const std::string send = "傳 輸 (&O)"_b5;
  // Sea cargo alone is enough unless it goes by VYR, which also needs a partner account.
  if (input.VanAccounts > 0 || (input.DoSeaCargo && (!input.SeaCargoByVYR || input.PartnerAccounts > 0))) {
    // The empty caption tells the caller to leave the text of an already enabled button.
    if (input.WasEnabled) {
      state.Enabled = true;
      return state;
    }
    state.Enabled = input.HasData;
    state.Caption = send;
    return state;
  }
  const bool partners = input.DoSeaCargo || input.DoSVTPolicy || input.DoKOVAPolicy || input.DoHVMRPolicy;
  // Without accounts, the button is off only if the VAN uses the own link and no partner format is
  // on.
  state.Enabled = !(input.OwnLink && !partners);
  state.Caption = state.Enabled ? send : "沒有帳號"_b5;
  return state;
}

std::string CheckListFileName(const std::string& dataFileName, TDateTime today) {
  // For "ABC" on 5 March 2024, ROC year 113, the name is "ABC_1130305.TXT".
  return dataFileName + "_" + FormatDateText("eeemmdd", today) + ".TXT";
}

bool SaveCheckList(const std::string& path, std::vector<std::string>& lines, std::string& error) {
  // Changes the caller's lines, so a second save of the same list puts another heading on top.
  lines.insert(lines.begin(), {path, std::string()});
  return SaveTextLines(lines, path, error);
}

}  // namespace vyr
