/*
 * Covers the rules around tariff rows: which codes may be saved, how wrapped hint notes and rate
 * texts are read, and how the picker finds a row. The first three are tested on plain values. The
 * picker tests open a query over a fixed set of tariff periods, on SQLite and on MariaDB, and then
 * check where the query stands after a search by code and date or after typed digits. The present
 * day is a constant of the fixture, so results do not depend on when the tests run.
 */
#include "refdata/TariffRows.h"

#include <gtest/gtest.h>

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "refdata/RefdataTestSupport.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

TEST(TariffCodeSaveRule, CaseTable) {
  const std::string valid = ValidTariffCode("0101210000");
  std::string wrong = valid;
  // Raises the last digit by one, with 9 wrapping to 0, so the check digit is certain to differ
  // from the valid one.
  wrong.back() = wrong.back() == '9' ? '0' : static_cast<char>(wrong.back() + 1);
  const struct {
    std::string Code;
    bool Ok;
    std::string Message;
  } cases[] = {
      {"0101210000", true, {}},  // checked with its check digit appended
      {valid, true, {}},
      {wrong, false, "稅則號列 ["_b5 + wrong + "] 不合編碼規則 !"_b5},
      {"0000VerDate", true, {}},
      {"", false, "稅則號列不可為空白 !"_b5},
      {"01012100", false, "稅則號列 [01012100] 不合編碼規則 !"_b5},
  };
  for (const auto& c : cases) {
    const TariffCodeCheck check = CheckTariffCodeForSave(c.Code);
    EXPECT_EQ(check.Ok, c.Ok) << c.Code;
    EXPECT_EQ(check.Message, c.Message) << c.Code;
  }
}

TEST(TariffHintNote, WrappedLinesJoinUnderTheirHeading) {
  // A note wrapped under its heading, a note of one line, a mode rule
  // without a heading.
  const std::vector<std::string> lines = {
      "[進口(MW0)] 輸入應施檢驗"_b5, "            商品 "_b5, "            see notes"_b5,
      "[出口(B01)] 管制"_b5,         "回收廢容器"_b5,
  };
  const std::string first = "[進口(MW0)] 輸入應施檢驗商品 see notes"_b5;
  const struct {
    int Line;
    std::string Note;
  } cases[] = {{0, first},           {1, first}, {2, first}, {3, "[出口(B01)] 管制"_b5},
               {4, "回收廢容器"_b5}, {5, ""},    {-1, ""}};
  for (const auto& c : cases) EXPECT_EQ(HintNoteAt(lines, c.Line), c.Note) << c.Line;
}

TEST(TariffRateTexts, ShownAndTyped) {
  // The number is right-aligned in eight columns with two decimals, and a price rate adds the
  // percent sign as a ninth. A missing rate shows as empty text, not as zero.
  EXPECT_EQ(PriceRateText(5.0), "    5.00%");
  EXPECT_EQ(QtyRateText(12.345), "   12.35");
  EXPECT_EQ(PriceRateText(std::nullopt), "");
  // A percent sign is accepted for a price rate, where reading stops at it, but it makes a
  // quantity rate invalid. A typed 0 is a real rate and must stay distinct from no value.
  const struct {
    std::string Text;
    std::optional<double> Price, Qty;
  } cases[] = {{"5%", 5.0, std::nullopt},        {"7.5", 7.5, 7.5}, {"abc", std::nullopt, std::nullopt},
               {"", std::nullopt, std::nullopt}, {" 0 ", 0.0, 0.0}, {"12% extra", 12.0, std::nullopt}};
  for (const auto& c : cases) {
    EXPECT_EQ(ParsePriceRateText(c.Text), c.Price) << c.Text;
    EXPECT_EQ(ParseQtyRateText(c.Text), c.Qty) << c.Text;
  }
}

// Seeds the periods the picker tests rely on. An end date of 0 means the period is open. The
// typed-digit test also needs the leading digits as they are: one code begins with 0101, one with
// 9 and none with 5, so a new code here can change its result.
class TariffPickerTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    CreateCatalogued(*db, {"CCCode"});
    Table table("CCCode");
    table.Open();
    auto add = [&](const std::string& code, TDateTime start, TDateTime end) {
      AddTariffPeriod(table, code, start, end);
    };
    add(first, Day(2020, 1, 1), 0);
    add(threePeriods, Day(2024, 1, 1), Day(2024, 6, 30));
    add(threePeriods, Day(2024, 7, 1), Day(2024, 12, 31));
    add(threePeriods, Day(2025, 1, 1), Day(2025, 6, 30));
    add(openFirst, Day(2023, 1, 1), 0);
    add(openFirst, Day(2024, 1, 1), Day(2024, 12, 31));
    add(endedYesterday, Day(2026, 1, 1), today - 1);
    add(endsToday, Day(2026, 1, 1), today);
    add(nineCode, Day(2020, 1, 1), 0);
  }

  std::string StartText(DataSet& rows) {
    return std::to_string(static_cast<int>(rows.FieldByName("StartDate").AsDateTime()));
  }

  const TDateTime today = Day(2026, 12, 13);
  const std::string first = ValidTariffCode("0100000000");
  const std::string threePeriods = ValidTariffCode("0101210000");
  const std::string openFirst = ValidTariffCode("0102290000");
  const std::string endedYesterday = ValidTariffCode("0201100000");
  const std::string endsToday = ValidTariffCode("0202200000");
  const std::string nineCode = ValidTariffCode("9801000000");
};

