#include "edi/etrade/ui/SearchCustomerFrm.h"

#include <gtest/gtest.h>

#include <QListWidget>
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

}  // namespace
}  // namespace vyr::test
