/*
 * Checks both tariff imports from a single line up to the stored table. The text file uses ROC
 * dates and percent texts, the media file Gregorian dates and scaled numbers; both parsers fill a
 * TariffRecord, and TariffRowSet puts its dates in order and keeps periods of one code from
 * overlapping. The database tests then compare the whole CCCode table, including the marker row
 * that holds the import day. The last one drives TableRebuild directly and watches it from a
 * second connection.
 */
#include "refdata/TariffImports.h"

#include <gtest/gtest.h>

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "refdata/RefdataTestSupport.h"
#include "refdata/TableRebuild.h"
#include "refdata/TariffRecords.h"
#include "refdata/TariffRows.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

// A data line of the tariff text file: code, ROC start and end, and more columns.
std::string TextLine(const std::string& code, const std::string& start, const std::string& end,
                     std::initializer_list<std::pair<std::size_t, std::string>> more = {}) {
  // Overlays further columns on the three basic ones and pads only when the line is too short, so
  // the extra columns may come in any order, as column 102 after 195 does below.
  std::string line = ColumnLine({{1, code}, {13, start}, {21, end}});
  for (const auto& [column, text] : more) {
    if (line.size() < column - 1 + text.size()) line.resize(column - 1 + text.size(), ' ');
    line.replace(column - 1, text.size(), text);
  }
  return line;
}

TEST(TariffTextLine, ColumnsToRecord) {
  const std::string code = ValidTariffCode("0101210000");
  TariffRecord record;
  ASSERT_TRUE(ParseTariffTextLine(TextLine(code, "1150301", "9999999",
                                           {{39, "5%"},
                                            {58, "0"},
                                            {68, "KGM"},
                                            {111, "1150401"},
                                            {119, "1150310"},
                                            {141, "* A* B"},
                                            {154, "B01"},
                                            {158, "MP1"},
                                            {195, "441"},
                                            {102, "  2.5%"}}),
                                  record));
  EXPECT_EQ(record.CCCode, code);
  // ROC years count from 1911, so 1150301 is 115 + 1911 = 2026, 1 March.
  EXPECT_EQ(record.StartDate, Day(2026, 3, 1));
  // The parser keeps "9999999" as a special open end, distinct from the 0 that a blank date gives.
  EXPECT_EQ(record.EndDate, TariffOpenEnd());
  EXPECT_EQ(record.Rates[SpecialPrice], 5);
  EXPECT_EQ(record.Rates[NormalPrice], 0);
  EXPECT_EQ(record.Rates[SpecialQty], -1);  // blank: absent, not 0
  EXPECT_EQ(record.Rates[FloatNormalPrice], 2.5);
  EXPECT_EQ(record.QUnit, "KGM");
  // Blanks inside the mode are removed, not just those around it.
  EXPECT_EQ(record.Mode, "*A*B");
  EXPECT_EQ(record.ImportControls[0], "B01");
  EXPECT_EQ(record.ImportControls[1], "MP1");
  EXPECT_EQ(record.ExportControls[0], "441");
  // Column 111 holds the later of the two temporary dates, yet it is read as the start. Parsing
  // keeps the dates as they stand; putting them in order is left to TariffRowSet::Write.
  EXPECT_EQ(record.FloatStartDate, Day(2026, 4, 1));
  // Blank dates give none; a heading inside the data part is no record.
  ASSERT_TRUE(ParseTariffTextLine(TextLine(code, "       ", "       "), record));
  EXPECT_EQ(record.StartDate, 0);
  EXPECT_EQ(record.EndDate, 0);
  EXPECT_FALSE(ParseTariffTextLine(TextLine("<第01章>", "1150101", ""), record));
  // Digits alone are not enough: a four-digit heading is too short for a tariff code.
  EXPECT_FALSE(ParseTariffTextLine(TextLine("0101", "1150101", ""), record));

  // Written, the open end is stored as none and swapped temporary dates are put in order.
  TariffRowSet rows;
  ParseTariffTextLine(TextLine(code, "1150301", "9999999", {{111, "1150401"}, {119, "1150310"}}), record);
  ASSERT_TRUE(rows.Write(record, false));
  const TariffRecord& stored = rows.Rows().begin()->second;
  EXPECT_EQ(stored.EndDate, 0);
  EXPECT_EQ(stored.FloatStartDate, Day(2026, 3, 10));
  EXPECT_EQ(stored.FloatEndDate, Day(2026, 4, 1));
}

