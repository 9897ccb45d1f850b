// The single-window sender's own building of the kinds it writes from the
// trade-facilitation templates (X101, X401, the Dorvel proposal XSEA) or
// through the partner writers (XSVT, KOVA, HVMR): the message ID, the file,
// its hand-over to the plug-in, the VAN, the partner or GTM, the result line,
// and, after a delivery only, the send record and the registry counter.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/HookSet.h"
#include "edi/etrade/SendLog.h"
#include "edi/singlewindow/sender/SendFlow.h"

namespace vyr {

// The window that shows where a re-issued certificate differs from the
// earlier application (both listings, the differing lines marked "[*]").
struct TemplateSendHooks {
  std::function<void(const std::string& earlierFile, const std::vector<std::string>& earlierLines,
                     const std::string& newFile, const std::vector<std::string>& newLines)>
      ShowX101Differences;
};
template <>
HookSet<TemplateSendHooks>& HooksOf<TemplateSendHooks>();

// Runs the message-ID check of the keys' kind until it says go on or stop,
// asking the user where it asks and renewing (saved into the data file)
// where it renews; true when the message may go on with keys.MsgID. No to a
// question, or an ID that cannot be drawn, gives false.
bool ConfirmTemplateMessageID(const SendContext& context, SendKeys& keys, const std::string& subCode,
                              const std::string& partnerCaption, int hvmrMode);

// The earlier X101 file a lost certificate's re-issue must agree with: the
// one backup in the data folder's Backup/ of the one send that named the old
// certificate number; empty when there is none or several.
std::string X101EarlierFile(const SendContext& context, const std::string& dataFolder);

// True when the new X101 file carries the earlier file's data (lines naming
// PrintRemark and the other print marks aside) or either is missing;
// otherwise the differences are shown, the new file is deleted and false.
bool CompareX101WithEarlierFile(const std::string& earlierFile, const std::string& newFile);

// Builds the kind's message file and hands it over; result lines for the
// window, warnings as message boxes. True when the message was delivered, or
// produced where the program does not transfer it itself.
bool SendTemplateMessage(const DXSendRequest& request, const DXTemplateSend& send,
                         std::vector<std::string>& lines);

// Gives X101, X401, XSEA, XSVT, KOVA and HVMR their builder, keeping the
// check each has.
void InstallTemplateMessageSenders();

}  // namespace vyr
