/*
 * Drives the shipping instruction export forms and the SO sending window through their own
 * widgets. Each test first writes the settings, tables and files that its form depends on, then
 * shows the form, clicks, and checks the widgets, the messages and the files left on disk. The
 * path and start-up flags live in the shared Global, so they are set before a form is built.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>

#include "common/Global.h"
#include "edi/flat/FlatEDIFixture.h"
#include "edi/partner/ui/ExportEDI304Form.h"
#include "edi/partner/ui/ExportSO95AForm.h"
#include "edi/partner/ui/SendOutSOFrm.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {
namespace {

using namespace literals;

class ShippingInstructionFormsTest : public test::FlatEDITest {
 protected:
  void SetUp() override {
    FlatEDITest::SetUp();
    Global.WorkDataPath = data;
    Global.StartupComplete = Global.MainWindowReady = true;
    CreateMainTable("EDIWQSNo");
  }
};

TEST_F(ShippingInstructionFormsTest, ARuvuFileOpensOnRuvoAndAMissingLayoutStaysInTheLog) {
  WriteFile("VYR.INI", "[System]\r\nRuvo304EngOnly=Yes\r\nRuvo304Uppercase=No\r\n");
  // This entry is what selects variant 1; the EDI304 form in the next test has no such entry and
  // stays on variant 0.
  PutEntry(11544, "RUVU");
  Global.Supervisor = false;
  TExportEDI304Form form;
  form.show();
  EXPECT_EQ(form.Variant(), 1);
  // Without the Ruvo layout the choice is not offered.
  EXPECT_FALSE(form.ShipCORGroup->isVisible());
  EXPECT_TRUE(form.EnglishOnlyCBox->isChecked());
  EXPECT_FALSE(form.UppercaseCBox->isChecked());
  EXPECT_FALSE(form.SendToFTPeMailCBox->isChecked());
  EXPECT_FALSE(form.EditBitBtn->isEnabled());
  // No EDI304Ruvo table was created here, so the export ends in the form's own log panel.
  form.ExportBitBtn->click();
  EXPECT_TRUE(form.LogShown());
  EXPECT_TRUE(form.MsgPanel->isVisible());
  EXPECT_EQ(Big5FromQt(form.MsgMemo->toPlainText()), "尚未建立 EDI304 的對應資料庫！\n"_b5);
  form.SaveSBtn->click();
  EXPECT_FALSE(form.LogShown());
  // The log is named after the test's fixed time, from the two-digit year down to milliseconds:
  // 2026-12-13 12:00:00.000 gives 261213120000000.
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "261213120000000.log"));
}

TEST_F(ShippingInstructionFormsTest, ASuccessfulExportLeavesTheWindowSmall) {
  CreateMainTable("EDI304Ruvo");
  CreateMainTable("SI_95A");
  {
    Table rows("SI_95A");
    rows.Open();
    for (const auto& [serial, shape, fix] : {std::tuple{10, "H", ""}, std::tuple{20, "F", "SI"}}) {
      rows.Append();
      rows.FieldByName("SerialNo").SetAsInteger(serial);
      rows.FieldByName("Mark").SetAsString("SI");
      rows.FieldByName("Mode").SetAsString("M");
      rows.FieldByName("Shape").SetAsString(shape);
      rows.FieldByName("FixStr").SetAsString(fix);
      rows.FieldByName("MaxLen").SetAsInteger(35);
      rows.Post();
    }
  }
  TExportSO95AForm form;
  form.show();
  form.ExportBitBtn->click();
  EXPECT_FALSE(form.LogShown());
  EXPECT_FALSE(form.MsgPanel->isVisible());
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "SI_95A/EDI_FILE_261213120000000.TXT"));

  // Built after EDI304Ruvo exists, so the group that the test above finds hidden is offered here.
  TExportEDI304Form edi304;
  edi304.show();
  EXPECT_TRUE(edi304.ShipCORGroup->isVisible());
  EXPECT_EQ(edi304.Variant(), 0);
}

TEST_F(ShippingInstructionFormsTest, TheSOWindowListsPrunesAndReportsWhatWasNotSent) {
  CreateMainTable("XFTPID");
  std::filesystem::create_directories(FolderPath() / "Quenmar");
  WriteFile("Quenmar/A.xml", "<SO/>");
  WriteFile("Quenmar/A.pdf", "%PDF");
  WriteFile("Quenmar/B.xml", "<SO/>");
  TSendOutSOFrm form("Quenmar");
  form.show();
  EXPECT_FALSE(form.VOZPanel->isVisible());
  EXPECT_EQ(Big5FromQt(form.TitleLabel->text()), "Quenmar SO 資料夾："_b5 + Folder() + "Quenmar/");
  ASSERT_EQ(form.FileListBox->count(), 3);
  form.FileListBox->item(0)->setSelected(true);
  form.FileListBox->item(1)->setSelected(true);
  // Answers are used up in the order of the selected files. The list is sorted by name, so No
  // keeps A.pdf and Yes deletes A.xml, which leaves two of the three rows.
  ui->Answer(mrNo);
  ui->Answer(mrYes);
  form.DeleteOneSBtnClick();
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "Quenmar/A.pdf"));
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "Quenmar/A.xml"));
  ASSERT_EQ(form.FileListBox->count(), 2);
  form.SelectAllSBtnClick();
  // One answer is enough for both remaining files, because Yes to all ends the asking.
  ui->Answer(mrYesToAll);
  form.DeleteOneSBtnClick();
  // The list follows the folder also when the last file has gone.
  EXPECT_EQ(form.FileListBox->count(), 0);

  // The file is written behind the window's back, so the list has to be filled again before OK can
  // notice it.
  WriteFile("Quenmar/C.xml", "<SO/>");
  form.ListFiles();
  form.OkBtnClick();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(ui->Texts().back(), "有些檔案尚未傳送 !");
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "Quenmar/C.xml"));

  // The invoice setting must be in place before the window is built, since the edit is expected to
  // show it. The panel appears for this partner and stays hidden for Quenmar above.
  Global.Settings.Texts["QJVInvoiceForm"] = "INV01";
  TSendOutSOFrm velkor("Velkor");
  velkor.show();
  EXPECT_TRUE(velkor.VOZPanel->isVisible());
  EXPECT_EQ(velkor.InvoiceEdit->text(), "INV01");
}

}  // namespace
}  // namespace vyr