// A line of the media file: code, Gregorian end and start, then the rate columns.
std::string MediaLine(const std::string& code, const std::string& end, const std::string& start,
                      const std::string& rest =
                          "0000000000"
                          "0000005000"
                          "0000100000"
                          "0000005000"
                          "KGM") {
  // The 11-character code fills columns 1 to 11, the end comes before the start, and the rates
  // begin at column 28. The default rest has four columns of ten digits, in the order normal
  // quantity, normal price, special quantity and special price, followed by the unit at column 68.
  return ColumnLine({{1, code}, {12, end}, {20, start}, {28, rest}});
}

TEST(TariffMediaLine, NumbersDatesAndMergedLines) {
  const std::string code = ValidTariffCode("0101210000");
  TariffRecord record;
  // Blanks around the line must be removed before columns are counted, or the two in front would
  // shift each field.
  ASSERT_TRUE(ParseTariffMediaLine("  " + MediaLine(code, "99999999", "20260101") + "  ", record));
  EXPECT_EQ(record.EndDate, TariffOpenEnd());
  EXPECT_EQ(record.StartDate, Day(2026, 1, 1));
  EXPECT_EQ(record.Rates[NormalQty], 0);
  // Numbers carry five decimals. 0000005000 is 0.05, which becomes 5 percent for a price, while
  // the quantity 0000100000 is simply 1.
  EXPECT_DOUBLE_EQ(record.Rates[NormalPrice], 5);  // 0.05 as percent
  EXPECT_EQ(record.Rates[SpecialQty], 1);
  EXPECT_DOUBLE_EQ(record.Rates[SpecialPrice], 5);
  EXPECT_EQ(record.Rates[FloatNormalQty], -1);  // blank columns: absent
  EXPECT_EQ(record.QUnit, "KGM");

  // The first two periods follow each other with equal rates and would join but for the blank
  // line. The third also follows on directly, but its rates differ.
  const std::vector<std::string> lines = {MediaLine(code, "20260630", "20260101"), "",
                                          MediaLine(code, "20261231", "20260701"),
                                          MediaLine(code, "99999999", "20270101", "0000000000000001000000")};
  const std::vector<MediaRecordText> merged = MergeMediaLines(lines);
  // A blank line keeps two lines apart, and so do other rates.
  ASSERT_EQ(merged.size(), 3u);
  // With nothing between them, the period starting on 1 July continues the one ending on 30 June.
  // The joined line takes the first start and the last end.
  const std::vector<MediaRecordText> joined =
      MergeMediaLines({MediaLine(code, "20260630", "20260101"), MediaLine(code, "20261231", "20260701")});
  ASSERT_EQ(joined.size(), 1u);
  ParseTariffMediaLine(joined[0].Text, record);
  EXPECT_EQ(record.StartDate, Day(2026, 1, 1));
  EXPECT_EQ(record.EndDate, Day(2026, 12, 31));
}

TEST(TariffRowSet, HistoryModeMovesStartPastThePreviousPeriod) {
  const std::string code = ValidTariffCode("0101210000");
  TariffRowSet rows;
  TariffRecord first;
  first.CCCode = code;
  first.StartDate = Day(2026, 1, 1);
  first.EndDate = Day(2026, 6, 30);
  rows.Write(first, true);
  TariffRecord second = first;
  second.StartDate = Day(2026, 3, 1);
  second.EndDate = TariffOpenEnd();
  rows.Write(second, true);
  ASSERT_EQ(rows.Size(), 2u);
  // The second period was to start on 1 March, inside the first one, which has a fixed end of 30
  // June. The earlier period stays as it is and the new start moves to 1 July.
  EXPECT_EQ(std::next(rows.Rows().begin())->second.StartDate, Day(2026, 7, 1));
  // A start inside an open period ends that period the day before.
  TariffRecord third = first;
  // The period now stored second has no end, so there is no day after it to move to. Here the
  // earlier period gives way and ends on 31 December 2026.
  third.StartDate = Day(2027, 1, 1);
  third.EndDate = 0;
  rows.Write(third, true);
  EXPECT_EQ(std::next(rows.Rows().begin())->second.EndDate, Day(2026, 12, 31));
  TariffRecord undated;
  undated.CCCode = code;
  EXPECT_FALSE(rows.Write(undated, true));  // no start date
}

class TariffImportTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    CreateCatalogued(*db, {"CCCode"});
  }
  // code -> "start..end" of every row, in key order.
  std::vector<std::string> Periods() {
    // Dates become whole day numbers and an empty date becomes "-", the same form that Period()
    // builds. Sorting by code and start gives a fixed order, so a whole table can be compared with
    // one list.
    std::vector<std::string> periods;
    Query rows;
    rows.SetSQL("SELECT * FROM `CCCode` ORDER BY `CCCode`, `StartDate`");
    rows.Open();
    for (; !rows.Eof(); rows.Next()) {
      auto day = [&](const char* field) {
        return rows.FieldByName(field).IsNull()
                   ? std::string("-")
                   : std::to_string(static_cast<int>(rows.FieldByName(field).AsDateTime()));
      };
      periods.push_back(rows.FieldByName("CCCode").AsString() + " " + day("StartDate") + ".." +
                        day("EndDate"));
    }
    return periods;
  }
  // Gives the text Periods() returns for such a row; an end of 0 stands for an empty field.
  static std::string Period(const std::string& code, TDateTime start, TDateTime end) {
    return code + " " + std::to_string(static_cast<int>(start)) + ".." +
           (end == 0 ? std::string("-") : std::to_string(static_cast<int>(end)));
  }
  // A fixed day keeps the results stable, because the import day decides which ended periods are
  // dropped: with this one, those that ended before 2026-09-01.
  const TDateTime today = Day(2026, 12, 13);
  const std::string code = ValidTariffCode("0101210000");
};

TEST_P(TariffImportTest, TextFileClosesPeriodsAndDropsOldOnes) {
  const std::vector<std::string> lines = {
      "關稅總局稅則"_b5,
      "===========",
      TextLine("<第01章>", "", ""),
      TextLine(code, "1150501", "1150630", {{58, "5%"}}),
      TextLine(code, "1150815", "9999999"),
      TextLine(code, "1151001", "9999999"),
      TextLine(ValidTariffCode("0102290000"), "       ", "9999999"),
  };
  // Besides the file's own periods the table ends up with two rows that no line contains: the
  // marker 0000VerDate, starting on the import day, and the code 98990000006 from 2006.
  const TariffImportReport report = ImportTariffTextFile(db, lines, today);
  ASSERT_TRUE(report.Done) << report.Error;
  EXPECT_EQ(report.Rows, 3);
  ASSERT_EQ(report.Failed.size(), 1u);  // the line without a start date
  // The undated line is the seventh of the whole file, counted from 1 and with the three lines
  // ahead of the data included.
  EXPECT_NE(report.Failed[0].find("7"), std::string::npos);
  // The first period now ends the day before the second, before 2026-09-01: gone.
  EXPECT_EQ(Periods(), (std::vector<std::string>{
                           Period("0000VerDate", today, 0), Period(code, Day(2026, 8, 15), Day(2026, 9, 30)),
                           Period(code, Day(2026, 10, 1), 0), Period("98990000006", Day(2006, 6, 23), 0)}));
  EXPECT_FALSE(db->TableExists("CCCode$stage"));
}

TEST_P(TariffImportTest, WrongFileChangesNothing) {
  // A good import comes first, so that there are rows which a rejected file could damage.
  ImportTariffTextFile(db, {"===========", TextLine(code, "1150101", "9999999")}, today);
  const std::vector<std::string> before = Periods();
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{"no heading line", TextLine(code, "1150101", "9999999")},
        std::vector<std::string>{"===========", "<第01章>"_b5}}) {
    // The later day makes a stray write visible: had the marker been renewed, its date would
    // differ from the one in the earlier list. One file lacks the line of equal signs, the other
    // has it but no tariff record after it.
    const TariffImportReport report = ImportTariffTextFile(db, lines, today + 1);
    EXPECT_FALSE(report.Done);
    EXPECT_FALSE(report.Error.empty());
    EXPECT_EQ(Periods(), before);
  }
}

