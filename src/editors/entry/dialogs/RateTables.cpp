/*
 * Brings exchange rates from files into the Currency and CurrPool tables, handles the edits made
 * to those tables and applies a picked currency to the open data file. An import turns the file's
 * lines into records, parses them into periods and stores these in one transaction. A period is
 * found by currency and start date, and both import and editing look it up by that pair before
 * they choose between editing and appending. Input that does not parse is left out of an import,
 * while the edit functions refuse theirs with a message and false.
 */
#include "editors/entry/dialogs/RateTables.h"

#include <algorithm>
#include <cmath>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/DatabaseErrors.h"
#include "common/db/TableRoutines.h"
#include "common/declaration/ExchangeRates.h"
#include "common/declaration/ValueFieldAccess.h"
#include "common/files/TextFiles.h"
#include "common/text/NumberTexts.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Runs of blanks become one blank; with tabs and hyphens they count as
// blanks too (the HTML and copied records).
std::vector<std::string> RateFields(const std::string& text, bool hyphens) {
  std::vector<std::string> fields;
  std::string field;
  for (const char c : text) {
    const bool gap = c == ' ' || c == '\t' || (hyphens && c == '-');
    if (!gap) {
      field += c;
    } else if (!field.empty()) {
      fields.push_back(field);
      field.clear();
    }
  }
  // The last field has no gap behind it, so it is added here.
  if (!field.empty()) fields.push_back(field);
  return fields;
}

bool RateNumber(const std::string& text, double& value) { return TryTextToFloat(text, value); }

bool RateInteger(const std::string& text, int& value) {
  std::int64_t number = 0;
  if (!TryTextToInt(text, number)) return false;
  value = static_cast<int>(number);
  return true;
}

// The Gregorian year of a file's year: ROC unless above 200.
int RateFileYear(int year) { return year > 200 ? year : year + 1911; }

// The period's end and rates into the pool row being edited or appended.
void WritePeriodRates(Table& pool, const RatePeriod& period) {
  // BasicRate is not written here, so importing a period again keeps the basic rate already in its
  // row. PostRatePeriod sets that field itself.
  pool.FieldByName("EDate").SetAsDateTime(period.EDate);
  pool.FieldByName("BuyingRate").SetAsFloat(period.BuyingRate);
  pool.FieldByName("SellingRate").SetAsFloat(period.SellingRate);
}

}  // namespace

// Takes five fields off the right end and keeps the rest as the code. "USD 113 2 3 31.1 31.2"
// gives selling 31.2, buying 31.1, the third ten days of February 2024 and USD, so the period runs
// from the 21st to the 29th. On false the period may be partly filled and must not be used.
bool ParseRateTextLine(const std::string& line, RatePeriod& period) {
  // Tabs and double blanks are single blanks; the code is everything left
  // of the fifth blank from the right, so a code with a blank survives.
  std::string text = Trim(line);
  // Tabs are changed first, so that a tab beside a blank also shrinks to one blank in the loop
  // below.
  for (char& c : text)
    if (c == '\t') c = ' ';
  while (text.find("  ") != std::string::npos) text = Big5ReplaceAll(text, "  ", " ");
  std::string parts[6];
  for (int i = 0; i < 5; ++i) {
    const std::size_t blank = text.rfind(' ');
    // Fewer than five blanks cannot give the five fields and a code.
    if (blank == std::string::npos) return false;
    parts[i] = text.substr(blank + 1);
    // Cutting from the blank on makes the next field to the left the last one for the next pass.
    text.erase(blank);
  }
  parts[5] = Trim(text);
  int year = 0, month = 0, tenDays = 0;
  if (parts[5].empty() || !RateNumber(parts[0], period.SellingRate) ||
      !RateNumber(parts[1], period.BuyingRate) || !RateInteger(parts[2], tenDays) ||
      !RateInteger(parts[3], month) || !RateInteger(parts[4], year))
    return false;
  if (tenDays < 1 || tenDays > 3 || month < 1 || month > 12) return false;
  // The year must be Gregorian before DaysInMonth sees it, or the end of February could come out
  // wrong: 113 becomes 2024, a leap year.
  year = RateFileYear(year);
  const int first = tenDays == 1 ? 1 : tenDays == 2 ? 11 : 21;
  const int last = tenDays == 1 ? 10 : tenDays == 2 ? 20 : DaysInMonth(year, month);
  if (!TryEncodeDate(year, month, first, period.SDate) || !TryEncodeDate(year, month, last, period.EDate))
    return false;
  period.Currency = parts[5];
  // A caller may pass the same object for line after line, so a name from an earlier parse is
  // removed.
  period.EngName.clear();
  return true;
}

