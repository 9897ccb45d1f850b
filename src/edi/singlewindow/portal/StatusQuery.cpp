/*
 * Asks the portal how far a declaration's clearance has come and derives the clearance way and the
 * release date. AnswerStatusQuery turns the request into a record, RunStatusQuery has
 * FetchStatusQuery work on a copy of it behind the wait window, and the rows gathered from the
 * pages go through ConfirmStatus. ModalResult carries the outcome: 1 for an answer, 2 for none.
 * Writing the answer to the registry is a separate step, WriteStatusAnswerToRegistry.
 */
#include "edi/singlewindow/portal/StatusQuery.h"

#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/dates/Dates.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/text/TextOperations.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Result pages read at most for one query: the pager's total ends the
// reading long before on any real answer.
constexpr int kMaxStatusPages = 50;

// Searches by Big5 characters, since a plain byte search could match from the second byte of one
// character into the next.
bool StatusHolds(const std::string& text, const std::string& part) {
  return Big5Find(text, part) != std::string::npos;
}

// The date a date line gives: the text before its first blank (a clock time
// may follow) read as a date, 0 when it is none.
TDateTime DateOfLine(const std::string& line) {
  // Without a blank, find gives npos and substr takes the whole line. "2024/01/05 10:30" is read
  // as "2024/01/05".
  const std::size_t blank = line.find(' ');
  TDateTime date = 0;
  if (!ParseDateText(line.substr(0, blank), date, false)) return 0;
  return date;
}

}  // namespace

StatusQueryRecord StatusRecordOf(const ClearanceStatusQuery& query) {
  StatusQueryRecord record;
  record.SeaOrAir = query.SeaOrAir;
  record.OPMode = query.OPMode;
  record.VCode = query.VCode;
  record.SeaAir = query.SeaAir;
  record.IEType = query.IEType;
  record.AppType = query.AppType;
  record.AppNo = query.AppNo;
  record.RegCode = query.Registration;
  record.SONo = query.SONo;
  record.MAWBNo = query.MAWBNo;
  record.HAWBNo = query.HAWBNo;
  record.Manifest = query.ManifestNo;
  record.DBDFile = query.DataFilePath;
  return record;
}

// Rows of kind Y hold date, time and status in their first three cells, and the first shorter row
// ends the reading. For the other kinds the date is the second cell and the status the third; a
// shorter row takes the missing ones from the row before. Dates and Status grow together, so one
// index fits both. False tells the caller that the page brought no rows.
bool ReadStatusRows(const PortalTable& table, const std::string& ieType, StatusLines& lines) {
  const bool express = ieType == "Y";
  std::string date, status;
  bool added = false;
  for (const std::vector<std::string>& cells : table.Rows) {
    if (express) {
      if (cells.size() < 3) break;
      date = cells[0] + " " + cells[1];
      status = cells[2];
    } else {
      if (cells.size() > 1) date = cells[1];
      if (cells.size() > 2) status = cells[2];
    }
    lines.Dates.push_back(Trim(date));
    lines.Status.push_back(Trim(status));
    added = true;
  }
  return added;
}

