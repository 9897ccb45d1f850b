#include "editors/entry/dialogs/permits/PermitPrintCopy.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

class PermitPrintCopyTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WorkRootPath = Folder() + "Root/";
    Global.WorkDataPath = Folder() + "Data/";
    std::filesystem::create_directories(ToFsPath(Global.WorkDataPath));
    test::CreateEntry(Global.WorkDataPath);
    TableDef def;
    def.Name = "Item";
    def.Field("F1", FieldKind::String, 8).Field("F45", FieldKind::String, 20).Field("FA", FieldKind::Boolean);
    test::CreateWorkTable(Global.WorkDataPath, def);
    Table item("Item", Global.WorkDataPath);
    item.Open();
    // A heading before item 1, a continuation row after it, items out of
    // order, then the total block.
    for (const auto& [mark, quantity] : std::vector<std::pair<const char*, const char*>>{
             {"S", ""}, {"1", "10 PCS"}, {"", ""}, {"5", "7 PCS"}, {"2", "3 PCS"}, {"T", "20 PCS"}})
      test::AppendRow(item, {{"F1", mark}, {"F45", quantity}});
    WriteWorkEntryField(21234, "OLD");
  }
  // F1 and F45 of every row, "|" between rows.
  static std::string Rows(const std::string& folder) {
    Table item("Item", folder);
    item.Open();
    std::string text;
    for (item.First(); !item.Eof(); item.Next())
      text += (text.empty() ? "" : "|") + item.FieldByName("F1").AsString() + "," +
              item.FieldByName("F45").AsString();
    return text;
  }
  static std::string Entry(const std::string& folder, int entryNo) {
    Table entry("Entry", folder);
    entry.Open();
    return entry.Locate("EntryNo", {entryNo}) ? entry.FieldByName("Data").AsString() : "<none>";
  }
};

TEST_F(PermitPrintCopyTest, PrintsOnlyCoveredItemsByTheirOwnNumbersFromACopy) {
  const struct {
    std::vector<int> Items;
    const char* Rows;  // the copy's items as the print sees them
    const char* Total;
  } cases[] = {
      // Given out in list order: item 5 stands before item 2.
      {{2, 5}, "   2,7 PCS|   5,3 PCS", "10"},
      {{1}, "S,|   1,10 PCS|,", "10"},
      {{}, "", "0"},
  };
  const std::string realFolder = Global.WorkDataPath;
  const std::string realRows = Rows(realFolder);
  for (const auto& c : cases) {
    PermitApplication application;
    application.Set("eTradeType", "NX301");
    application.Set("PermitID", "P1");
    application.Items = c.Items;
    std::sort(application.Items.begin(), application.Items.end());
    std::string seenRows, seenTotal, seenFolder, seenKind, sumTable;
    PermitPrintSteps steps;
    // The sum renumbers its own copy of the items and writes a header total.
    steps.SumItems = [&](const std::string& folder, const std::string& table) {
      sumTable = table;
      Table sum("ItemTmp", folder);
      sum.Open();
      for (sum.First(); !sum.Eof(); sum.Next()) {
        sum.Edit();
        sum.FieldByName("F1").SetAsString("9");
        sum.Post();
      }
      WriteWorkEntryField(10934, "SUMMED");
    };
    steps.Print = [&](const std::string& kind) {
      seenKind = kind;
      seenFolder = Global.WorkDataPath;
      seenRows = Rows(Global.WorkDataPath);
      seenTotal = Entry(Global.WorkDataPath, 21284);
      EXPECT_EQ(Entry(Global.WorkDataPath, 21234), seenTotal);
      EXPECT_EQ(Entry(Global.WorkDataPath, 10934), "SUMMED");
    };
    std::string error;
    ASSERT_TRUE(PrintPermitCopy(application, "NX301", c.Items, steps, error)) << error;
    EXPECT_EQ(seenRows, c.Rows);
    EXPECT_EQ(seenTotal, c.Total);
    EXPECT_EQ(seenKind, "NX301");
    EXPECT_EQ(sumTable, "ItemTmp.DB");
    EXPECT_EQ(seenFolder, PermitPrintFolder());
    // The real work tables are untouched and the program points at them again.
    EXPECT_EQ(Global.WorkDataPath, realFolder);
    EXPECT_EQ(Rows(realFolder), realRows);
    EXPECT_EQ(Entry(realFolder, 21234), "OLD");
    EXPECT_EQ(Entry(realFolder, 10934), "<none>");
  }
}

// When the items the application does not cover cannot be dropped from the
// copy (here an item body without the column that marks them), the print
// dialog never opens on a copy that would print every item.
TEST_F(PermitPrintCopyTest, AFailedItemSelectionStopsThePrint) {
  FindDatabase(Global.WorkDataPath)->DeleteTable("Item");
  TableDef def;
  def.Name = "Item";
  def.Field("F1", FieldKind::String, 8).Field("F45", FieldKind::String, 20);
  test::CreateWorkTable(Global.WorkDataPath, def);
  Table item("Item", Global.WorkDataPath);
  item.Open();
  test::AppendRow(item, {{"F1", "1"}, {"F45", "10 PCS"}});
  item.Close();
  PermitApplication application;
  application.Set("eTradeType", "NX301");
  application.Items = {2};
  bool printed = false;
  PermitPrintSteps steps;
  steps.SumItems = [](const std::string&, const std::string&) {};
  steps.Print = [&](const std::string&) { printed = true; };
  const std::string realFolder = Global.WorkDataPath;
  std::string error;
  EXPECT_FALSE(PrintPermitCopy(application, "NX301", application.Items, steps, error));
  EXPECT_FALSE(printed);
  EXPECT_EQ(error.rfind("無法選出要列印的項次 : "_b5, 0), 0u) << error;
  EXPECT_EQ(Global.WorkDataPath, realFolder);
  EXPECT_EQ(Rows(realFolder), "1,10 PCS");
}

}  // namespace
}  // namespace vyr
