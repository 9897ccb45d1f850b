// Application numbers (X2SP_No, per calendar year) and user-defined serial
// numbers (VYRSNo) drawn from the shared database. Each number is taken in
// one transaction that reads its counter row for update and writes it back,
// so two workstations never receive the same number; a number whose write
// failed is never handed out.
#include "editors/entry/DeclarationNumbers.h"

#include <exception>
#include <functional>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/db/CounterRows.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Engine.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Pads only: 42 with six digits gives "000042", but a number with more digits than asked stays
// whole, and the text grows longer.
std::string ZeroPadded(std::int64_t number, int digits) {
  std::string text = std::to_string(number);
  if (static_cast<int>(text.size()) < digits)
    text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
  return text;
}

}  // namespace

std::int64_t DrawApplicationNumber(Database& db, int year) {
  return DrawCounterRow(db, "X2SP_No", "No", {{"Year", DbValue::Integer(year)}});
}

// All five fields together pick the counter row, so another date text or fixed part counts
// separately. Kind "1" marks counters; the definitions that NextSerialNo reads have Kind "0".
std::int64_t DrawSerialNumber(Database& db, const std::string& mode, const std::string& fix1,
                              const std::string& date, const std::string& fix2) {
  return DrawCounterRow(db, "VYRSNo", "SNo",
                        {{"Kind", DbValue::Text("1")},
                         {"Mode", DbValue::Text(Big5ToUtf8(mode))},
                         {"FixStr1", DbValue::Text(Big5ToUtf8(fix1))},
                         {"DateStr", DbValue::Text(Big5ToUtf8(date))},
                         {"FixStr2", DbValue::Text(Big5ToUtf8(fix2))}});
}

// Builds type, area, "T", ROC year and number, 16 characters while the number has at most six
// digits. An empty result means that no number was drawn, and the user has been told why.
std::string NewApplicationNo(const std::string& typeText) {
  // The year is taken once, so the counter row and the printed year agree even when the call runs
  // over New Year.
  const int year = DecodeDate(Now()).Year;
  std::shared_ptr<Database> db;
  try {
    db = FindDatabase("");
    if (!db->TableExists("X2SP_No")) db.reset();
  } catch (const std::exception&) {
    db.reset();
  }
  if (!db) {
    ShowMessageBox(
        "Database : "_b5 + Global.DatabasePath + "\r\nTableName: X2SP_No\r\n\r\n這個資料庫不存在 !"_b5,
        mtWarning, mbOK);
    return {};
  }
  // A failure is named by what it did: starting the year's row, counting on
  // in it, or anything else.
  bool yearListed = false;
  // This look-up only picks the wording of a later error message; the draw itself finds its row
  // again in its own transaction.
  try {
    Query listed;
    listed.SetSQL("Select `Year` from `X2SP_No` where `Year` = :iYear");
    listed.ParamByName("iYear").SetAsInteger(year);
    listed.Open();
    yearListed = !listed.IsEmpty();
  } catch (const std::exception&) {
    ShowMessageBox("更新申請編號時發生錯誤 !"_b5, mtWarning, mbOK);
    return {};
  }
  std::int64_t number = 0;
  try {
    number = DrawApplicationNumber(*db, year);
  } catch (const std::exception&) {
    ShowMessageBox(yearListed ? "寫入新申請編號時發生錯誤 !"_b5 : "產生新申請編號時發生錯誤 !"_b5, mtWarning,
                   mbOK);
    return {};
  }
  std::string area = Trim(ReadWorkEntryField(15908)).substr(0, 5);
  // The area always fills five places, so the parts behind it keep their positions. Type "A", area
  // "AB", year 2024 and number 42 give "AAB   T113000042".
  area.resize(5, ' ');
  const std::string type = typeText.empty() ? " " : typeText.substr(0, 1);
  return type + area + "T" + ZeroPadded(year - 1911, 3) + ZeroPadded(number, 6);
}

// The mode is what follows the first dot of the name. Unlike NewApplicationNo, it shows no
// message: a missing dot, table or definition and any database error all give an empty text.
std::string NextSerialNo(const std::string& name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos) return {};
  const std::string mode = name.substr(dot + 1);
  try {
    std::shared_ptr<Database> db = FindDatabase("");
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
    // In the definition row SNo holds the number of digits to print, not a count.
    const std::int64_t digits = definition.FieldByName("SNo").AsInteger();
    definition.Close();
    // DateStr is a date format here, and its written form becomes part of the counter's key. A
    // format with only year and month therefore starts a new count each month.
    if (!date.empty()) date = FormatDateTimeGeneral(date, Now());
    const std::int64_t number = DrawSerialNumber(*db, mode, fix1, date, fix2);
    // With four digits, number 7 is printed as "0007". Where the definition asks for no digits,
    // the counter still moves on but the number is left out of the text.
    return fix1 + date + fix2 + (digits > 0 ? ZeroPadded(number, static_cast<int>(digits)) : std::string());
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace vyr
