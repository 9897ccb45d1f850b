// The single-window sender's option menus, the choice of the account box
// by the checked kind; the database of its send records is the one both
// senders share.
#pragma once

#include <string>
#include <vector>

#include "edi/etrade/SendRecordBase.h"

namespace vyr {

// One option of the sender: its setting in section System, its menu item
// and caption (Big5).
struct DXSenderOption {
  const char* Key;
  const char* MenuItem;
  std::string Caption;
  bool NoKind;  // on unless "No" (else on only when "Yes")
};
const std::vector<DXSenderOption>& DXSenderOptions();
bool DXSenderOptionOn(const std::string& key);
// Turns the option over and writes it as "Yes" or "No"; the new value.
bool ToggleDXSenderOption(const std::string& key);

// What the account box shows for the checked kind.
enum class DXAccountList { None, VAN, SingleWindow };
struct DXAccountBoxInput {
  std::string Button;  // the checked radio button
  bool ExportFile = false;
  bool NX401Export = false;
  std::string ETradeSite;  // setting XMLEDIeTradeSite
  int VANAccounts = 0, DXAccounts = 0;
};
struct DXAccountBox {
  DXAccountList List = DXAccountList::None;
  bool Visible = false;
};
// X101, and X401 unless it goes as NX401, still go as trade-facilitation
// messages: on site "2" they send with the VAN accounts. The Dorvel proposal
// has its own box; the others use the single-window accounts.
DXAccountBox ChooseDXAccountBox(const DXAccountBoxInput& input);

// The Dorvel proposal's own account box (the partner accounts of VAN "4")
// and the label under the partner kinds.
struct DXPartnerBoxInput {
  bool SeaCargoShown = false, SeaCargoChecked = false;
  bool LoadingOrderChecked = false;  // the Sovett loading order is the kind
  int PartnerAccounts = 0;
};
struct DXPartnerBox {
  bool Visible = false;
  bool SelectFirst = false;  // the first account is the one that sends
  std::string Label;         // Big5
};
// The box offers a choice only while the Dorvel proposal is the kind and
// more than one partner account exists; a single account sends unasked.
DXPartnerBox ChooseDXPartnerBox(const DXPartnerBoxInput& input);

}  // namespace vyr
