// The customs duty notices (message kinds 5110 and 5111) of a reply file:
// the duties and taxes an import declaration owes, gathered from one
// message.
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct DutyTaxLine {
  std::string TaxCode;
  std::string Amount;  // as the message gives it
};

struct DutyNotice {
  std::string AppNo, DutyNo, BrokerBox, IE, DutyBan, DutyIdentifyNo, DutyPayName;
  std::string EndDate, ImportDate, ExportDate;  // yymm or yymmdd texts
  std::string FlightNo, TaxTot, MAWB, HAWB, IssueReason;
  std::string Qty, QtyUnit, CCCCode, FOBPrice, TaxBasis, ExamineCode, CustomAccount;
  std::vector<DutyTaxLine> TaxLines;  // at most kMaxDutyTaxLines
};

inline constexpr std::size_t kMaxDutyTaxLines = 30;

// True when the kind field of a "UNH" line names a duty notice.
bool IsDutyMessageKind(const std::string& kind);
// The notice of the message from the "UNH" line first to its "UNT" line.
DutyNotice ParseDutyNoticeMessage(const std::vector<std::string>& lines, std::size_t first);
// Every duty notice of a file's lines, in file order.
std::vector<DutyNotice> ParseDutyNoticeMessages(const std::vector<std::string>& lines);

}  // namespace vyr
