/*
 * Stores the release notices of a reply file and tells the file registry about them.
 * ReadReleaseReplies loads the file, parses its notices and gives each one with a declaration
 * number to StoreReleaseNotice, which writes a header row to EDIH5204 and then one row per
 * container to EDIB5204. All notices of a file share its send time, which is part of both keys, so
 * storing the same reply again updates its rows instead of doubling them. Failures are gathered in
 * the ReplyReadReport and do not stop the notices that follow.
 */
#include "edi/flat/replies/ReleaseReplies.h"

#include <algorithm>
#include <vector>

#include "common/registry/FileRegistryUpdates.h"
#include "edi/flat/replies/ReplyRowFailure.h"
#include "edi/flat/replies/SegmentFields.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// The four-letter codes that mark a condition for the containers after
// them instead of naming a container.
bool IsConditionMarker(const std::string& entry) {
  // Only the first four characters are compared, because a count follows them in the same entry.
  // An entry shorter than that is compared whole.
  const std::string head = entry.substr(0, 4);
  for (const char* code : {"ESLS", "NNNN", "XELS", "XRAY", "XESL"})
    if (head == code) return true;
  return false;
}

// The common body of the messages here: heading, kind, declaration number, container and reply
// file. The container line is left out when the failure concerns the header or the table as a
// whole.
std::string ReleaseRowText(const std::string& heading, const ReleaseNotice& notice,
                           const std::string& container, const std::string& replyFile) {
  std::string text =
      heading + "\r\n" + "EDI 類別："_b5 + notice.EDIType + "\r\n" + "報單號碼："_b5 + notice.AppNo + "\r\n";
  if (!container.empty()) text += "貨櫃號碼："_b5 + container + "\r\n";
  return text + "回訊檔名："_b5 + replyFile;
}

void SetPackages(Table& header, const ReleasePackages& packages, const char* quantity, const char* unit) {
  // A count that was not sent leaves its columns untouched, so a row being edited keeps what it
  // had. A unit or a quantity alone is enough to write both.
  if (packages.Quantity <= 0 && packages.Unit.empty()) return;
  header.FieldByName(quantity).SetAsFloat(packages.Quantity);
  header.FieldByName(unit).SetAsString(packages.Unit);
}

// Works on a row already in edit or append state and leaves the posting to StoreReleaseHeader.
// Texts are written even when empty, so they replace older values of an edited row, while a
// missing date or package count does not.
void WriteReleaseHeader(Table& header, const ReleaseNotice& n, TDateTime sendDateTime) {
  const auto set = [&header](const char* column, const std::string& value) {
    header.FieldByName(column).SetAsString(value);
  };
  set("AppNo", n.AppNo);
  header.FieldByName("SendDateTime").SetAsDateTime(sendDateTime);
  set("RCVRefNo", n.RCVRefNo);
  set("EDIType", n.EDIType);
  // Without a readable date the column keeps its value, rather than taking the zero date.
  if (n.ReleaseDate > 0) header.FieldByName("ReleaseDate").SetAsDateTime(n.ReleaseDate);
  // Pairs of column and member, for columns that take the member as it is. The pointers lead into
  // the notice and are used up before the function returns. ReleaseText is set apart from them
  // because it is joined from two members.
  const std::pair<const char*, const std::string*> texts[] = {{"BrokerID", &n.BrokerID},
                                                              {"Releaser", &n.Releaser},
                                                              {"IEMan", &n.IEMan},
                                                              {"IEManCode", &n.IEManCode},
                                                              {"IEManName", &n.IEManName},
                                                              {"Carrier", &n.Carrier},
                                                              {"ObjPos", &n.ObjPos},
                                                              {"LocPos", &n.LocPos},
                                                              {"IEType", &n.IEType},
                                                              {"AppType", &n.AppType},
                                                              {"ReleaseType", &n.ReleaseType},
                                                              {"AppWay", &n.AppWay},
                                                              {"ReleaseStatus", &n.ReleaseStatus},
                                                              {"ReleaseMStatus", &n.ReleaseMStatus},
                                                              {"STN", &n.STN},
                                                              {"CPN", &n.CPN},
                                                              {"EMN", &n.EMN},
                                                              {"URD", &n.URD},
                                                              {"Remarks", &n.Remarks},
                                                              {"ExportNo", &n.ExportNo},
                                                              {"AWBNo", &n.AWBNo},
                                                              {"AWBRefNo", &n.AWBRefNo},
                                                              {"VCode", &n.VCode},
                                                              {"Flight", &n.Flight},
                                                              {"CCCode", &n.CCCode},
                                                              {"EPDocNo", &n.EPDocNo},
                                                              {"TaxAppNo", &n.TaxAppNo}};
  for (const auto& [column, value] : texts) set(column, *value);
  set("ReleaseText", ReleaseTextOf(n));
  SetPackages(header, n.Declared, "QTY_D", "Unit_D");
  SetPackages(header, n.Released, "QTY_R", "Unit_R");
  SetPackages(header, n.NotReleased, "QTY_N", "Unit_N");
  header.FieldByName("GrossWeight").SetAsFloat(n.GrossWeight);
}

