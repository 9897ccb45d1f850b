#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "edi/etrade/browser/MessageDeletion.h"
#include "edi/etrade/ui/XReaderDeleteOptionFrm.h"
#include "edi/etrade/ui/XReaderFrm.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

TEST(XReaderDeleteOptionTest, ProposesTheLastDayOfTheMonthBeforeThePreviousOne) {
  struct Case {
    TDateTime Today, Proposed;
  };
  const Case cases[] = {
      {EncodeDate(2026, 12, 12), EncodeDate(2026, 10, 31)},
      {EncodeDate(2026, 1, 15), EncodeDate(2025, 11, 30)},
      {EncodeDate(2024, 3, 31), EncodeDate(2024, 1, 31)},
      {EncodeDate(2024, 4, 1), EncodeDate(2024, 2, 29)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TXReaderDeleteOptionFrm::ProposedLastDay(c.Today), c.Proposed) << DateToDisplayText(c.Today);
}

// The date edit sits in the gap of its choice's caption, so that the choice
// reads as one sentence; the science park's backup choice stays hidden.
TEST(XReaderDeleteOptionTest, TheDateSitsInTheGapOfItsCaption) {
  TXReaderDeleteOptionFrm options;
  auto* choice = options.findChild<QRadioButton*>("DateRBtn");
  auto* date = options.findChild<QLineEdit*>("DateEdit");
  ASSERT_TRUE(choice && date);
  EXPECT_EQ(date->parentWidget(), choice);
  const QFontMetrics metrics(choice->font());
  EXPECT_GE(date->x(), metrics.horizontalAdvance(QString::fromUtf8("刪除申請日期在")));
  EXPECT_LT(date->x() + date->width(), metrics.horizontalAdvance(choice->text()) + 40);
  EXPECT_GE(date->width(), metrics.horizontalAdvance("115/10/31"));
  EXPECT_TRUE(options.findChild<QRadioButton*>("BackupRBtn")->isHidden());
  EXPECT_TRUE(options.findChild<QLineEdit*>("BackupDateEdit")->isHidden());
}

class XReaderDeleteByChoiceTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WindowsPath = Folder();
    Global.X000BaseHasIsXMLEDI = true;
    CurrentReplyListSettings() = {};
    for (const char* table : {"X000Base", "X001Base"}) db->CreateTable(*TableCatalogue().Find(table));
    Table log("X000Base");
    log.Open();
    for (int day = 1; day <= 3; ++day) {
      log.Append();
      log.FieldByName("MsgID").SetAsString("M" + std::to_string(day));
      log.FieldByName("XMode").SetAsString("X301");
      log.FieldByName("SendDate").SetAsDateTime(EncodeDate(2026, 12, day));
      log.Post();
    }
  }
};

// The date choice needs a date; OK then keeps it and the window deletes every
// message applied for up to that day.
TEST_F(XReaderDeleteByChoiceTest, TheDateChoiceDeletesUpToTheDay) {
  TXReaderDeleteOptionFrm options;
  options.SelectChoice(ReplyDeleteChoice::UpToDate);
  auto* date = options.findChild<QLineEdit*>("DateEdit");
  date->setText("abc");
  options.OKBtnClick();
  EXPECT_EQ(options.result(), QDialog::Rejected);
  EXPECT_FALSE(ui->Messages().empty());
  date->setText(QtFromBig5(DateToDisplayText(EncodeDate(2026, 12, 2))));
  options.OKBtnClick();
  EXPECT_EQ(options.result(), QDialog::Accepted);
  EXPECT_EQ(options.ChosenDate(), EncodeDate(2026, 12, 2));

  TXReaderFrm form(nullptr);
  ASSERT_EQ(form.Listing().Rows.size(), 3u);
  form.DeleteByChoice(options.Choice(), options.ChosenDate());
  ASSERT_EQ(form.Listing().Rows.size(), 1u);
  EXPECT_EQ(form.Listing().Rows[0].MsgID, "M3");
  // Each message deleted, then every message table compacted.
  ASSERT_EQ(form.DeleteSteps.size(), 2 + MessageTables().size());
  EXPECT_EQ(form.DeleteSteps[1], "M2 2 / 2");
  EXPECT_EQ(form.DeleteSteps.back(), Utf8ToBig5("壓縮資料檔 VS02Base"));
}

// Reading replies and filling the log's customers are the menu's own in the
// trade window too; the fill shows only for a log that has the columns.
TEST_F(XReaderDeleteByChoiceTest, TheMenuReadsRepliesAndFillsCustomers) {
  for (const bool columns : {false, true}) {
    Global.X000BaseHasCustomer = columns;
    TXReaderFrm form(nullptr);
    auto* read = form.findChild<QAction*>("ReadMenuItem");
    auto* fill = form.findChild<QAction*>("FillCustomerMenuItem");
    ASSERT_TRUE(read && fill);
    EXPECT_EQ(read->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    EXPECT_EQ(fill->isVisible(), columns);
  }
}

// Alt+R, named in the read item's caption, reads the replies also while the
// read button is greyed for want of an account.
TEST_F(XReaderDeleteByChoiceTest, AltRReadsTheRepliesWithoutAnAccount) {
  TXReaderFrm form(nullptr);
  auto* button = form.findChild<QPushButton*>("ReadASKBtn");
  ASSERT_NE(button, nullptr);
  ASSERT_FALSE(button->isEnabled());
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.LastFetch.LastReceiveCode = -99;
  QTest::keyClick(&form, Qt::Key_R, Qt::AltModifier);
  EXPECT_NE(form.LastFetch.LastReceiveCode, -99);
  form.close();
}

}  // namespace
}  // namespace vyr::test
