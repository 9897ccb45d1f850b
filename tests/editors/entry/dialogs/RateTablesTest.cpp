/*
 * Reads exchange rate periods from three kinds of input, stores them in the Currency and CurrPool
 * tables and applies them to a data file. The first two tests cover parsing only and need no
 * database. The others go through the tables: StoreRatePeriods fills them, PickCurrencyForDataFile
 * takes the rate for the data file's date, and the Post and Delete functions are the edits made by
 * hand, whose refusals appear as texts on the test's ui.
 */
#include "editors/entry/dialogs/RateTables.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

// A line holds currency, ROC year, month, period and the two rates. Year 112 is 2023, and period 2
// starts on day 11 and ends on day 20. Tabs and repeated blanks separate like single ones, while a
// fourth period, a rate that is no number or a missing currency refuses the line.
TEST(RateFileTest, TextLinesGiveTenDayPeriods) {
  const struct {
    const char* Line;
    bool Read;
    TDateTime From, To;
  } cases[] = {
      {"USD 112 3 1 30.5 30.6", true, EncodeDate(2023, 3, 1), EncodeDate(2023, 3, 10)},
      {"USD\t112  3 2   30.5 30.6 ", true, EncodeDate(2023, 3, 11), EncodeDate(2023, 3, 20)},
      // The third period runs to the month's last day.
      {"USD 112 2 3 30.5 30.6", true, EncodeDate(2023, 2, 21), EncodeDate(2023, 2, 28)},
      {"USD 112 3 4 30.5 30.6", false, 0, 0},
      {"USD 112 3 1 30.5 n/a", false, 0, 0},
      {"112 3 1 30.5 30.6", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line);
    RatePeriod period;
    ASSERT_EQ(ParseRateTextLine(c.Line, period), c.Read);
    // A refused line has no period to compare; its dates in the table are only fillers.
    if (!c.Read) continue;
    EXPECT_EQ(period.Currency, "USD");
    EXPECT_EQ(period.SDate, c.From);
    EXPECT_EQ(period.EDate, c.To);
    EXPECT_DOUBLE_EQ(period.BuyingRate, 30.5);
    EXPECT_DOUBLE_EQ(period.SellingRate, 30.6);
  }
}

TEST(RateFileTest, HtmlAndCopiedRecordsCountFromTheRight) {
  // Nine title values make a record; the line holding USD is the table.
  const std::vector<std::string> page = {
      "<html><td title=\"x\">",
      "<tr><td title=\"Dollar\"/><td title=\"美金\"/><td title=\"USD\"/><td title=\"2023\"/>"
      "<td title=\"02\"/><td title=\"21\"/><td title=\"31\"/><td title=\"30.5\"/><td title=\"30.6\"/>"
      "<td title=\"Yen\"/><td title=\"日圓\"/><td title=\"JPY\"/><td title=\"112\"/>"
      "<td title=\"3\"/><td title=\"1\"/><td title=\"10\"/><td title=\"0.2\"/><td title=\"0.21\"/>",
  };
  // The second line holds 18 title values, which make two records. The title in the first line is
  // not counted, as that line does not hold USD.
  ASSERT_EQ(HtmlRateRecords(page).size(), 2u);
  EXPECT_EQ(HtmlRateRecords(page)[1], "Yen 日圓 JPY 112 3 1 10 0.2 0.21"_b5);
  const std::vector<RatePeriod> html = ReadRatePeriods(page, RateFileKind::Html);
  ASSERT_EQ(html.size(), 2u);
  // A Gregorian year is taken as it stands; day 31 of February is its last.
  EXPECT_EQ(html[0].EngName, "DOLLAR");
  // The last six values are year, month, first day, last day, buying and selling rate, with the
  // currency before them. Year 2023 is used as written, while 112 in the second record is
  // converted.
  EXPECT_EQ(html[0].SDate, EncodeDate(2023, 2, 21));
  EXPECT_EQ(html[0].EDate, EncodeDate(2023, 2, 28));
  EXPECT_EQ(html[1].Currency, "JPY");
  EXPECT_EQ(html[1].EDate, EncodeDate(2023, 3, 10));

  RatePeriod period;
  // Hyphens separate values as blanks do, so the date falls into four parts and only the second
  // half of us-dollar becomes the name. Counting from the right makes the leading 1 harmless.
  ASSERT_TRUE(ParseRateRecord("1 us-dollar 美金 usd 2023-02-21-31 30.5 30.6"_b5, period));
  EXPECT_EQ(period.Currency, "USD");
  EXPECT_EQ(period.EngName, "DOLLAR");
  EXPECT_EQ(period.EDate, EncodeDate(2023, 2, 28));
  // The seven values from the currency on are enough for a record, so the names may be missing. A
  // line without rates gives no period.
  const std::vector<RatePeriod> pasted =
      ReadRatePeriods({"EUR 112 3 11 20 33.1 33.6", "no rate here"}, RateFileKind::Pasted);
  ASSERT_EQ(pasted.size(), 1u);
  EXPECT_EQ(pasted[0].SDate, EncodeDate(2023, 3, 11));
  EXPECT_DOUBLE_EQ(pasted[0].SellingRate, 33.6);
}

