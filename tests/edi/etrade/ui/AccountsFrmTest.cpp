/*
 * Drives the account and settings dialogs as a user would: it finds widgets by object name, types,
 * clicks, and then checks three things. These are the dialog's result, the message texts that ui
 * records, and the stored state, read back through LoadAccounts or a freshly opened form. Answers
 * to questions are queued on ui before the click that raises the question. The fixture gives each
 * test its tables and a configuration folder, so rows found later come from the test's own steps.
 */
#include "edi/etrade/ui/AccountsFrm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <functional>

#include "common/Global.h"
#include "edi/etrade/ui/ETradeSettingFrm.h"
#include "edi/etrade/ui/LogHelperFrms.h"
#include "edi/etrade/ui/SVTAddFilesFrm.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

class AccountsFrmTest : public MainDatabaseTest {
 protected:
  // The base set-up has to come first because the lines after it already use db and the test
  // folder. The cfg path set here is also where the settings test writes its VYR.INI, so the two
  // must stay in step.
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WindowsPath = Folder() + "cfg/";
    std::filesystem::create_directories(FolderPath() / "cfg");
    // Both names must be in the catalogue, since the lookup result is dereferenced directly.
    for (const char* table : {"XFTPID", "GTMIDPSW"}) db->CreateTable(*TableCatalogue().Find(table));
  }

  // Uses EXPECT because gtest's ASSERT macros only work in functions returning void; the widget
  // name goes into the failure text.
  template <typename T>
  T* Child(QWidget& form, const char* name) {
    T* child = form.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
};