// The rows are taken in order and a later one overwrites an earlier one, so the last matching row
// decides the way and the date.
void ConfirmStatus(StatusQueryRecord& record, const StatusLines& lines) {
  static const std::string kWay = "通關方式"_b5, kRelease = "放行"_b5;
  static const std::pair<std::string, const char*> kWays[] = {
      {"免審免驗"_b5, "C1"}, {"文件審核"_b5, "C2"}, {"貨物查驗"_b5, "C3"}, {"C3X", "C3X"}, {"C3M", "C3M"}};
  record.ModalResult = 2;
  if (lines.Status.empty()) return;
  for (std::size_t i = 0; i < lines.Status.size() && i < lines.Dates.size(); ++i) {
    const std::string& s = lines.Status[i];
    const std::string& d = lines.Dates[i];
    if (record.IEType == "Y") {
      // For kind Y the way stands behind the words, so the text after them is kept. The kinds
      // handled further below have it in front of them and keep the text before.
      if (const std::size_t at = Big5Find(s, kWay); at != std::string::npos)
        record.AppWay = Trim(s.substr(at + kWay.size()));
      else if (StatusHolds(s, kRelease))
        record.RLDate = DateOfLine(d);
      continue;
    }
    // Kind X gives a release date only; AppWay is not touched for it.
    if (record.IEType == "X") {
      if (StatusHolds(s, kRelease)) record.RLDate = DateOfLine(d);
      continue;
    }
    if (const std::size_t at = Big5Find(s, kWay); at != std::string::npos) {
      record.AppWay = Trim(s.substr(0, at));
      continue;
    }
    bool matched = false;
    // The first words found in the row decide, and the rest are not tried.
    for (const auto& [words, way] : kWays) {
      if (!StatusHolds(s, words)) continue;
      record.AppWay = way;
      matched = true;
      break;
    }
    // For these kinds a release needs both "RL" and the release words, in a row that named no way.
    if (!matched && StatusHolds(s, "RL") && StatusHolds(s, kRelease)) record.RLDate = DateOfLine(d);
  }
  // With "Auto", rows without a way or a release date are no answer and the result stays 2. Other
  // values get 1 as soon as there are rows, even when both are empty.
  if (record.VCode == "Auto" && record.AppWay.empty() && record.RLDate == 0) return;
  record.ModalResult = 1;
}

// The kind is looked at before OPMode, so Y, X and T ask by their own fields in either mode. Other
// modes give an empty list, which FetchStatusQuery treats as nothing to ask.
std::vector<std::pair<std::string, std::string>> StatusQueryFields(const StatusQueryRecord& record) {
  if (record.IEType == "Y" || record.IEType == "X")
    return {{"transType", record.SeaAir.empty() ? "S" : record.SeaAir},
            {"mawb", record.MAWBNo},
            {"hawb", record.HAWBNo}};
  if (record.IEType == "T") return {{"tsApplType", record.AppType}, {"imDeclNo", record.AppNo}};
  if (record.OPMode == 0) return {{"declNo", record.AppNo}};
  if (record.OPMode == 1) return {{"vslRegNo", record.RegCode}, {"soNo", record.SONo}};
  return {};
}

std::string StatusQueryUrl(const PortalSettings& settings, const StatusQueryRecord& record) {
  const auto page = settings.StatusPages.find(record.IEType);
  // An empty address stands for a kind that has no page or whose page is empty; FetchStatusQuery
  // turns it into a message.
  if (page == settings.StatusPages.end() || page->second.empty()) return {};
  return PortalQueryUrl(settings, page->second, StatusQueryFields(record));
}

void FetchStatusQuery(StatusQueryRecord& record, const PortalSettings& settings, PortalFetcher& fetcher,
                      const PortalStop& stop) {
  record.ModalResult = 2;
  const std::string url = StatusQueryUrl(settings, record);
  if (url.empty()) {
    record.Message = "報單類別 ["_b5 + record.IEType + "] 沒有通關流程查詢網頁。"_b5;
    return;
  }
  const auto fields = StatusQueryFields(record);
  // all_of is true for an empty list, so a query without fields ends here as well as one whose
  // fields are all blank.
  if (std::all_of(fields.begin(), fields.end(), [](const auto& field) {
        // The sea/air choice alone asks for nothing.
        return field.first == "transType" || Trim(field.second).empty();
      })) {
    record.Message = "沒有可查詢的報單號碼、船舶掛號或提單號碼。"_b5;
    return;
  }
  StatusLines lines;
  // Stays 0 until a pager gives a total, and is then kept for the later pages. With 0 the reading
  // stops after the first page that has rows; with 45 rows at 20 a page it stops after the third.
  int total = 0;
  for (int page = 1; page <= kMaxStatusPages; ++page) {
    const std::string pageUrl = page == 1 ? url : url + "&" + settings.PageField + "=" + std::to_string(page);
    PortalPageResult fetched = FetchPortalPage(fetcher, pageUrl, stop);
    if (!fetched.Ok()) {
      record.Message = fetched.Message;
      return;
    }
    const std::size_t tableIndex = static_cast<std::size_t>(settings.StatusTable);
    if (tableIndex >= fetched.Page.Tables.size()) {
      // The portal builds some answers with its page scripts; without a
      // browser those pages hold no result table.
      if (page == 1) {
        record.Message =
            "網頁 ["_b5 + pageUrl + "] 沒有查詢結果表格 (結果可能要由網頁的程式產生)，沒有取回資料。"_b5;
        return;
      }
      // A later page without the table just ends the reading, and the rows gathered so far are
      // still evaluated.
      break;
    }
    if (!ReadStatusRows(fetched.Page.Tables[tableIndex], record.IEType, lines)) break;
    if (total < 1)
      if (const PortalElement* pager = FindClassElement(fetched.Page, settings.StatusPagerClass, {}, true))
        total = ReadPagerTotal(pager->Text, "共"_b5, "筆"_b5);
    // An import declaration's rows are read from the first page only.
    if (record.IEType == "I" || static_cast<int>(lines.Status.size()) >= total) break;
  }
  // "NotDo" leaves the confirmation to the user, who has no key to press
  // here: nothing is confirmed.
  if (record.VCode == "NotDo")
    record.ModalResult = 2;
  else
    ConfirmStatus(record, lines);
  // An outcome other than 1 gets a text, so RunStatusQuery has something to show the user.
  if (record.ModalResult != 1) record.Message = "網頁 ["_b5 + url + "] 沒有查到通關方式或放行日期。"_b5;
}

