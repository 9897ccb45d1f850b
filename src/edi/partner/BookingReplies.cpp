/*
 * Imports XML reply files into a database table and opens the listing of what was stored.
 * ReadBookingReplies checks the folder and the tables, sees that the mapping rows exist, loads
 * them and passes the files one by one to ImportReplyFile. The steps share Global.XMLWorkArea, so
 * the mapping must be loaded before the first file, and only one import can use the area at a
 * time. A failure before the first file stops the whole run, while a file that fails is passed
 * over and the next one is tried.
 */
#include "edi/partner/BookingReplies.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/db/SqlTexts.h"
#include "common/files/FileHelpers.h"
#include "common/files/XmlText.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "edi/singlewindow/replies/TradeReplies.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kListedDays = 14;

// Built anew on each call, so reading and writing the setting follow Global.BaseDatabasePath and
// name the same file.
std::string ReplySettingsFile() { return AddPathBackslash(Global.BaseDatabasePath) + "VYRData.INI"; }

// Collects the names before any file is touched, so the moves made by ImportReplyFile cannot
// disturb the directory walk. A folder that cannot be opened gives an empty list, since the
// iterator then starts at its end.
std::vector<std::string> ReplyFileNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(folder), error)) {
    std::error_code kind;
    // Passes over directories, among them the Backup folder that ReadBookingReplies creates in
    // this same folder.
    if (!entry.is_regular_file(kind)) continue;
    const std::string name = FromFsPath(entry.path().filename());
    const std::size_t dot = name.rfind('.');
    // The text from the last dot decides: "a.b.xml" is taken, while "a.xml.bak" and a name without
    // a dot are not.
    if (dot != std::string::npos && Big5UpperCase(name.substr(dot)) == ".XML") names.push_back(name);
  }
  // The order of a directory walk is unspecified; sorting makes the import order repeatable. It
  // compares character by character, so "R10.XML" comes before "R2.XML".
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// The order matters: EnsureBookingReplyMapping numbers the rows by it, and ImportReplyFile
// requires values in the second to fifth, here SONo, MessageDate, MessageTime and
// ResultStatusCode. A row put in among these changes which values a file must have. An empty level
// means the path ends before it.
const std::vector<BookingReplyMappingRow>& DefaultBookingReplyMapping() {
  static const std::vector<BookingReplyMappingRow> rows = {
      {"SOASK", {"SOASK", "", "", ""}},
      {"SONo", {"SOASK", "HEADER", "SONO", ""}},
      {"MessageDate", {"SOASK", "HEADER", "MESSAGEDATE", ""}},
      {"MessageTime", {"SOASK", "HEADER", "MESSAGETIME", ""}},
      {"ResultStatusCode", {"SOASK", "RESULT", "RESULTSTATUSCODE", ""}},
      {"ResultCode", {"SOASK", "RESULT", "RESULTCODE", ""}},
      {"ResultErrorNo", {"SOASK", "RESULT", "RESULTERRORNO", ""}},
      {"ResultNote", {"SOASK", "RESULT", "RESULTNOTE", ""}},
      {"OrgReferenceID", {"SOASK", "HEADER", "ORGREFERENCEID", ""}},
      {"MessageFunction", {"SOASK", "HEADER", "MESSAGEFUNCTION", ""}},
      {"RoleNameCZ", {"SOASK", "SHIPPER", "ROLENAME", ""}},
      {"RoleCodeCZ", {"SOASK", "SHIPPER", "ROLECODE", ""}},
      {"RoleIDCZ", {"SOASK", "SHIPPER", "ROLEID", ""}},
      {"ShipCompanyID", {"SOASK", "VESSEL", "SHIPCOMPANYID", ""}},
      {"ShipName", {"SOASK", "VESSEL", "SHIPNAME", ""}},
      {"VesselID", {"SOASK", "VESSEL", "VESSELID", ""}},
      {"Voyage", {"SOASK", "VESSEL", "VOYAGE", ""}},
      {"CallSign", {"SOASK", "VESSEL", "CALLSIGN", ""}},
      {"VesselRegNo", {"SOASK", "VESSEL", "VESSELREGNO", ""}},
  };
  return rows;
}