// Splits at hyphens too, so a date range written with them falls into its parts: "USD 113-2-21-31
// 31.1 31.2" gives seven fields. From the right they are selling, buying, end day, start day,
// month, year and currency. With nine or more fields the ninth from the right is the English name,
// and the eighth is not used. On false the period may be partly filled.
bool ParseRateRecord(const std::string& record, RatePeriod& period) {
  const std::vector<std::string> fields = RateFields(Big5UpperCase(record), true);
  if (fields.size() < 7) return false;
  const auto fromRight = [&](std::size_t n) { return fields[fields.size() - n]; };
  int year = 0, month = 0, startDay = 0, endDay = 0;
  if (!RateNumber(fromRight(1), period.SellingRate) || !RateNumber(fromRight(2), period.BuyingRate) ||
      !RateInteger(fromRight(3), endDay) || !RateInteger(fromRight(4), startDay) ||
      !RateInteger(fromRight(5), month) || !RateInteger(fromRight(6), year))
    return false;
  year = RateFileYear(year);
  // The month is checked before DaysInMonth uses it. The start day needs no check of its own, as
  // TryEncodeDate refuses a day the month does not have.
  if (month < 1 || month > 12 || endDay < 1) return false;
  // An end day beyond the month is drawn back to its last day: 31 in February 2024 becomes 29.
  endDay = std::min(endDay, DaysInMonth(year, month));
  if (!TryEncodeDate(year, month, startDay, period.SDate) ||
      !TryEncodeDate(year, month, endDay, period.EDate))
    return false;
  period.Currency = fromRight(7);
  period.EngName = fields.size() >= 9 ? fromRight(9) : std::string();
  return true;
}

std::vector<std::string> HtmlRateRecords(const std::vector<std::string>& lines) {
  if (lines.empty()) return {};
  // The first line with a USD title is taken as the rate table; when there is none, the last line
  // is used.
  const std::string* chosen = &lines.back();
  for (const std::string& line : lines)
    if (line.find("title=\"USD\"") != std::string::npos) {
      chosen = &line;
      break;
    }
  std::vector<std::string> records;
  std::string record;
  int values = 0;
  static const std::string kTitle = "title=\"";
  for (std::size_t at = chosen->find(kTitle); at != std::string::npos; at = chosen->find(kTitle, at)) {
    at += kTitle.size();
    const std::size_t end = chosen->find('"', at);
    // A title without its closing quote ends the scan, and the records gathered up to there are
    // kept.
    if (end == std::string::npos) break;
    // The values are joined with blanks because ParseRateRecord splits the record again. A value
    // with blanks or hyphens inside therefore becomes several fields.
    record += (values == 0 ? "" : " ") + Utf8ToBig5(chosen->substr(at, end - at));
    at = end + 1;
    if (++values == 9) {
      records.push_back(record);
      record.clear();
      values = 0;
    }
  }
  // A last record of fewer than nine values is passed on too; ParseRateRecord decides whether it
  // has enough fields.
  if (values > 0) records.push_back(record);
  return records;
}

std::vector<RatePeriod> ReadRatePeriods(const std::vector<std::string>& lines, RateFileKind kind) {
  std::vector<RatePeriod> periods;
  // One object serves all lines. That works because it is copied only after a successful parse,
  // and a successful parse sets every field but BasicRate, which stays 0.
  RatePeriod period;
  if (kind == RateFileKind::Text) {
    // The first line holds the column titles.
    for (std::size_t i = 1; i < lines.size(); ++i)
      if (ParseRateTextLine(lines[i], period)) periods.push_back(period);
    return periods;
  }
  std::vector<std::string> records;
  if (kind == RateFileKind::Html) {
    records = HtmlRateRecords(lines);
  } else {
    // The record parser upper-cases its text as Big5, so copied lines are converted first. The
    // HTML records come out of HtmlRateRecords already converted.
    for (const std::string& line : lines) records.push_back(Utf8ToBig5(line));
  }
  for (const std::string& record : records)
    if (ParseRateRecord(record, period)) periods.push_back(period);
  return periods;
}

