/*
 * Checks the helpers that read, compute and write the values of a declaration: rates, holidays,
 * number formats, currency prefixes, dates and the split of import taxes into deposited and
 * remaining parts. Most tests store texts under entry numbers in an Entry table, call a helper and
 * read the result back from that table. Settings such as currency and roles travel through Global,
 * so they must be set before the call. Message boxes are answered in advance through ui, whose
 * recorded texts show whether one appeared.
 */
#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/EntryDates.h"
#include "common/dates/HolidayCalendar.h"
#include "common/db/FieldChecks.h"
#include "common/declaration/DeclarationValueUtils.h"
#include "common/declaration/ImportTaxDeposits.h"
#include "platform/db/Catalogue.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class DeclarationValueUtilsTest : public test::ProgramTest {
 protected:
  // The base class sets up first because the lines below already use Folder(). The Entry table has
  // to exist before it is opened, hence CreateEntry ahead of Open.
  void SetUp() override {
    ProgramTest::SetUp();
    Global.DatabasePath = Folder();
    Global.WorkDataPath = Folder();
    Global.WorkMainPath = Folder();
    test::CreateEntry(Folder());
    entry.SetTableName("Entry");
    entry.SetDatabaseName(Folder());
    entry.Open();
  }
  void TearDown() override {
    entry.Close();
    ProgramTest::TearDown();
  }
  // Without this call IsHoliday meets no Holiday table and falls back to the rule; with it the
  // listed days decide, as long as the list reaches today.
  void CreateHolidays(const std::vector<TDateTime>& days) {
    test::CreateWorkTable(Folder(), *TableCatalogue().Find("Holiday"));
    Table holiday("Holiday", Folder());
    holiday.Open();
    for (TDateTime day : days) test::AppendRow(holiday, {{"CDate", Variant::Date(day)}});
  }
  void SetRole(const char* code, int entryNo) { *Global.Roles.NumberRole(code) = entryNo; }

  Table entry;
};

TEST_F(DeclarationValueUtilsTest, ReadEntryRateReadsPercentagesAndFallsBack) {
  // A percent sign divides by 100, so 0.04% gives 0.0004, and blanks around a number are ignored.
  // Text that is not wholly a rate, such as 5 %x, yields the passed default 9.
  const std::pair<const char*, double> cases[] = {{"0.04%", 0.0004}, {"5%", 0.05}, {" 0.002 ", 0.002},
                                                  {"abc", 9},        {"", 9},      {"5 %x", 9}};
  for (const auto& [text, expected] : cases) {
    WriteEntryField(entry, 100, text);
    EXPECT_DOUBLE_EQ(ReadEntryRate(entry, 100, 9), expected) << text;
  }
  EXPECT_DOUBLE_EQ(ReadEntryRate(entry, 101, 0.5), 0.5);
}

TEST_F(DeclarationValueUtilsTest, HolidayRuleCoversWeekendsFixedDaysAndLunarFestivals) {
  EXPECT_TRUE(HolidayRule(EncodeDate(2024, 3, 9)));    // Saturday
  EXPECT_TRUE(HolidayRule(EncodeDate(2024, 3, 10)));   // Sunday
  EXPECT_FALSE(HolidayRule(EncodeDate(2024, 3, 11)));  // Monday
  // In 2025 the days 1/1, 2/28, 4/4 and 10/10 fall on weekdays, so the weekend rule cannot account
  // for them.
  for (auto [m, d] : {std::pair{1, 1}, {2, 28}, {4, 4}, {4, 5}, {10, 10}})
    EXPECT_TRUE(HolidayRule(EncodeDate(2025, m, d))) << m << "/" << d;
  EXPECT_TRUE(HolidayRule(EncodeDate(2025, 1, 28)));  // new-year eve, a Tuesday
  EXPECT_TRUE(HolidayRule(EncodeDate(2025, 1, 31)));  // third day of the new year
  EXPECT_FALSE(HolidayRule(EncodeDate(2025, 2, 3)));
  EXPECT_FALSE(HolidayRule(EncodeDate(2025, 2, 12)));  // lantern festival: no day off
}

TEST_F(DeclarationValueUtilsTest, IsHolidayWithoutTableUsesRuleAndWarnsOnlyWhenAsked) {
  EXPECT_TRUE(IsHoliday(false, EncodeDate(2026, 12, 12)));
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_FALSE(IsHoliday(false, EncodeDate(2026, 12, 14)));
  // The answer must be queued before the call, since the message box opens inside IsHoliday. 12
  // and 13 December 2026 are a Saturday and a Sunday, so the rule gives true for both, and the
  // first argument decides whether a message appears.
  ui->Answer(mrOk);
  EXPECT_TRUE(IsHoliday(true, EncodeDate(2026, 12, 13)));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "找不到 Holiday 資料庫 !");
}

