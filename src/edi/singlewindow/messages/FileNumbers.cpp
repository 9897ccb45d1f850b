#include "edi/singlewindow/messages/FileNumbers.h"

#include <cstdio>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/dates/DateFormats.h"
#include "common/db/CounterRows.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Engine.h"
#include "platform/db/Query.h"
#include "platform/db/ValueText.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"
#include "platform/system/Random.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Where drawing a file number failed, for the message the user gets.
enum class DrawStep { Reading, StartingDay, Writing };

struct FileCounter {
  std::int64_t Area = 0;
  int Number = 0;  // 0: the day's numbers are used up
  bool AreaTooLarge = false;
};

// The area of the last day, as the number carries it: the one row of the
// latest day, found through the key however many days the table holds, by a
// statement prepared once for the connection.
void ReadLastArea(Database& db, FileCounter& counter) {
  Statement& last =
      db.Cached("SELECT `Area` FROM `DXMsgNo` WHERE `CDate` = (SELECT MAX(`CDate`) FROM `DXMsgNo`)");
  if (last.Step()) counter.Area = last.Column(0).AsInt64();
  last.Reset();
  if (counter.Area > 9) {
    counter.AreaTooLarge = true;
    counter.Area %= 10;
  }
}

// On the server a day already started is counted up by one statement, which
// holds the day's row only while it runs; the number comes back as the
// connection's last insert id. Holding the row from a read to the commit
// kept every other workstation's draw waiting through those round trips.
// 0 when the day has no row yet, its numbers are used up, or another
// transaction holds the row: the counter transaction then decides.
int BumpStartedDay(Database& db, TDateTime today) {
  if (!db.IsShared() || db.InTransaction()) return 0;
  try {
    Statement& bump =
        db.Cached("UPDATE `DXMsgNo` SET `No` = LAST_INSERT_ID(`No` + 1) WHERE `CDate` = ? AND `No` < ?");
    bump.Bind(0, DbValue::Text(IsoDateText(today)));
    bump.Bind(1, DbValue::Integer(kLastDXMsgNoOfDay));
    bump.Step();
    bump.Reset();
    return db.Conn().Changes() == 1 ? static_cast<int>(db.Conn().LastInsertId()) : 0;
  } catch (const DbError& error) {
    if (error.Kind() == DbErrorKind::RecordLocked) return 0;
    throw;
  }
}

// Today's next counter: on the server a started day is counted up by one
// statement; otherwise the counter is read and written inside one counter
// transaction, today's row locked while it is counted up, and a new day's
// row inserted under its key with the area of the last day. Two workstations
// starting the day at once, or a deadlock the server broke, run it again.
FileCounter TakeFileCounter(Database& db, TDateTime today, DrawStep& step) {
  FileCounter counter;
  step = DrawStep::Writing;
  if (const int number = BumpStartedDay(db, today); number > 0) {
    step = DrawStep::Reading;
    ReadLastArea(db, counter);
    counter.Number = number;
    return counter;
  }
  RunCounterTransaction(db, [&] {
    counter = {};
    step = DrawStep::Reading;
    ReadLastArea(db, counter);
    Query day;
    day.SetSQL("Select `No` From `DXMsgNo` Where `CDate` = :CDate" + db.GetDialect().ForUpdateClause());
    day.ParamByName("CDate").SetAsDate(today);
    day.Open();
    if (!day.IsEmpty()) {
      const std::int64_t issued = day.FieldByName("No").AsInteger();
      if (issued >= kLastDXMsgNoOfDay) return;
      counter.Number = static_cast<int>(issued + 1);
      step = DrawStep::Writing;
      Query write;
      write.SetSQL("Update `DXMsgNo` Set `No` = :No Where `CDate` = :CDate");
      write.ParamByName("No").SetAsInteger(counter.Number);
      write.ParamByName("CDate").SetAsDate(today);
      write.ExecSQL();
      return;
    }
    step = DrawStep::StartingDay;
    counter.Number = 1;
    Query start;
    start.SetSQL("Insert Into `DXMsgNo` (`CDate`, `Area`, `No`) Values (:CDate, :Area, :No)");
    start.ParamByName("CDate").SetAsDate(today);
    start.ParamByName("Area").SetAsInteger(counter.Area);
    start.ParamByName("No").SetAsInteger(1);
    start.ExecSQL();
  });
  return counter;
}

