/*
 * Checks two carrier forms: one that reads booking replies from a folder into a grid, and one that
 * names, builds and previews a manifest file. Tables, folders and Global paths are prepared before
 * each form is constructed, because the forms take their starting values from them. Page output
 * and the XML viewer are replaced by small fakes, so a preview can be followed without a printer
 * or a second window.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "common/printing/PageCounts.h"
#include "common/system/SettingsFiles.h"
#include "edi/etrade/transport/XmlView.h"
#include "edi/partner/BookingReplies.h"
#include "edi/partner/ui/ExportHarnelFrm.h"
#include "edi/partner/ui/KZWSOASKFrm.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;
namespace fs = std::filesystem;

class ShippingLineFormsTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.BaseDatabasePath = Folder();
    Global.ProgramPath = Folder();
  }
  // As a member it outlives the locals of a test body, so the hooks are still held here while the
  // form is being destroyed.
  test::ScopedHooks hooks;
};

TEST_F(ShippingLineFormsTest, TheReplyListReadsOnOpeningAndShowsCodesInWords) {
  db->CreateTable(*TableCatalogue().Find("XMLApp"));
  db->CreateTable(*TableCatalogue().Find(kBookingReplyTable));
  const std::string folder = Folder() + "replies/";
  fs::create_directories(ToFsPath(folder));
  // The reply folder has to be stored and filled before the form is shown, because showing it
  // triggers the first reading.
  ASSERT_TRUE(WriteBookingReplyFolder(folder));
  ASSERT_TRUE(WriteFileAtomically(
                  folder + "r.xml",
                  "<SOAsk>\r\n<Header>\r\n<SONo>SO-7</SONo>\r\n<MessageDate>20261212</MessageDate>\r\n"
                  "<MessageTime>0930</MessageTime>\r\n</Header>\r\n<Result>\r\n"
                  "<ResultStatusCode>S00</ResultStatusCode>\r\n<ResultCode>L06</ResultCode>\r\n"
                  "</Result>\r\n</SOAsk>\r\n")
                  .Ok);
  Global.Supervisor = false;
  TKZWSOASKFrm form;
  // The form is not shown yet, so isVisible would be false for any child; isVisibleTo tells
  // whether the edit would appear together with the form.
  EXPECT_FALSE(form.MessageDirEdit->isVisibleTo(&form));
  EXPECT_EQ(form.SortField(), "SONo");
  form.show();
  EXPECT_TRUE(ui->Messages().empty());
  ASSERT_EQ(form.KZWSOASKDBGrid->rowCount(), 1);
  const auto cell = [&form](int column) {
    return form.KZWSOASKDBGrid->item(0, column)->text().toStdString();
  };
  // The grid shows converted values: time 0930 becomes 09:30, status S00 and result L06 become
  // their Chinese wording.
  EXPECT_EQ(cell(0), "SO-7");
  EXPECT_EQ(cell(2), "09:30");
  EXPECT_EQ(cell(4), "接受");
  EXPECT_EQ(cell(5), "裝貨港代碼錯誤");
  EXPECT_TRUE(fs::exists(ToFsPath(folder + "Backup/r.xml")));
  // The program's own date format is left alone.
  const std::string format = Global.DateFormatText;
  form.KZWSOASKDBGridTitleClick(1);
  EXPECT_EQ(form.SortField(), "MessageDate");
  EXPECT_EQ(Global.DateFormatText, format);

  // The only reply already went to Backup, so a second reading finds nothing and says so.
  // Comparing the whole list also proves that no earlier step showed a message.
  form.ReadASKBtn->click();
  EXPECT_EQ(ui->Texts(), std::vector<std::string>{"沒有新的回覆訊息 !"});
  form.close();
}

TEST_F(ShippingLineFormsTest, TheManifestFormNamesItsFileAndPreviewsWithoutConfirmingErrors) {
  const std::string work = Folder() + "work/";
  fs::create_directories(ToFsPath(work));
  test::CreateEntry(work);
  {
    // The block closes the table before the form comes to read the same Entry data.
    Table entry("Entry", work);
    entry.Open();
    ASSERT_TRUE(WriteEntryField(entry, 11502, "HNLU/1"));
    ASSERT_TRUE(WriteEntryField(entry, 11138, "SO-9"));
  }
  Global.WorkDataPath = work;
  // Stored without a closing slash; the form is expected to add it.
  Global.Settings.Texts["ExportHarnelPath"] = Folder() + "out";
  fs::create_directories(ToFsPath(Folder() + "out"));
  // The fake composer reports one page and writes a tiny file, so that the preview has a page file
  // without any real rendering.
  InstallPageComposerFactory([](const PageComposerRequest&) -> std::unique_ptr<PageComposer> {
    class Writer : public PageComposer {
     public:
      bool ComposePages() override { return true; }
      int PageCount() const override { return 1; }
      bool ExportPagesToFile(const std::string& file, int) override {
        return WriteFileAtomically(file, "%PDF-1.4\n").Ok;
      }
    };
    return std::make_unique<Writer>();
  });
  std::vector<XmlViewRequest> shown;
  // The request is recorded instead of opening a viewer. The lambda holds a reference to a local,
  // so it may be called only while this test body runs.
  hooks.Install(&XmlViewHooks::ShowXML, [&shown](const XmlViewRequest& request) {
    shown.push_back(request);
    return true;
  });
  TExportHarnelFrm form;
  EXPECT_EQ(Big5FromQt(form.ExportDirEdit->text()), Folder() + "out/");
  // A "/" of the data would make a folder of the name.
  EXPECT_EQ(form.ExportTextEdit->text().toStdString(), "HNLU_1-SO-9-20261213120000000.txt");
  form.ExportTextEdit->setText("so.txt");
  // Most fields are missing: every error is shown, and nothing is sent.
  form.PreviewBitBtn->click();
  // The factory is not held by hooks, so it is reset by hand. This comes before the first ASSERT
  // after the preview, since a failing ASSERT leaves the body at once and would pass the fake on
  // to later tests.
  InstallPageComposerFactory(nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].ViewOnly);
  EXPECT_TRUE(shown[0].HideEditorButtons);
  EXPECT_EQ(shown[0].File, Folder() + "out/so.txt");
  EXPECT_EQ(Big5ToUtf8(shown[0].NameLabel), "匯出檔案名稱：");
  EXPECT_FALSE(ui->Messages().empty());
  // A complaint about the FTP account would mean that the preview had gone on towards sending.
  for (const std::string& text : ui->Texts()) EXPECT_NE(text, "找不到 FTP 帳號！");
}

}  // namespace
}  // namespace vyr