TEST_F(DeclarationValueUtilsTest, IsHolidayByUpToDateAndOutdatedTable) {
  // Listed up to the end of next year: an unlisted Saturday is a working day.
  CreateHolidays({EncodeDate(2026, 12, 15), EncodeDate(2027, 12, 31)});
  // 15 December 2026 is a Tuesday and 12 December a Saturday, so both results contradict the
  // weekend rule and must come from the table.
  EXPECT_TRUE(IsHoliday(true, EncodeDate(2026, 12, 15)));
  EXPECT_FALSE(IsHoliday(true, EncodeDate(2026, 12, 12)));
  EXPECT_TRUE(ui->Messages().empty());
  // Once today is past the last listed day the rule answers.
  clock->Set(EncodeDate(2028, 1, 3));
  ui->Answer(mrOk);
  EXPECT_TRUE(IsHoliday(true, EncodeDate(2026, 12, 12)));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "請更新 Holiday 資料庫 !");
}

TEST_F(DeclarationValueUtilsTest, DecimalCaptionsAndCodesGiveNumberModes) {
  // A caption with 0 to 8 places gives digit + 5, so 2 位 is mode 7 and 8 位 mode 13; 9 位 is out of
  // range and falls to 0, like unknown text.
  const std::pair<const char*, int> captions[] = {{"", 0},      {"不管", 0},  {".", 1},    {".0", 2},
                                                  {".00", 3},   {".NT$", 4},  {"0 位", 5}, {"2 位", 7},
                                                  {"8 位", 13}, {"9 位", 0},  {"NT$", 14}, {"全進", 15},
                                                  {"全捨", 16}, {"浮動", 17}, {"xx", 0}};
  for (const auto& [caption, mode] : captions)
    EXPECT_EQ(DecimalTextToMode(Utf8ToBig5(caption)), mode) << caption;
  const std::pair<int, int> codes[] = {{0, 5},    {8, 13},  {101, 1},  {102, 2}, {103, 3}, {104, 15},
                                       {105, 16}, {106, 4}, {107, 14}, {108, 0}, {9, 0}};
  for (const auto& [code, mode] : codes) EXPECT_EQ(DecimalCodeToNumberMode(code), mode) << code;
  EXPECT_EQ(ReadItemFieldDecimalCode("F12"), 108);
  EXPECT_EQ(ReadItemFieldDecimalCode("Fx"), 108);
}

TEST_F(DeclarationValueUtilsTest, PrefixCurrencyReplacesTheTextBeforeTheNumber) {
  Global.ValueParams.Currency = "EUR";
  // The text before the number is swapped but the spacing stays: USD 100 becomes EUR 100, while a
  // bare 100 becomes EUR100. Zero and empty values pass unchanged.
  EXPECT_EQ(PrefixCurrency("USD 100"), "EUR 100");
  EXPECT_EQ(PrefixCurrency("100"), "EUR100");
  EXPECT_EQ(PrefixCurrency("EUR 5"), "EUR 5");
  EXPECT_EQ(PrefixCurrency("USD 0"), "USD 0");
  EXPECT_EQ(PrefixCurrency(""), "");
}

TEST_F(DeclarationValueUtilsTest, DatesFitTheirPrintMasks) {
  std::string mask, value;
  // The mask has one character per digit, a caret and then underscores, so a three-digit year
  // gives ^__ and a two-digit year ^_. A date without separators is refused.
  EXPECT_TRUE(FitDateToPrintMask("113/05/07", mask, value, 0));
  EXPECT_EQ(value, "113  05  07");
  EXPECT_EQ(mask, "^__  ^_  ^_");
  mask.clear();
  EXPECT_TRUE(FitDateToPrintMask("99/05/07", mask, value, 0));
  EXPECT_EQ(value, "99  05  07");
  EXPECT_EQ(mask, "^_  ^_  ^_");
  EXPECT_FALSE(FitDateToPrintMask("1130507", mask, value, 0));

  // WriteEntryDate accepts the compact form that FitDateToPrintMask refuses, and stores mask and
  // value as two lines. ReadEntryField returns just the value line. Text that is no date creates
  // no row.
  WriteEntryDate(entry, "1150315", 200);
  EXPECT_EQ(GetDataFieldText(entry), "^__  ^_  ^_\r\n115  03  15");
  EXPECT_EQ(ReadEntryField(entry, 200), "115  03  15");
  WriteEntryDate(entry, "no date", 201);
  EXPECT_FALSE(entry.Locate("EntryNo", {Variant(201)}));
}

