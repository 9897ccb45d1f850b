// One simple import declaration on the starter master form: a header, three
// items and the sum, with the totals, the NT-dollar values and the taxes
// checked against the amounts a broker works out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "common/tables/RegistryTables.h"
#include "editors/StarterWork.h"
#include "editors/formula/sum/SumTotalPass.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class StarterDeclarationTest : public test::ProgramTest {
 protected:
  // Every program database holds the unit conversion table; without it the
  // sum warns that it cannot convert the declared units.
  void SetUp() override {
    ProgramTest::SetUp();
    DatabaseParams params;
    params.Folder = Folder();
    RegisterDatabase("VYR", params);
    TableDef unit;
    unit.Name = "Unit";
    unit.Field("OLDUNIT", FieldKind::String, 8).Field("NEWUNIT", FieldKind::String, 8).PrimaryKey("OLDUNIT");
    FindDatabase("")->CreateTable(unit);
  }
  void WriteHeader(std::initializer_list<std::pair<int, const char*>> values) {
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    for (const auto& [entryNo, text] : values) WriteEntryField(entry, entryNo, text);
  }
  std::string Header(int entryNo) {
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    return Trim(ReadEntryField(entry, entryNo));
  }
  // The items: mark, description, tariff code, quantity, unit price and
  // the further fields given as field number and text.
  void AddItems(const std::vector<std::vector<std::pair<int, std::string>>>& rows) {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    for (const auto& row : rows) {
      item.Append();
      for (const auto& [fieldNo, text] : row)
        item.FieldByName("F" + std::to_string(fieldNo)).SetAsString(text);
      item.Post();
    }
  }
  std::vector<std::string> Column(int fieldNo) {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    std::vector<std::string> values;
    for (item.First(); !item.Eof(); item.Next())
      if (const std::string mark = Trim(item.FieldByName("F1").AsString()); mark != "T" && mark != "S")
        values.push_back(Trim(item.FieldByName("F" + std::to_string(fieldNo)).AsString()));
    return values;
  }
};

using Texts = std::vector<std::string>;

// USD 44,050.00 at 30.5 is NT$1,343,525, spread over the items by their
// amounts; duty by each item's rate, business tax 5% of value and duty, the
// trade-promotion fee 0.04% of the value of the items not marked N.
TEST_F(StarterDeclarationTest, ImportSumComputesTotalsValuesAndTaxes) {
  test::BuildStarterWork(Folder(), "I");
  WriteHeader({{10000, "30.5"}, {10012, "USD"}, {10016, "CIF"}, {16230, "USD44050"}});
  AddItems({{{1, "1"}, {4, "BOLTS"}, {9, "82077000006"}, {5, "1000"}, {6, "25"}, {36, "5%"}},
            {{1, "2"}, {4, "NUTS"}, {9, "7318160000"}, {5, "300"}, {6, "41"}, {36, "10%"}},
            {{1, "3"}, {4, "WASHERS"}, {9, "7318220000"}, {5, "150"}, {6, "45"}, {36, "7.5%"}, {53, "N"}}});
  SumTotalBodyType("I", "", "", 0, 1, false);

  EXPECT_EQ(Column(9), (Texts{"8207.70.00.00-6", "7318.16.00.00-5", "7318.22.00.00-7"}));
  EXPECT_EQ(Column(7), (Texts{"25,000.00", "12,300.00", "6,750.00"}));
  // 762,500 x 5%, 375,150 x 10%, 205,875 x 7.5% = 15,440.625.
  EXPECT_EQ(Column(44), (Texts{"762,500", "375,150", "205,875"}));
  EXPECT_EQ(Column(43), (Texts{"38,125", "37,515", "15,441"}));
  // 5% of 800,625, 412,665 and 221,316.
  EXPECT_EQ(Column(19), (Texts{"800,625", "412,665", "221,316"}));
  EXPECT_EQ(Column(81), (Texts{"40,031", "20,633", "11,066"}));
  EXPECT_EQ(Column(53), (Texts{"Y", "Y", "N"}));
  EXPECT_EQ(Column(52), (Texts{"305.00", "150.06", ""}));

  const std::pair<int, const char*> header[] = {
      {10500, "1,450PCS"},  {10511, "USD44,050.00"}, {16101, "USD44,050.00"}, {16102, "1,343,525"},
      {16103, "1,343,525"}, {16104, "91,081"},       {16105, "1,434,606"},    {16106, "71,730"},
      {16107, "455"},       {16076, "163,266"}};
  for (const auto& [entryNo, value] : header) EXPECT_EQ(Big5ToUtf8(Header(entryNo)), value) << entryNo;
  EXPECT_TRUE(ui->Texts().empty());
}

