// The readers of the trade-facilitation and insurance reply kinds. Each
// stores one prepared reply (TradeReply, its values in Global.XMLWorkArea)
// in its kind's base and detail tables, logs it in the reply history and the
// send log, and updates the message's send-log row, all in one transaction;
// once committed it writes chosen values back into the message's data file
// and files the reply by the reading's rule.
#pragma once

#include <string>
#include <vector>

#include "edi/singlewindow/replies/SingleWindowReaders.h"
#include "edi/singlewindow/replies/TradeReplies.h"

namespace vyr {

// By kind; a kind without a reader is not read.
ReplyReadResult ReadTradeReply(const std::string& kind, const ReplyReading& reading,
                               const std::string& replyFile, const TradeReply& reply);

// Certificate of origin: X102Base, the result and comparison of the
// message, the certificate's numbers written back.
ReplyReadResult ReadX102Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply);
// Trade permit: X202Base with the first two special conditions, approval by
// result code 0, the permit's numbers and dates written back.
ReplyReadResult ReadX202Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply);
// Inspection (X302) and X601 replies (X602): dated by their sending date
// and time, with their error codes and goods items.
ReplyReadResult ReadInspectionReply(const std::string& kind, const ReplyReading& reading,
                                    const std::string& replyFile, const TradeReply& reply);
// The X501 reply: result codes and approved details; the certificate's
// numbers written back into a file whose X501 message field holds it.
ReplyReadResult ReadX502Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply);
// Cross-check of a declaration: matched to its message by application
// number; an unmatched one is stored without a message and logs none.
ReplyReadResult ReadX802Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply);
// Export quarantine: X402Base with its goods items' errors and texts;
// approval only by "YY".
ReplyReadResult ReadX402Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply);
// Processing notice: X901Base with application numbers, response codes and
// item details; the kind sent comes from the send log or, by application
// type, from X901_4; the message's description tells the first code.
ReplyReadResult ReadX901Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply);
// The processing notice with error reports (X901A1st and X901A2nd to
// X901A6th); logged as "901A".
ReplyReadResult ReadX901AReply(const ReplyReading& reading, const std::string& replyFile,
                               const TradeReply& reply);
// The state notice X902A (X902A1st); logged as "902A".
ReplyReadResult ReadX902AReply(const ReplyReading& reading, const std::string& replyFile,
                               const TradeReply& reply);
// The insurer's acknowledgement of a proposal (XS01Base), dated by its
// message date and time.
ReplyReadResult ReadXS01Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply);
// The insurer's policy in the common form (XS02Base): the parties listed in
// the response remark, the policy document of the reply's name moved along
// once stored, the policy number and premium text written back; a policy
// number approves the proposal.
ReplyReadResult ReadXS02Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply);
struct InsuranceParties {
  std::string CurrencyCode;
  std::string Remark;  // lines joined by CR LF
};
// The currency and the party lines of a policy reply's lines (Big5).
InsuranceParties ParseInsuranceParties(const std::vector<std::string>& lines);
// A policy reply in an insurer's own format, told by its file name.
bool IsInsurerPolicyName(const std::string& name);
// The currency followed by the premium in money format, up to six decimals
// without trailing zeros ("USD1,234.5"); empty when not above 0.
std::string PremiumText(const std::string& currency, double amount);
// State notice of a permit or quarantine application.
ReplyReadResult ReadX902Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply);
// Format-error notice: X903Base dated by its creation time (universal,
// eight hours behind), its errors numbered 10, 20, 30 ...
ReplyReadResult ReadX903Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply);

}  // namespace vyr