// The password is masked; an added account is saved on OK; a second one with
// the same name keeps the form open with the message; delete asks first.
TEST_F(AccountsFrmTest, VanAccountsAreAddedCheckedAndDeleted) {
  {
    // The inner block destroys this form before the next one opens, so the second half of the test
    // sees only what was stored.
    TSetXUVCFTPIDFrm form;
    ASSERT_TRUE(form.OpenVANAccounts("1"));
    EXPECT_EQ(Child<QLineEdit>(form, "PasswordEdit")->echoMode(), QLineEdit::Password);
    // isVisibleTo tells whether the widget would show if the form did, so the form itself need not
    // be shown.
    EXPECT_TRUE(Child<QLineEdit>(form, "SendIDEdit")->isVisibleTo(&form));
    Child<QPushButton>(form, "AddBtn")->click();
    EXPECT_EQ(Child<QLineEdit>(form, "PortEdit")->text(), "6600");
    EXPECT_TRUE(Child<QCheckBox>(form, "TXCBox")->isChecked());
    Child<QLineEdit>(form, "CNameEdit")->setText("Firm");
    Child<QLineEdit>(form, "LoginIDEdit")->setText("firm01");
    Child<QLineEdit>(form, "PasswordEdit")->setText("pw");
    // Adding again must keep the first account: the OK that follows finds the name Firm already
    // taken.
    Child<QPushButton>(form, "AddBtn")->click();
    Child<QLineEdit>(form, "CNameEdit")->setText("Firm");
    Child<QPushButton>(form, "OkBtn")->click();
    ASSERT_EQ(ui->Texts().size(), 1u);
    EXPECT_EQ(ui->Texts()[0], "送方(公司)名稱重複 !");
    EXPECT_NE(form.result(), QDialog::Accepted);
    // The refused form stays usable, so correcting the name and pressing OK again is enough to
    // save.
    Child<QLineEdit>(form, "CNameEdit")->setText("Second");
    Child<QLineEdit>(form, "LoginIDEdit")->setText("second01");
    Child<QPushButton>(form, "OkBtn")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
  TSetXUVCFTPIDFrm form;
  ASSERT_TRUE(form.OpenVANAccounts("1"));
  ASSERT_EQ(form.AccountCount(), 2);
  // Only the first account was given a password, so pw shows that the form opens on that account
  // and that masking leaves the stored text unchanged.
  EXPECT_EQ(Child<QLineEdit>(form, "PasswordEdit")->text(), "pw");
  // No leaves both accounts in place, then Yes takes the count from 2 to 1.
  ui->Answer(mrNo);
  Child<QPushButton>(form, "DeleteBtn")->click();
  EXPECT_EQ(form.AccountCount(), 2);
  ui->Answer(mrYes);
  Child<QPushButton>(form, "DeleteBtn")->click();
  EXPECT_EQ(form.AccountCount(), 1);
  TSetXUVCFTPIDFrm partners;
  // One account of kind 1 is still stored here, so a count of 0 shows that kind 4 has a list of
  // its own.
  ASSERT_TRUE(partners.OpenVANAccounts("4"));
  EXPECT_EQ(partners.AccountCount(), 0);
  EXPECT_FALSE(Child<QLineEdit>(partners, "SendIDEdit")->isVisibleTo(&partners));
}

// The GTM format is stored as its code: "保單" is "INS".
TEST_F(AccountsFrmTest, GtmAccountKeepsItsFileMode) {
  {
    TGTMSettingFrm form;
    Child<QPushButton>(form, "AddBtn")->click();
    Child<QLineEdit>(form, "CNameEdit")->setText("Insurer");
    auto* mode = Child<QComboBox>(form, "FileModeEdit");
    // Choosing by text keeps the test independent of the item order; findText gives -1 for an
    // unknown text, which would clear the choice.
    mode->setCurrentIndex(mode->findText("保單"));
    Child<QPushButton>(form, "OkBtn")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
  std::vector<AccountRecord> accounts;
  std::string error;
  ASSERT_TRUE(LoadAccounts("", "", accounts, error)) << error;
  ASSERT_EQ(accounts.size(), 1u);
  // Reads the stored value instead of the combo box, which would show the display text either way.
  EXPECT_EQ(accounts[0].Values["FileMode"], "INS");
  // This form loads its accounts when constructed, with no open call as the VAN form has; the
  // stored INS must turn back into the display text.
  TGTMSettingFrm again;
  EXPECT_EQ(Child<QComboBox>(again, "FileModeEdit")->currentText(), "保單");
}

// However the GTM form is left (Cancel, Esc, the title-bar close) the
// account being edited is saved, and a refused one keeps the form open;
// the VAN account form's Cancel drops the edit.
TEST_F(AccountsFrmTest, GtmAccountEditIsKeptOnEveryWayOut) {
  // All the ways take the common base form, and close() stands for the title bar.
  const std::vector<std::function<void(TAccountsFrm&)>> ways = {
      [this](TAccountsFrm& form) { Child<QPushButton>(form, "CancelBtn")->click(); },
      [](TAccountsFrm& form) { QTest::keyClick(&form, Qt::Key_Escape); },
      [](TAccountsFrm& form) { form.close(); },
  };
  int saved = 0;
  for (const auto& leave : ways) {
    TGTMSettingFrm form;
    // Without show() the later check that the form is no longer visible would pass whatever the
    // way out did.
    form.show();
    Child<QPushButton>(form, "AddBtn")->click();
    // The counter gives Insurer1, Insurer2 and Insurer3, since a repeated name would be refused
    // and the form would stay open.
    Child<QLineEdit>(form, "CNameEdit")->setText(QString("Insurer%1").arg(++saved));
    leave(form);
    EXPECT_FALSE(form.isVisible()) << saved;
  }
  std::vector<AccountRecord> accounts;
  std::string error;
  ASSERT_TRUE(LoadAccounts("", "", accounts, error)) << error;
  EXPECT_EQ(accounts.size(), 3u);
  {
    TGTMSettingFrm form;
    form.show();
    Child<QPushButton>(form, "AddBtn")->click();
    // Insurer1 was saved in the first round of the loop, so this edit is a duplicate and Esc must
    // be refused with one message.
    Child<QLineEdit>(form, "CNameEdit")->setText("Insurer1");
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(ui->Texts().size(), 1u);
  }
  TSetXUVCFTPIDFrm van;
  ASSERT_TRUE(van.OpenVANAccounts("1"));
  Child<QPushButton>(van, "AddBtn")->click();
  Child<QLineEdit>(van, "CNameEdit")->setText("Firm");
  Child<QPushButton>(van, "CancelBtn")->click();
  // The vector still holds the three GTM rows, so the empty result also depends on LoadAccounts
  // replacing its content.
  ASSERT_TRUE(LoadAccounts("1", "", accounts, error)) << error;
  EXPECT_TRUE(accounts.empty());
}

// The box for the remaining rows names the platform chosen.
TEST_F(AccountsFrmTest, PlatformChoiceNamesTheRemainingRows) {
  TSelectVANIDFrm form("2");
  EXPECT_EQ(form.ChosenVANID(), "2");
  EXPECT_EQ(Child<QCheckBox>(form, "AllCBox")->text(), "其餘未填者皆為汎宇");
  // setChecked emits toggled but not clicked, so the caption has to follow the button's state and
  // not just mouse clicks.
  Child<QRadioButton>(form, "TVRBtn")->setChecked(true);
  EXPECT_EQ(Child<QCheckBox>(form, "AllCBox")->text(), "其餘未填者皆為關貿");
  EXPECT_EQ(form.ChosenVANID(), "1");
  EXPECT_FALSE(form.ForAllEmpty());
}

// A start date that cannot be read keeps the form open with the message.
TEST_F(AccountsFrmTest, FillWithAnUnreadableDateSaysSo) {
  TxFillCustomerFrm form(Folder() + "work2/");
  // Month 13 and day 45 are both out of range, so the text has the shape of a date but cannot be
  // one.
  Child<QLineEdit>(form, "StartDateEdit")->setText("96/13/45");
  Child<QPushButton>(form, "OkBtn")->click();
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "開始的申請日期格式錯誤 !");
  EXPECT_NE(form.result(), QDialog::Accepted);
}

// The settings form offers the partner accounts only when a partner format
// is uploaded by the program.
TEST_F(AccountsFrmTest, SettingsOfferTheAccountForms) {
  Global.StartupComplete = true;
  // Must be written before the form is constructed. Both sea cargo switches start as No, which
  // leaves the partner button hidden at first.
  WriteFile("cfg/VYR.INI", "[System]\r\neTradeVANID=1\r\nDoSeaCargo=No\r\nSeaCargoByVYR=No\r\n");
  TeTradeSettingFrm form;
  EXPECT_TRUE(Child<QPushButton>(form, "SetUVCIDSBtn")->isVisibleTo(&form));
  auto* partners = Child<QPushButton>(form, "SetSeaCargoIDSBtn");
  EXPECT_FALSE(partners->isVisibleTo(&form));
  // A partner format alone is not enough; the button appears only once SeaCargoByVYRCBox is ticked
  // as well.
  Child<QCheckBox>(form, "KOVAPolicyCBox")->setChecked(true);
  EXPECT_FALSE(partners->isVisibleTo(&form));
  Child<QCheckBox>(form, "SeaCargoByVYRCBox")->setChecked(true);
  EXPECT_TRUE(partners->isVisibleTo(&form));
}

// The XML and its PDF stay; an extra file that cannot be copied keeps the
// form open with the file named.
TEST_F(AccountsFrmTest, LoadingOrderFilesKeepTheOrderAndItsPdf) {
  std::filesystem::create_directories(FolderPath() / "out");
  const std::string xml = WriteFile("out/SVT_1.xml", "<SO/>");
  const std::string pdf = WriteFile("out/SVT_1.PDF", "%PDF");
  // The first two files exist and gone.txt does not, which later makes the copy fail on exactly
  // that one.
  TSVTAddFilesFrm form(Folder() + "work/", {xml, pdf, Folder() + "gone.txt"});
  auto* list = Child<QListWidget>(form, "AddOneListBox");
  // Row 1 is the PDF, one of the two files that must be sent; the refusal leaves all three in the
  // list.
  list->setCurrentRow(1);
  Child<QPushButton>(form, "DelOneBtn")->click();
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "此檔案必須傳輸，不可刪除 !");
  EXPECT_EQ(form.Files.size(), 3u);
  Child<QPushButton>(form, "OkBtn")->click();
  ASSERT_EQ(ui->Texts().size(), 2u);
  EXPECT_EQ(ui->Texts()[1], Folder() + "gone.txt\r\n無法拷貝此檔案 !");
  EXPECT_NE(form.result(), QDialog::Accepted);
  // Clearing everything still spares the required pair, so the list goes from three files to the
  // XML and the PDF.
  Child<QPushButton>(form, "DeleteAllFilesSBtn")->click();
  EXPECT_EQ(form.Files, (std::vector<std::string>{xml, pdf}));
}

}  // namespace
}  // namespace vyr::test
