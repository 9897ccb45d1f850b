// The import form runs a CSV conversion table through the installed sheet
// reader into the open data file and saves it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QProgressBar>
#include <filesystem>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/files/TextFiles.h"
#include "exchange/import/ImportTestSupport.h"
#include "exchange/import/sheet/SheetReader.h"
#include "exchange/import/ui/ImportTXDataFrm.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/render/QtText.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

// Runs one CSV import from start to finish: a conversion table, its catalogue row and a source
// file are written to disk, and the form is then driven through its file box and OK button. The
// form receives just the source path, so the conversion table has to reach it through the
// catalogue row. Results are read back from the work folder, while the final save is caught by a
// hook that the fixture holds.
class SheetImportFormTest : public test::MainDatabaseTest {
 protected:
  test::ScopedHooks hooks;
};

TEST_F(SheetImportFormTest, TheImportFormReadsACsvFileThroughItsConversionTable) {
  db->CreateTable(*TableCatalogue().Find("Transfer"));
  Global.CanAgent = true;
  Global.WorkDataPath = Folder() + "work/";
  std::filesystem::create_directories(ToFsPath(Global.WorkDataPath));
  test::CreateBodyTable(Global.WorkDataPath, "Item", "I", {{5}, {20}});
  Global.Roles.IV[0] = "F1";
  Global.Roles.IV[1] = "F2";
  Global.OpenDataFolder = Folder();
  Global.OpenDataName = "OPEN.DBD";
  std::vector<std::string> saved;
  // Stands in for the real save: it records the path and reports success, so no data file is
  // written.
  hooks.Install(&DataFileHooks::WriteDBDFile,
                [&saved](const std::string&, const std::string& path, bool, bool, bool, bool, bool, bool) {
                  saved.push_back(path);
                  return true;
                });
  InstallSheetReader();
  const std::string dtx = WriteFile("CSV.DTX",
                                    "::TYPE::C\r\n::ENTRY::\r\n::LINE::1\r\n10,2\r\n::END::\r\n"
                                    "::ITEM::\r\n::LINE::2-\r\n2,1,F\r\n::END::\r\n");
  // The row must be posted before the import runs, since it alone carries the path of the
  // conversion table.
  Table transfer("Transfer", "");
  transfer.Open();
  transfer.Append();
  transfer.FieldByName("OPName").SetAsString("ME");
  transfer.FieldByName("CName").SetAsString("CSV");
  transfer.FieldByName("FilePath").SetAsString(dtx);
  transfer.FieldByName("ExtName").SetAsString("CSV");
  transfer.FieldByName("DataPath").SetAsString(Folder());
  transfer.Post();
  const std::string source = WriteFile("IN.CSV", "INV,A-7\r\nBolts\r\nNuts\r\n");
  TImportTXDataFrm form;
  form.findChild<QComboBox*>("TXDataCBox")->setEditText(QtFromBig5(source));
  ASSERT_TRUE(form.OKBtnClick());
  EXPECT_EQ(test::EntryData(Global.WorkDataPath, 10), "A-7");
  EXPECT_EQ(test::AllColumns(Global.WorkDataPath, "Item"),
            (std::vector<std::string>{"    1|Bolts", "    2|Nuts"}));
  EXPECT_EQ(saved, (std::vector<std::string>{Folder() + "OPEN.DBD"}));
  // The form's own bars went with the reader over the source's lines: the
  // header up to its one line, the items to the end.
  auto* header = form.findChild<QProgressBar*>("EPBar");
  auto* items = form.findChild<QProgressBar*>("IPBar");
  // findChild gives null for an unknown name, so both bars are checked before use.
  ASSERT_NE(header, nullptr);
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(header->maximum(), 3);
  EXPECT_EQ(header->value(), 1);
  EXPECT_EQ(items->maximum(), 3);
  EXPECT_EQ(items->value(), 3);
}

}  // namespace
}  // namespace vyr
