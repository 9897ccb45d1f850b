// The body transfer window offscreen, reached from the line-item editor's
// Alt+F8 over the starter form's work tables.
#include "editors/bodytools/ui/CopyXNo2Frm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "common/Global.h"
#include "editors/StarterWork.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "platform/db/Table.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class CopyXNo2FrmTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    test::AddStarterItems({"1", "2"});
    Global.XNoMap2Found = true;  // the trade-facilitation commands show
    hooks.Install(&BodyToolHooks::TradeItemTransfer, RunCopyXNo2Form);
  }
  test::ScopedHooks hooks;
};

TEST_F(CopyXNo2FrmTest, TheItemsTakeTheCertificateRowsOrAreOnlyEmptied) {
  TEditBodyFrm editor;
  ASSERT_TRUE(editor.LoadLayoutTables());
  editor.show();
  QAction* command = editor.findChild<QAction*>("eTradeCopyItem");
  ASSERT_NE(command, nullptr);
  ASSERT_TRUE(command->isEnabled());
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->objectName(), "CopyXNo2Frm");
    // The items are the target: their own button is off, the certificate
    // items are the source, and the certificate options do not show.
    EXPECT_FALSE(dialog->findChild<QRadioButton*>("ItemRBtn")->isEnabled());
    EXPECT_TRUE(dialog->findChild<QRadioButton*>("eTradeRBtn")->isChecked());
    EXPECT_FALSE(dialog->findChild<QCheckBox*>("X101ItemCBox")->isVisibleTo(dialog));
    // Into the items the other-language goods name may precede the goods
    // names; the seller's part number and the big totals are for certificates.
    auto* namePrefix = dialog->findChild<QCheckBox*>("F4IncludeENGCBox");
    EXPECT_TRUE(namePrefix->isVisibleTo(dialog));
    EXPECT_EQ(namePrefix->text(), QString::fromUtf8("貨品名稱前面加英文貨名"));
    EXPECT_FALSE(dialog->findChild<QCheckBox*>("F4IncludeF3CBox")->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->findChild<QCheckBox*>("BigTotalCBox")->isEnabled());
    dialog->findChild<QCheckBox*>("DefaultCBox")->setChecked(false);
    dialog->findChild<QCheckBox*>("ClearCBox")->setChecked(true);
    dialog->findChild<QPushButton*>("OKBtn")->click();
  });
  command->trigger();
  Table item("Item", Global.WorkDataPath);
  item.Open();
  EXPECT_EQ(item.RecordCount(), 0);
}

}  // namespace
}  // namespace vyr