TEST_P(TariffPickerTest, PositionsByDeclarationDate) {
  Query rows;
  // False keeps expired rows in the list. All three periods of the first code ended before the
  // fixture's present day and would otherwise be hidden.
  OpenTariffRows(rows, false, today);
  const struct {
    std::string Code;
    TDateTime ValidOn;
    TDateTime Start;
  } cases[] = {
      {threePeriods, Day(2024, 8, 15), Day(2024, 7, 1)},  // inside the second period
      {threePeriods, Day(2026, 3, 1), Day(2025, 1, 1)},   // after every period: the last
      {threePeriods, 0, Day(2024, 1, 1)},                 // no date: the first
      {openFirst, Day(2024, 5, 1), Day(2023, 1, 1)},      // an open first period stops the walk
  };
  for (const auto& c : cases) {
    // Each case starts from the first row, so the position left by the case before cannot help it.
    rows.First();
    EXPECT_EQ(PositionTariffPicker(rows, "CCCode", c.Code, c.ValidOn, false), TariffStart::Found);
    EXPECT_EQ(rows.FieldByName("CCCode").AsString(), c.Code);
    EXPECT_EQ(rows.FieldByName("StartDate").AsDateTime(), c.Start) << c.Code << " " << c.ValidOn;
  }
}

TEST_P(TariffPickerTest, MissingCodeAppendedOnlyWhenAsked) {
  Query rows;
  OpenTariffRows(rows, false, today);
  const int count = rows.RecordCount();
  const std::string missing = ValidTariffCode("0303000000");
  EXPECT_EQ(PositionTariffPicker(rows, "CCCode", missing, today, false), TariffStart::NotFound);
  // A failed search leaves the query on its first row, with nothing added.
  EXPECT_EQ(rows.RecNo(), 1);
  EXPECT_EQ(rows.RecordCount(), count);
  EXPECT_EQ(PositionTariffPicker(rows, "CCCode", missing, today, true), TariffStart::Appended);
  // The new row has its code but is not posted yet; the caller decides, and here it is cancelled.
  EXPECT_EQ(rows.State(), DataSetState::Insert);
  EXPECT_EQ(rows.FieldByName("CCCode").AsString(), missing);
  rows.Cancel();
}

TEST_P(TariffPickerTest, ExpiredRowsHiddenUntilTheirLastDay) {
  Query rows;
  OpenTariffRows(rows, true, today);
  EXPECT_FALSE(rows.Locate("CCCode", {Variant(endedYesterday)}));
  // The end date itself still counts as valid. The row that ended one day earlier is hidden.
  EXPECT_TRUE(rows.Locate("CCCode", {Variant(endsToday)}));
  OpenTariffRows(rows, false, today);
  EXPECT_TRUE(rows.Locate("CCCode", {Variant(endedYesterday)}));
}

TEST_P(TariffPickerTest, TypedDigitsJumpAndRestart) {
  Query rows;
  OpenTariffRows(rows, false, today);
  TariffTypedKey typed;
  for (char digit : std::string("0101")) EXPECT_TRUE(typed.AddDigit(digit, rows));
  EXPECT_EQ(rows.FieldByName("CCCode").AsString(), threePeriods);
  EXPECT_EQ(typed.Typed(), "0101");
  // Nothing begins with "01019": the typed key starts again at the 9.
  EXPECT_TRUE(typed.AddDigit('9', rows));
  EXPECT_EQ(typed.Typed(), "9");
  EXPECT_EQ(rows.FieldByName("CCCode").AsString(), nineCode);
  // A digit no code begins with empties the typed key.
  EXPECT_FALSE(typed.AddDigit('5', rows));
  EXPECT_EQ(typed.Typed(), "");
  // A whole code found exactly ends the typed key.
  for (char digit : endsToday) typed.AddDigit(digit, rows);
  EXPECT_EQ(rows.FieldByName("CCCode").AsString(), endsToday);
  EXPECT_EQ(typed.Typed(), "");
}

TEST_P(TariffPickerTest, SecondRowOfCodeAndDateRefused) {
  Table table("CCCode");
  table.Open();
  table.Append();
  table.FieldByName("CCCode").SetAsString(threePeriods);
  // This code already has a period starting on 1 July 2024. The key is the code together with the
  // start date, since the fixture itself stores three periods of this code.
  table.FieldByName("StartDate").SetAsDateTime(Day(2024, 7, 1));
  try {
    table.Post();
    FAIL() << "a duplicate was saved";
  } catch (const DbError& error) {
    EXPECT_EQ(error.Kind(), DbErrorKind::KeyViolation);
  }
  EXPECT_EQ(TariffDuplicateMessage(threePeriods), threePeriods + "\r\n" + "這個稅則號列重複 !"_b5);
}

INSTANTIATE_TEST_SUITE_P(Engines, TariffPickerTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