// Edits the row with this key or appends one, then looks it up again, so that a row which was
// posted but cannot be found under its key counts as a failure too. Both cases leave as a
// ReplyRowFailure with its text complete; an error in opening the table passes through as it is.
void StoreReleaseHeader(const ReleaseNotice& notice, TDateTime sendDateTime, const std::string& replyFile) {
  const std::vector<Variant> key{Variant(notice.AppNo), Variant::DateTime(sendDateTime),
                                 Variant(notice.RCVRefNo)};
  Table header("EDIH5204");
  header.SetSqlFilter("`AppNo` = :iAppNo", {{"iAppNo", Variant(notice.AppNo)}});
  header.Open();
  try {
    if (header.Locate("AppNo;SendDateTime;RCVRefNo", key))
      header.Edit();
    else
      header.Append();
    WriteReleaseHeader(header, notice, sendDateTime);
    header.Post();
  } catch (const std::exception& failure) {
    // Leaves the edit state before the failure is passed on, so that no half-filled row stays
    // pending.
    header.Cancel();
    throw ReplyRowFailure(ReleaseRowText("寫入 EDIH5204 時發生錯誤 !"_b5, notice, {}, replyFile) +
                          "\r\n\r\n" + failure.what());
  }
  if (!header.Locate("AppNo;SendDateTime;RCVRefNo", key))
    throw ReplyRowFailure(ReleaseRowText("已寫入 EDIH5204，但找不到資料 !"_b5, notice, {}, replyFile));
}

// Each container row on its own: a row that cannot be written is reported
// and the next one follows.
void StoreReleaseContainers(const ReleaseNotice& notice, TDateTime sendDateTime, const std::string& replyFile,
                            ReplyReadReport& report) {
  Table rows("EDIB5204");
  rows.SetSqlFilter("`AppNo` = :iAppNo", {{"iAppNo", Variant(notice.AppNo)}});
  rows.Open();
  // The column may be absent from the table; conditions are then counted as usual but not written.
  const bool hasCondition = rows.FindField("Condition") != nullptr;
  std::string condition;
  // How many more containers the current condition covers; it has a meaning only while condition
  // is not empty.
  int remaining = 0;
  for (const ReleaseContainer& entry : notice.Containers) {
    // A marker gives no row of its own but sets the condition for the containers after it, and
    // replaces an earlier one whose count is not used up. After "XRAY0000002" the next two
    // containers get "XRAY"; at the second the count reaches 0 and the third gets no condition
    // from it.
    if (IsConditionMarker(entry.Container)) {
      condition = entry.Container.substr(0, 4);
      remaining = static_cast<int>(SegmentNumber(SegmentField(entry.Container, 5, 7)));
      continue;
    }
    // The container number completes the key, so a number sent twice in one notice ends as a
    // single row with the later status.
    const std::vector<Variant> key{Variant(notice.AppNo), Variant::DateTime(sendDateTime),
                                   Variant(notice.RCVRefNo), Variant(entry.Container)};
    try {
      if (rows.Locate("AppNo;SendDateTime;RCVRefNo;Container", key))
        rows.Edit();
      else
        rows.Append();
      rows.FieldByName("AppNo").SetAsString(notice.AppNo);
      rows.FieldByName("SendDateTime").SetAsDateTime(sendDateTime);
      rows.FieldByName("RCVRefNo").SetAsString(notice.RCVRefNo);
      rows.FieldByName("Container").SetAsString(entry.Container);
      rows.FieldByName("Status").SetAsString(entry.Status);
      if (!condition.empty()) {
        if (hasCondition) rows.FieldByName("Condition").SetAsString(condition);
        // A count of 0 keeps the condition for every later container.
        if (--remaining == 0) condition.clear();
      }
      rows.Post();
    } catch (const std::exception& failure) {
      // The row has to leave its edit state before the loop goes on to the next container with the
      // same table.
      rows.Cancel();
      report.Messages.push_back(
          ReleaseRowText("寫入 EDIB5204 時發生錯誤 !"_b5, notice, entry.Container, replyFile) + "\r\n\r\n" +
          failure.what());
      continue;
    }
    // Reported only; the row was posted, and the remaining containers follow.
    if (!rows.Locate("AppNo;SendDateTime;RCVRefNo;Container", key))
      report.Messages.push_back(
          ReleaseRowText("已寫入 EDIB5204，但找不到資料 !"_b5, notice, entry.Container, replyFile));
  }
}

}  // namespace