std::string CounterPart(const std::string& fileNo) {
  return fileNo.size() >= 4 ? fileNo.substr(fileNo.size() - 4) : "";
}

// The first BusinessID of table Company that has exactly 8 characters.
std::string CompanyBusinessID() {
  try {
    Query company;
    company.SetSQL("Select * From `Company`");
    company.Open();
    for (; !company.Eof(); company.Next()) {
      std::string id = Trim(company.FieldByName("BusinessID").AsString());
      if (id.size() == 8) return id;
    }
  } catch (const DbError&) {
  }
  return {};
}

// The message when the database or its counter table cannot be reached.
void WarnCounterTableMissing() {
  ShowMessageBox("Database : " + Global.DatabasePath + "\r\n" + "TableName: " + kDXMsgNoTable + "\r\n\r\n" +
                     "這個資料庫不存在 !"_b5,
                 mtWarning, mbOK);
}

// Whether the counter table is there, asked only after a draw failed: a
// draw that works needs no look at the server's table list first.
bool CounterTableExists(Database& db) {
  try {
    return db.TableExists(kDXMsgNoTable);
  } catch (const DbError&) {
    return false;
  }
}

}  // namespace

std::string NewDXMsgNo(const std::string& businessId) {
  std::shared_ptr<Database> db;
  try {
    db = FindDatabase("");
  } catch (const DbError&) {
    WarnCounterTableMissing();
    return {};
  }
  const TDateTime today = Today();
  FileCounter counter;
  DrawStep step = DrawStep::Reading;
  try {
    counter = TakeFileCounter(*db, today, step);
  } catch (const DbError& error) {
    if (!CounterTableExists(*db)) {
      WarnCounterTableMissing();
      return {};
    }
    std::string message;
    switch (step) {
      case DrawStep::StartingDay: message = "產生新檔案編號(DXMsgNo)時發生錯誤 !\r\n\r\n"_b5; break;
      case DrawStep::Writing: message = "寫入新檔案編號(DXMsgNo)時發生錯誤 !\r\n\r\n"_b5; break;
      case DrawStep::Reading: message = "更新檔案編號(DXMsgNo)時發生錯誤 !\r\n\r\n"_b5; break;
    }
    ShowMessageBox(message + error.what(), mtWarning, mbOK);
    return {};
  }
  if (counter.AreaTooLarge) ShowMessageBox("檔案編號(DXMsgNo)的地區(Area)不可大於 9 !"_b5, mtWarning, mbOK);
  if (counter.Number == 0) {
    // Three digits a day: a 1000th number would repeat the day's first.
    ShowMessageBox("寫入新檔案編號(DXMsgNo)時發生錯誤 !\r\n\r\n今天的檔案編號已經用完 (一天最多 999 個) !"_b5,
                   mtWarning, mbOK);
    return {};
  }
  char digits[8];
  std::snprintf(digits, sizeof digits, "%lld%03d", static_cast<long long>(counter.Area % 10), counter.Number);
  const std::string id = Big5ReplaceAll(businessId, ".", "");
  return std::string(Big5SafeHead(id + "0000000000", 10)) + FormatDateTimeGeneral("yymmdd", today) + digits;
}

std::string AttachmentBatchCode(const std::string& businessId) {
  if (businessId.size() != 8) return {};
  const std::string counter = CounterPart(NewDXMsgNo(businessId));
  if (counter.empty()) return {};
  return businessId + "00" + FormatDateTimeGeneral("yymmdd", Today()) + counter;
}

