// Carton numbers into the certificate items: the "C/NO." line growing over
// the item's rows, its place beside other package text, texts not added
// twice, missing items asked about and hand rows checked.
#include "editors/bodytools/CartonNumbersToCertificate.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace vyr::literals;

class CartonNumbersToCertificateTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkDataPath = Folder();
    TableDef eTrade;
    eTrade.Name = "eTrade";
    eTrade.Field("F1", FieldKind::String, 5).Field("F148", FieldKind::String, 20);
    FindDatabase(Folder())->CreateTable(eTrade);
    TableDef packing;
    packing.Name = "Packing";
    packing.Field("F1", FieldKind::String, 5).Field("F2", FieldKind::String, 20);
    FindDatabase(Folder())->CreateTable(packing);
    Global.Roles.PK[0] = "F1";
    Fill("Packing", {{"1", "1-10"}, {"", ""}, {"2", "11-20"}, {"3", "21-30"}, {"T", "30"}});
  }
  void Fill(const char* name, const std::vector<std::pair<std::string, std::string>>& rows) {
    Table table(name, Folder());
    table.Open();
    for (const auto& [first, second] : rows) {
      table.Append();
      table.Fields(0).SetAsString(first);
      table.Fields(1).SetAsString(second);
      table.Post();
    }
  }
  // The certificate rows as "F1:F148" joined with "|".
  std::string Certificate() {
    Table table("eTrade", Folder());
    table.Open();
    std::string text;
    for (table.First(); !table.Eof(); table.Next())
      text += (text.empty() ? "" : "|") + table.FieldByName("F1").AsString() + ":" +
              table.FieldByName("F148").AsString();
    return text;
  }
};

TEST_F(CartonNumbersToCertificateTest, TheCartonLineFillsTheItemsRowsAndIsNotRepeated) {
  Fill("eTrade", {{"1", "OLD"}, {"2", "PLT"}});
  const CartonTransferOutcome outcome = TransferCartonNumbers({{"1-3", 1}}, true);
  EXPECT_TRUE(outcome.Changed && outcome.Close);
  const char* expected = "1:C/NO.1-10,11-20|:     21-30|2:";
  EXPECT_EQ(Certificate(), expected);
  // The same cartons again, the line kept: nothing is added twice.
  TransferCartonNumbers({{"1-3", 1}}, false);
  EXPECT_EQ(Certificate(), expected);
  // A text that only begins like one present is still added.
  Table eTrade("eTrade", Folder());
  eTrade.Open();
  EXPECT_TRUE(AddCartonNumber(eTrade, "1-1", 1, false));
  EXPECT_TRUE(AddCartonNumber(eTrade, "1-1", 1, false));
  EXPECT_EQ(Certificate(), "1:C/NO.1-10,11-20,1-1|:     21-30|2:");
}

TEST_F(CartonNumbersToCertificateTest, BesideOtherPackageTextTheLineTakesARowOfItsOwn) {
  // Item 1 has an empty last row; items 2 and 3 are full of other text.
  Fill("eTrade", {{"1", "10 CTNS"}, {"", ""}, {"2", "5 PLTS"}, {"3", "9 BOXES"}});
  EXPECT_TRUE(TransferCartonNumbers({{"1", 1}, {"2", 2}, {"3", 3}}, false).Changed);
  EXPECT_EQ(Certificate(), "1:10 CTNS|:C/NO.1-10|2:5 PLTS|:C/NO.11-20|3:9 BOXES|:C/NO.21-30");
}

TEST_F(CartonNumbersToCertificateTest, AMissingItemIsAskedAboutForEachCartonText) {
  Fill("eTrade", {{"1", ""}});
  for (int i = 0; i < 3; ++i) ui->Answer(mrYes);
  ui->Answer(mrNo);  // stay in the window
  const CartonTransferOutcome outcome = TransferCartonNumbers({{"1-3", 7}}, false);
  EXPECT_FALSE(outcome.Changed || outcome.Close);
  ASSERT_EQ(ui->Messages().size(), 4u);
  EXPECT_EQ(ui->Texts()[0], "在產證中找不到第 7 項。\r\n\r\n繼續執行嗎 ?");
  // No stops at once; Yes to all asks no more.
  ui->Answer(mrNo);
  TransferCartonNumbers({{"1-3", 7}}, false);
  ui->Answer(mrYesToAll);
  ui->Answer(mrYes);
  EXPECT_TRUE(TransferCartonNumbers({{"1-3", 7}, {"2", 1}}, false).Close);
  EXPECT_EQ(ui->Messages().size(), 7u);
  EXPECT_EQ(Certificate(), "1:C/NO.11-20");
}

// F148 holds 20 bytes: a carton text of 15 stands whole after "C/NO.", a
// longer one would be cut (and once looped for ever on new rows): it is
// refused with the field named, and nothing is written.
TEST_F(CartonNumbersToCertificateTest, ACartonTextTooWideForTheFieldIsRefused) {
  for (const int width : {15, 16, 19, 20}) {
    SCOPED_TRACE(width);
    for (const char* name : {"eTrade", "Packing"}) {
      Table table(name, Folder());
      table.Open();
      table.EmptyTable();
    }
    const std::string wide = "1-" + std::string(static_cast<std::size_t>(width - 2), '9');
    Fill("Packing", {{"1", wide}, {"2", "1-2"}});
    Fill("eTrade", {{"1", ""}, {"2", ""}});
    const std::size_t shown = ui->Messages().size();
    const CartonTransferOutcome outcome = TransferCartonNumbers({{"1-2", 1}}, true);
    if (width == 15) {
      EXPECT_TRUE(outcome.Close);
      EXPECT_EQ(Certificate(), "1:C/NO." + wide + "|:     1-2|2:");
      EXPECT_EQ(ui->Messages().size(), shown);
      continue;
    }
    EXPECT_FALSE(outcome.Changed || outcome.Close);
    EXPECT_EQ(Certificate(), "1:|2:");
    ASSERT_EQ(ui->Messages().size(), shown + 1);
    EXPECT_EQ(ui->Texts().back(), "箱號 [" + wide + "] 太長，產證的包裝件數及種類欄位 [F148] 放不下 !\r\n" +
                                      "這個欄位的箱號最多 15 個字元，請先修改裝箱單第 1 項的箱號。");
  }
}

TEST_F(CartonNumbersToCertificateTest, HandRowsNeedRangeAndItem) {
  Fill("eTrade", {{"1", ""}});
  const std::pair<CartonAssignment, const char*> cases[] = {
      {{"", 1}, "裝箱單的項次範圍必須輸入 !"},
      {{"1", 0}, "產證的項次號碼必須輸入 !"},
  };
  for (const auto& [row, message] : cases) {
    EXPECT_FALSE(TransferCartonNumbers({{"2", 1}, row}, false).Close);
    EXPECT_EQ(ui->Texts().back(), message);
  }
  EXPECT_EQ(Certificate(), "1:");
}

}  // namespace
}  // namespace vyr
