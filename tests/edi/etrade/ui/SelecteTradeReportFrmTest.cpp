/*
 * Tests the report of replies to sent messages, from the selection form to the prepared pages. The
 * fixture fills a send log for two customers in December 2026, and the expected page counts, dates
 * and messages all follow from those rows. One test goes through the reply window's print button
 * and two nested modal windows, the other reads Choice() and calls PrepareDocument directly while
 * it changes the controls.
 */
#include "edi/etrade/ui/SelecteTradeReportFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "common/Global.h"
#include "edi/etrade/ui/XReaderFrm.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

// A send log of approved messages of two customers in the main database.
class SelecteTradeReportFrmTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WindowsPath = Global.ProgramPath = Folder();
    Global.X000BaseHasCustomer = Global.X000BaseHasVANID = Global.X000BaseHasIsXMLEDI = true;
    // These settings are shared state outside the form, so they are reset to keep one test's
    // choices out of the next.
    CurrentReplyListSettings() = {};
    for (const char* table : {"X000Base", "X001Base", "Customer"})
      db->CreateTable(*TableCatalogue().Find(table));
    Table customers("Customer");
    customers.Open();
    for (const char* code : {"C1", "C2"}) {
      customers.Append();
      customers.FieldByName("Code").SetAsString(code);
      customers.FieldByName("CName").SetAsString(std::string("name of ") + code);
      customers.Post();
    }
    Table log("X000Base");
    log.Open();
    // Days 1 and 2 go to C1 and day 3 to C2, so a report with a page per customer has two pages,
    // not three.
    for (int day = 1; day <= 3; ++day) {
      log.Append();
      log.FieldByName("MsgID").SetAsString("M" + std::to_string(day));
      log.FieldByName("Customer").SetAsString(day == 3 ? "C2" : "C1");
      log.FieldByName("VANID").SetAsString("1");
      log.FieldByName("Result").SetAsString("Y");
      log.FieldByName("XMode").SetAsString("X101");
      log.FieldByName("RXMode").SetAsString("X102");
      log.FieldByName("SendDate").SetAsDateTime(EncodeDate(2026, 12, day));
      log.Post();
    }
  }
};

// The reply window's print button opens the selection with the current
// row's customer; OK previews the report of that customer.
TEST_F(SelecteTradeReportFrmTest, PrintButtonPreviewsEveryCustomersReport) {
  TXReaderFrm reader(nullptr);
  auto* printBtn = reader.findChild<QPushButton*>("PrintBtn");
  ASSERT_NE(printBtn, nullptr);
  EXPECT_FALSE(printBtn->isHidden());
  std::string customer;
  int pages = 0;
  QString previewTitle;
  // Queued before the click because the click blocks in the selection's modal loop, where this
  // runs. Capturing by reference works since the click returns before the locals go out of scope.
  QTimer::singleShot(0, [&] {
    auto* select = qobject_cast<TSelecteTradeReportFrm*>(QApplication::activeModalWidget());
    if (select == nullptr) return;
    customer = select->Choice().Customer;
    ReportDocument document;
    // Prepares the document a second way, beside the OK button, because the page count can't be
    // read from the preview.
    if (select->PrepareDocument(document)) pages = static_cast<int>(document.Pages.size());
    // Must be queued before OK is clicked: OK blocks in the preview, and this closes it from
    // inside the preview's own event loop.
    QTimer::singleShot(0, [&] {
      if (QWidget* preview = QApplication::activeModalWidget()) {
        previewTitle = preview->windowTitle();
        preview->close();
      }
    });
    select->findChild<QPushButton*>("OKBtn")->click();
    // Reached once the preview is closed; it makes sure the selection ends too, so that the print
    // button's click can return.
    select->reject();
  });
  printBtn->click();
  EXPECT_EQ(customer, "");  // every customer until one is picked
  EXPECT_EQ(pages, 2);      // a page per customer
  // A title was read, so OK did open a preview window.
  EXPECT_FALSE(previewTitle.isEmpty());
}

TEST_F(SelecteTradeReportFrmTest, ChoiceFromTheControlsAndNoRows) {
  TSelecteTradeReportFrm form("C2", "");
  // The handed-in customer is shown, but the report covers every customer
  // until one is picked.
  auto* allCustomers = form.findChild<QCheckBox*>("AllCustomerCBox");
  auto* customers = form.findChild<QComboBox*>("CustomerCBox");
  EXPECT_TRUE(allCustomers->isChecked());
  EXPECT_TRUE(customers->currentText().startsWith("C2"));
  EXPECT_EQ(form.Choice().Customer, "");
  // Qt emits activated for a choice made by the user, not for a change of index from code, so the
  // test emits it to act as the user's pick.
  emit customers->activated(customers->currentIndex());
  EXPECT_FALSE(allCustomers->isChecked());
  EXPECT_EQ(form.Choice().Customer, "C2");
  EXPECT_EQ(form.Choice().StartDate, EncodeDate(2026, 12, 1));  // the first of this month
  // Without sea cargo the policy reply box is hidden but still counts.
  WriteFile("VYR.INI", "[System]\r\nDoSeaCargo=No\r\n");
  {
    TSelecteTradeReportFrm noSeaCargo("C2", "");
    EXPECT_TRUE(noSeaCargo.findChild<QCheckBox*>("XS02CBox")->isHidden());
    EXPECT_TRUE(noSeaCargo.Choice().ReplyXS02);
  }
  // Ticking the box again overrides the customer picked before, although that pick is what had
  // cleared it.
  form.findChild<QCheckBox*>("AllCustomerCBox")->setChecked(true);
  EXPECT_EQ(form.Choice().Customer, "");
  ReportDocument document;
  ASSERT_TRUE(form.PrepareDocument(document));
  EXPECT_EQ(document.Pages.size(), 2u);  // a page per customer
  // Without paging, both customers share one page: the same three rows now give 1 page instead of
  // 2.
  form.findChild<QCheckBox*>("PagedCBox")->setChecked(false);
  ASSERT_TRUE(form.PrepareDocument(document));
  EXPECT_EQ(document.Pages.size(), 1u);
  // Choosing November moves the range to end on the 30th, the month's last day. The log's rows all
  // lie in December, so nothing matches and the form reports it instead of giving an empty
  // document.
  form.ChooseMonth(11);
  EXPECT_EQ(form.Choice().EndDate, EncodeDate(2026, 11, 30));
  EXPECT_FALSE(form.PrepareDocument(document));
  EXPECT_EQ(ui->Texts().back(), "沒有符合條件的資料！");
}

}  // namespace
}  // namespace vyr::test
