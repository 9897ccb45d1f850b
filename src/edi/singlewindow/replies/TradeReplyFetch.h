// The read buttons of the trade-facilitation reply window: replies are
// fetched from the VANs and partners into the reply folder, each file is
// told its kind by the root element XMLApp names for the kind, read by the
// kind's reader and filed in the folder's Backup/ sub-folder.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/HookSet.h"
#include "edi/etrade/ETradeSettings.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/singlewindow/replies/SingleWindowReaders.h"

namespace vyr {

// The receiving side of the transports: fetch the replies of a source ("1"
// TradeVan, "2" UVC, or a partner: "XSEA", "XSVT", "KOVA", "HVMR") through
// the account into the reply folder; a transfer code. Until installed the
// VANs go through the program's own links where those are installed, and
// every other source reports the transfer failed (code 10).
struct ReplyReceiveHooks {
  std::function<int(const std::string& source, const VanAccountLine& account, const std::string& replyFolder)>
      Receive;
};
template <>
HookSet<ReplyReceiveHooks>& HooksOf<ReplyReceiveHooks>();
int ReceiveReplies(const std::string& source, const VanAccountLine& account, const std::string& replyFolder);

// The kinds in the order they are scanned.
const std::vector<std::string>& TradeReplyKinds();

// The warning of a VAN's receive code; empty for none.
std::string VanReceiveWarning(const std::string& van, int code);

// Receives through each account in turn (the last code); stops at the
// first that fails. Between accounts the program waits a moment.
int ReceiveThroughAccounts(const std::string& source, const std::vector<VanAccountLine>& accounts,
                           const std::string& replyFolder);

// Gives the VAN's reply files (BX…, not .XML) a name of their own: the name
// without extension, "_", the time (yyyymmddhhmmss), a running number of
// three digits and ".XML".
void RenameVANReplyFiles(const std::string& replyFolder);

// Moves the insurance replies an outside program left in its folder into
// the reply folder (the source deleted only once copied); warns when that
// folder is unset or missing.
void CopyInsuranceReplies(const std::string& insuranceFolder, const std::string& replyFolder);

// True when the file is a reply of the kind: its root element ("<" and the
// root XMLApp names for the kind) appears in its lines, letters compared
// without regard to case. Insurance partners' files of XS02 go by their
// name. An empty search text recognises nothing.
bool IsReplyFileOfKind(const std::string& kind, const std::string& searchText, const std::string& file);

struct ReplyFetchResult {
  int Read = 0;
  int LastReceiveCode = -1;  // -1: nothing was received
  std::string ClosingMessage;
  std::vector<std::string> Failed;  // files left in the reply folder
  // Files of the reply folder no kind recognised (no root element of
  // XMLApp in them), left where they are.
  std::vector<std::string> Unrecognised;
};

// One scan of a reply folder.
struct ReplyScan {
  std::string Database;
  std::string Folder;  // ends in "/"
  // Where a read file is filed.
  std::function<std::string(const std::string& replyFile)> FilingTarget;
  bool XmlOnly = false;  // files without the extension .XML are skipped
  bool BySender = false;
  bool WriteBack = false;
  // A file that is not read is reported also without a sender.
  bool ReportEveryFailure = false;
};

// The files of a reply folder (no folders), in name order.
std::vector<std::string> ReplyFolderFiles(const std::string& folder);
// Policy documents and other PDF files are never read as replies.
bool IsPdfReplyName(const std::string& name);

// The root element XMLApp names for each kind (its SEQ 0 rows, in table
// order), and the search text of a kind among them: "<" and the first root
// of the kind; empty when there is none.
std::vector<std::pair<std::string, std::string>> ReadReplyRootTags(const std::string& database);
std::string RootSearchText(const std::vector<std::pair<std::string, std::string>>& roots,
                           const std::string& kind);

// Reads one file of the scanned folder. A file that was not read stays for
// the next fetch and the files after it are read; it is named with BySender,
// and always when its reading threw or the parser refused it. True when
// read.
bool ReadReplyFileIsolated(const ReplyScan& scan, const std::string& name,
                           const std::function<ReplyReadResult()>& read, ReplyFetchResult& result);

// Reads the files of one kind in the folder (not .PDF files), recognised by
// the search text; the kind's XMLApp rows are loaded at its first file and
// emptied after the scan. The number read.
int ReadReplyFilesOfKind(const std::string& kind, const std::string& searchText, const ReplyScan& scan,
                         ReplyFetchResult& result);

// The refusal of a fetch when the program's database lacks XMLApp (the
// field map, always the program's own) or the log's database X000Base;
// empty when both are there.
std::string MissingReplyTableText(const std::string& database);
// The closing message by the number read, naming the files no kind
// recognised; shown with bySender unless the last receive gave code 10.
void CloseReplyFetch(ReplyFetchResult& result, bool bySender);

// Fetches and reads every waiting reply. With bySender (a button) the
// closing message and the files not read are shown; the fetch on first
// showing the window shows only the receive warnings.
ReplyFetchResult FetchAndReadReplies(bool bySender, const std::string& database = {});

}  // namespace vyr
