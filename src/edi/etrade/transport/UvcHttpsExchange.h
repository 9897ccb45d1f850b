// The program's own HTTPS exchange with the UVC VAN: a message goes out in
// the VAN's envelope, packed with gzip and posted to its send servlet; the
// waiting replies come back from the receive servlet as one packed answer
// that is split into one reply file per message. The server's certificate
// and host name are always verified.
#pragma once

#include <string>
#include <vector>

#include "edi/etrade/TransportHooks.h"
#include "edi/etrade/transport/TransferWait.h"
#include "platform/net/HttpPost.h"

namespace vyr {

// The outcome of one exchange: a transfer code and, on failure, the text to
// show (two lines, Big5).
struct UvcOutcome {
  int Code = kTransferFailed;
  std::string Message, Detail;
};

// The message id of the XML lines: the text between the ">" and the "<"
// after the word MESSAGEIDENTIFIER (any case) of the first line holding
// both, upper-cased and trimmed; without one "MsgID" and the stamp.
std::string UvcMessageId(const std::vector<std::string>& lines, const std::string& stamp);

// The envelope of the XML file's bytes (lines ended by CR LF); stamp is the
// reference time stamp (yyyymmddhhnnsszzz). The ids and codes are escaped as
// XML text; the payload travels unchanged inside its CDATA section.
std::string BuildEnvelopeText(const std::string& senderId, const std::string& receiverId,
                              const std::string& serviceCode, const std::string& messageKind,
                              const std::string& xmlBytes, const std::string& stamp);

// The address of a servlet ("FourPLSend", "FourPLRecv") on the host. The
// VAN listens on 443; a host written with ":port" names another port.
std::string UvcServletUrl(const std::string& host, const std::string& servlet);

// The CA bundle the server's certificate is checked against: the setting
// UVCCAFile of VYR.INI, or the system's store when it is empty.
std::string UvcCaFile();

// Shows the steps of one post in the wait window: "已連線 ..." once
// connected, "開始傳送 ...", the bytes sent of the total and "傳送結束。"
// for the request's body, "開始接收 ...", the bytes received and
// "接收結束。" for the answer, and "已離線 ..." once the post is over.
class UvcPostFollower {
 public:
  explicit UvcPostFollower(TransferStop* stop) : stop_(stop) {}
  // Sets the options' connection and progress calls (none without a stop).
  void Follow(HttpPostOptions& options);
  // What a progress call of the post shows.
  void Progress(std::int64_t sent, std::int64_t toSend, std::int64_t received, std::int64_t toReceive);
  // The post is over (the connection is closed with it).
  void Ended();

 private:
  void Show(const std::string& text);

  TransferStop* stop_;
  std::int64_t sent_ = -1, received_ = -1;
  bool sendEnded_ = false, receiveEnded_ = false;
};

// A request that failed on the network: the library's text as the first
// status line, or, when sending, the explanation of a connection that timed
// out (10060) or was refused (10061); the second line is the socket error's
// own text where the failure is one of those.
UvcOutcome UvcRequestFailure(const std::string& error, bool sending);

// Sends the XML file in its envelope through the account (the current UVC
// account when it has no login). A missing file gives 6, a missing account
// or a refusal 10 with the message; once a post was tried the file moves
// into Backup/ beside it, whatever the outcome.
UvcOutcome SendXMLFile(const std::string& serviceCode, const std::string& messageKind,
                       const std::string& file, VanAccountLine account, TransferStop* stop = nullptr);

// A stop asked for in the wait window ends the post (the answer is then
// lost: a sent file stays in Backup/).
// Fetches the waiting replies through the account into the reply folder;
// "IPC=-2" (nothing waiting) counts as success.
UvcOutcome ReceiveUvcReplies(VanAccountLine account, const std::string& replyFolder,
                             TransferStop* stop = nullptr);

// The kind of a reply from its lines: the first marker of the kind table,
// else characters 2 to 5 of its second line, else "XXXX"; only letters and
// digits are kept, since the kind names a file.
std::string UvcReplyKind(const std::vector<std::string>& lines);

// A reply as UTF-8: kept when it is valid UTF-8 (a BOM counts as such),
// else read as Big5.
std::string UvcReplyToUtf8(const std::string& text);

// Splits an unpacked answer into reply files (one per CDATA section, empty
// lines left out) in the folder, named kind_stamp+sequence.XML; the number
// of files written.
int SplitReplyFile(const std::string& answer, const std::string& replyFolder);

// Installs the exchange as the UVC link of the transports.
void InstallUvcHttpsLink();

}  // namespace vyr
