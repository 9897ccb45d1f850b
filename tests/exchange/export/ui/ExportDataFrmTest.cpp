// The data export form offscreen: its kinds and panels, an export through
// the Export button into a real file, and the send refused without extra files.
#include "exchange/export/ui/ExportDataFrm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/render/QtText.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

class ExportDataFrmTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.Supervisor = true;
    Global.WorkDataPath = Folder() + "work/";
    Global.WorkMainPath = Folder() + "main/";
    Global.OpenDataBareName = "A123";
    Global.Settings.Texts["ExportPath"] = Folder();
    std::filesystem::create_directories(ToFsPath(Global.WorkDataPath));
    CreateEntry(Global.WorkDataPath);
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    AppendRow(entry, {{"EntryNo", Variant(12)}, {"Data", Variant("ACME CO")}});
    db->CreateTable(*TableCatalogue().Find("ExpMsg"));
    db->CreateTable(*TableCatalogue().Find("ExpApp"));
    Table formats("ExpMsg");
    formats.Open();
    AppendRow(formats, {{"Code", Variant("TXT1")}, {"CName", Variant("header line")}});
    AppendRow(formats,
              {{"Code", Variant("FLAT1")}, {"CName", Variant("flat")}, {"DTXName", Variant("FlatFile")}});
    Table fields("ExpApp");
    fields.Open();
    AppendRow(fields, {{"Code", Variant("TXT1")},
                       {"SEQ", Variant(10)},
                       {"CName", Variant("HEAD")},
                       {"Length", Variant(3)},
                       {"Attribute", Variant("X")},
                       {"FixString", Variant("HDR")},
                       {"Width", Variant(3)}});
    AppendRow(fields, {{"Code", Variant("TXT1")},
                       {"SEQ", Variant(20)},
                       {"CName", Variant("NAME")},
                       {"Length", Variant(10)},
                       {"Attribute", Variant("A")},
                       {"Type", Variant("E")},
                       {"FieldNo", Variant(12)}});
    AppendRow(fields, {{"Code", Variant("TXT1")},
                       {"SEQ", Variant(30)},
                       {"CName", Variant("END")},
                       {"Attribute", Variant("E")}});
  }
  template <class T>
  T* Find(const char* name) {
    T* widget = form->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  void Open() {
    form = std::make_unique<TExportDataFrm>();
    form->show();
  }
  std::unique_ptr<TExportDataFrm> form;
};

TEST_F(ExportDataFrmTest, TheKindsChooseTheirCatalogueAndPanels) {
  Open();
  EXPECT_TRUE(Find<QRadioButton>("FileRBtn")->isChecked());
  // The export to a database has no window yet: its kind stays off.
  EXPECT_FALSE(Find<QRadioButton>("DBaseRBtn")->isEnabled());
  auto* formats = Find<QComboBox>("ExportMsgCBox");
  ASSERT_EQ(formats->count(), 1);
  EXPECT_EQ(formats->itemText(0), "TXT1   header line");
  Find<QRadioButton>("FlatRBtn")->click();
  ASSERT_EQ(formats->count(), 1);
  EXPECT_EQ(formats->itemText(0), "FLAT1  flat");
  Find<QRadioButton>("TableRBtn")->click();
  EXPECT_FALSE(Find<QWidget>("FilePanel")->isVisible());
  EXPECT_TRUE(Find<QWidget>("TablePanel")->isVisible());
  // The form-output kind leaves the catalogue as it was.
  EXPECT_EQ(form->Service().CatalogueKind(), 1);
}

TEST_F(ExportDataFrmTest, TheExportButtonWritesTheFileAndSaysSo) {
  Open();
  const std::string target = Folder() + "exports of today/a123.txt";
  std::filesystem::create_directories(ToFsPath(Folder() + "exports of today/"));
  Find<QLineEdit>("FileNameEdit")->setText(QtFromBig5(target));
  QTest::mouseClick(Find<QPushButton>("ExportBtn"), Qt::LeftButton);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(target, bytes));
  EXPECT_EQ(bytes, "HDRACME CO   \r\n");
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "執行完畢 !");
  EXPECT_EQ(Global.Settings.Text("ExportPath"), Folder() + "exports of today/");
  EXPECT_EQ(Global.Settings.Text("ExpAppStr"), "TXT1");
}

TEST_F(ExportDataFrmTest, LeavingAnEditedCatalogueRowPostsIt) {
  Open();
  Find<QPushButton>("AddSBtn")->click();
  auto* grid = Find<QTableWidget>("ExportMsgDBGrid");
  form->InsertFormatRow();
  grid->item(1, 0)->setText("NEW1");
  grid->item(1, 1)->setText("new format");
  grid->setCurrentCell(0, 0);
  ASSERT_EQ(form->Service().Items().size(), 2u);
  EXPECT_EQ(form->Service().Items()[0], "NEW1   new format");
  // The row the user moved to stays the chosen one.
  EXPECT_EQ(form->Service().Current()->Code, "TXT1");
  EXPECT_TRUE(ui->Texts().empty());
}

TEST_F(ExportDataFrmTest, ThePanelsExcludeEachOtherAndAnEmptyRenameListRefusesTheSend) {
  Open();
  Find<QPushButton>("Many2OneSBtn")->click();
  EXPECT_TRUE(Find<QWidget>("Many2OnePanel")->isVisible());
  EXPECT_FALSE(Find<QPushButton>("MailDBDBtn")->isEnabled());
  Find<QPushButton>("CloseBtn")->click();
  Find<QPushButton>("AddOneSBtn")->click();
  EXPECT_TRUE(Find<QWidget>("ExtraFilePanel")->isVisible());
  EXPECT_FALSE(Find<QWidget>("Many2OnePanel")->isVisible());
  Find<QCheckBox>("RenameExtraFileCBox")->setChecked(true);
  form->MailFileBtnClick();
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "勾選 [外傳時將附加的檔案更改成匯出的檔名] 時，\r\n必須附加一個檔案以上 !");
}

}  // namespace
}  // namespace vyr::test
