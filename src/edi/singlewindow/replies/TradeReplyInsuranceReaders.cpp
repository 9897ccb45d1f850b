// The readers of the insurer's replies: the acknowledgement of a proposal
// (XS01) and the policy (XS02), with the policy's parties and premium.
#include "edi/singlewindow/replies/TradeReplyReaders.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileContext.h"
#include "common/datafile/DataFilePaths.h"
#include "common/dates/Dates.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/Wording.h"
#include "edi/singlewindow/replies/InsurerReplies.h"
#include "edi/singlewindow/replies/ReplyLog.h"
#include "edi/singlewindow/replies/ReplyXml.h"
#include "edi/singlewindow/replies/TradeReplyReaderParts.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// An insurance reply is dated by its message date and time; without a date
// by the file's time.
TDateTime InsuranceReplyTime(const ReplyBaseRow& row, const TradeReply& reply) {
  const Variant date = row.Value("MessageDate");
  // Without a usable date the message time is ignored as well, since a time alone cannot date the
  // reply.
  if (date.IsNull() || date.AsDateTime() <= 0) return reply.FileTime;
  const Variant time = row.Value("MessageTime");
  // Whole days come from the date and the fraction from the time: 45000 and 0.5 give noon of day
  // 45000. A missing time gives midnight.
  return std::floor(date.AsDateTime()) +
         (time.IsNull() ? 0 : time.AsDateTime() - std::floor(time.AsDateTime()));
}

}  // namespace

// Goes through the reply line by line, with at most one branch taken per line. The role read from
// a ROLE line stays in force for the names, numbers and addresses after it, until the next ROLE
// line: code BM followed by a NAME of ABC gives "被保險人：ABC".
InsuranceParties ParseInsuranceParties(const std::vector<std::string>& lines) {
  InsuranceParties parties;
  std::vector<std::string> remarks;
  std::string role;
  for (const std::string& line : lines) {
    // Tags are sought in the upper-case copy and values cut from the original line, so both must
    // have the same byte positions.
    const std::string upper = Big5UpperCase(line);
    auto text = [&](const char* open, const char* close, bool tagEnd = false) {
      return InsuranceLineText(line, upper, open, close, tagEnd);
    };
    const std::size_t tagEnd = upper.find('>');
    // The tag has to start before the first ">" of the line. A line without any ">" passes too,
    // because npos is larger than every position.
    if (const std::size_t at = upper.find("<SENDERID"); at != std::string::npos && at < tagEnd) {
      remarks.push_back("送件人識別碼："_b5 + text("<SENDERID", "</SENDERID>", true));
    } else if (const std::size_t at2 = upper.find("<RECEIVERID"); at2 != std::string::npos && at2 < tagEnd) {
      remarks.push_back("收件人識別碼："_b5 + text("<RECEIVERID", "</RECEIVERID>", true));
    } else if (upper.find("CURRENCYID") != std::string::npos) {
      const std::size_t quote = line.find('"');
      // Takes the three characters after the first quote: currencyID="TWD" gives TWD. If several
      // lines carry a currency, the last one stays.
      if (quote != std::string::npos) parties.CurrencyCode = line.substr(quote + 1, 3);
    } else if (upper.find("ROLE") != std::string::npos) {
      // The code is the two characters behind the opening tag. A code not listed below serves as
      // the label itself.
      const std::string code = tagEnd == std::string::npos ? std::string() : line.substr(tagEnd + 1, 2);
      role = code == "BM"   ? "被保險人"_b5
             : code == "BN" ? "保險受益人"_b5
             : code == "BR" ? "報關公司"_b5
                            : code;
    } else if (std::string value = text("<NAME>", "</NAME>"); !value.empty()) {
      remarks.push_back(role + "："_b5 + value);
    } else if (value = text("\"GUI\">", "</ID>"); !value.empty()) {
      remarks.push_back(role + "統編："_b5 + value);
    } else if (value = text("<EMAIL>", "</EMAIL>"); !value.empty()) {
      remarks.push_back(role + " EMail："_b5 + value);
    } else if (value = text("<ADDRESS>", "</ADDRESS>"); !value.empty()) {
      remarks.push_back(role + "地址："_b5 + value);
    } else if (value = text("<CONTACTPERSON>", "</CONTACTPERSON>"); !value.empty()) {
      remarks.push_back(role + "聯絡人："_b5 + value);
    } else if (value = text("<CHARGEPERSON>", "</CHARGEPERSON>"); !value.empty()) {
      remarks.push_back(role + "負責人："_b5 + value);
    } else if (value = text("<RESPONSEREMARK>", "</RESPONSEREMARK>"); !value.empty()) {
      // Put in front of everything gathered so far, and the empty entry after it becomes a blank
      // line before the parties.
      remarks.insert(remarks.begin(), {"回覆備註："_b5 + value, std::string()});
    }
  }
  for (std::size_t i = 0; i < remarks.size(); ++i) parties.Remark += (i ? "\r\n" : "") + remarks[i];
  return parties;
}

// ReadXS02Reply asks the same InsurerFormatOfName, so a file accepted here by its name also takes
// the insurer's path there.
bool IsInsurerPolicyName(const std::string& name) { return InsurerFormatOfName(name) != InsurerFormat::None; }