std::string DocumentBatchCode(DXWorkSet& run, const std::string& businessId, bool namesFile) {
  const std::string batchCode = AttachmentBatchCode(businessId);
  if (batchCode.empty() && namesFile) {
    // A failed draw has said why; a wrong id is said here.
    if (businessId.size() != 8) WarnBrokerIdLength();
    run.AttachmentNumberMissing = true;
  }
  return batchCode;
}

void WarnBrokerIdLength() {
  ShowMessageBox(
      "產生傳輸檔案時，發現報關行統一編號長度不對 !\r\n請修改公司基本資料內的營利事業統一編號。"_b5,
      mtWarning, mbOK);
}

std::string CheckBrokerBANLength(DXWorkSet& run, const std::string& kind,
                                 const std::vector<std::string>* lines, int mode) {
  if (lines && lines->empty()) return {};
  if (run.SenderBusinessID.empty()) run.SenderBusinessID = CompanyBusinessID();
  const std::string& id = run.SenderBusinessID;
  if (id.size() != 8) {
    WarnBrokerIdLength();
    return {};
  }
  // A name without its counter would repeat the next time a draw fails.
  const std::string counter = CounterPart(NewDXMsgNo(id));
  if (counter.empty()) return {};
  const std::string name = id + FormatDateTimeGeneral("yyyymmdd", Today()) + counter;
  if (mode != 1) return name;
  return AddPathBackslash(Global.XMLEDIOutputPath) + kind + "." + name;
}

std::pair<std::string, std::string> MakeAttachmentName(const DXWorkSet& run, const std::string& kind,
                                                       const std::string& batchCode,
                                                       const std::string& category,
                                                       const std::string& sourcePath) {
  if (sourcePath.empty()) return {};
  std::string stamp;
  for (int i = 0; i < 4; ++i) stamp += static_cast<char>('A' + RandomNumber(26));
  const TDateTime now = Now();
  const DateParts date = DecodeDate(now);
  const TimeParts time = DecodeTime(now);
  stamp += PadIntLeft(time.Hour, 2, "0") + PadIntLeft(time.Minute, 2, "0") + PadIntLeft(time.Second, 2, "0") +
           PadIntLeft(date.Month, 2, "0") + PadIntLeft(date.Day, 2, "0") + std::to_string(date.Year - 1911);

  const std::string extension = ExtractFileExt(sourcePath);
  const std::string base = Big5UpperCase(RemoveFileExt(NameOfPath(sourcePath)));
  std::string taken;
  for (std::size_t i = 0; i < base.size() && taken.size() < 17; i += Big5CharSize(base, i)) {
    const char c = base[i];
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) taken += c;
  }
  const std::string middle = (taken + stamp + std::string(21, '0')).substr(0, 21);
  const std::string fileName = category + middle +
                               PadIntLeft(static_cast<long long>(run.AttachmentFiles.size()) + 1, 2, "0") +
                               Big5LowerCase(extension);
  return {fileName, kind + "." + batchCode + "." + fileName};
}

void AddAttachmentFile(DXWorkSet& run, const std::string& batchCode, const std::string& sendName,
                       const std::string& sourcePath) {
  if (batchCode.empty() || sendName.empty() || sourcePath.empty()) return;
  run.AttachmentFiles.push_back({batchCode, sendName, sourcePath});
}

bool WriteLinesToFile(const std::vector<std::string>& lines, const std::string& path) {
  std::string bytes;
  for (const std::string& line : lines) bytes += Trim(line) + "\n";
  return WriteFileAtomically(path, bytes).Ok;
}

bool CheckFileCreated(const std::string& path) {
  if (LocalFileExists(path)) return true;
  ShowMessageBox("檔案 ["_b5 + path + "] 沒有產生成功 !"_b5, mtWarning, mbOK);
  return false;
}

}  // namespace vyr
