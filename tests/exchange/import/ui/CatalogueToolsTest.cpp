// The catalogue's tools: the XML buttons that follow the row's extension,
// the tree editor refused without a file, and the folder rename dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <vector>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/db/FieldChecks.h"
#include "exchange/import/dispatch/ImportDispatcher.h"
#include "exchange/import/dispatch/TransferCatalogue.h"
#include "exchange/import/ui/ChangeDirNameFrm.h"
#include "exchange/import/ui/EditDTXFrm.h"
#include "platform/db/Catalogue.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

// Gives each test a catalogue of two rows with the same data folder: ORDERS with the extension xml
// at grid row 0 and TEXT with TXT at grid row 1. The tests pick rows by these positions.
class CatalogueToolsTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateTable(*TableCatalogue().Find("Transfer"));
    // Renaming a folder changes the rows of all users, so the right to do it is granted here; the
    // test of the refusal takes it away again.
    Global.CanAgent = true;
    std::string error;
    ASSERT_TRUE(SaveTransferRow({"ME", "ORDERS", "/t/order.dtx", "xml", "/data/in"}, "", "", error)) << error;
    ASSERT_TRUE(SaveTransferRow({"ME", "TEXT", "/t/text.dtx", "TXT", "/data/in"}, "", "", error)) << error;
  }
  static void Select(TEditDTXFrm& form, int row) {
    form.findChild<QTableWidget*>("TransferDBGrid")->setCurrentCell(row, 1);
  }
};

TEST_F(CatalogueToolsTest, TheXmlButtonsShowForXmlRowsAndTheTreeEditorNeedsAFile) {
  TEditDTXFrm form;
  auto* editXml = form.findChild<QPushButton*>("EditXMLSBtn");
  auto* previewXml = form.findChild<QPushButton*>("PreviewXMLSBtn");
  // The form is never shown, so isVisible would be false for both buttons on either row. isHidden
  // tells whether the button itself was put away.
  Select(form, 0);
  EXPECT_FALSE(editXml->isHidden());
  EXPECT_FALSE(previewXml->isHidden());
  Select(form, 1);
  EXPECT_TRUE(editXml->isHidden());
  EXPECT_TRUE(previewXml->isHidden());
  Select(form, 0);
  // The two refusals differ: a path that leads to no file is named in the message, while an empty
  // path box is reported as having no name. Clearing the box is enough for the second, without
  // writing the row.
  form.EditXMLSBtnClick();
  EXPECT_EQ(ui->Texts().back(), "檔案 [/t/order.dtx] 不存在 !");
  form.findChild<QLineEdit*>("FilePathEdit")->clear();
  form.EditXMLSBtnClick();
  EXPECT_EQ(ui->Texts().back(), "沒有設定檔案名稱 !");
}

TEST_F(CatalogueToolsTest, TheDataFolderIsRenamedThroughTheDialogOnceBothNamesAreGiven) {
  // A row kept under another VAN id is not listed, yet renamed all the same.
  std::string error;
  const std::string ownVan = Global.VANID;
  // The row is saved while another id is set, so that it belongs to that id; the own id is put
  // back before the form loads its list.
  Global.VANID = "OTHERVAN";
  ASSERT_TRUE(SaveTransferRow({"OTHER", "THEIRS", "/t/their.dtx", "xml", "/data/in"}, "", "", error))
      << error;
  Global.VANID = ownVan;
  TEditDTXFrm form;
  Select(form, 0);
  // Queued before the click because the click blocks until the dialog closes; the timer then fires
  // inside the dialog's own event loop. An ASSERT that fails in here ends only the lambda.
  QTimer::singleShot(0, [this] {
    auto* rename = qobject_cast<TChangeDirNameFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(Big5FromQt(rename->findChild<QLineEdit*>("OldDirEdit")->text()), "/data/in");
    // A missing new name gives a message and leaves the dialog open, so the same dialog can then
    // be filled in and accepted.
    rename->findChild<QLineEdit*>("NewDirEdit")->clear();
    rename->OkBtnClick();
    EXPECT_EQ(ui->Texts().back(), "必須填入新資料夾名稱 !");
    EXPECT_TRUE(rename->isVisible());
    rename->findChild<QLineEdit*>("NewDirEdit")->setText(QStringLiteral("/data/new"));
    rename->findChild<QPushButton*>("OkBtn")->click();
  });
  form.ChangeDataDirSBtnClick();
  // Both listed rows had /data/in, so both must change, not just the selected one. The path box of
  // the form must follow too, or it would go on showing the old folder.
  for (const TransferEntry& row : LoadTransferEntries())
    EXPECT_EQ(row.DataPath, "/data/new") << row.ShortName;
  EXPECT_EQ(Big5FromQt(form.findChild<QLineEdit*>("DataPathEdit")->text()), "/data/new");
  // The list holds only rows of the current id, so the id is switched again to read the third row.
  Global.VANID = "OTHERVAN";
  const std::vector<TransferEntry> theirs = LoadTransferEntries();
  ASSERT_EQ(theirs.size(), 1u);
  EXPECT_EQ(theirs[0].DataPath, "/data/new");
}

