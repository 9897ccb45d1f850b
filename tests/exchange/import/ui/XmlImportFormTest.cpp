// M with an XML conversion table: the import form reads an XML data file
// through the catalogue's table into the open data file and saves it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <filesystem>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "exchange/import/ImportTestSupport.h"
#include "exchange/import/dispatch/ImportDispatcher.h"
#include "exchange/import/dispatch/TransferCatalogue.h"
#include "exchange/import/ui/ImportTXDataFrm.h"
#include "exchange/import/xml/XmlDataImport.h"
#include "platform/db/Catalogue.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

// Takes one XML order through the import form, with the fixture preparing the catalogue table, the
// work folder, an item table and the hooks. The test adds a conversion table shaped like the data
// file, registers it and presses OK. Values then travel from the XML elements into the work
// folder, and the save hook notes which data file would be written.
class XmlImportFormTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the lines below use its database and folder.
    MainDatabaseTest::SetUp();
    db->CreateTable(*TableCatalogue().Find("Transfer"));
    Global.CanAgent = true;
    Global.WorkDataPath = Folder() + "work/";
    std::filesystem::create_directories(ToFsPath(Global.WorkDataPath));
    test::CreateBodyTable(Global.WorkDataPath, "Item", "I", {{5}, {20}, {10}});
    Global.OpenDataFolder = Folder();
    Global.OpenDataName = "OPEN.DBD";
    hooks.Install(&DataFileHooks::WriteDBDFile,
                  [this](const std::string&, const std::string& path, bool, bool, bool, bool, bool, bool) {
                    saved.push_back(path);
                    return true;
                  });
    // The reader is taken away again when the test ends.
    hooks.Install(&ImportReaderHooks::ReadXmlTree, {});
    // Has to follow the empty install above, which would otherwise wipe out the reader just set.
    InstallXmlTreeReader();
  }
  test::ScopedHooks hooks;
  // A member rather than a local, because the save hook still writes to it after SetUp has
  // returned.
  std::vector<std::string> saved;
};

TEST_F(XmlImportFormTest, AnXmlDataFileImportsThroughItsCatalogueRow) {
  // Targets stand where the data will be: the attribute "no" feeds entry 1, Name feeds item field
  // 2 and Qty field 3. Item is named as the body element, so it yields item rows.
  const std::string dtx = WriteFile(
      "ORDER.DTX",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!--\r\n::Type::V\r\n::BeginBody::Item\r\n-->\r\n"
      "<Order>\r\n<Head no=\"E1,L\"/>\r\n<Item><Name>I2,L</Name><Qty>I3,N</Qty></Item>\r\n</Order>\r\n");
  std::string error;
  ASSERT_TRUE(SaveTransferRow({"ME", "ORDERS", dtx, "xml", Folder()}, "", "", error)) << error;
  // The escaped bytes are 螺絲 in UTF-8; the item row is expected in Big5, so the import has to
  // convert the text.
  const std::string source = WriteFile("ORDER.XML",
                                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Order><Head "
                                       "no=\"A1\"/><Item><Name>\xE8\x9E\xBA\xE7\xB5\xB2 bolt"
                                       "</Name><Qty>12</Qty></Item></Order>\n");
  TImportTXDataFrm form;
  form.findChild<QComboBox*>("TXDataCBox")->setEditText(QtFromBig5(source));
  ASSERT_TRUE(form.OKBtnClick()) << (ui->Texts().empty() ? "" : ui->Texts().back());
  EXPECT_EQ(test::EntryData(Global.WorkDataPath, 1), "A1\r\n");
  EXPECT_EQ(test::FirstColumns(Global.WorkDataPath, "Item"), (std::vector<std::string>{"|螺絲 bolt|12"_b5}));
  EXPECT_EQ(saved, (std::vector<std::string>{Folder() + "OPEN.DBD"}));
}

}  // namespace
}  // namespace vyr
