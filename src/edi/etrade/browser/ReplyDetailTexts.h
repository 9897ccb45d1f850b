// The texts the reply window shows beside a reply's codes that no code table
// holds (result, sampling period, platform, change kind, error name), and the
// look-up of a code's text in a code table of the replies.
#pragma once

#include <string>

namespace vyr {

// Certificate replies (X102): "合格" for "Y", else "不合格". Inspection
// replies (X302, X602): "合格/同意" for "Y", else "不合格/不同意".
std::string CertificateResultWord(const std::string& result);
std::string InspectionResultWord(const std::string& result);
// "上午" for "A", "下午" for "P", else empty.
std::string SamplingPeriodWord(const std::string& period);

// The single-window fee notice's state (CurrentCode): "申請" "受理" "補件"
// "補正" "收費" "檢疫" "註銷" for A B C D M Q X, else empty.
std::string FeeNoticeStatusWord(const std::string& currentCode);

// The cross-check reply (X802): the platform by its number, the change kind,
// the way of transport, the direction and the item's release note.
std::string CrossCheckPlatformText(const std::string& vanId);
std::string CrossCheckFunctionWord(const std::string& function);
std::string CrossCheckTransportWord(const std::string& vesselFlight);
std::string CrossCheckDirectionWord(const std::string& importExport);
std::string CrossCheckCertificateNote(const std::string& certificateId);

// The format-error reply (X903): the error type in capitals, named in words
// for the two types the customs use.
std::string FormatErrorName(const std::string& errorType);

// The text of a code in a code table of the replies: the row of the kind
// (XMode) first, then any row of the code; its Description, or the CName of a
// table without one (VYR47). Empty when there is no row, the table is missing
// or is no code table of the replies.
std::string LookupCodeText(const std::string& table, const std::string& kind, const std::string& code);

}  // namespace vyr