bool EnsureBookingReplyMapping(const std::string& database) {
  const auto db = FindDatabase(database);
  if (!db->TableExists("XMLApp")) return false;
  Query count(database);
  count.SetSQL("Select Count(*) as `CNT` From `XMLApp` Where `Mode` = :iMode");
  count.ParamByName("iMode").SetAsString(kBookingReplyMode);
  count.Open();
  // One row of this mode is enough to leave the table alone, so a mapping changed in the database
  // is kept and rows added to the defaults do not reach it.
  if (count.FieldByName("CNT").AsInteger() > 0) return true;
  // The rows go in all together or not at all. A partly stored mapping would pass the count above
  // on the next call and never be completed.
  db->StartTransaction();
  try {
    int seq = 0;
    for (const BookingReplyMappingRow& row : DefaultBookingReplyMapping()) {
      Query insert(database);
      insert.SetSQL(
          "Insert Into `XMLApp` (`Mode`, `ObjName`, `Level1`, `Level2`, `Level3`, `Level4`, `SEQ`) "
          "Values (:iMode, :iObj, :iL1, :iL2, :iL3, :iL4, :iSEQ)");
      insert.ParamByName("iMode").SetAsString(kBookingReplyMode);
      insert.ParamByName("iObj").SetAsString(row.ObjName);
      // Levels[0] fills iL1 and Levels[3] fills iL4.
      for (int level = 0; level < 4; ++level)
        insert.ParamByName("iL" + std::to_string(level + 1)).SetAsString(row.Levels[level]);
      insert.ParamByName("iSEQ").SetAsInteger(seq);
      // Steps of ten give SOASK 0, SONo 10 and the last row, VesselRegNo, 180, with free numbers
      // between neighbours.
      seq += 10;
      insert.ExecSQL();
    }
    db->Commit();
  } catch (...) {
    db->Rollback();
    // Passed on after the rollback; ReadBookingReplies turns it into its stop message.
    throw;
  }
  return true;
}

std::string ReadBookingReplyFolder() { return ReadINIValue(ReplySettingsFile(), "System", "KZW_SO_ASKDir"); }

bool WriteBookingReplyFolder(const std::string& folder) {
  return WriteINIString(ReplySettingsFile(), "System", "KZW_SO_ASKDir", folder);
}

// The folder text is trimmed before each test. A path that names a file, or one that cannot be
// examined, is reported as not found as well, because the error code overload returns false
// instead of throwing.
std::string BookingReplyFolderProblem(const std::string& folder) {
  if (Trim(folder).empty()) return "回覆資料夾不可為空白 !"_b5;
  std::error_code error;
  if (!std::filesystem::is_directory(ToFsPath(Trim(folder)), error))
    return "[" + Trim(folder) + "]\r\n" + "找不到回覆資料夾 !"_b5;
  return {};
}

