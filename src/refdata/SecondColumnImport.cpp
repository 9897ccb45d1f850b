/*
 * Imports a fixed-column file of second-column tariff rates. Lines are parsed and merged in memory
 * first: countries that share a code, start day, price rate and quantity rate end up in one row
 * with a joined country list, and temporary rates get rows of their own. After that the rows are
 * staged for CCCode2d, and the lines for PA also update matching rows of CCCode. Throughout the
 * parsing a rate of -1 means none given and a date of 0 means no date, which keeps a true zero
 * rate distinct from a blank.
 */
#include "refdata/SecondColumnImport.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/text/NumberTexts.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "refdata/TableRebuild.h"
#include "refdata/TariffRecords.h"

namespace vyr {

using namespace literals;

namespace {

// from and to are 1-based and inclusive, so 11 to 18 reads eight bytes at offset 10. A line that
// ends early gives whatever part is there, or an empty text.
std::string SecondColumns(const std::string& line, std::size_t from, std::size_t to) {
  if (from > line.size()) return {};
  return Trim(line.substr(from - 1, to - from + 1));
}

TDateTime SecondColumnDate(const std::string& line, std::size_t from, std::size_t to) {
  const std::string text = SecondColumns(line, from, to);
  if (text == "99999999") return TariffOpenEnd();
  TDateTime date = 0;
  if (text.empty() || !ParseDateText(text, date, false, "yyyy/mm/dd")) return 0;
  return date;
}

// The text with a point before its last decimals characters.
double ImpliedDecimal(const std::string& line, std::size_t from, std::size_t to, std::size_t decimals) {
  std::string text = SecondColumns(line, from, to);
  if (text.empty()) return -1;
  // Pads short numbers so that a digit stands before the point: "5" with three decimals becomes
  // "0005" and then "0.005", while "12500" becomes "12.500".
  if (text.size() <= decimals) text.insert(0, decimals + 1 - text.size(), '0');
  text.insert(text.size() - decimals, ".");
  return TextToFloatOrDefault(text, -1);
}

// Drops the time of day, so that index keys compare by calendar day.
long SecondDayKey(TDateTime date) { return static_cast<long>(std::floor(date)); }

bool SameQty(std::optional<double> stored, double read) {
  return read == -1 ? !stored.has_value() : stored.has_value() && *stored == read;
}

// A real end: neither none nor the open end.
TDateTime StoredEnd(TDateTime end) { return end == TariffOpenEnd() ? 0 : end; }

std::string SlashDate(TDateTime date) { return FormatDateTimeGeneral("yyyy/mm/dd", date); }

}  // namespace

bool IsSkippedSecondColumnCountry(const std::string& country) {
  return country == "NI" || country == "SV" || country == "HN";
}

// Reverses the list AddCountry builds and relies on two-byte countries: "CA/US/" gives "CA" and
// "US". A last piece without its slash is not returned.
std::vector<std::string> SplitLowCountry(const std::string& lowCountry) {
  std::vector<std::string> countries;
  for (std::string rest = lowCountry; rest.find('/') != std::string::npos;
       rest = rest.size() > 3 ? rest.substr(3) : std::string())
    countries.push_back(rest.substr(0, 2));
  return countries;
}

// Only the eight-byte code is required; fields beyond the end of a shorter line become empty, 0 or
// -1.
bool ParseSecondColumnLine(const std::string& line, SecondColumnLine& out) {
  if (line.size() < 8) return false;
  out = {};
  out.Code = line.substr(0, 8);
  out.Country = line.size() >= 10 ? line.substr(8, 2) : std::string();
  out.EndDate = SecondColumnDate(line, 11, 18);
  out.StartDate = SecondColumnDate(line, 19, 26);
  out.QtyRate = ImpliedDecimal(line, 27, 36, 5);
  out.PriceRate = ImpliedDecimal(line, 37, 46, 3);
  out.FloatEndDate = SecondColumnDate(line, 47, 54);
  out.FloatStartDate = SecondColumnDate(line, 55, 62);
  out.FloatQtyRate = ImpliedDecimal(line, 63, 72, 5);
  out.FloatPriceRate = ImpliedDecimal(line, 73, 82, 3);
  // A reversed temporary period is put in order, but only when both dates are present, as 0 would
  // otherwise count as the earlier day.
  if (out.FloatStartDate != 0 && out.FloatEndDate != 0 && out.FloatStartDate > out.FloatEndDate)
    std::swap(out.FloatStartDate, out.FloatEndDate);
  return true;
}

SecondColumnRow* SecondColumnRows::Find(const std::string& code, TDateTime start, double price) {
  auto at = index_.find({code, SecondDayKey(start), price});
  return at == index_.end() ? nullptr : &rows_[at->second];
}

// The position is taken before the row is added, and the key is read before the row is moved from.
// Code, StartDate and PriceRate must not change afterwards, because the index would no longer find
// the row.
SecondColumnRow& SecondColumnRows::Append(SecondColumnRow row) {
  index_[{row.Code, SecondDayKey(row.StartDate), row.PriceRate}] = rows_.size();
  return rows_.emplace_back(std::move(row));
}

// The overall country list stops at 70 entries; the row's own list has no such limit.
void SecondColumnRows::AddCountry(SecondColumnRow& row, const std::string& country) {
  if (std::find(countries_.begin(), countries_.end(), country) == countries_.end() && countries_.size() < 70)
    countries_.push_back(country);
  if (row.LowCountry.find(country) == std::string::npos) row.LowCountry += country + "/";
}

// Changes the caller's line: start dates moved here stay moved, and the import passes that same
// line on to the Panama update.
void SecondColumnRows::Add(SecondColumnLine& line) {
  if (IsSkippedSecondColumnCountry(line.Country) || line.Code.size() != 8) return;
  // Two quantity rates of one code, day and price rate: the later one starts
  // a day later, so that each keeps a row of its own.
  for (SecondColumnRow* row = Find(line.Code, line.StartDate, line.PriceRate);
       row && !SameQty(row->QtyRate, line.QtyRate); row = Find(line.Code, line.StartDate, line.PriceRate))
    line.StartDate += 1;
  // Here the key is either free or held by a row with the same quantity rate. If 1 January holds
  // rate 5, a line with rate 3 moves to 2 January, and the next country with rate 3 joins it
  // there.
  SecondColumnRow* normal = Find(line.Code, line.StartDate, line.PriceRate);
  if (!normal) {
    normal =
        &Append({line.Code, line.StartDate, StoredEnd(line.EndDate), "N", line.PriceRate, std::nullopt, {}});
    if (line.QtyRate != -1) normal->QtyRate = line.QtyRate;
  }
  AddCountry(*normal, line.Country);
  if (line.FloatPriceRate == -1 && line.FloatQtyRate == -1) return;
  // Without this shift the lookup below would return the normal row, and the differing temporary
  // quantity rate would be lost.
  if (line.FloatStartDate == line.StartDate && line.FloatPriceRate == line.PriceRate &&
      line.FloatQtyRate != line.QtyRate)
    line.FloatStartDate += 1;
  // When the temporary day and both rates equal the normal ones, this finds the row just used and
  // no "F" row is added.
  SecondColumnRow* temporary = Find(line.Code, line.FloatStartDate, line.FloatPriceRate);
  if (!temporary) {
    temporary = &Append({line.Code,
                         line.FloatStartDate,
                         StoredEnd(line.FloatEndDate),
                         "F",
                         line.FloatPriceRate,
                         std::nullopt,
                         {}});
    if (line.FloatQtyRate != -1) temporary->QtyRate = line.FloatQtyRate;
  }
  AddCountry(*temporary, line.Country);
}

namespace {

// The codes' 8-digit headings that have a quantity unit.
std::set<std::string> HeadingsWithQuantityUnit(const std::shared_ptr<Database>& db) {
  std::set<std::string> headings;
  Query query(db->Name());
  query.SetSQL("SELECT `CCCode` FROM `CCCode` WHERE (`QUnit` IS NOT NULL) AND (`QUnit` <> '')");
  query.Open();
  for (; !query.Eof(); query.Next()) headings.insert(query.Fields(0).AsString().substr(0, 8));
  return headings;
}

// Panama's rates into every CCCode row of the line's heading whose period
// the line covers; temporary dates that disagree are noted.
void UpdatePanamaSecondColumn(const std::shared_ptr<Database>& db, const SecondColumnLine& line,
                              TDateTime today, std::vector<std::string>& notes) {
  Query rows(db->Name());
  rows.SetRequestLive(true);
  rows.SetSQL(
      "SELECT * FROM `CCCode` WHERE (`CCCode` >= :Low) AND (`CCCode` <= :High) ORDER BY `CCCode`, "
      "`StartDate`");
  rows.ParamByName("Low").SetAsString(line.Code);
  // In byte order "~" follows the digits, so the heading itself and its longer numeric codes lie
  // between Low and High.
  rows.ParamByName("High").SetAsString(line.Code + "~");
  rows.Open();
  // A rate the line doesn't give leaves the column's present value alone.
  auto set = [&rows](const char* field, double value) {
    if (value != -1) rows.FieldByName(field).SetAsFloat(value);
  };
  // Walks from the last row to the first. The condition guards against an empty result; the check
  // at the bottom ends the walk once the first row is done.
  for (rows.Last(); !rows.IsEmpty(); rows.Prior()) {
    const TDateTime start = rows.FieldByName("StartDate").AsDateTime();
    const TDateTime end =
        rows.FieldByName("EndDate").IsNull() ? TariffOpenEnd() : rows.FieldByName("EndDate").AsDateTime();
    // Covered means that the line starts within the row's period, that both are open-ended, or
    // that the row's period lies inside the line's. A row for all of 2020 and a line from 2019 to
    // 2021 match by the third test.
    const bool covered = (start <= line.StartDate && line.StartDate <= end) ||
                         (end == TariffOpenEnd() && line.EndDate == TariffOpenEnd()) ||
                         (start >= line.StartDate && line.EndDate != 0 && end <= line.EndDate);
    if (covered) {
      rows.Edit();
      set("SecondQTYDutyRate", line.QtyRate);
      set("SecondPriceDutyRate", line.PriceRate);
      const TDateTime rowFloatStart = rows.FieldByName("FloatStartDate").AsDateTime();
      const TDateTime rowFloatEnd = rows.FieldByName("FloatEndDate").AsDateTime();
      // Differing start dates are noted unless both have passed. The row's own dates stay as they
      // are; only its rates are written.
      if (line.FloatStartDate != 0 && rowFloatStart != 0 && rowFloatStart != line.FloatStartDate &&
          !(today > rowFloatStart && today > line.FloatStartDate))
        notes.push_back(line.Code + " PA 的機動開始日期重覆 !"_b5 + "\r\n\r\n" + "第一、三欄為 "_b5 +
                        SlashDate(rowFloatStart) + "\r\n" + "第　二　欄為 "_b5 +
                        SlashDate(line.FloatStartDate));
      if (line.FloatEndDate != 0 && rowFloatEnd != 0 && rowFloatEnd != line.FloatEndDate)
        notes.push_back(line.Code + " PA 的機動結束日期重覆 !"_b5 + "\r\n\r\n" + "第一、三欄為 "_b5 +
                        SlashDate(rowFloatEnd) + "\r\n" + "第　二　欄為 "_b5 + SlashDate(line.FloatEndDate));
      set("FloatSecondQTYDutyRate", line.FloatQtyRate);
      set("FloatSecondPriceDutyRate", line.FloatPriceRate);
      rows.Post();
    }
    if (rows.Bof() || rows.RecNo() == 1) break;
  }
}

// Zero dates, an absent quantity rate and an empty country list are not assigned, so those columns
// keep what NewRow gave them.
StagedRow SecondColumnStagedRow(const TableRebuild& table, const SecondColumnRow& row) {
  StagedRow staged = table.NewRow();
  staged[table.Column("CCCode")] = Variant(row.Code);
  if (row.StartDate != 0) staged[table.Column("StartDate")] = Variant::Date(row.StartDate);
  if (row.EndDate != 0) staged[table.Column("EndDate")] = Variant::Date(row.EndDate);
  staged[table.Column("Mode")] = Variant(row.Mode);
  staged[table.Column("PriceDutyRate")] = Variant(row.PriceRate);
  if (row.QtyRate) staged[table.Column("QtyDutyRate")] = Variant(*row.QtyRate);
  if (!row.LowCountry.empty()) staged[table.Column("LowCountry")] = Variant(row.LowCountry);
  return staged;
}

}  // namespace

TariffImportReport ImportSecondColumnFile(const std::shared_ptr<Database>& db,
                                          const std::vector<std::string>& lines, TDateTime today) {
  TariffImportReport report;
  SecondColumnRows rows;
  std::vector<SecondColumnLine> panama;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Cancelling returns before any database work has begun.
    if (!ImportLineProgress(i, lines.size())) {
      report.Error = "轉入已取消，資料未變更。"_b5;
      return report;
    }
    if (Trim(lines[i]).empty()) continue;
    SecondColumnLine line;
    // A blank within the first eight bytes marks an incomplete code. The line is reported by its
    // 1-based number and the import goes on.
    if (!ParseSecondColumnLine(lines[i], line) || line.Code.find(' ') != std::string::npos) {
      report.Failed.push_back(FailedLineText(i + 1, "稅則號別不是 8 碼"_b5));
      continue;
    }
    if (IsSkippedSecondColumnCountry(line.Country)) continue;
    // Must come before the copy into panama, which needs the start dates as Add leaves them.
    rows.Add(line);
    ++report.Rows;
    if (line.Country == "PA") panama.push_back(line);
  }
  // Stops here so that the table is never staged with nothing but its marker row.
  if (report.Rows == 0) {
    report.Error = "檔案內沒有可轉入的第二欄稅率，資料未變更。"_b5;
    return report;
  }
  try {
    const bool hasTable = db->TableExists("CCCode2d");
    // In the local mode duty-free rows of headings that levy by quantity
    // carry a zero quantity rate; the shared database leaves it empty.
    if (Global.DatabaseMode == 2) {
      // Has to precede staging, which copies the quantity rates out of the rows.
      const std::set<std::string> byQuantity = HeadingsWithQuantityUnit(db);
      for (SecondColumnRow& row : rows.Rows())
        if (!row.QtyRate && row.PriceRate == 0 && byQuantity.count(row.Code)) row.QtyRate = 0.0;
    }
    auto updatePanama = [&] {
      for (const SecondColumnLine& line : panama) UpdatePanamaSecondColumn(db, line, today, report.Notes);
    };
    // Without CCCode2d only the Panama rates are written, together in one transaction.
    if (!hasTable) {
      db->RunInTransaction(updatePanama);
    } else {
      TableRebuild table(db, "CCCode2d");
      std::vector<StagedRow> staged;
      for (const SecondColumnRow& row : rows.Rows()) staged.push_back(SecondColumnStagedRow(table, row));
      table.Stage(staged);
      // The marker row records the import day as its start date and the collected countries as its
      // country list, under a code that is no tariff number.
      SecondColumnRow marker{"000VDate", today, 0, {}, 0, std::nullopt, {}};
      for (const std::string& country : rows.Countries()) marker.LowCountry += country + "/";
      table.Swap({SecondColumnStagedRow(table, marker)}, updatePanama);
    }
    // Reached only when the transaction or the swap returned without throwing.
    report.Done = true;
  } catch (const DbError& error) {
    // Notes gathered during a failed update are dropped, leaving the database's message; failed
    // lines and the row count stay in the report.
    report.Notes.clear();
    report.Error = error.what();
  }
  return report;
}

}  // namespace vyr
