// The body transfer into certificate items: the value rules of tariff codes,
// net weights and numbers, item numbers into the certificate's item field,
// total rows and rows left empty, and emptying without copying.
#include "editors/bodytools/TradeItemTransfer.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "formats/datafile/WorkTables.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Covers the conversion of invoice items into eTrade rows, first through the text helpers alone
// and then through whole transfers. The fixture builds Item and eTrade with string fields F1 to
// F5, and CB22 says which source field goes where. A transfer test fills the source, adjusts the
// shared Global roles and the options, runs TransferTradeItems and compares the target as one line
// of text. Roles and CB22 rows have to be in place before the transfer runs, since they steer it.
TEST(TradeItemTransferValues, TariffNetWeightAndNumberTexts) {
  EXPECT_EQ(TradeTariffText("8471.30.00-10 ", false), "8471300010");
  // With the flag set the code is also cut to eight digits: 8471300010 becomes 84713000.
  EXPECT_EQ(TradeTariffText("8471.30.00-10", true), "84713000");
  // One decimal is padded to two, but a whole number gets no decimal point.
  const std::pair<const char*, const char*> weights[] = {{"12.5", "12.50"}, {"12.55", "12.55"}, {"12", "12"}};
  for (const auto& [in, out] : weights) EXPECT_EQ(CertificateNetWeightText(in), out) << in;
  // Leading blanks and thousands commas go before the text is aligned, so "   1234" exactly fills
  // a width of 4. A number wider than its field is kept whole, not cut.
  const struct {
    const char* value;
    int size;
    const char* aligned;
  } numbers[] = {
      {"12", 5, "   12"}, {"   1234", 4, "1234"}, {"1,234,567", 7, "1234567"}, {"123456789", 4, "123456789"}};
  for (const auto& c : numbers) EXPECT_EQ(RightAlignedFieldText(c.value, c.size), c.aligned) << c.value;
}

class TradeItemTransferTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkMainPath = Global.WorkDataPath = Folder();
    for (const char* name : {"Item", "eTrade"}) {
      TableDef body;
      body.Name = name;
      // The width of 12 matters to the big-totals test, whose rule lines are exactly that long.
      for (int i = 1; i <= 5; ++i) body.Field("F" + std::to_string(i), FieldKind::String, 12);
      FindDatabase(Folder())->CreateTable(body);
    }
    FindDatabase(Folder())->CreateTable(MasterFormTableDef("CB22"));
    FindDatabase(Folder())->CreateTable(datafile::CB22DDefinition());
    // Item number in F1, goods name in F2 and tariff code in F4 of the source.
    Global.Roles.IV[0] = "F1";
    Global.Roles.IV[3] = "F2";
    Global.Roles.IV[25] = "F4";
    // Options names the same key as the item number's destination, so a number read from F1
    // arrives in F3 of eTrade.
    Global.ETradeFields.Names = {{"X101275", "F3"}};
    // The goods name and the tariff code go to the same fields of the certificate.
    Table cb22("CB22", Folder());
    cb22.Open();
    for (int no : {1, 2, 4, 5}) {
      cb22.Append();
      cb22.FieldByName("Type").SetAsString("I");
      cb22.FieldByName("FieldNo").SetAsInteger(no);
      cb22.FieldByName("FieldName").SetAsString("I" + std::to_string(no));
      // Fields 1 and 5 stay without a target, so a row holding only F5 has nothing to transfer.
      if (no == 2 || no == 4) cb22.FieldByName("ToX1stNo").SetAsInteger(no);
      cb22.Post();
    }
  }
  // Values go in by position, and a short row leaves its remaining fields unset. Existing rows
  // stay, because the new ones are appended.
  void Fill(const char* name, const std::vector<std::vector<std::string>>& rows) {
    Table table(name, Folder());
    table.Open();
    for (const auto& row : rows) {
      table.Append();
      for (std::size_t i = 0; i < row.size(); ++i) table.Fields(static_cast<int>(i)).SetAsString(row[i]);
      table.Post();
    }
  }
  // Joins the first four fields with commas and the rows with bars, so an empty table gives an
  // empty string. F5 is left out and has to be read separately.
  std::string Rows(const char* name) {
    Table table(name, Folder());
    table.Open();
    std::string text;
    for (table.First(); !table.Eof(); table.Next()) {
      if (!text.empty()) text += "|";
      for (int i = 0; i < 4; ++i) text += (i ? "," : "") + Trim(table.Fields(i).AsString());
    }
    return text;
  }
  TradeTransferOptions Options() {
    TradeTransferOptions options;
    options.SourceType = "I";
    options.TargetType = "X";
    options.CCCode8 = true;
    options.ItemNumberKeys = {"X101275"};
    return options;
  }
};