// Without the right to change others' data (nor a supervisor's) both
// renames are refused before the dialog opens.
TEST_F(CatalogueToolsTest, AFolderRenameNeedsTheRightToChangeOthersData) {
  Global.CanAgent = false;
  Global.Supervisor = false;
  Global.OPName = "ME";
  TEditDTXFrm form;
  Select(form, 0);
  bool opened = false;
  // Runs the same check on both rename buttons, for the data folder and for the conversion table
  // folder.
  for (auto click : {&TEditDTXFrm::ChangeDataDirSBtnClick, &TEditDTXFrm::ChangeDTXDirSBtnClick}) {
    QTimer::singleShot(0, [&opened] {
      if (auto* dialog = QApplication::activeModalWidget()) {
        opened = true;
        dialog->close();
      }
    });
    const std::size_t before = ui->Texts().size();
    (form.*click)();
    // A refused click opens no event loop of its own, so the queued lambda is run here. Otherwise
    // it would stay pending and could fire during the next round, or after the flag it refers to
    // is gone.
    QApplication::processEvents();
    ASSERT_EQ(ui->Texts().size(), before + 1);
    EXPECT_EQ(ui->Texts().back(), "沒有修改他人資料的權限，不能更改所有轉換設定的資料夾名稱 !");
  }
  EXPECT_FALSE(opened);
  for (const TransferEntry& row : LoadTransferEntries()) EXPECT_EQ(row.DataPath, "/data/in") << row.ShortName;
}

TEST_F(CatalogueToolsTest, AnotherConversionTableIsCopiedIntoANewFileForTheRow) {
  const std::string source = WriteFile("SAMPLE.DTX", "<Order><A>E1,L</A></Order>\r\n");
  // A name typed without an extension is a conversion table all the same.
  const std::string target = Folder() + "MINE.DTX";
  // The sample tables are looked for in DOC beside the shared host folder.
  std::filesystem::create_directories(ToFsPath(Folder() + "host/DOC"));
  Global.VYRHostPath = Folder() + "host/";
  // The dialogs are replaced by functions that answer at once: one picks the source, one names the
  // target, and the editor only notes the file it was given and cancels.
  InstallOpenDialog([&](const OpenDialogRequest& request) {
    EXPECT_EQ(request.Title, "選擇來源的轉換表檔"_b5);
    EXPECT_EQ(request.InitialFolder, Folder() + "host/DOC/");
    return OpenDialogAnswer{source};
  });
  InstallSaveDialog([&](const SaveDialogRequest&) { return Folder() + "MINE"; });
  std::string edited;
  InstallEditTextFileDialog([&](EditTextFileRequest& request) {
    edited = request.FileName;
    return static_cast<int>(mrCancel);
  });
  TEditDTXFrm form;
  Select(form, 0);
  form.CopyFileBitBtnClick();
  // The installed functions hold references to locals of this test, so they are taken out before
  // the test ends.
  InstallOpenDialog(nullptr);
  InstallSaveDialog(nullptr);
  InstallEditTextFileDialog(nullptr);
  std::string copied;
  ASSERT_TRUE(ReadWholeFile(target, copied));
  EXPECT_EQ(copied, "<Order><A>E1,L</A></Order>\r\n");
  // The row being edited now points to the copy, with the .DTX added to the typed name.
  EXPECT_EQ(Big5FromQt(form.findChild<QLineEdit*>("FilePathEdit")->text()), target);
  EXPECT_EQ(edited, target);  // the copy opens for editing
}

// A new table is written with its head lines in the user's own folder (the
// program's is read only), reads as a text table and opens for editing.
TEST_F(CatalogueToolsTest, ANewConversionTableGetsItsHeadLinesInTheUsersFolder) {
  Global.CurrentDataFolder = Folder();
  std::string startedIn;
  InstallSaveDialog([&](const SaveDialogRequest& request) {
    startedIn = request.InitialFolder;
    return Folder() + "NEWTABLE";
  });
  std::string edited;
  InstallEditTextFileDialog([&](EditTextFileRequest& request) {
    edited = request.FileName;
    return static_cast<int>(mrCancel);
  });
  TEditDTXFrm form;
  form.NewFileBitBtnClick();
  InstallSaveDialog(nullptr);
  InstallEditTextFileDialog(nullptr);
  const std::string file = Folder() + "NEWTABLE.DTX";
  EXPECT_EQ(startedIn, Folder());
  EXPECT_EQ(edited, file);
  EXPECT_EQ(Big5FromQt(form.findChild<QLineEdit*>("FilePathEdit")->text()), file);
  // The file is read back through the same check the import uses, which shows that the head lines
  // written are ones it understands.
  EXPECT_EQ(CheckDTXOptions(file).Type, "N");
}

}  // namespace
}  // namespace vyr