// The export at FOB: USD 44,050.00 at 30.5 is NT$1,343,525, spread over
// the items by their amounts; the fee is 0.04% of it, cut to whole dollars.
TEST_F(StarterDeclarationTest, ExportSumComputesTheFobValues) {
  test::BuildStarterWork(Folder(), "E");
  WriteHeader({{10000, "30.5"}, {10012, "USD"}, {10016, "FOB"}, {16222, "USD44050"}});
  AddItems({{{1, "1"}, {4, "BOLTS"}, {9, "82077000006"}, {5, "1000"}, {6, "25"}},
            {{1, "2"}, {4, "NUTS"}, {9, "7318160000"}, {5, "300"}, {6, "41"}},
            {{1, "3"}, {4, "WASHERS"}, {9, "7318220000"}, {5, "150"}, {6, "45"}}});
  SumTotalBodyType("I", "", "", 0, 1, false);

  EXPECT_EQ(Column(9), (Texts{"8207.70.00.00-6", "7318.16.00.00-5", "7318.22.00.00-7"}));
  EXPECT_EQ(Column(12), (Texts{"25,000.00", "12,300.00", "6,750.00"}));
  EXPECT_EQ(Column(13), (Texts{"762,500", "375,150", "205,875"}));
  const std::pair<int, const char*> header[] = {
      {10511, "USD44,050.00"}, {10011, "USD44,050.00"}, {10010, "1,343,525"}, {16107, "537"}, {16076, "537"}};
  for (const auto& [entryNo, value] : header) EXPECT_EQ(Big5ToUtf8(Header(entryNo)), value) << entryNo;
  EXPECT_TRUE(ui->Texts().empty());
}

// The headless sums (the header editor's sum before a save, the file
// tools' batch sum, the permit print copy) read the small-fee option of the
// file they sum: USD 1,000 at 30.5 is NT$30,500, whose trade-promotion fee
// of 12 stays only with entry 10935 "Y", whatever an earlier file left in
// the option. After the sum the registry row holds the file's item count.
TEST_F(StarterDeclarationTest, HeadlessSumsTakeTheSmallFeeOptionOfTheFileSummed) {
  test::BuildStarterWork(Folder(), "I");
  FindDatabase("")->CreateTable(*TableCatalogue().Find("FileMgr"));
  DetectRegistryColumns();
  ASSERT_TRUE(Global.FileMgrHas.ItemNo);
  Global.OpenDataFolder = "/data/Imports/";
  Global.OpenDataName = "A001.DBD";
  Table registry("FileMgr");
  registry.Open();
  test::AppendRow(registry, {{"FilePath", "/data/Imports/"}, {"FileName", "A001"}, {"OPName", "ANN"}});
  WriteHeader({{10000, "30.5"}, {10012, "USD"}, {10016, "CIF"}, {16230, "USD1000"}});
  AddItems({{{1, "1"}, {4, "BOLTS"}, {9, "82077000006"}, {5, "20"}, {6, "25"}, {36, "5%"}},
            {{1, "2"}, {4, "NUTS"}, {9, "7318160000"}, {5, "20"}, {6, "25"}, {36, "10%"}}});
  const struct {
    const char* option;
    bool leftOn;  // the option as an earlier file left it
    const char* fee;
  } cases[] = {{"Y", false, "12"}, {"y", false, "12"}, {"N", true, ""}, {"", true, ""}, {"Y", true, "12"}};
  const std::pair<const char*, void (*)()> entries[] = {
      {"item body", [] { SumTotalItemBody(false); }},
      {"body type", [] { SumTotalBodyType("I", "", "", 0, 1, false); }},
  };
  for (const auto& [entryName, run] : entries) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(entryName) + " 10935=" + c.option + (c.leftOn ? " left on" : " left off"));
      WriteHeader({{10935, c.option}, {16107, ""}});
      registry.Refresh();
      registry.Edit();
      registry.FieldByName("ItemNo").SetAsInteger(0);
      registry.Post();
      Global.ValueSwitches.SmallPromotionFee = c.leftOn;
      run();
      EXPECT_EQ(Header(16107), c.fee);
      registry.Refresh();
      EXPECT_EQ(registry.FieldByName("ItemNo").AsInteger(), 2);
    }
  }
  Global.ValueSwitches.SmallPromotionFee = false;
}

}  // namespace
}  // namespace vyr