// Sets up the main database with the two rate tables and a work folder with a header entry table
// and CB22D, so that a picked currency has every place it is written to.
class RateTablesTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    for (const char* name : {"Currency", "CurrPool"}) db->CreateTable(*TableCatalogue().Find(name));
    Global.WorkDataPath = Folder() + "Data/";
    std::filesystem::create_directories(ToFsPath(Global.WorkDataPath));
    test::CreateEntry(Global.WorkDataPath);
    TableDef def;
    def.Name = "CB22D";
    def.Field("Type", FieldKind::String, 1)
        .Field("FieldNo", FieldKind::Integer)
        .Field("UnitPosition", FieldKind::String, 1)
        .Field("DefaultUnit", FieldKind::String, 5)
        .PrimaryKey("Type;FieldNo");
    test::CreateWorkTable(Global.WorkDataPath, def);
    Table cb22d("CB22D", Global.WorkDataPath);
    cb22d.Open();
    test::AppendRow(cb22d, {{"Type", "I"}, {"FieldNo", 7}, {"UnitPosition", "L"}, {"DefaultUnit", "NTD"}});
    Global.Roles.EY[0] = 100;
    Global.Roles.EY[1] = 101;
    Global.Roles.EY[23] = 123;
    Global.Roles.IV[2] = "F7";
    Global.DataIEType = "I";
  }
  // The table is opened anew for each call, so the value comes from what was stored.
  std::string Header(int entryNo) {
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    return ReadEntryField(entry, entryNo);
  }
};

TEST_F(RateTablesTest, ImportedPeriodsAreAddedOrReplacedAndWideSpreadsWarn) {
  StoreRatePeriods(ReadRatePeriods({"title", "USD 112 3 1 30.5 30.6"}, RateFileKind::Text));
  // The USD line has the same currency and start date as the stored period and replaces its rates;
  // EUR is new. Only the USD spread of 1 warns, while 0.1 and 0.3 pass silently.
  StoreRatePeriods(
      ReadRatePeriods({"title", "USD 112 3 1 30 31", "EUR 112 3 1 33.1 33.4"}, RateFileKind::Text));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "USD(30),(31)\r\n買入賣出值相差太大 !");
  Table pool("CurrPool");
  pool.Open();
  // One USD and one EUR period remain, as the second import did not add a second USD row.
  EXPECT_EQ(pool.RecordCount(), 2);
  ASSERT_TRUE(pool.FindKey({Variant("USD"), Variant::Date(EncodeDate(2023, 3, 1))}));
  EXPECT_DOUBLE_EQ(pool.FieldByName("SellingRate").AsFloat(), 31);
  Table currencies("Currency");
  currencies.Open();
  // Importing a rate also creates the currency's own row, with the code set to the currency
  // itself.
  ASSERT_TRUE(currencies.FindKey({Variant("EUR")}));
  EXPECT_EQ(currencies.FieldByName("Code").AsString(), "EUR");
}

