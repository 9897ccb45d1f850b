/*
 * Checks that a search window's requests to edit a row or view a memo open the right modal form.
 * The fixture installs the hooks over freshly created tables; a test then fires a request, and
 * FormOf reads the name of the form that appears and closes it so that the call can return.
 */
#include "refdata/ui/RefDataForms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "common/Global.h"
#include "common/search/SearchResults.h"
#include "refdata/RefdataTestSupport.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

class RefDataFormsHookTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WorkDataPath = Folder();
    CreateCatalogued(*db, {"CCCode", "CCCName", "Customer", "DBIndex"});
    InstallRefDataForms();
  }
  void TearDown() override {
    // Hooks live outside the fixture, so one left installed would still open these forms in later
    // tests.
    InstallSearchRowEditHook(nullptr);
    InstallSearchMemoViewHook(nullptr);
    MainDatabaseTest::TearDown();
  }
  // The object name of the modal form a call shows (closed at once).
  QString FormOf(const std::function<void()>& call) {
    QString name;
    // Queued before the call, because a modal form blocks in its own event loop and the timer
    // fires inside that loop. Without a modal form the name stays empty.
    QTimer::singleShot(0, [&] {
      if (QWidget* form = QApplication::activeModalWidget()) {
        name = form->objectName();
        form->close();
      }
    });
    call();
    return name;
  }
};

TEST_F(RefDataFormsHookTest, SearchRowsOpenTheirEditors) {
  SearchEditRequest tariff;
  tariff.Editor = SearchRowEditor::Tariff;
  tariff.KeyText = ValidTariffCode("0101210000");
  EXPECT_EQ(FormOf([&] { EXPECT_FALSE(RunSearchRowEditor(tariff)); }), "SetCCCodeFrm");
  SearchEditRequest code;
  code.Editor = SearchRowEditor::CodeDatabase;
  code.Table = "Customer";
  code.KeyFieldName = "Code";
  EXPECT_EQ(FormOf([&] { EXPECT_FALSE(RunSearchRowEditor(code)); }), "DBaseAddFrm");
  SearchEditRequest firm;
  firm.Editor = SearchRowEditor::DomesticFirm;
  EXPECT_EQ(FormOf([&] { EXPECT_FALSE(RunSearchRowEditor(firm)); }), "EditTWCOFrm");
  firm.Editor = SearchRowEditor::ForeignFirm;
  EXPECT_EQ(FormOf([&] { EXPECT_FALSE(RunSearchRowEditor(firm)); }), "EditUNCOFrm");
  EXPECT_EQ(FormOf([] { ShowSearchMemo("memo", 400); }), "EditMemoFrm");
}

}  // namespace
}  // namespace vyr::test
