// Application numbers (X2SP_No, per calendar year) and user-defined serial
// numbers (VYRSNo) drawn from the shared database. Each number is taken in
// one transaction that reads its counter row for update and writes it back,
// so two workstations never receive the same number; a number whose write
// failed is never handed out.
#include "editors/entry/DeclarationNumbers.h"

#include <exception>
#include <functional>

#include "common/DateFormats.h"
#include "common/Global.h"
#include "common/HeaderFields.h"
#include "common/MessageBox.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

std::string ZeroPadded(std::int64_t number, int digits) {
  std::string text = std::to_string(number);
  if (static_cast<int>(text.size()) < digits)
    text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
  return text;
}

// Runs work in one write transaction; a key clash of two workstations
// creating the same row, or a lock the server broke, draws again.
void RunCounterTransaction(Database& db, const std::function<void()>& work) {
  for (int attempt = 0;; ++attempt) {
    try {
      db.RunInTransaction(work, true);
      return;
    } catch (const DbError& error) {
      const bool retry =
          error.Kind() == DbErrorKind::KeyViolation || error.Kind() == DbErrorKind::RecordLocked;
      if (!retry || attempt >= 50) throw;
    }
  }
}

}  // namespace

std::string NewApplicationNo(const std::string& typeText) {
  const int year = DecodeDate(Now()).Year;
  std::shared_ptr<Database> db;
  try {
    db = FindDatabase("");
  } catch (const std::exception&) {
    db.reset();
  }
  if (!db || !db->TableExists("X2SP_No")) {
    ShowMessageBox(
        "Database : " + Global.DatabasePath + "\r\nTableName: X2SP_No\r\n\r\n這個資料庫不存在 !"_b5,
        mtWarning, mbOK);
    return {};
  }
  std::int64_t number = 0;
  try {
    RunCounterTransaction(*db, [&] {
      Query read;
      read.SetSQL("Select `No` from `X2SP_No` where `Year` = :iYear" + db->GetDialect().ForUpdateClause());
      read.ParamByName("iYear").SetAsInteger(year);
      read.Open();
      Query write;
      if (read.IsEmpty()) {
        number = 1;
        write.SetSQL("Insert into `X2SP_No` (`Year`, `No`) values (:iYear, :iNo)");
      } else {
        number = read.FieldByName("No").AsInteger() + 1;
        write.SetSQL("Update `X2SP_No` set `No` = :iNo where `Year` = :iYear");
      }
      read.Close();
      write.ParamByName("iYear").SetAsInteger(year);
      write.ParamByName("iNo").SetAsInteger(number);
      write.ExecSQL();
    });
  } catch (const std::exception&) {
    ShowMessageBox("寫入新申請編號時發生錯誤 !"_b5, mtWarning, mbOK);
    return {};
  }
  std::string area = Trim(ReadWorkEntryField(15908)).substr(0, 5);
  area.resize(5, ' ');
  const std::string type = typeText.empty() ? " " : typeText.substr(0, 1);
  return type + area + "T" + ZeroPadded(year - 1911, 3) + ZeroPadded(number, 6);
}

std::string NextSerialNo(const std::string& name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos) return {};
  const std::string mode = name.substr(dot + 1);
  std::shared_ptr<Database> db;
  try {
    db = FindDatabase("");
    if (!db->TableExists("VYRSNo")) return {};
    Query definition;
    definition.SetSQL("Select * from `VYRSNo` where `Kind` = :iKind and `Mode` = :iMode");
    definition.ParamByName("iKind").SetAsString("0");
    definition.ParamByName("iMode").SetAsString(mode);
    definition.Open();
    if (definition.IsEmpty()) return {};
    const std::string fix1 = definition.FieldByName("FixStr1").AsString();
    std::string date = definition.FieldByName("DateStr").AsString();
    const std::string fix2 = definition.FieldByName("FixStr2").AsString();
    const std::int64_t digits = definition.FieldByName("SNo").AsInteger();
    definition.Close();
    if (!date.empty()) date = FormatDateTimeGeneral(date, Now());
    std::int64_t number = 0;
    RunCounterTransaction(*db, [&] {
      Query read;
      read.SetSQL(
          "Select `SNo` from `VYRSNo` where `Kind` = :iKind and `Mode` = :iMode and `FixStr1` = :iFix1 and "
          "`DateStr` = :iDate and `FixStr2` = :iFix2" +
          db->GetDialect().ForUpdateClause());
      auto bind = [&](Query& query) {
        query.ParamByName("iKind").SetAsString("1");
        query.ParamByName("iMode").SetAsString(mode);
        query.ParamByName("iFix1").SetAsString(fix1);
        query.ParamByName("iDate").SetAsString(date);
        query.ParamByName("iFix2").SetAsString(fix2);
      };
      bind(read);
      read.Open();
      Query write;
      if (read.IsEmpty()) {
        number = 1;
        write.SetSQL(
            "Insert into `VYRSNo` (`Kind`, `Mode`, `FixStr1`, `DateStr`, `FixStr2`, `SNo`) values (:iKind, "
            ":iMode, "
            ":iFix1, :iDate, :iFix2, :iNo)");
      } else {
        number = read.FieldByName("SNo").AsInteger() + 1;
        write.SetSQL(
            "Update `VYRSNo` set `SNo` = :iNo where `Kind` = :iKind and `Mode` = :iMode and `FixStr1` = "
            ":iFix1 and "
            "`DateStr` = :iDate and `FixStr2` = :iFix2");
      }
      read.Close();
      bind(write);
      write.ParamByName("iNo").SetAsInteger(number);
      write.ExecSQL();
    });
    return fix1 + date + fix2 + (digits > 0 ? ZeroPadded(number, static_cast<int>(digits)) : std::string());
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace vyr