std::string PremiumText(const std::string& currency, double amount) {
  // Written as a negated test so that NaN gives an empty text too; amount <= 0 would let it
  // through.
  if (!(amount > 0)) return {};
  return currency + TrimNumberZeros(MoneyText(6, amount));
}

// Handles two forms of policy: files known by an insurer's name go to ReadInsurerPolicyReply, the
// rest are read from the prepared XML values.
ReplyReadResult ReadXS02Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply) {
  ReplyReadResult refused;
  // Comes before the branch, so it is done for both forms.
  TestInsuranceTable(reading.Database, "XS02Base");
  if (const InsurerFormat format = InsurerFormatOfName(NameOfPath(replyFile)); format != InsurerFormat::None)
    return ReadInsurerPolicyReply(format, reading, replyFile, reply.FileTime);
  if (!CheckReplyValues("XS02", {1}) || !BaseTableThere(reading.Database, "XS02Base", refused))
    return refused;
  ReplyBaseRow row(reading.Database, "XS02Base");
  const std::string msgId = Trim(row.Text("MsgID"));
  const std::string policyNo = Trim(row.Text("PremiumNo"));
  const TDateTime replyTime = InsuranceReplyTime(row, reply);
  // The parties are parsed from RawLines, not from the Lines the other readers walk. The currency
  // found here is needed for the row and for the premium text.
  const InsuranceParties parties = ParseInsuranceParties(reply.RawLines);
  row.Set("CurrencyCode", Variant(parties.CurrencyCode));
  row.Set("ResponseRemark", Variant(parties.Remark));
  const Variant amount = row.Value("PremiumAmount");
  // A missing amount counts as 0 and so gives an empty premium text.
  const std::string premium = PremiumText(parties.CurrencyCode, amount.IsNull() ? 0 : amount.AsFloat());
  // Amounts and rates of 0 are stored as none.
  for (const char* column : {"PremiumAmount", "ExchangeRate"})
    if (const Variant value = row.Value(column); !value.IsNull() && value.AsFloat() == 0)
      row.Set(column, Variant());
  const std::string target = FilingTargetOf(reading, replyFile);
  // The policy document of the reply's name goes with it, once stored.
  const std::string pdf = PolicyDocumentOf(replyFile);
  const bool withPdf = !pdf.empty();
  auto store = [&] {
    // The serial number is drawn with the file's time, whereas the log entry below carries the
    // insurer's message time.
    const std::string sno = DrawReplySNo(reading.Database, "XS02Base", msgId, reply.FileTime);
    row.Set("SNo", Variant(sno));
    row.Set("IsXMLEDI", Variant("X"));
    SetReplyFileColumns(row, target);
    if (withPdf) row.Set("PDFFileName", Variant(NameOfPath(pdf)));
    row.Insert();
    LogTradeReply(reading.Database, msgId, {}, replyTime, "保單"_b5, "XS02", sno);
    // Only a reply with a policy number marks the message "Y" and shows that number as its
    // description. Without one the reply is still stored and logged, and both columns are left
    // alone.
    if (!policyNo.empty()) {
      UpdateX000BaseColumn(reading.Database, "Description", msgId, policyNo);
      UpdateX000BaseColumn(reading.Database, "Result", msgId, "Y");
    }
    StampLastReceiveTime(reading.Database, msgId);
  };
  auto afterCommit = [&] {
    // The document keeps its name and lands beside the filed reply. Moving it here and not in
    // store leaves it in the reply folder when storing fails.
    if (withPdf) MoveReplyFile(pdf, FolderOfPath(target) + NameOfPath(pdf));
    // Gives the policy number and the premium text, either of which may be empty, back to the sent
    // proposal.
    WriteBackTradeReply(reading, msgId, {"XSEA010", 15680},
                        {{{"XSEA100", 15683}, policyNo}, {{"XSEA105", 15685}, premium}});
  };
  return StoreReplyAndFile(reading, replyFile, store, afterCommit);
}

// Stores and logs the acknowledgement only: the message's Result and Description stay as they are,
// since an XS01 does not yet bring a policy.
ReplyReadResult ReadXS01Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply) {
  ReplyReadResult refused;
  TestInsuranceTable(reading.Database, "XS01Base");
  if (!CheckReplyValues("XS01", {1, 2, 3}) || !BaseTableThere(reading.Database, "XS01Base", refused))
    return refused;
  ReplyBaseRow row(reading.Database, "XS01Base");
  const std::string msgId = Trim(row.Text("MsgID"));
  const TDateTime replyTime = InsuranceReplyTime(row, reply);
  const std::string target = FilingTargetOf(reading, replyFile);
  auto store = [&] {
    // Drawn before the insert, because the row and the log entry share it.
    const std::string sno = DrawReplySNo(reading.Database, "XS01Base", msgId, reply.FileTime);
    row.Set("SNo", Variant(sno));
    row.Set("IsXMLEDI", Variant("X"));
    SetReplyFileColumns(row, target);
    row.Insert();
    LogTradeReply(reading.Database, msgId, {}, replyTime, "保單"_b5, "XS01", sno);
    StampLastReceiveTime(reading.Database, msgId);
  };
  // An acknowledgement has no value for the proposal's fields, so no callback follows the store.
  return StoreReplyAndFile(reading, replyFile, store, nullptr);
}

}  // namespace vyr
