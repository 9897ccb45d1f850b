// The export release notice as printed ("電腦放行通知"): the texts of one
// notice of EDIH5204 with its containers of EDIB5204 laid out for the page
// (number groups, quantities, condition marks, the remarks and container
// areas), the page itself, and the mark that the notice was printed.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/report/ReportDefinition.h"
#include "platform/system/DateTime.h"

namespace vyr {

// The key of one notice.
struct ReleaseNoticeKey {
  std::string AppNo;
  TDateTime SendDateTime = 0;
  std::string RCVRefNo;
};

struct ReleaseNoticeContainer {
  std::string Container, Status;
};

// What the page prints, in the order it is filled.
struct ReleaseNoticeSheet {
  std::string Title;
  std::string EDIType, IEMan, IEManName, BrokerID, AppWay, Carrier, VCode, Flight, Releaser;
  std::string StorePlace, CarrierName, ReleaseDate, ReleaseTime, AppNo, CCCode;
  std::string ReleasedQty, HeldQty, Remark;
  // The condition codes whose marks show (1, 3, 4, 7, A, B, C).
  std::set<char> Marks;
  // The remarks area (remarks, an empty line, the first container lines)
  // and the second area that takes container lines once the first is full.
  std::vector<std::string> RemarkLines, SecondLines;
};

// "AA/BB/CC/DDDD/EEEE": characters 1-2, 3-4, 5-6, 7-10 and 11-14.
std::string ReleaseNoticeNumberText(const std::string& appNo);
// The whole part with thousands separators (never rounded up), the decimals
// as stored, then a blank and the unit; blank for 0 without a unit.
std::string ReleaseQtyText(double qty, const std::string& unit);
// The remark of the release text and the condition codes between its
// brackets ("remark[B4]" gives "remark" and "B4").
void SplitReleaseText(const std::string& releaseText, std::string& remark, std::string& codes);
// The marks shown for the status and the further codes; codes without a
// mark on the form are passed over.
std::set<char> ReleaseConditionMarks(const std::string& releaseStatus, const std::string& codes);
// Lays the containers out after the remarks: "＊" before an inspected one
// (status "E"), status and "-" before another status, two blanks without
// one; three to a line padded to 15 bytes while the remarks area holds
// fewer than 19 lines, then six to a line in the second area.
void LayOutReleaseContainers(const std::vector<ReleaseNoticeContainer>& containers,
                             std::vector<std::string>& remarkLines, std::vector<std::string>& secondLines);

// Reads the notice of the main database with its code-table names and
// containers into the sheet; false when there is no such notice.
bool ReadReleaseNoticeSheet(const ReleaseNoticeKey& key, bool airMode, ReleaseNoticeSheet& sheet);
// Marks the notice printed ("T"); a failure is ignored.
void MarkReleaseNoticePrinted(const ReleaseNoticeKey& key);

// The page: A4 portrait, margins 10, 10, 7 and 7 mm, one band.
Report BuildReleaseNoticeReport(const ReleaseNoticeSheet& sheet);

}  // namespace vyr