TEST_F(DeclarationValueUtilsTest, WriteDifferenceFieldPrefixesPositiveDifferences) {
  Global.ValueParams.Currency = "USD";
  // The number is taken out of USD 30, so 30 - 10 = 20 is written with the currency in front. A
  // negative result, 10 - 30 = -20, gets no prefix.
  WriteDifferenceField(entry, "USD 30", "10");
  EXPECT_EQ(ReadEntryField(entry, 10900), "USD20.00");
  WriteDifferenceField(entry, "10", "30");
  EXPECT_EQ(ReadEntryField(entry, 10900), "-20.00");
}

TEST_F(DeclarationValueUtilsTest, DepositSplitWritesRemainingAmounts) {
  const std::pair<const char*, int> roles[] = {
      {"ED11", 11}, {"ED12", 12}, {"ED13", 13}, {"ED14", 14}, {"ED15", 15}, {"ED16", 16},
      {"ED23", 23}, {"ED24", 24}, {"ED26", 26}, {"ED27", 27}, {"ED29", 29}, {"ED30", 30},
      {"ED31", 31}, {"ED32", 32}, {"ED33", 33}, {"ED34", 34}, {"ED35", 35}, {"ED36", 36},
      {"EY69", 69}, {"EY71", 71}, {"EY61", 61}, {"EY70", 70}, {"EY74", 74}, {"EY73", 73},
      {"EY79", 79}, {"EY62", 62}, {"EY78", 78}, {"EY80", 80}, {"EZ20", 120}};
  for (const auto& [code, no] : roles) SetRole(code, no);
  WriteEntryField(entry, 69, "1000");  // import duty
  WriteEntryField(entry, 11, "1500");  // deposited more than the duty
  WriteEntryField(entry, 71, "700");   // business tax
  WriteEntryField(entry, 12, "200.9");
  WriteEntryField(entry, 79, "14000");
  WriteEntryField(entry, 10072, "12000");
  WriteEntryField(entry, 62, "1700");
  WriteEntryField(entry, 80, "10");
  RecalcImportTaxes(entry);
  EXPECT_EQ(ReadEntryField(entry, 11), DepositAmountText("1,500"));
  EXPECT_EQ(ReadEntryField(entry, 14), "");  // never below 0
  // Business tax 700 less the deposit, 200.9 cut to 200, leaves 500.
  EXPECT_EQ(ReadEntryField(entry, 12), DepositAmountText("200"));
  EXPECT_EQ(ReadEntryField(entry, 15), "500");
  EXPECT_EQ(ReadEntryField(entry, 23), DepositAmountText("0"));
  // No duty remains: the whole base is deposited.
  EXPECT_EQ(ReadEntryField(entry, 35), DepositAmountText("14,000"));
  EXPECT_EQ(ReadEntryField(entry, 36), "0");
  EXPECT_EQ(ReadEntryField(entry, 13), DepositAmountText("1,700"));
  EXPECT_EQ(ReadEntryField(entry, 16), "");
  // 10 days x 1700 x 0.0005 = 8.5, truncated.
  EXPECT_EQ(ReadEntryField(entry, 33), DepositAmountText("8"));
  EXPECT_DOUBLE_EQ(Global.ValueParams.LatePaymentRate, 0.0005);

  // Either switch of the import-tax computation leaves the base's split alone.
  for (int switchField : {10899, 10898}) {
    SCOPED_TRACE(switchField);
    // Both switches are cleared first, so the second pass tests 10898 alone. The values 3000 and
    // 11000 differ from the 14,000 and 0 computed above, so a recomputed split would show.
    WriteEntryField(entry, 10899, "");
    WriteEntryField(entry, 10898, "");
    WriteEntryField(entry, switchField, "Y");
    WriteEntryField(entry, 35, "3000");
    WriteEntryField(entry, 36, "11000");
    RecalcImportTaxes(entry);
    EXPECT_EQ(ReadEntryField(entry, 35), "3000");
    EXPECT_EQ(ReadEntryField(entry, 36), "11000");
    EXPECT_EQ(ReadEntryField(entry, 15), "500");
  }
}

}  // namespace
}  // namespace vyr