void StoreRatePeriods(const std::vector<RatePeriod>& periods) {
  std::vector<std::string> warnings;
  FindDatabase(MainDatabaseName())->RunInTransaction([&] {
    // Cleared inside the transaction body, so that a body run again would not list the same
    // warning twice.
    warnings.clear();
    Table currencies("Currency", MainDatabaseName());
    currencies.Open();
    Table pool("CurrPool", MainDatabaseName());
    pool.Open();
    for (const RatePeriod& period : periods) {
      if (!currencies.FindKey({Variant(period.Currency)})) {
        currencies.Append();
        currencies.FieldByName("Currency").SetAsString(period.Currency);
        currencies.FieldByName("Code").SetAsString(period.Currency);
        if (!period.EngName.empty()) currencies.FieldByName("EngName").SetAsString(period.EngName);
        currencies.Post();
      }
      // When a file gives the same currency and start date twice, the second finds the row just
      // posted and overwrites it, so the later line wins.
      if (pool.FindKey({Variant(period.Currency), Variant::Date(period.SDate)})) {
        pool.Edit();
      } else {
        pool.Append();
        pool.FieldByName("Currency").SetAsString(period.Currency);
        pool.FieldByName("SDate").SetAsDateTime(period.SDate);
      }
      WritePeriodRates(pool, period);
      pool.Post();
      // Buying 31 and selling 31.5 give a warning, 31 and 31.4 do not. The row is posted by then,
      // so the warning does not hold back the period.
      if (std::fabs(period.BuyingRate - period.SellingRate) >= 0.5)
        warnings.push_back(period.Currency + "(" + GeneralFloatText(period.BuyingRate) + "),(" +
                           GeneralFloatText(period.SellingRate) + ")\r\n" + "買入賣出值相差太大 !"_b5);
    }
  });
  // The messages wait until the transaction is over, so no open dialog keeps it running. When the
  // transaction throws, none is shown.
  for (const std::string& warning : warnings) ShowMessageBox(warning, mtWarning, mbOK);
}

// An answer of 0 can mean an unreadable file, a reported database error or a file without one
// usable line.
int ImportRateFile(const std::string& path, RateFileKind kind) {
  std::vector<std::string> lines;
  if (!LoadTextLines(path, lines)) return 0;
  const std::vector<RatePeriod> periods = ReadRatePeriods(lines, kind);
  try {
    StoreRatePeriods(periods);
  } catch (const DbError& error) {
    ShowDBEngineError("ImportRateFile", error);
    return 0;
  }
  return static_cast<int>(periods.size());
}

void PickCurrencyForDataFile(const std::string& currency) {
  Table entry("Entry", Global.WorkDataPath);
  entry.Open();
  std::string date = ReadEntryField(entry, ValueRole("EY23"));
  // The entry may hold blanks within the date; the rate lookup gets it without them.
  date.erase(std::remove(date.begin(), date.end(), ' '), date.end());
  // The type of the data file goes before the type currently set in the program.
  const std::string ieType = Global.DataIEType.empty() ? Global.IEType : Global.DataIEType;
  const std::string rate = LookupExchangeRate(date, ieType, currency);
  WriteEntryField(entry, ValueRole("EY00"), currency);
  // A date without a rate of this currency leaves no rate: one of the
  // currency picked before would be wrong for this one.
  WriteEntryField(entry, ValueRole("EY01"), rate);
  entry.Close();

  // A currency that is not in the table keeps its own code as the symbol.
  std::string symbol = currency;
  {
    Table currencies("Currency", MainDatabaseName());
    currencies.Open();
    if (currencies.FindKey({Variant(currency)})) symbol = currencies.FieldByName("Code").AsString();
  }
  Table cb22d("CB22D", Global.WorkDataPath);
  cb22d.Open();
  for (const char* role : {"IV02", "IV04", "IV32", "IV05", "IV07"})
    SetFieldDefaultUnit(cb22d, Global.Roles.BodyField(role), symbol);
  cb22d.Close();
}

std::string DataFileCurrency() {
  try {
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    // A file without a currency names none: the dialog then stays on its
    // first currency.
    return Trim(ReadEntryField(entry, ValueRole("EY00")));
  } catch (const DbError&) {
  }
  // Reached only after a database error, since a successful read returns above even when the entry
  // is empty.
  return "USD";
}

std::vector<CurrencyRow> ReadCurrencyRows() {
  std::vector<CurrencyRow> rows;
  Table currencies("Currency", MainDatabaseName());
  currencies.Open();
  for (currencies.First(); !currencies.Eof(); currencies.Next()) {
    CurrencyRow row;
    row.Currency = currencies.FieldByName("Currency").AsString();
    row.Code = currencies.FieldByName("Code").AsString();
    row.ChnName = currencies.FieldByName("ChnName").AsString();
    row.EngName = currencies.FieldByName("EngName").AsString();
    row.DecName = currencies.FieldByName("DecName").AsString();
    rows.push_back(row);
  }
  return rows;
}

