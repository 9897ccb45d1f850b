#include "edi/etrade/ui/SearchCustomerFrm.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "common/Global.h"
#include "common/search/SearchResults.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

class SearchCustomerFrmTest : public ProgramTest {};

// F1 opens the form's help page; a double click in either list chooses the
// customer of that line.
TEST_F(SearchCustomerFrmTest, HelpAndDoubleClickInEitherList) {
  Global.CustomerCodeWidth = 8;
  for (const char* listName : {"CustOneListBox", "CustAllListBox"}) {
    TSearchCustomerFrm form;
    form.SetCustomerList({"CAT      name", "BEE      other"});
    std::vector<int> pages;
    InstallHelpPageHook([&pages](int page) { pages.push_back(page); });
    QTest::keyClick(&form, Qt::Key_F1);
    InstallHelpPageHook(nullptr);
    EXPECT_EQ(pages, std::vector<int>{1225});
    auto* list = form.findChild<QListWidget*>(listName);
    list->setCurrentRow(1);
    emit list->itemDoubleClicked(list->item(1));
    EXPECT_EQ(form.result(), QDialog::Accepted) << listName;
    EXPECT_EQ(form.CustomerCode, "BEE") << listName;
  }
}

// A search starts after the selected line, also one picked by hand, and
// wraps to the top; a new text starts it at the top.
TEST_F(SearchCustomerFrmTest, SearchStartsAfterTheSelectedLine) {
  Global.CustomerCodeWidth = 4;
  TSearchCustomerFrm form;
  form.SetCustomerList({"AB1  one", "AB2  two", "AB3  three", "CD4  four"});
  auto* names = form.findChild<QListWidget*>("CustOneListBox");
  auto* edit = form.findChild<QLineEdit*>("SearchEdit");
  auto* search = form.findChild<QPushButton*>("SearchBtn");
  QTest::keyClicks(edit, "ab");
  names->setCurrentRow(1);
  const struct {
    const char* Typed;  // nullptr: the text stays
    int Picked;         // -1: no line picked by hand
    int Found;          // -1: "沒有找到 !"
  } steps[] = {{nullptr, -1, 2}, {nullptr, -1, 0}, {nullptr, 2, 0}, {"x", -1, -1}, {nullptr, 2, -1}};
  for (const auto& step : steps) {
    if (step.Typed) QTest::keyClicks(edit, step.Typed);
    if (step.Picked >= 0) names->setCurrentRow(step.Picked);
    const std::size_t messages = ui->Texts().size();
    search->click();
    if (step.Found < 0) {
      ASSERT_EQ(ui->Texts().size(), messages + 1);
      EXPECT_EQ(ui->Texts().back(), "沒有找到 !");
    } else {
      EXPECT_EQ(names->currentRow(), step.Found);
    }
  }
  // A new text searches from the top, not after the selected line 2.
  edit->clear();
  QTest::keyClicks(edit, "AB");
  search->click();
  EXPECT_EQ(names->currentRow(), 0);
}

}  // namespace
}  // namespace vyr::test
