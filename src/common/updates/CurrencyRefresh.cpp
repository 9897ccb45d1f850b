/*
 * Merges the currencies and exchange rate periods of a package folder into the main database, then
 * drops old periods if the settings ask for it. UpdateCurrencyTables opens both source tables
 * first and runs the three steps in one transaction. Rows are matched by key and edited or
 * appended, so local rows the package does not have stay until the retention step. That step comes
 * last because it counts back from the newest period, which may have just arrived.
 */
#include "common/updates/CurrencyRefresh.h"

#include <memory>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/SqlTexts.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/updates/CodeTableRefresh.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/interaction/UiPort.h"
#include "platform/legacy/ParadoxTable.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

// Rate periods of the last 30 days come with every update; older ones only
// when the user asks for all years.
constexpr double kRecentRateDays = 30;

void SetFrom(const LegacyRow& row, Table& table, const char* name, bool isDate) {
  Field& field = table.FieldByName(name);
  // The row may be an existing one being edited, so a null has to clear the old value.
  if (row.IsNull(name)) {
    field.Clear();
  } else if (isDate) {
    field.SetAsDateTime(row.Date(name));
  } else if (IsTextKind(field.DataType())) {
    field.SetAsString(row.Text(name));
  } else {
    field.SetAsFloat(row.Number(name));
  }
}

// Cancelling takes the table out of its edit, so the next source row can start its own; the
// refused row is passed over.
bool PostOrCancel(Table& table) {
  try {
    table.Post();
    return true;
  } catch (const DbError&) {
    table.Cancel();
    return false;
  }
}

void TakeCurrencies(LegacyTable& source) {
  Table local("Currency", MainDatabaseName());
  local.Open();
  source.ForEachRow([&](const LegacyRow& row) {
    try {
      // Matched on the currency alone: a known one has its names and codes overwritten, a new one
      // is appended.
      if (local.FindKey({Variant(row.Text("Currency"))})) {
        local.Edit();
      } else {
        local.Append();
      }
      for (const char* name : {"Currency", "Code", "ChnName", "EngName", "DecName"})
        SetFrom(row, local, name, false);
    } catch (const DbError&) {
    }
    PostOrCancel(local);
    return true;
  });
}

void TakeRatePeriods(LegacyTable& source, bool allPeriods) {
  Table local("CurrPool", MainDatabaseName());
  local.Open();
  // The comparison below is strict: on 31 March the limit is 1 March, so periods starting from 2
  // March on are taken.
  const TDateTime since = Today() - kRecentRateDays;
  const std::size_t total = source.RowCount();
  std::size_t done = 0;
  source.ForEachRow([&](const LegacyRow& row) {
    // Counted before the date test, so that the progress reaches the total although older rows are
    // passed over.
    CurrentUiPort().Progress(static_cast<std::int64_t>(++done), static_cast<std::int64_t>(total), {});
    if (!allPeriods && !(row.Date("SDate") > since)) return true;
    try {
      // Currency and start date identify a period, so a package that comes twice updates the end
      // date and rates instead of adding the period again.
      if (local.FindKey({Variant(row.Text("Currency")), Variant::Date(row.Date("SDate"))})) {
        local.Edit();
      } else {
        local.Append();
      }
      SetFrom(row, local, "Currency", false);
      SetFrom(row, local, "SDate", true);
      SetFrom(row, local, "EDate", true);
      for (const char* name : {"BasicRate", "BuyingRate", "SellingRate"}) SetFrom(row, local, name, false);
    } catch (const DbError&) {
    }
    PostOrCancel(local);
    return true;
  });
}

// Keeps the newest RetentionDays periods: the USD period that many steps
// before the newest one is the cut, and every period up to it goes.
void ApplyRetention() {
  if (!Global.RetentionCheck || Global.RetentionDays <= 0) return;
  try {
    Query usd(MainDatabaseName());
    usd.SetSQL("Select `SDate` From `CurrPool` Where (`Currency` = :Currency) Order By `SDate`");
    usd.ParamByName("Currency").SetAsString("USD");
    usd.Open();
    usd.Last();
    // MoveBy returns the steps really made, so with too few USD periods nothing is deleted. With
    // RetentionDays 3 and periods starting on days 1 to 5, the step back from 5 lands on 2; days 1
    // and 2 go and the newest three stay.
    if (usd.IsEmpty() || usd.MoveBy(-Global.RetentionDays) != -Global.RetentionDays) return;
    const TDateTime cut = usd.FieldByName("SDate").AsDateTime();
    usd.Close();
    Query remove(MainDatabaseName());
    // USD only sets the cut; the deletion covers the periods of every currency.
    remove.SetSQL("Delete From `CurrPool` Where (`SDate` <= :SDate)");
    remove.ParamByName("SDate").SetValue(SQLDateValue(cut));
    remove.ExecSQL();
  } catch (const DbError&) {
  }
}

}  // namespace

bool UpdateCurrencyTables(const std::string& folder, bool allPeriods) {
  const std::string source = AddPathBackslash(folder);
  if (Global.DatabaseMode == 2 &&
      Big5UpperCase(source) == Big5UpperCase(AddPathBackslash(Global.DatabasePath))) {
    ShowMessageBox(
        "不可以選用目前資料庫的位置。\r\n\r\n您選用的資料庫位置和目前正在\r\n使用的資料庫位置相同。"_b5,
        mtWarning, mbOK);
    return false;
  }
  std::unique_ptr<LegacyTable> tables[2];
  const char* names[2] = {"Currency", "CurrPool"};
  // Both tables must be open before anything is written, so a missing CurrPool file leaves the
  // currencies unchanged as well.
  for (int i = 0; i < 2; ++i) {
    const std::string file = FindParadoxTableFile(source, names[i]);
    std::string error;
    if (!file.empty()) tables[i] = OpenParadoxTable(file, error);
    if (!tables[i]) {
      ShowMessageBox("資料庫 "_b5 + names[i] + ".DB 不存在 !"_b5, mtWarning, mbOK);
      return false;
    }
  }
  try {
    FindDatabase(MainDatabaseName())->RunInTransaction([&] {
      TakeCurrencies(*tables[0]);
      TakeRatePeriods(*tables[1], allPeriods);
      ApplyRetention();
    });
  } catch (const std::exception& error) {
    // Progress is closed before the message appears, and likewise after a success.
    CurrentUiPort().ProgressDone();
    ShowMessageBox(error.what(), mtWarning, mbOK);
    return false;
  }
  CurrentUiPort().ProgressDone();
  return true;
}

}  // namespace vyr
