// The insurers' own policy replies, stored as XS02 replies though they are
// no XS02 messages (Calbrey's CBY files, Mirtan's KOVA files, Halvar's
// files), the pairing of the policy and receipt documents that come with
// them, and the one-time check that the insurance reply tables open.
#pragma once

#include <string>
#include <vector>

#include "edi/singlewindow/replies/SingleWindowReaders.h"
#include "platform/system/Clock.h"

namespace vyr {

enum class InsurerFormat { None, Calbrey, Mirtan, Halvar };

// By the reply's file name as found, letters not folded: "CBY-" Calbrey,
// "KOVA-" Mirtan, "RESTI", "RESSD", "RESHV", "TI", "SD", "HV" Halvar.
InsurerFormat InsurerFormatOfName(const std::string& name);
// A Halvar reply whose extension carries its time: ".xml" followed by
// yyyymmddhhmmss.
bool IsStampedHalvarName(const std::string& name);

// The values of one policy reply (Big5).
struct InsurerPolicy {
  std::string MsgID;
  TDateTime MessageDate = 0;  // 0: none
  TDateTime MessageTime = 0;
  std::string PolicyNo;
  std::string CurrencyCode;
  double PremiumAmount = 0;
  std::string PremiumText;  // PremiumText of the currency then known
  TDateTime IssueDate = 0;
  std::string ResponseRemark;
  // Halvar only: the proposal's state and the places of the voyage.
  std::string StateCode;
  std::string StateText;  // for the send log; empty for an unknown code
  std::string DepartureCode, DestinationCode, TranshipmentCode, FinalDestinationCode;
};

// The parsers take the file's lines as read (undecoded bytes).
InsurerPolicy ParseCalbreyPolicyReply(const std::vector<std::string>& lines);
// The tags are split to lines of their own; a first line naming Big5 keeps
// the text undecoded.
InsurerPolicy ParseMirtanPolicyReply(std::vector<std::string> lines);
// The message ID comes from the file name (and the time from a stamped
// extension); the date and issue date default to today, the time to now;
// a reply time of 0000 takes the time of day of fileTime.
InsurerPolicy ParseHalvarPolicyReply(const std::string& name, const std::vector<std::string>& lines,
                                     TDateTime fileTime);

// Reads a reply of an insurer's format into XS02Base in one transaction:
// always a row of its own, the policy document of the reply's name moved
// along once stored (Calbrey and Mirtan), the proposal's send-log row told
// the policy number or state, the values written back into the proposal's
// own data file. A file that cannot be read or stored stays.
ReplyReadResult ReadInsurerPolicyReply(InsurerFormat format, const ReplyReading& reading,
                                       const std::string& replyFile, TDateTime fileTime);

// The ".pdf" (or ".PDF") file of the reply's path and name; empty when none.
std::string PolicyDocumentOf(const std::string& replyFile);

// Attaches each insurer's PDF of the reply folder to the stored reply it
// belongs to, in one transaction per document, and files the document by
// the reading's rule once stored; the number attached. A Halvar receipt
// ("-REC") goes into PDFFileName2 and, like a Halvar policy, into every row
// of the message still without one. A document of no stored reply stays.
int PairPolicyDocuments(const ReplyReading& reading, const std::string& replyFolder);

// Until it has once succeeded in this run, opens the table (XS01Base or
// XS02Base) and warns "無法開啟 <table> !" with the database's reason when
// that fails. True when the table opened.
bool TestInsuranceTable(const std::string& database, const std::string& table);

// The text between open (or the first ">" after it, with tagEnd) and close
// on the line, cut from line while searched in upper; empty when either is
// missing.
std::string InsuranceLineText(const std::string& line, const std::string& upper, const std::string& open,
                              const std::string& close, bool tagEnd = false);

}  // namespace vyr