// The result tells whether the header was stored, and only then does the report count the notice.
// Container failures add messages but change neither the result nor the count. A notice without a
// declaration number is refused at once, as the number leads both keys.
bool StoreReleaseNotice(const ReleaseNotice& notice, TDateTime sendDateTime, const std::string& replyFile,
                        ReplyReadReport& report) {
  if (notice.AppNo.empty()) return false;
  // The header and every container are written row by row: a row that
  // fails is reported and the others still reach the tables, so the list
  // shows the notice with what could be stored. A header that fails leaves
  // the notice uncounted; its containers are stored all the same.
  bool stored = false;
  try {
    StoreReleaseHeader(notice, sendDateTime, replyFile);
    stored = true;
  } catch (const ReplyRowFailure& failure) {
    // The text already names the notice and the file, so it goes in unchanged. Other exceptions,
    // such as one from opening the table, carry only their own reason and get the heading below.
    report.Fail(failure.what());
  } catch (const std::exception& failure) {
    report.Fail(ReleaseRowText("寫入 EDIH5204 時發生錯誤 !"_b5, notice, {}, replyFile) + "\r\n\r\n" +
                failure.what());
  }
  // Rows that fail are dealt with inside the call; what arrives here is a failure around them,
  // such as the table not opening, and ends the containers of this notice only.
  try {
    StoreReleaseContainers(notice, sendDateTime, replyFile, report);
  } catch (const std::exception& failure) {
    report.Messages.push_back(ReleaseRowText("寫入 EDIB5204 時發生錯誤 !"_b5, notice, {}, replyFile) +
                              "\r\n\r\n" + failure.what());
  }
  if (stored) ++report.Stored;
  return stored;
}

// Returns the notices of this file whose header was stored; 0 also when the file was not loaded.
// The count in the report, by contrast, is only added to and never reset here.
int ReadReleaseReplies(const std::string& replyFile, ReplyReadReport& report) {
  std::vector<std::string> lines;
  TDateTime sendDateTime = 0;
  if (!LoadRecentReplyFile(replyFile, lines, sendDateTime)) return 0;
  int stored = 0;
  for (const ReleaseNotice& notice : ParseReleaseMessages(lines)) {
    // Without a declaration number there is neither a key for the rows nor an entry to look for in
    // the registry.
    if (notice.AppNo.empty()) continue;
    if (StoreReleaseNotice(notice, sendDateTime, replyFile, report)) ++stored;
    // The registry learns the release whatever became of the notice's rows.
    std::string error;
    // Three outcomes: a failed update is reported with its reason; an update that worked while the
    // registry has no row for the number puts it in Unmatched, once even if several notices carry
    // it; otherwise there is nothing to report.
    if (!UpdateFileMgrRelease(notice.AppNo, notice.ReleaseDate, notice.AppWay, error))
      report.Messages.push_back("更新檔案管理的放行資料時發生錯誤 !"_b5 + "\r\n" + "報單號碼："_b5 +
                                notice.AppNo + "\r\n\r\n" + error);
    else if (CountFileMgrRowsOfDeclNo(notice.AppNo) == 0 &&
             std::find(report.Unmatched.begin(), report.Unmatched.end(), notice.AppNo) ==
                 report.Unmatched.end())
      report.Unmatched.push_back(notice.AppNo);
  }
  return stored;
}

}  // namespace vyr
