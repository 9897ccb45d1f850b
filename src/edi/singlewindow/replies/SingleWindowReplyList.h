// The single-window reply window's message list: which send-log rows it
// holds by the show mode, the kind boxes and the partner switches (every
// value bound), and the words shown for the coded columns of its rows.
#pragma once

#include <string>

#include "edi/etrade/browser/SendLogQuery.h"

namespace vyr {

// The list's filter: rows of the single window and the trade-facilitation
// and partner messages (IsXMLEDI "Y", "X", empty or none), the show mode's
// condition, and the kinds of the ticked boxes. No kind line when every box
// counts or none is ticked: the list then holds every kind.
SqlConditionList SingleWindowSendLogConditions(const ReplyListSettings& settings,
                                               const PartnerSwitches& partners, QuickKindBoxes quick,
                                               TDateTime today);

// "核准" for "Y"; an X101 refused ("N") shows "受理" when its description
// says so, else the description, "不合格" without one; empty otherwise.
std::string SingleWindowResultText(const SendLogRow& row);
// The change kind: X101 and N101 by their whole value, any other kind by
// its last character; an unknown value shows as stored.
std::string SingleWindowSendStrText(const std::string& xmode, const std::string& sendStr);
// "關貿", "汎宇" or "保單" for "1", "2" and "4"; empty for any other.
std::string SingleWindowPlatformText(const std::string& vanId);

// The warning when the replies of the message cannot be read: the message,
// the database's reason and the statement of the reply list.
std::string ReplyListFailureText(const std::string& msgId, const std::string& reason,
                                 const std::string& statement);

// The read button is on with a single-window account in use, with the
// trade-facilitation replies coming through the VAN (site "2") for an
// export, or with any partner format on.
bool SingleWindowReadWanted(const std::string& account, const std::string& eTradeSite,
                            const std::string& ieType, const PartnerSwitches& partners);

}  // namespace vyr
