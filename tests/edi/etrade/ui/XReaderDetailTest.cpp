/*
 * Drives the reply window over rows written straight into the message tables and checks what it
 * shows for the current reply. Each test stores a sent message M1, its replies in X001Base and
 * their detail rows, then builds the form, which fills its history grid while being constructed.
 * MsgID and SNo together tie a detail row to its reply. Moving the current cell of the history
 * grid then switches the memo, the number list and the panel. Tables and rows must therefore be in
 * place before the form is built.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <fstream>

#include "common/Global.h"
#include "common/system/SupportMail.h"
#include "edi/etrade/browser/SendLogQuery.h"
#include "edi/etrade/ui/XReaderFrm.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

class XReaderDetailTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WindowsPath = Folder();
    // These settings outlive a form, so they go back to their defaults here; otherwise a filter
    // set by an earlier test could hide M1.
    CurrentReplyListSettings() = {};
    for (const char* table :
         {"X000Base", "X001Base", "X901Base", "X901_2nd", "X901_3rd", "X901_4th", "X901_5th"})
      db->CreateTable(*TableCatalogue().Find(table));
  }

  // A sent message M1 with its replies of the kinds given, newest first.
  void SendLogWithReplies(std::initializer_list<const char*> kinds) {
    Global.X000BaseHasIsXMLEDI = true;
    AddRow("X000Base", {{"MsgID", "M1"}, {"XMode", "X401"}});
    // AddRow writes text only, so the date is added in a second pass as a date-time value. Edit
    // works on the row the table opens on, which is M1 because the log holds no other.
    Table log("X000Base");
    log.Open();
    log.Edit();
    log.FieldByName("SendDate").SetAsDateTime(EncodeDate(2026, 12, 3));
    log.Post();
    // SNo counts down from the number of kinds, so the first kind is the newest reply. With X402
    // and X903, X402 gets 2 and X903 gets 1, and detail rows must carry the same numbers to be
    // found.
    int sno = static_cast<int>(kinds.size());
    for (const char* kind : kinds)
      AddRow("X001Base", {{"MsgID", "M1"}, {"XMode", kind}, {"SNo", std::to_string(sno--)}});
  }

  // Appends one row with the values given as text, numbers such as SNo included. Columns not named
  // are left as Append made them.
  void AddRow(const char* table, std::vector<std::pair<const char*, std::string>> values) {
    Table rows(table);
    rows.Open();
    rows.Append();
    for (const auto& [field, value] : values) rows.FieldByName(field).SetAsString(value);
    rows.Post();
  }
};

// A notice shows its memo and declaration numbers; another reply hides them.
TEST_F(XReaderDetailTest, TheNoticeOfTheCurrentReplyShowsItsMemo) {
  Global.X000BaseHasIsXMLEDI = true;
  AddRow("X000Base", {{"MsgID", "M1"}, {"XMode", "X301"}});
  Table log("X000Base");
  log.Open();
  log.Edit();
  log.FieldByName("SendDate").SetAsDateTime(EncodeDate(2026, 12, 3));
  log.Post();
  AddRow("X001Base", {{"MsgID", "M1"}, {"XMode", "X901"}, {"SNo", "2"}});
  AddRow("X001Base", {{"MsgID", "M1"}, {"XMode", "X302"}, {"SNo", "1"}});
  AddRow("X901Base", {{"MsgID", "M1"}, {"SNo", "2"}, {"AppNo", "AA"}});
  AddRow("X901_3rd", {{"MsgID", "M1"}, {"SNo", "2"}, {"ItemNo", "3"}, {"Description", "held"}});
  AddRow("X901_5th", {{"MsgID", "M1"}, {"SNo", "2"}, {"AppNo", "CX/15/001/00001"}});
  TXReaderFrm form(nullptr);
  auto* history = form.findChild<QTableWidget*>("X001BaseDBGrid");
  auto* memo = form.findChild<QPlainTextEdit*>("X901_2ndMemo");
  auto* numbers = form.findChild<QComboBox*>("X901AppNoCBox");
  ASSERT_EQ(history->rowCount(), 2);
  // The notice is looked up by its text, so the test holds in either order of the history; with
  // two rows, 1 - notice is the other one.
  const int notice = history->item(0, 0)->text() == "X901" ? 0 : 1;
  history->setCurrentCell(notice, 0);
  EXPECT_FALSE(memo->isHidden());
  // The text comes from the X901_3rd row: a heading for the items, then item 3 padded with spaces
  // and its description.
  EXPECT_EQ(memo->toPlainText(),
            QString::fromUtf8("<< 表身項次回應狀況、錯誤代碼及說明 >>\n項次   3 說明：held"));
  // The one entry is the number from X901_5th; the AA of X901Base is not among them.
  ASSERT_EQ(numbers->count(), 1);
  EXPECT_EQ(numbers->currentText(), "CX/15/001/00001");
  history->setCurrentCell(1 - notice, 0);
  EXPECT_TRUE(memo->isHidden());
  EXPECT_EQ(numbers->count(), 0);
  // The test screen is narrower than 1024 pixels: the X302 panel spells its kind out.
  ASSERT_LT(QGuiApplication::primaryScreen()->geometry().width(), 1024);
  auto* kind = form.findChild<QLabel*>("KindLabel");
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->text(), "X 3 0 2");
}

// The panel of the current reply's kind shows its fields; the error grid
// lists the reply's errors whatever the current item; another reply's kind
// replaces the panel.
TEST_F(XReaderDetailTest, EachReplyKindHasItsPanel) {
  for (const char* table : {"X402Base", "X402_2nd", "X402_3rd", "X402_4th", "X903Base", "X903_2nd"})
    db->CreateTable(*TableCatalogue().Find(table));
  SendLogWithReplies({"X402", "X903"});
  AddRow("X402Base", {{"MsgID", "M1"}, {"SNo", "2"}, {"AppNo", "AA01"}});
  for (const char* item : {"1", "2"}) AddRow("X402_2nd", {{"MsgID", "M1"}, {"SNo", "2"}, {"ItemNo", item}});
  // Only item 2 has an error, so finding E2 while item 1 is current shows that the error grid does
  // not filter by item.
  AddRow("X402_3rd", {{"MsgID", "M1"}, {"SNo", "2"}, {"ItemNo", "2"}, {"ErrorCode", "E2"}});
  AddRow("X903Base", {{"MsgID", "M1"}, {"SNo", "1"}, {"GoodsAppNo", "BB02"}});
  AddRow("X903_2nd", {{"MsgID", "M1"}, {"SNo", "1"}, {"ErrorType", "id error"}});

  TXReaderFrm form(nullptr);
  auto* history = form.findChild<QTableWidget*>("X001BaseDBGrid");
  ASSERT_EQ(history->rowCount(), 2);
  history->setCurrentCell(0, 0);
  auto* panel = form.findChild<QWidget*>("X402Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->findChild<QLineEdit*>("AppNo")->text(), "AA01");
  auto* items = panel->findChild<QTableWidget*>("ItemGrid");
  auto* errors = panel->findChild<QTableWidget*>("ErrorGrid");
  // The errors are the reply's: every item shows them.
  ASSERT_EQ(items->rowCount(), 2);
  // Every error of the reply is listed, whichever item is current.
  for (const int item : {0, 1}) {
    items->setCurrentCell(item, 0);
    ASSERT_EQ(errors->rowCount(), 1);
    EXPECT_EQ(errors->item(0, 0)->text(), "E2");
  }
  EXPECT_TRUE(form.findChild<QPlainTextEdit*>("X901_2ndMemo")->isHidden());

  history->setCurrentCell(1, 0);
  // The X402 panel is no longer a child of the form, so the pointers taken from it above must not
  // be used from here on; panel is set anew.
  EXPECT_EQ(form.findChild<QWidget*>("X402Panel"), nullptr);
  panel = form.findChild<QWidget*>("X903Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->findChild<QLineEdit*>("GoodsAppNo")->text(), "BB02");
  auto* formatErrors = panel->findChild<QTableWidget*>("ErrorGrid");
  ASSERT_EQ(formatErrors->rowCount(), 1);
  // The stored code "id error" appears translated in the second column.
  EXPECT_EQ(formatErrors->item(0, 1)->text(), QString::fromUtf8("資料ID資料欄位錯誤"));
}

// The format-error panel's button mails the message with the reply's file.
TEST_F(XReaderDetailTest, FormatErrorPanelAsksForSupport) {
  for (const char* table : {"X903Base", "X903_2nd", "Company"})
    db->CreateTable(*TableCatalogue().Find(table));
  SendLogWithReplies({"X903"});
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before the form looks for it.
  std::ofstream(ToFsPath(Folder() + "x903.xml")) << "x";
  AddRow("X903Base", {{"MsgID", "M1"}, {"SNo", "1"}, {"XMLFile", Folder() + "x903.xml"}});
  Global.HelpMailByVYR = true;
  SupportMailForm mail;
  // The hook copies the mail into a local variable instead of opening a form. It refers to that
  // local, so it is taken out again right after the click.
  InstallSupportMailForm([&](const SupportMailForm& sent) { mail = sent; });
  TXReaderFrm form(nullptr);
  auto* button = form.findChild<QPushButton*>("X903HelpBtn");
  ASSERT_NE(button, nullptr);
  button->click();
  InstallSupportMailForm({});
  // The subject is Big5 while the literal here is UTF-8, hence the conversion; rfind from position
  // 0 tests the beginning only.
  EXPECT_EQ(Big5ToUtf8(mail.Subject).rfind("X903 錯誤需要支援", 0), 0u) << Big5ToUtf8(mail.Subject);
  ASSERT_EQ(mail.Attachments.size(), 1u);
  EXPECT_NE(mail.Attachments[0].find("x903.xml"), std::string::npos);
}

}  // namespace
}  // namespace vyr::test
