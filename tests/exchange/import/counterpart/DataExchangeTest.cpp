/*
 * Runs a whole exchange between two master forms whose field maps point at each other. Each pass
 * loads one form, which makes the work tables anew, and then pulls in a data file saved under the
 * other form. Data therefore travels only through the saved files, so a save has to come before
 * the next load. The failing calls are checked by the messages shown and by a row that must
 * survive them.
 */
#include "exchange/import/counterpart/DataExchange.h"

#include <gtest/gtest.h>

#include "common/datafile/RoleFields.h"
#include "common/files/TextFiles.h"
#include "exchange/import/counterpart/ExchangeFormsFixture.h"
#include "platform/text/TextCodec.h"

namespace vyr::test {
namespace {

using namespace literals;

class DataExchangeTest : public ExchangeFormsTest {};

TEST_F(DataExchangeTest, ImportToExportAndBackKeepsTheMappedValues) {
  Load(importForm, "I");
  WriteEntryFieldIn(Global.WorkDataPath, 10001, "台北市中正區"_b5);
  AddRow(Global.WorkDataPath, "Item", {{1, "    1"}, {2, "DESKTOP COMPUTER"}, {3, "  1,234.50"}});
  AddRow(Global.WorkDataPath, "Item", {{1, "    2"}, {2, "MONITOR"}, {3, "     99.00"}});
  const std::string importFile = Folder() + "IMPORT.DBD";
  Save(Global.WorkDataPath, importFile);

  Load(exportForm, "E");
  exchange::ExchangeChoices choices;
  // The form passed is the one the data file was saved under; the target is whichever form was
  // loaded last.
  ASSERT_TRUE(exchange::ExchangeData(exchange::ProgramExchangeFolders(), importFile, importForm, choices));
  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 20001), "台北市中正區"_b5);
  // The export form's field 3 names source field 2, so the descriptions change column here and the
  // amounts arrive in field 2.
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
  // The content is no real data file: its existence is enough to get past the file checks and
  // reach those of the form name.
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
