// The reading pass of the single-window reply window: the replies of every
// channel are gathered in the plug-in's receive folder, each file is told its
// kind, read by the kind's reader and filed in the dated folders of the
// reply archive.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/HookSet.h"
#include "edi/singlewindow/replies/TradeReplyFetch.h"

namespace vyr {

// The single-window kind a reply names in its first five lines, the
// variants of NX302 before NX302 itself ("TW:NX302_AX" is "302AX"); empty
// when none of them names one.
std::string ClassifyReplyByNamespace(const std::string& file);

// Reads the single-window replies lying in the scanned folder (not .PDF
// files); a file of no kind stays where it is without a word. The number
// read.
int ReadSingleWindowReplies(const ReplyScan& scan, ReplyFetchResult& result);

// Fetches and reads every reply waiting for the single-window reply window:
// the VAN's replies when the trade-facilitation replies come through it
// (XMLEDIeTradeSite "2"), the partners' replies, then the trade-facilitation
// kinds and the single-window kinds of the receive folder. With bySender the
// refusals and the closing message are shown (not after a receive code 10).
ReplyFetchResult FetchSingleWindowReplies(bool bySender, const std::string& database = {});

// The window's read command: the plug-in receives the single-window replies
// for each account given (a failed account's report is shown and the next
// one tried), then FetchSingleWindowReplies into the database the window
// lists ("" the program's own; the remote one while the window shows it).
// connecting shows the text of each account's connection on the window.
ReplyFetchResult ReceiveAndReadSingleWindowReplies(
    const std::vector<std::string>& accountCodes, bool bySender, const std::string& database = {},
    const std::function<void(const std::string&)>& connecting = {});

// The single-window reply window of the forms: shows the replies, reads new
// ones with the command above, and gives the data file the user chose to
// open (empty for none).
struct SingleWindowReplyHooks {
  std::function<std::string()> OpenReplyWindow;
};
template <>
HookSet<SingleWindowReplyHooks>& HooksOf<SingleWindowReplyHooks>();
// Opens the window when installed; without it the read command runs at once
// for every receiving account, with its closing message. The data file to
// open, empty for none. The single-window sender opens it in
// kReplyWindowForSender: the window then offers no data file to read.
inline constexpr int kReplyWindowForSender = 4;
std::string OpenSingleWindowReplies(int openMode = 0);
// The mode of the opening under way (0 outside one), for the window.
int SingleWindowReplyOpenMode();

}  // namespace vyr
