// The figures the sum writes into the open data file's registry row, on
// both database engines: the packing list's carton total by FI39, the
// items' taxes and weights from the header.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "editors/BodyFixture.h"
#include "editors/body/BodyEditor.h"
#include "editors/formula/BodyFormula.h"
#include "editors/formula/sum/SumTotalPass.h"
#include "editors/formula/sum/SumTotals.h"
#include "filemgr/RegistryDbTest.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"

namespace vyr {
namespace {

// A body of three text fields with its definitions and the header in a
// work folder; the registry in the main database of either engine, with the
// open data file's row.
class RegistryFiguresTest : public test::RegistryDbTest {
 protected:
  void SetUp() override {
    RegistryDbTest::SetUp();
    if (IsSkipped()) return;
    Global.FileManager = true;
    Global.OPName = "ANN";
    Global.OpenDataFolder = "/data/Imports/";
    Global.OpenDataName = "A001.DBD";
    Table registry("FileMgr");
    registry.Open();
    test::AppendRow(registry, {{"FilePath", "/data/Imports/"}, {"FileName", "A001"}, {"OPName", "ANN"}});

    const std::string work = Global.WorkDataPath = Folder() + "Work/";
    std::filesystem::create_directories(ToFsPath(work));
    test::SmallWorkTables tables = test::CreateSmallWorkTables(work, "Body", 3);
    item = std::move(tables.body);
    cb22 = std::move(tables.cb22);
    entryTable = std::move(tables.entry);
  }
  void TearDown() override {
    editor.reset();
    item.reset();
    cb22.reset();
    entryTable.reset();
    RegistryDbTest::TearDown();
  }
  // The editor over the body as the type given, field 2 summed by the mode.
  void Open(const std::string& type, const std::string& sumMode) {
    cb22->Append();
    cb22->FieldByName("Type").SetAsString(type);
    cb22->FieldByName("FieldNo").SetAsInteger(2);
    cb22->FieldByName("FieldLength").SetAsInteger(20);
    // Carton numbers ("1-5") are text; quantities numbers.
    cb22->FieldByName("Attribute").SetAsString(sumMode == "B" ? "L" : "R");
    cb22->FieldByName("SumMode").SetAsString(sumMode);
    cb22->Post();
    editor = std::make_unique<BodyEditor>(*item, type, "F1");
    editor->FieldDefs = cb22.get();
    editor->EntryTable = entryTable.get();
  }
  void AddRows(const std::vector<std::pair<const char*, const char*>>& rows) {
    item->EmptyTable();
    for (const auto& [mark, value] : rows) {
      item->Append();
      item->FieldByName("F1").SetAsString(mark);
      item->FieldByName("F2").SetAsString(value);
      item->Post();
    }
  }
  bool Sum() {
    SumTotals sums(*editor);
    BodyFormula formula(*editor);
    return SumTotalPass(sums, formula);
  }
  std::string Registry(const std::string& column) {
    Table registry("FileMgr");
    registry.Open();
    EXPECT_TRUE(registry.Locate("FilePath;FileName;OPName", {"/data/Imports/", "A001", "ANN"}));
    return registry.FieldByName(column).AsString();
  }
  void ClearRegistry() {
    Table registry("FileMgr");
    registry.Open();
    registry.First();
    registry.Edit();
    for (const char* column : {"TotalQTY", "TotalQTYUnit", "TaxAmount", "NetWeight", "GrossWeight"})
      registry.FieldByName(column).Clear();
    registry.Post();
  }

  std::unique_ptr<Table> item, cb22, entryTable;
  std::unique_ptr<BodyEditor> editor;
};

// FI39 10 writes the number and the unit of the first carton total, 11
// only the number, 12 only the unit, any other parameter nothing.
TEST_P(RegistryFiguresTest, PackingListCartonsByFI39) {
  *Global.Roles.TextRole("PK01") = "F2";
  Open("P", "B");
  AddRows({{"1", "1-5"}, {"2", "6-8"}});
  struct Case {
    int parameter;
    const char* quantity;
    const char* unit;
  };
  for (const Case& c : {Case{10, "8", "CTNS"}, Case{111, "8", ""}, Case{12, "", "CTNS"}, Case{20, "", ""}}) {
    SCOPED_TRACE(c.parameter);
    ClearRegistry();
    editor->Switches.Set("FI39", c.parameter, true);
    ASSERT_TRUE(Sum());
    EXPECT_EQ(Registry("TotalQTY"), c.quantity);
    EXPECT_EQ(Registry("TotalQTYUnit"), c.unit);
  }
}

// The item body's sum writes the header's taxes (not for an export), net
// weight (the items' total the sum put there) and gross weight (entry
// 16068 without the role EZ62).
TEST_P(RegistryFiguresTest, ItemTaxesAndWeightsFromTheHeader) {
  *Global.Roles.TextRole("IV24") = "F2";
  Open("I", "A");
  for (const auto& [code, entryNo] : {std::pair{"EY62", 10062}, std::pair{"EY47", 10047}})
    *Global.Roles.NumberRole(code) = entryNo;
  *Global.Roles.NumberRole("EZ62") = 0;
  // The header's own figures: the value parameters are not computed again.
  *Global.Roles.NumberRole("EZ29") = 10929;
  WriteEntryField(*entryTable, 10929, "Y");
  WriteEntryField(*entryTable, 10062, "12,345");
  WriteEntryField(*entryTable, 16068, "70KGM");
  AddRows({{"1", "50.5"}, {"2", "6"}});
  for (const char* type : {"I", "E"}) {
    SCOPED_TRACE(type);
    ClearRegistry();
    Global.IEType = type;
    ASSERT_TRUE(Sum());
    EXPECT_EQ(Registry("TaxAmount"), Global.IEType == "I" ? "12345" : "");
    EXPECT_EQ(Registry("NetWeight"), "56.5");
    EXPECT_EQ(Registry("GrossWeight"), "70");
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, RegistryFiguresTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