std::vector<RatePeriod> ReadCurrencyPeriods(const std::string& currency) {
  std::vector<RatePeriod> periods;
  Query query(MainDatabaseName());
  query.SetSQL("Select * From `CurrPool` Where (`Currency` = :Currency) Order By `SDate`");
  query.ParamByName("Currency").SetAsString(currency);
  query.Open();
  for (query.First(); !query.Eof(); query.Next()) {
    RatePeriod period;
    period.Currency = currency;
    period.SDate = query.FieldByName("SDate").AsDateTime();
    period.EDate = query.FieldByName("EDate").AsDateTime();
    period.BuyingRate = query.FieldByName("BuyingRate").AsFloat();
    period.SellingRate = query.FieldByName("SellingRate").AsFloat();
    period.BasicRate = query.FieldByName("BasicRate").AsFloat();
    periods.push_back(period);
  }
  return periods;
}

bool PostCurrencyRow(const std::string& original, const CurrencyRow& row) {
  const std::string code = Trim(row.Currency);
  if (code.empty()) {
    ShowMessageBox("貨幣代碼不可為空白 !"_b5, mtError, mbOK);
    return false;
  }
  Table currencies("Currency", MainDatabaseName());
  currencies.Open();
  // An unchanged code is not searched, as the row would find itself and be refused as its own
  // duplicate. A new row has an empty original, so its code is always checked.
  if (code != original && currencies.FindKey({Variant(code)})) {
    ShowMessageBox("這個貨幣代碼重複 !"_b5, mtError, mbOK);
    return false;
  }
  // This search comes after the duplicate check because Edit works on the row found last. Should
  // the original row be gone by now, the data is appended as a new one.
  if (!original.empty() && currencies.FindKey({Variant(original)})) {
    currencies.Edit();
  } else {
    currencies.Append();
  }
  currencies.FieldByName("Currency").SetAsString(code);
  currencies.FieldByName("Code").SetAsString(row.Code);
  currencies.FieldByName("ChnName").SetAsString(row.ChnName);
  currencies.FieldByName("EngName").SetAsString(row.EngName);
  currencies.FieldByName("DecName").SetAsString(row.DecName);
  currencies.Post();
  return true;
}

bool PostRatePeriod(TDateTime original, const RatePeriod& period) {
  // A date of 0 stands for one not filled in.
  if (period.SDate <= 0 || period.EDate <= 0) {
    ShowMessageBox("開始日期及截止日期不可為空白 !"_b5, mtError, mbOK);
    return false;
  }
  Table pool("CurrPool", MainDatabaseName());
  pool.Open();
  // As with the currencies, an unchanged start date is not searched, or the period would collide
  // with itself.
  if (period.SDate != original && pool.FindKey({Variant(period.Currency), Variant::Date(period.SDate)})) {
    ShowMessageBox("這個貨幣代碼的開始日期重複 !"_b5, mtError, mbOK);
    return false;
  }
  if (original > 0 && pool.FindKey({Variant(period.Currency), Variant::Date(original)})) {
    pool.Edit();
  } else {
    pool.Append();
    pool.FieldByName("Currency").SetAsString(period.Currency);
  }
  // Written for edited rows too, since the start date is part of the key and may have been
  // changed; the currency is set only on a new row.
  pool.FieldByName("SDate").SetAsDateTime(period.SDate);
  WritePeriodRates(pool, period);
  pool.FieldByName("BasicRate").SetAsFloat(period.BasicRate);
  pool.Post();
  return true;
}

namespace {

bool ConfirmRateDeletion() {
  return ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) == mrYes;
}

}  // namespace

bool DeleteCurrencyRow(const std::string& currency) {
  if (!ConfirmRateDeletion()) return false;
  Table currencies("Currency", MainDatabaseName());
  currencies.Open();
  // A row that is already gone still answers true: the result tells that the user agreed, not that
  // something was deleted.
  if (currencies.FindKey({Variant(currency)})) currencies.Delete();
  return true;
}

bool DeleteRatePeriod(const std::string& currency, TDateTime start) {
  if (!ConfirmRateDeletion()) return false;
  Table pool("CurrPool", MainDatabaseName());
  pool.Open();
  // Both key parts are needed, as a currency has one row for each start date.
  if (pool.FindKey({Variant(currency), Variant::Date(start)})) pool.Delete();
  return true;
}

}  // namespace vyr
