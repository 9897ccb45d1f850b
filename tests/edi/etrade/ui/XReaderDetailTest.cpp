#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "common/Global.h"
#include "edi/etrade/browser/SendLogQuery.h"
#include "edi/etrade/ui/XReaderFrm.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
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
    CurrentReplyListSettings() = {};
    for (const char* table :
         {"X000Base", "X001Base", "X901Base", "X901_2nd", "X901_3rd", "X901_4th", "X901_5th"})
      db->CreateTable(*TableCatalogue().Find(table));
  }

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
  const int notice = history->item(0, 0)->text() == "X901" ? 0 : 1;
  history->setCurrentCell(notice, 0);
  EXPECT_FALSE(memo->isHidden());
  EXPECT_EQ(memo->toPlainText(),
            QString::fromUtf8("<< 表身項次回應狀況、錯誤代碼及說明 >>\n項次   3 說明：held"));
  ASSERT_EQ(numbers->count(), 1);
  EXPECT_EQ(numbers->currentText(), "CX/15/001/00001");
  history->setCurrentCell(1 - notice, 0);
  EXPECT_TRUE(memo->isHidden());
  EXPECT_EQ(numbers->count(), 0);
}

}  // namespace
}  // namespace vyr::test
