// The detail panes of the customs notice lists: the header of the current
// release notice (EDIH5204) with its code-table names and its containers
// (EDIB5204), and the header of the current duty notice (MH5110) with its
// reason and its tax lines (MB5110), as the panes show them.
#pragma once

#include <string>
#include <vector>

#include "platform/system/DateTime.h"

namespace vyr {

// One read-only field of a pane: the column it shows, its caption and text.
struct NoticeDetailField {
  std::string Column, Caption, Text;
};

struct ReleaseDetailContainer {
  std::string Container;
  std::string Inspected;  // "*" for the status "E", else empty
};

struct ReleaseNoticeDetail {
  std::vector<NoticeDetailField> Fields;
  // The marks "有短卸", "合成註記", "有查驗", "驗放註記": set when STN, CPN,
  // EMN or URD is not empty.
  bool STNValue = false, CPNValue = false, EMNValue = false, URDValue = false;
  std::vector<ReleaseDetailContainer> Containers;
};

struct DutyDetailTaxLine {
  std::string TaxText;  // the name of the tax code, shortened
  double TaxAmt = 0;
};

struct DutyNoticeDetail {
  std::vector<NoticeDetailField> Fields;
  std::vector<DutyDetailTaxLine> TaxLines;
};

// "正常放行", "短裝、短報", "退關", "變更報單號碼" for a status beginning
// with "0" to "3", "其他" for any other; empty for an empty status.
std::string ReleaseMStatusName(const std::string& releaseMStatus);
// A tax name containing "推廣貿易服務費" becomes the text before it
// followed by "推貿服務費"; other names are unchanged.
std::string ShortDutyTaxName(const std::string& taxName);
// The text of the field of that column in a pane; empty when none.
std::string NoticeDetailText(const std::vector<NoticeDetailField>& fields, const std::string& column);

// The release notice of the main database with that number and reply
// time; false (and an empty detail) when there is none.
bool ReadReleaseNoticeDetail(const std::string& appNo, TDateTime sendDateTime, ReleaseNoticeDetail& detail);
// The duty notice of the database ("" the main one); false when none.

// singleWindow reads the single-window notices (EDIH5110, EDIB5110).
bool ReadDutyNoticeDetail(const std::string& database, const std::string& appNo, TDateTime sendDateTime,
                          DutyNoticeDetail& detail, bool singleWindow = false);

}  // namespace vyr
