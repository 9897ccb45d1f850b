#include "exchange/import/counterpart/DataExchange.h"

#include <gtest/gtest.h>

#include "common/datafile/RoleFields.h"
#include "common/files/TextFiles.h"
#include "exchange/import/customers/CustomerImportFixture.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormSource.h"

namespace vyr::test {
namespace {

using namespace literals;

// An import and an export master form that map their header entry and two
// item fields onto each other: the import form's 20-byte text F2 is the
// export form's F3, its 10-byte amount F3 the export form's F2.
class DataExchangeTest : public CustomerImportTest {
 protected:
  void SetUp() override {
    CustomerImportTest::SetUp();
    Global.WorkTempDBTPath = Sub("tempdbt/");
    importForm = Form("VYRI.DBT", 10001, 20001, {{1, 5, "T", 1}, {2, 20, "X", 3}, {3, 10, "R", 2}});
    exportForm = Form("VYRE.DBT", 20001, 10001, {{1, 5, "T", 1}, {2, 10, "R", 3}, {3, 20, "X", 2}});
  }
  struct Field {
    int No, Length;
    const char* Attribute;
    int SourceNo;
  };
  std::string Form(const std::string& name, int entryNo, int sourceNo, const std::vector<Field>& fields) {
    std::string text = "[Entry]\nEntryNo = " + std::to_string(entryNo) + "\nEntryName = E" +
                       std::to_string(entryNo) + "\nSourceNo = " + std::to_string(sourceNo) + "\n";
    for (const Field& f : fields)
      text += "[Field]\nType = I\nFieldNo = " + std::to_string(f.No) + "\nFieldName = F" +
              std::to_string(f.No) + "\nFieldLength = " + std::to_string(f.Length) +
              "\nAttribute = " + f.Attribute + "\nSourceNo = " + std::to_string(f.SourceNo) + "\n";
    const std::string source = WriteFile(name + ".txt", text);
    const std::string target = Folder() + name;
    std::string error;
    EXPECT_TRUE(MakeMasterFormFile(source, target, Sub("make/"), error)) << error;
    return target;
  }
  void Load(const std::string& form, const std::string& type) {
    CreateDBTTables(Global.WorkMainPath);
    FillCB2F0Defaults(Global.WorkMainPath);
    ASSERT_TRUE(ReadDBTFile(form, Global.WorkMainPath, false, false));
    Global.IEType = type;
    ASSERT_TRUE(datafile::MakeWorkTables(Global.WorkDataPath, false, false));
  }
  std::string importForm, exportForm;
};

TEST_F(DataExchangeTest, ImportToExportAndBackKeepsTheMappedValues) {
  Load(importForm, "I");
  WriteEntryFieldIn(Global.WorkDataPath, 10001, "台北市中正區"_b5);
  AddRow(Global.WorkDataPath, "Item", {{1, "    1"}, {2, "DESKTOP COMPUTER"}, {3, "  1,234.50"}});
  AddRow(Global.WorkDataPath, "Item", {{1, "    2"}, {2, "MONITOR"}, {3, "     99.00"}});
  const std::string importFile = Folder() + "IMPORT.DBD";
  Save(Global.WorkDataPath, importFile);

  Load(exportForm, "E");
  exchange::ExchangeChoices choices;
  ASSERT_TRUE(exchange::ExchangeData(exchange::ProgramExchangeFolders(), importFile, importForm, choices));
  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 20001), "台北市中正區"_b5);
  EXPECT_EQ(Column(Global.WorkDataPath, "Item", 3),
            (std::vector<std::string>{"DESKTOP COMPUTER", "MONITOR"}));
  EXPECT_EQ(Column(Global.WorkDataPath, "Item", 2), (std::vector<std::string>{"  1,234.50", "     99.00"}));
  const std::string exportFile = Folder() + "EXPORT.DBD";
  Save(Global.WorkDataPath, exportFile);

  Load(importForm, "I");
  ASSERT_TRUE(exchange::ExchangeData(exchange::ProgramExchangeFolders(), exportFile, exportForm, choices));
  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 10001), "台北市中正區"_b5);
  EXPECT_EQ(Column(Global.WorkDataPath, "Item", 2),
            (std::vector<std::string>{"DESKTOP COMPUTER", "MONITOR"}));
  EXPECT_EQ(Column(Global.WorkDataPath, "Item", 3), (std::vector<std::string>{"  1,234.50", "     99.00"}));
  EXPECT_EQ(Global.IEType, "I") << "the loaded form's state is kept";
}

TEST_F(DataExchangeTest, MissingNamesStopBeforeAnyTableIsTouched) {
  Load(exportForm, "E");
  AddRow(Global.WorkDataPath, "Item", {{2, "KEPT"}});
  const auto folders = exchange::ProgramExchangeFolders();
  exchange::ExchangeChoices choices;
  EXPECT_FALSE(exchange::ExchangeData(folders, "", importForm, choices));
  EXPECT_FALSE(exchange::ExchangeData(folders, Folder() + "NONE.DBD", importForm, choices));
  const std::string file = WriteFile("SOME.DBD", "x");
  EXPECT_FALSE(exchange::ExchangeData(folders, file, "", choices));
  EXPECT_FALSE(exchange::ExchangeData(folders, file, Folder() + "NONE.DBT", choices));
  EXPECT_EQ(ui->Texts(),
            (std::vector<std::string>{
                "必須先輸入要轉入的資料檔名稱 !", "資料檔 [" + Folder() + "NONE.DBD] 不存在 !",
                "必須先輸入要轉入資料的主表單檔名稱 !", "找不到主表單檔名稱 !\r\n" + Folder() + "NONE.DBT"}));
  EXPECT_EQ(Column(Global.WorkDataPath, "Item", 2), (std::vector<std::string>{"KEPT"}));
}

}  // namespace
}  // namespace vyr::test