TEST_F(TradeItemTransferTest, ItemsBecomeCertificateRows) {
  Fill(
      "Item",
      {{"1", "BOLT", "", "8471.30.00-10"}, {"A1", "NUT"}, {"", "", "", "", "ONLY UNMAPPED"}, {"T", "TOTAL"}});
  struct Case {
    bool totals;
    const char* rows;
  };
  // "A1" is no plain number, so NUT arrives without an item number. The row with only F5 makes no
  // target row, and the "T" row appears only when total lines are wanted.
  const Case cases[] = {{false, ",BOLT,1,84713000|,NUT,,"}, {true, ",BOLT,1,84713000|,NUT,,|,TOTAL,,"}};
  for (const Case& c : cases) {
    TradeTransferOptions options = Options();
    // Both cases write to the same eTrade table, so each run has to start from an empty one for
    // its expected text to hold.
    options.ClearFirst = true;
    options.TotalLines = c.totals;
    ASSERT_TRUE(TransferTradeItems(options));
    EXPECT_EQ(Rows("eTrade"), c.rows) << c.totals;
  }
}

TEST_F(TradeItemTransferTest, WithoutFieldSettingsTheTargetIsOnlyEmptied) {
  Fill("Item", {{"1", "BOLT"}});
  Fill("eTrade", {{"9", "OLD"}});
  TradeTransferOptions options = Options();
  // Emptying alone still counts as success: OLD goes and BOLT is not copied.
  options.ByFieldSettings = false;
  options.ClearFirst = true;
  ASSERT_TRUE(TransferTradeItems(options));
  EXPECT_EQ(Rows("eTrade"), "");
  options.SourceType.clear();
  EXPECT_FALSE(TransferTradeItems(options));
  EXPECT_EQ(ui->Texts().back(), "必須先選擇資料來源 !");
}

TEST_F(TradeItemTransferTest, BigTotalsPutEachTotalBesideItsBigProductName) {
  // Quantities in F5, which is also the field a total row must fill.
  Global.Roles.IV[1] = Global.Roles.IV[9] = "F5";
  Global.ETradeFields.Names.push_back({"X101315", "F5"});
  Table cb22("CB22", Folder());
  cb22.Open();
  // SetUp gave field 5 no target, so its CB22 row is changed here to let the quantities and totals
  // reach F5.
  ASSERT_TRUE(cb22.Locate("FieldNo", {Variant(5)}));
  cb22.Edit();
  cb22.FieldByName("ToX1stNo").SetAsInteger(5);
  cb22.Post();
  Fill("Item", {{"B", "FRUIT"},
                {"1", "APPLE", "", "0808.10", "10"},
                {"2", "PEAR", "", "0808.30", "5"},
                {"T", "TOTAL", "", "", "15"},
                {"B", "NUTS"},
                {"3", "ALMOND", "", "0802.11", "4"},
                // The sum pass's rule lines fill the field.
                {"T", "", "", "", "------------"},
                {"T", "", "", "", "vvvvvvvvvvvv"},
                {"T", "TOTAL", "", "", "4"}});
  TradeTransferOptions options = Options();
  options.ClearFirst = true;
  options.BigTotals = true;
  ASSERT_TRUE(TransferTradeItems(options));
  // Each "B" row becomes one target row and its single items are dropped. The groups are numbered
  // 1 and 2, in F1 as well as in F3.
  EXPECT_EQ(Rows("eTrade"), "1,FRUIT,1,|2,NUTS,2,");
  Table eTrade("eTrade", Folder());
  eTrade.Open();
  // The first group's total is 10 + 5 = 15. The second group's is 4, taken from its real total row
  // and not from the rule lines above it.
  EXPECT_EQ(Trim(eTrade.FieldByName("F5").AsString()), "15");
  eTrade.Last();
  EXPECT_EQ(Trim(eTrade.FieldByName("F5").AsString()), "4");
}

TEST_F(TradeItemTransferTest, PrefixesComeFirstInTheGoodsNamesOfTheirItem) {
  Global.Roles.IV[76] = "F5";  // the seller's part number
  Fill("Item",
       {{"1", "BOLT", "", "7318", "P-100"}, {"", "M6", "", "", "P-101"}, {"2", "NUT", "", "7318.16"}});
  TradeTransferOptions options = Options();
  options.ClearFirst = true;
  options.PrefixField = "F5";
  ASSERT_TRUE(TransferTradeItems(options));
  // The unnumbered M6 row belongs to item 1, so both part numbers come before both names. Number
  // and tariff code sit on the item's first row, which is now P-100. Item 2 has no part number and
  // gets no extra row, and its six-digit code is not padded.
  EXPECT_EQ(Rows("eTrade"), ",P-100,1,7318|,P-101,,|,BOLT,,|,M6,,|,NUT,2,731816");

  // Into declaration items the other language precedes the goods names.
  EXPECT_EQ(DeclarationGoodsNamePrefix().Field, "F171");
  Table cb22("CB22", Folder());
  cb22.Open();
  cb22.Append();
  cb22.FieldByName("Type").SetAsString("X");
  cb22.FieldByName("FieldNo").SetAsInteger(171);
  cb22.FieldByName("TransferNo").SetAsInteger(4);
  cb22.Post();
  // The new CB22 row sends declaration field 171 to field 4, and that switches the prefix from
  // F171 to F170.
  const GoodsNamePrefix chinese = DeclarationGoodsNamePrefix();
  EXPECT_EQ(chinese.Field, "F170");
  EXPECT_TRUE(chinese.Chinese);
}

}  // namespace
}  // namespace vyr
