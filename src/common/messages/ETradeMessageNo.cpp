#include "common/messages/ETradeMessageNo.h"

#include <cstdio>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// Where taking the number failed, for the message the user gets.
enum class Step { Reading, StartingDay, Writing };

struct DayCounter {
  std::string Area;
  int Number = 0;
};

// The day's next number, read and written inside one transaction: today's
// row is locked while it is counted up, and a new day's row is inserted under
// its key, so two workstations never get the same number. Number 0 when the
// day's numbers are used up.
DayCounter TakeDayNumber(Database& db, TDateTime today, Step& step) {
  DayCounter counter;
  db.RunInTransaction([&] {
    step = Step::Reading;
    Query day;
    day.SetSQL("Select `Area`, `No` From `eTradeNo` Where `CDate` = :CDate" +
               db.GetDialect().ForUpdateClause());
    day.ParamByName("CDate").SetAsDate(today);
    day.Open();
    if (!day.IsEmpty()) {
      counter.Area = day.FieldByName("Area").AsString();
      const std::int64_t last = day.FieldByName("No").AsInteger();
      if (last >= kLastETradeNoOfDay) return;
      counter.Number = static_cast<int>(last + 1);
      step = Step::Writing;
      Query write;
      write.SetSQL("Update `eTradeNo` Set `No` = :No Where `CDate` = :CDate");
      write.ParamByName("No").SetAsInteger(counter.Number);
      write.ParamByName("CDate").SetAsDate(today);
      write.ExecSQL();
      return;
    }
    // A new day goes on with the area of the last day.
    Query last;
    last.SetSQL("Select `Area` From `eTradeNo` Order By `CDate` Desc");
    last.Open();
    if (!last.IsEmpty()) counter.Area = last.FieldByName("Area").AsString();
    step = Step::StartingDay;
    counter.Number = 1;
    Query start;
    start.SetSQL("Insert Into `eTradeNo` (`Area`, `CDate`, `No`) Values (:Area, :CDate, :No)");
    start.ParamByName("Area").SetAsString(counter.Area.empty() ? "A" : counter.Area);
    start.ParamByName("CDate").SetAsDate(today);
    start.ParamByName("No").SetAsInteger(1);
    start.ExecSQL();
  });
  return counter;
}

}  // namespace

std::string NewETradeMessageNo(const std::string& senderId, bool withSW) {
  std::shared_ptr<Database> db;
  bool exists = false;
  try {
    db = FindDatabase("");
    exists = db->TableExists(kETradeNoTable);
  } catch (const DbError&) {
    exists = false;
  }
  if (!exists) {
    ShowMessageBox("Database : " + Global.DatabasePath + "\r\n" + "TableName: " + kETradeNoTable +
                       "\r\n\r\n" + "這個資料庫不存在 !"_b5,
                   mtWarning, mbOK);
    return {};
  }
  const TDateTime today = Today();
  DayCounter counter;
  Step step = Step::Reading;
  for (int attempt = 0;; ++attempt) {
    try {
      counter = TakeDayNumber(*db, today, step);
      break;
    } catch (const DbError& error) {
      // Two workstations starting the same day, or a deadlock the server
      // broke: take the number again.
      const bool retry =
          error.Kind() == DbErrorKind::KeyViolation || error.Kind() == DbErrorKind::RecordLocked;
      if (retry && attempt < 20) continue;
      std::string message;
      switch (step) {
        case Step::StartingDay:
          message = "產生新訊息編號時發生錯誤 !\r\n\r\n可能這台機器的系統日期不對 !\r\n"_b5;
          break;
        case Step::Writing: message = "寫入新訊息編號時發生錯誤 !\r\n\r\n"_b5; break;
        case Step::Reading: message = "更新訊息編號時發生錯誤 !\r\n\r\n"_b5; break;
      }
      ShowMessageBox(message + error.what(), mtWarning, mbOK);
      return {};
    }
  }
  if (counter.Number == 0) {
    // Three digits a day: a 1000th number would repeat the day's first.
    ShowMessageBox("今天的訊息編號已經用完 !\r\n\r\n一天最多只能產生 999 個訊息編號。"_b5, mtWarning, mbOK);
    return {};
  }
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", counter.Number);
  const std::string id = Big5ReplaceAll(senderId, ".", "");
  const std::string prefix = withSW ? std::string(Big5SafeHead(id + "00000000", 8)) + "SW"
                                    : std::string(Big5SafeHead(id + "0000000000", 10));
  return prefix + FormatDateTimeGeneral("yymmdd", today) + (counter.Area.empty() ? "A" : counter.Area) +
         digits;
}

}  // namespace vyr