int RunStatusQuery(StatusQueryRecord& record, PortalFetcher& fetcher) {
  // Set before the settings are checked, so an early return reports no answer.
  record.ModalResult = 2;
  const PortalSettings settings = ReadPortalSettings();
  if (!CheckWebQueryFiles(settings)) return record.ModalResult;
  PortalStop stop;
  StatusQueryRecord working = record;
  RunPortalWait("TReadDXStatusFrm", "報單通關流程查詢(單一窗口)"_b5, "報單通關流程查詢"_b5, stop,
                [&] { FetchStatusQuery(working, settings, fetcher, stop); });
  // After a cancel or the time limit nothing of the fetch is taken.
  if (const std::string stopped = PortalStopMessage(stop); !stopped.empty()) {
    working = record;
    working.ModalResult = 2;
    working.Message = stopped;
  }
  // The copy is taken over whether or not there is an answer; after a stop it holds the former
  // values with the stop message.
  record = working;
  if (!record.Message.empty()) ShowMessageBox(record.Message, mtInformation, mbOK);
  return record.ModalResult;
}

int RunStatusQuery(StatusQueryRecord& record) {
  CurlPortalFetcher fetcher(ReadPortalSettings().CaFile);
  return RunStatusQuery(record, fetcher);
}

std::optional<StatusQueryAnswer> AnswerStatusQuery(const ClearanceStatusQuery& query) {
  StatusQueryRecord record = StatusRecordOf(query);
  if (RunStatusQuery(record) != 1) return std::nullopt;
  return StatusQueryAnswer{record.AppWay, record.RLDate};
}

bool WriteStatusAnswerToRegistry(const ClearanceStatusQuery& query, const StatusQueryAnswer& answer) {
  // An answer with neither value writes nothing, so what the registry holds is not cleared.
  if (answer.AppWay.empty() && answer.RLDate == 0) return false;
  const DataFilePathParts parts = SplitRegistryPath(query.DataFilePath);
  Query rows("");
  if (parts.Name.empty() || !OpenFileMgrRowQuery(rows, parts.Folder, parts.Name, "IEDate, AppWay"))
    return false;
  bool written = false;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    try {
      // The call stands before "|| written" on purpose: the other way round, the first success
      // would keep the remaining rows from being updated.
      written = ApplyStatusQueryResult(rows, answer.AppWay, answer.RLDate) || written;
    } catch (const DbError& error) {
      ShowMessageBox("寫入通關方式及放行日期時發生錯誤 !"_b5 + kCrLf + error.what(), mtError, mbOK);
      // The rows after the failing one are not tried; the result still tells whether an earlier
      // row was written.
      return written;
    }
  }
  return written;
}

}  // namespace vyr