TEST_P(TariffImportTest, MediaFileKeepsRecentAndOpenPeriods) {
  const std::string other = ValidTariffCode("0102290000");
  // Each line of the first code has other rates, so none are merged. The third period starts on 15
  // October, inside the one that ends on 31 October, and therefore moves to 1 November. The text
  // import solves an overlap with an open period the other way, by ending the earlier one.
  const TariffImportReport report =
      ImportTariffMediaFile(db,
                            {MediaLine(code, "20260630", "20260101"),  // ended before 2026-09-01
                             MediaLine(code, "20261031", "20260701", "0000000000000000700000"),
                             MediaLine(code, "99999999", "20261015", "0000000000000000900000"),
                             MediaLine(other, "        ", "20260101")},  // no end: never written
                            today);
  ASSERT_TRUE(report.Done) << report.Error;
  // The marker is added here too, but not the 98990000006 row of the text import.
  EXPECT_EQ(Periods(), (std::vector<std::string>{Period("0000VerDate", today, 0),
                                                 Period(code, Day(2026, 7, 1), Day(2026, 10, 31)),
                                                 Period(code, Day(2026, 11, 1), 0)}));
}

TEST_P(TariffImportTest, MediaFileWithoutTheTariffTableSaysSo) {
  // SetUp has created the table, so it must be dropped to reach this error. The import reports the
  // missing table by name and does not create it.
  db->DeleteTable("CCCode");
  const TariffImportReport report =
      ImportTariffMediaFile(db, {MediaLine(code, "99999999", "20260101")}, today);
  EXPECT_FALSE(report.Done);
  EXPECT_EQ(report.Error, "找不到 CCCode 資料庫 !"_b5);
}

// Another workstation reads the old rows while a rebuild writes, and a
// rebuild that fails half-way leaves them as they were.
TEST_P(TariffImportTest, RebuildShowsTheOldRowsUntilItEndsAndKeepsThemOnFailure) {
  ImportTariffTextFile(db, {"===========", TextLine(code, "1150101", "9999999")}, today);
  const std::vector<std::string> before = Periods();
  // The connection doing the rebuild could see its own unfinished work, so what other users see
  // has to be read through a second one.
  const auto other = SecondConnection();
  auto otherCodes = [&other] {
    auto read = other->Conn().Prepare("SELECT `CCCode` FROM `CCCode` ORDER BY `CCCode`, `StartDate`");
    std::vector<std::string> codes;
    while (read->Step()) codes.emplace_back(read->Column(0).Bytes);
    return codes;
  };
  const std::vector<std::string> otherBefore = otherCodes();
  ASSERT_EQ(otherBefore.size(), before.size());
  const std::vector<std::string> codes = {ValidTariffCode("0102290000"), ValidTariffCode("0103100000"),
                                          ValidTariffCode("0104100000")};
  // The failing pass runs first, while the old rows are still there to compare with. The second
  // pass replaces them and also shows that a failed rebuild does not block the next.
  for (const bool fails : {true, false}) {
    TableRebuild table(db, "CCCode");
    auto fill = [&](std::size_t i, StagedRow& row) {
      // At the third of three rows the rebuild is well under way but not finished. The other
      // connection must still read the old codes, and in the failing pass the error is thrown from
      // here.
      if (i == 2) {
        EXPECT_EQ(otherCodes(), otherBefore);
        if (fails) ThrowDbError(DbErrorKind::General, "the disk is full");
      }
      // Column() turns a field name into its place in the staged row, so the order of the table's
      // fields need not be known here.
      row[table.Column("CCCode")] = Variant(codes[i]);
      row[table.Column("StartDate")] = Variant::Date(today);
    };
    // The marker is not among the counted rows; it is handed to Rebuild as an extra row beside
    // those that fill supplies.
    StagedRow marker = table.NewRow();
    marker[table.Column("CCCode")] = Variant(kTariffVersionCode);
    marker[table.Column("StartDate")] = Variant::Date(today);
    if (fails) {
      EXPECT_THROW(table.Rebuild(codes.size(), fill, {marker}), DbError);
      EXPECT_EQ(Periods(), before);
      EXPECT_EQ(otherCodes(), otherBefore);
    } else {
      table.Rebuild(codes.size(), fill, {marker});
    }
  }
  // A rebuild replaces the whole content: the three new codes and the marker remain, and the rows
  // of the earlier import are gone, 98990000006 included.
  EXPECT_EQ(Periods(), (std::vector<std::string>{Period("0000VerDate", today, 0), Period(codes[0], today, 0),
                                                 Period(codes[1], today, 0), Period(codes[2], today, 0)}));
  EXPECT_EQ(otherCodes().size(), 4u);
  // The staging table must be gone after both passes, the failed one as well.
  EXPECT_FALSE(db->TableExists("CCCode$stage"));
}

// Runs each TEST_P above once per engine, with EngineName supplying the suffix of the test names.
INSTANTIATE_TEST_SUITE_P(Engines, TariffImportTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
