/*
 * Turns the lines of two kinds of tariff file into a TariffRowSet in memory, then writes that set
 * to CCCode in one go. Both imports list refused records in the report and give up before changing
 * the table when the user cancels or no row came out. WriteTariffRows is where the table changes:
 * it maps records to columns through TariffColumns and FillTariffRow and turns a DbError into the
 * report's Error. The text import drops ended periods after all rows are in, the media import
 * leaves them out record by record.
 */
#include "refdata/TariffImports.h"

#include <array>

#include "platform/db/DbError.h"
#include "platform/interaction/UiPort.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "refdata/TableRebuild.h"
#include "refdata/TariffRecords.h"
#include "refdata/TariffRows.h"

namespace vyr {

using namespace literals;

// An import that is not done shows its error alone, even when lines had failed before it. With 25
// failed lines the text gives the number 25 and lists the first 20.
std::string TariffImportReportText(const TariffImportReport& report) {
  if (!report.Done) return report.Error;
  std::string text = "轉入完成，共 "_b5 + std::to_string(report.Rows) + " 筆。"_b5;
  if (!report.Failed.empty()) {
    text += std::string("\r\n\r\n") + std::to_string(report.Failed.size()) + " 行無法轉入："_b5;
    for (std::size_t i = 0; i < report.Failed.size() && i < 20; ++i) text += "\r\n" + report.Failed[i];
  }
  for (const std::string& note : report.Notes) text += "\r\n\r\n" + note;
  return text;
}

// Asks the port only at multiples of 1000 and at the end, so a Cancel takes hold at the next such
// line: of 5000 lines, 1 to 999 return true unasked.
bool ImportLineProgress(std::size_t done, std::size_t total) {
  if (done % 1000 != 0 && done != total) return true;
  return Progress(static_cast<std::int64_t>(done), static_cast<std::int64_t>(total), {});
}

std::string FailedLineText(std::size_t lineNo, const std::string& reason) {
  return "第 "_b5 + std::to_string(lineNo) + " 行: "_b5 + reason;
}

namespace {

// The positions of a tariff record's fields in the table, found once per import.
struct TariffColumns {
  // Column throws for a missing field, so a table without one of these columns stops the import
  // before any row is deleted.
  explicit TariffColumns(const TableRebuild& table)
      : Code(table.Column("CCCode")),
        Start(table.Column("StartDate")),
        End(table.Column("EndDate")),
        FloatStart(table.Column("FloatStartDate")),
        FloatEnd(table.Column("FloatEndDate")),
        QUnit(table.Column("QUnit")),
        SQUnit(table.Column("SQUnit")),
        SWUnit(table.Column("SWUnit")),
        Mode(table.Column("Mode")) {
    for (int i = 0; i < TariffRateCount; ++i) Rates[i] = table.Column(kTariffRateFields[i]);
    for (std::size_t i = 0; i < 6; ++i) {
      Imports[i] = table.Column("ImportControl" + std::to_string(i + 1));
      Exports[i] = table.Column("ExportControl" + std::to_string(i + 1));
    }
  }
  int Code, Start, End, FloatStart, FloatEnd, QUnit, SQUnit, SWUnit, Mode;
  std::array<int, TariffRateCount> Rates{};
  std::array<int, 6> Imports{}, Exports{};
};

// The row must arrive empty, since what the record lacks is not written and stays null: a date of
// 0, an empty text, a rate of -1. A rate of 0 is a real rate and is stored.
void FillTariffRow(const TariffColumns& at, const TariffRecord& record, StagedRow& row) {
  auto date = [&row](int column, TDateTime value) {
    if (value != 0) row[column] = Variant::Date(value);
  };
  auto text = [&row](int column, const std::string& value) {
    if (!value.empty()) row[column] = Variant(value);
  };
  row[at.Code] = Variant(record.CCCode);
  date(at.Start, record.StartDate);
  date(at.End, record.EndDate);
  date(at.FloatStart, record.FloatStartDate);
  date(at.FloatEnd, record.FloatEndDate);
  text(at.QUnit, record.QUnit);
  text(at.SQUnit, record.SQUnit);
  text(at.SWUnit, record.SWUnit);
  text(at.Mode, record.Mode);
  for (int i = 0; i < TariffRateCount; ++i)
    if (record.Rates[i] != -1) row[at.Rates[i]] = Variant(record.Rates[i]);
  for (std::size_t i = 0; i < 6; ++i) {
    text(at.Imports[i], record.ImportControls[i]);
    text(at.Exports[i], record.ExportControls[i]);
  }
}

// The day of the import in the marker row, written last.
StagedRow VersionRow(const TableRebuild& table, TDateTime today) {
  StagedRow row = table.NewRow();
  row[table.Column("CCCode")] = Variant(kTariffVersionCode);
  row[table.Column("StartDate")] = Variant::Date(today);
  return row;
}

// Puts the rows in place with the marker (TableRebuild::Rebuild); a database error
// leaves the table as it was and is reported, a table in use on another
// workstation with busyMessage when one is given.
void WriteTariffRows(const std::shared_ptr<Database>& db, const TariffRowSet& rows, TDateTime today,
                     TariffImportReport& report, const std::string& busyMessage = {}) {
  try {
    TableRebuild table(db, "CCCode");
    const TariffColumns columns(table);
    // Pointers into rows, which outlives the Rebuild call, save a second copy of the records. A
    // marker record in the set is passed over, because VersionRow supplies today's.
    std::vector<const TariffRecord*> records;
    records.reserve(rows.Size());
    for (const auto& [key, record] : rows.Rows())
      if (record.CCCode != kTariffVersionCode) records.push_back(&record);
    table.Rebuild(records.size(),
                  [&](std::size_t i, StagedRow& row) { FillTariffRow(columns, *records[i], row); },
                  {VersionRow(table, today)});
    report.Done = true;
  } catch (const DbError& error) {
    const bool busy = error.Kind() == DbErrorKind::TableBusy || error.Kind() == DbErrorKind::RecordLocked;
    report.Error = busy && !busyMessage.empty() ? busyMessage : error.what();
  }
}

// Counting in months lets the subtraction cross a year: 15 February 2024 with 3 back gives 2024 *
// 12 + 1 - 3 = 24286, which is year 2023, remainder 10, so 1 November 2023.
TDateTime FirstOfMonth(TDateTime date, int monthsBack) {
  const DateParts parts = DecodeDate(date);
  int month = parts.Year * 12 + (parts.Month - 1) - monthsBack;
  return EncodeDate(month / 12, month % 12 + 1, 1);
}

TariffImportReport Cancelled(TariffImportReport report) {
  report.Error = "轉入已取消，資料未變更。"_b5;
  report.Done = false;
  return report;
}

}  // namespace

TariffImportReport ImportTariffTextFile(const std::shared_ptr<Database>& db,
                                        const std::vector<std::string>& lines, TDateTime today) {
  TariffImportReport report;
  std::size_t first = 0;
  while (first < lines.size() && lines[first].compare(0, 11, "===========") != 0) ++first;
  if (first == lines.size()) {
    report.Error = "這不是稅則文字檔 (找不到 \"===========\" 行)，資料未變更。"_b5;
    return report;
  }
  TariffRowSet rows;
  for (std::size_t i = first + 1; i < lines.size(); ++i) {
    if (!ImportLineProgress(i, lines.size())) return Cancelled(std::move(report));
    TariffRecord record;
    if (!ParseTariffTextLine(lines[i], record)) continue;
    if (!rows.Write(std::move(record), false))
      report.Failed.push_back(FailedLineText(i + 1, "沒有開始日期"_b5));
    else
      ++report.Rows;
  }
  // Tested before the baggage record is added; after that the set could not be empty, and a file
  // without tariff lines would replace the whole table.
  if (rows.Size() == 0) {
    report.Error = "檔案內沒有可轉入的稅則資料，資料未變更。"_b5;
    return report;
  }
  if (!rows.Has(kBaggageCode)) rows.Write(BaggageTariffRecord(), false);
  // Closing comes first, so that DropEndedBefore judges the periods by their closed ends. On 15
  // May 2024 the limit is 1 February 2024.
  rows.ClosePeriods();
  rows.DropEndedBefore(FirstOfMonth(today, 3));
  WriteTariffRows(db, rows, today, report);
  return report;
}

TariffImportReport ImportTariffMediaFile(const std::shared_ptr<Database>& db,
                                         const std::vector<std::string>& lines, TDateTime today) {
  TariffImportReport report;
  if (!db->TableExists("CCCode")) {
    report.Error = "找不到 CCCode 資料庫 !"_b5;
    return report;
  }
  // Days, not months, are taken off here: 31 May 2024 less 90 days is 2 March, so the limit is 1
  // March, where the text import would use 1 February.
  const TDateTime cutoff = FirstOfMonth(today - 90, 0);
  TariffRowSet rows;
  const std::vector<MediaRecordText> records = MergeMediaLines(lines);
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!ImportLineProgress(i, records.size())) return Cancelled(std::move(report));
    TariffRecord record;
    if (!ParseTariffMediaLine(records[i].Text, record)) continue;
    // An EndDate of 0 is left out as well, and neither case is listed as failed. An end on the
    // cutoff day itself stays.
    if (record.EndDate == 0 || record.EndDate < cutoff) continue;
    // The flag is false in the text import, which settles overlaps later through ClosePeriods. No
    // such call follows here, so starts are moved while the rows are written.
    if (!rows.Write(std::move(record), true))
      report.Failed.push_back(FailedLineText(records[i].FirstLine, "沒有開始日期"_b5));
    else
      ++report.Rows;
  }
  if (rows.Size() == 0) {
    report.Error = "檔案內沒有可轉入的稅則資料，資料未變更。"_b5;
    return report;
  }
  WriteTariffRows(db, rows, today, report, "CCCode 有人在使用 !"_b5);
  return report;
}

}  // namespace vyr