TEST_F(RateTablesTest, PickingWritesCurrencyRateAndUnitAndEmptiesARateItCannotFind) {
  // Year 115, month 12, period 2 covers 11 to 20 December 2026, so the date 115/12/13 below falls
  // inside it.
  StoreRatePeriods(ReadRatePeriods({"title", "JPY 115 12 2 0.2 0.21"}, RateFileKind::Text));
  {
    // Code is made different from Currency so the checks can tell them apart: the header receives
    // JPY, the unit in CB22D receives YEN. The inner block closes the table before the currency is
    // picked.
    Table currencies("Currency");
    currencies.Open();
    ASSERT_TRUE(currencies.FindKey({Variant("JPY")}));
    currencies.Edit();
    currencies.FieldByName("Code").SetAsString("YEN");
    currencies.Post();
  }
  WriteWorkEntryField(123, "115/12/13");
  WriteWorkEntryField(101, "30.1");
  PickCurrencyForDataFile("JPY");
  EXPECT_EQ(Header(100), "JPY");
  // The selling rate 0.21 replaces the old 30.1; the buying rate 0.2 is not used here.
  EXPECT_EQ(Header(101), "0.21");
  EXPECT_EQ(DataFileCurrency(), "JPY");
  Table cb22d("CB22D", Global.WorkDataPath);
  cb22d.Open();
  EXPECT_EQ(cb22d.FieldByName("DefaultUnit").AsString(), "YEN");
  EXPECT_TRUE(ui->Messages().empty());

  // No period covers the date: the rate is emptied.
  WriteWorkEntryField(123, "115/11/13");
  PickCurrencyForDataFile("JPY");
  EXPECT_EQ(Header(100), "JPY");
  // The rate of the earlier pick must not stay beside a date it does not belong to.
  EXPECT_EQ(Header(101), "");
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(RateTablesTest, EditsOfTheTablesAreRefusedWithTheirMessages) {
  // The first argument is the code of the row being edited, and an empty one adds a row.
  // PostRatePeriod works alike with the old start date, where 0 adds a period.
  ASSERT_TRUE(PostCurrencyRow("", {"USD", "US$", "美金"_b5, "US DOLLAR", "CENTS"}));
  ASSERT_TRUE(PostCurrencyRow("", {"EUR", "EUR", "", "", ""}));
  RatePeriod period{"USD", "", EncodeDate(2023, 3, 1), EncodeDate(2023, 3, 10), 30.5, 30.6};
  ASSERT_TRUE(PostRatePeriod(0, period));
  RatePeriod undated = period;
  undated.EDate = 0;
  RatePeriod moved = period;
  moved.SDate = EncodeDate(2023, 3, 11);
  ASSERT_TRUE(PostRatePeriod(0, moved));
  EXPECT_FALSE(PostCurrencyRow("EUR", {" ", "", "", "", ""}));
  // EUR would be renamed to USD, which already has a row.
  EXPECT_FALSE(PostCurrencyRow("EUR", {"USD", "", "", "", ""}));
  EXPECT_FALSE(PostRatePeriod(0, undated));
  // A period moved onto another's start date.
  EXPECT_FALSE(PostRatePeriod(EncodeDate(2023, 3, 11), period));
  // The four texts stand in the order of the four refusals, and the accepted posts before them
  // added none.
  EXPECT_EQ(ui->Texts(),
            (std::vector<std::string>{"貨幣代碼不可為空白 !", "這個貨幣代碼重複 !",
                                      "開始日期及截止日期不可為空白 !", "這個貨幣代碼的開始日期重複 !"}));
  // Renaming a code keeps its row; a deletion answered No keeps the period.
  ASSERT_TRUE(PostCurrencyRow("EUR", {"EUX", "EUR", "", "", ""}));
  // The answer is set before the call, because the deletion asks its question while it runs.
  ui->Answer(mrNo);
  EXPECT_FALSE(DeleteRatePeriod("USD", EncodeDate(2023, 3, 1)));
  EXPECT_EQ(ReadCurrencyPeriods("USD").size(), 2u);
  ui->Answer(mrYes);
  EXPECT_TRUE(DeleteRatePeriod("USD", EncodeDate(2023, 3, 1)));
  EXPECT_EQ(ReadCurrencyPeriods("USD").size(), 1u);
  const std::vector<CurrencyRow> rows = ReadCurrencyRows();
  // Two rows show that the rename changed EUR in place instead of adding EUX beside it. They come
  // back in order of the code.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Currency, "EUX");
  EXPECT_EQ(rows[1].ChnName, "美金"_b5);
}

}  // namespace
}  // namespace vyr