bool AppendReplyRow(const std::string& database, const std::string& table) {
  // Building the row and inserting it are both covered, so a database error becomes false and
  // costs one file, not the whole run.
  try {
    const ReplyBaseRow row(database, table);
    row.Insert();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool ImportReplyFile(const std::string& file, const std::string& backupFolder) {
  LoadXMLAppFile(file);
  const auto& rows = Global.XMLWorkArea;
  // Five rows are needed for indices 1 to 4 to exist. Row 0 belongs to the root element and its
  // value is not tested.
  if (rows.size() < 5) return false;
  for (std::size_t r = 1; r <= 4; ++r)
    if (rows[r].Value.empty()) return false;
  // Stored before it is moved: the other way round, a failed insert would leave the reply in the
  // backup folder, where later runs do not look.
  if (!AppendReplyRow("", kBookingReplyTable)) return false;
  // A failed move leaves the file to be read again next time.
  MoveFileAtomically(file, AddPathBackslash(backupFolder) + NameOfPath(file));
  return true;
}

BookingReadResult ReadBookingReplies(const std::string& folderText, bool pressed) {
  BookingReadResult result;
  const std::string folder = Trim(folderText);
  // Ends the run with a reason. The message is put into the result even when pressed is false, so
  // a silent caller can still learn why nothing was read.
  const auto stop = [&](const std::string& message) {
    result.Stopped = true;
    result.Message = LocalizeWording(message);
    if (pressed) ShowMessageBox(result.Message, mtWarning, mbOK);
    return result;
  };
  if (const std::string problem = BookingReplyFolderProblem(folder); !problem.empty()) return stop(problem);
  const auto db = FindDatabase("");
  if (!db->TableExists("XMLApp")) return stop("找不到 XMLApp 資料表 !"_b5);
  if (!db->TableExists(kBookingReplyTable)) return stop("找不到 KZWSOASK 資料表 !"_b5);
  try {
    // The result is not needed here, because a missing XMLApp has already ended the run above.
    EnsureBookingReplyMapping("");
    LoadXMLAppRows("", kBookingReplyMode);
  } catch (const std::exception& error) {
    return stop(error.what());
  }
  const std::string backup = AddPathBackslash(folder) + "Backup" + kPathDelim;
  std::error_code error;
  // Made before the first import so that each stored file has a place to go. A folder that exists
  // already is no error.
  std::filesystem::create_directories(ToFsPath(backup), error);
  if (error) {
    // The mapping is loaded by now, so this early return has to empty the shared area itself, as
    // the end of the loop does.
    Global.XMLWorkArea.clear();
    return stop(error.message());
  }
  for (const std::string& name : ReplyFileNames(folder)) {
    if (ImportReplyFile(AddPathBackslash(folder) + name, backup))
      ++result.Read;
    else if (pressed)
      ShowMessageBox("讀取 ["_b5 + name + "] 沒有成功 !"_b5, mtWarning, mbOK);
  }
  Global.XMLWorkArea.clear();
  // Failed files are not counted and do not set Stopped: five files with two failures give Read =
  // 3. An empty folder and one where no file succeeded give the same text.
  result.Message = result.Read == 0 ? "沒有新的回覆訊息 !"_b5
                                    : "共讀了 "_b5 + std::to_string(result.Read) + " 個回覆訊息。"_b5;
  if (pressed) ShowMessageBox(result.Message, mtInformation, mbOK);
  return result;
}

// Field is also the list of names OpenBookingReplyList accepts for sorting and puts into its SQL,
// so each entry must be a real column of KZWSOASK.
const std::vector<BookingReplyColumn>& BookingReplyColumns() {
  static const std::vector<BookingReplyColumn> columns = {
      {"SONo", "SO No"},
      {"MessageDate", "回覆日期"},
      {"MessageTime", "時間"},
      {"RoleNameCZ", "託  運  公  司"},
      {"ResultStatusCode", "訊息狀況"},
      {"ResultCode", "訊息處理結果"},
      {"OrgReferenceID", "原訊息發出序號"},
      {"MessageFunction", "異動別"},
      {"ShipCompanyID", "船公司"},
      {"ShipName", "船  名"},
      {"VesselID", "船名代號"},
      {"Voyage", "航  次"},
      {"CallSign", "船舶呼號"},
      {"VesselRegNo", "船隻掛號"},
      {"RoleCodeCZ", "公司代碼"},
      {"RoleIDCZ", "公司識別碼"},
      {"ResultErrorNo", "錯誤參考碼"},
      {"ResultNote", "回應代碼補充說明"},
  };
  return columns;
}

void OpenBookingReplyList(Query& query, const std::string& sortField, bool showAll, TDateTime today) {
  // The sort column comes from the grid: only a column of the grid is named.
  std::string sort;
  // The name is matched without regard to case, but the spelling of the column table goes into the
  // SQL, not the caller's text. "shipname" gives "Order By `ShipName`, `MessageDate` Desc,
  // `MessageTime` Desc". MessageDate and MessageTime add nothing, since the fixed ending already
  // sorts by them.
  for (const BookingReplyColumn& column : BookingReplyColumns()) {
    if (!Big5SameText(column.Field, sortField)) continue;
    const std::string field = column.Field;
    if (field == "SONo")
      sort = "`SONo` Desc, ";
    else if (field != "MessageDate" && field != "MessageTime")
      sort = "`" + field + "`, ";
  }
  query.Close();
  query.SetSQL("Select * From `KZWSOASK`");
  if (!showAll) query.AddSQL("Where (`MessageDate` > :iDate)");
  query.AddSQL("Order By " + sort + "`MessageDate` Desc, `MessageTime` Desc");
  // Must keep the same condition as the Where clause, as the parameter exists only with it. If
  // today is 20 March the bound is 6 March, and the strict comparison makes 7 March the first day
  // listed.
  if (!showAll) query.ParamByName("iDate").SetValue(SQLDateValue(today - kListedDays));
  query.Open();
}

std::string ResultStatusText(const std::string& code) {
  if (code == "S00") return "接受"_b5;
  if (code == "S01") return "待通知"_b5;
  if (code == "S02") return "拒絕"_b5;
  return code;
}

std::string ResultCodeText(const std::string& code) {
  if (code.empty()) return {};
  static const std::pair<const char*, const char*> kNames[] = {
      {"P01", "航運公司"},   {"P02", "S/O送件人"},  {"P03", "訂艙人"},         {"P05", "報關人"},
      {"P06", "承攬業"},     {"P07", "託運人"},     {"P08", "統一發票接受人"}, {"P09", "收貨人"},
      {"P10", "通知人"},     {"P11", "第二通知人"}, {"L01", "訂艙地點"},       {"L02", "領提單地點"},
      {"L03", "領空櫃地點"}, {"L04", "進站倉地點"}, {"L05", "收貨地"},         {"L06", "裝貨港"},
      {"L07", "卸貨港"},     {"L08", "轉船運往地"}, {"L09", "交貨地"},         {"L10", "最後目的地"},
      {"L11", "付費地點"},
  };
  // Starts from the code itself, so a code outside the table keeps its own letters: "L06" gives
  // "裝貨港代碼錯誤" and "P04" gives "P04代碼錯誤". The names are UTF-8 and are converted to match the Big5
  // ending.
  std::string text = code;
  for (const auto& [key, name] : kNames)
    if (code == key) text = Utf8ToBig5(name);
  return text + "代碼錯誤"_b5;
}

}  // namespace vyr
