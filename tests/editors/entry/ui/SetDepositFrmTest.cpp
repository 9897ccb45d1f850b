// The import duty deposit dialog over the starter import master form's
// header, opened from the line-item editor's menu entry.
#include "editors/entry/ui/SetDepositFrm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "editors/StarterWork.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class SetDepositFrmTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
  }
  void SetFI59(int parameter) {
    Table codes("CB2F0", Global.WorkMainPath);
    codes.Open();
    ASSERT_TRUE(codes.Locate("Code", {Variant("FI59")}));
    codes.Edit();
    codes.FieldByName("FieldNo").SetAsInteger(parameter);
    codes.FieldByName("DoIt").SetAsBoolean(true);
    codes.Post();
  }
  void Write(int entryNo, const std::string& text) {
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    WriteEntryField(entry, entryNo, text);
  }
  std::string Read(int entryNo) {
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    return ReadEntryField(entry, entryNo);
  }
  static void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    Q_EMIT edit->editingFinished();
  }
};

// A stored deposit in parentheses shows as a whole money text and is not
// written again unchanged; a typed amount is cut to a whole number when
// left and stored so; a changed deposit is marked by FI59 (12: "押" padded
// to 12 bytes); the lock of entry 10071 "1" shows ticked and is stored "Y".
TEST_F(SetDepositFrmTest, AmountsShowWholeAndOnlyChangedOnesAreWritten) {
  SetFI59(12);
  const int duty = Global.Roles.EntryField("EY69"), deposit = Global.Roles.EntryField("ED11"),
            totalDeposit = Global.Roles.EntryField("ED13");
  ASSERT_GT(duty, 0);
  ASSERT_GT(deposit, 0);
  ASSERT_GT(totalDeposit, 0);
  Write(deposit, "(1234)");
  Write(10071, "1");
  TSetDepositFrm form;
  auto* dutyEdit = form.findChild<QLineEdit*>("EY69Edit");
  auto* depositEdit = form.findChild<QLineEdit*>("ED11Edit");
  auto* totalEdit = form.findChild<QLineEdit*>("ED13Edit");
  ASSERT_NE(dutyEdit, nullptr);
  ASSERT_NE(depositEdit, nullptr);
  ASSERT_NE(totalEdit, nullptr);
  EXPECT_EQ(depositEdit->text(), QString("        1,234"));
  EXPECT_TRUE(form.findChild<QCheckBox*>("LockDepositCBox")->isChecked());
  form.show();
  Type(dutyEdit, "1234.9");
  EXPECT_EQ(dutyEdit->text().trimmed(), QString("1,234"));
  Type(totalEdit, "567");
  form.OKBtnClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(Trim(Read(deposit)), "(1234)") << "an unchanged amount is not rewritten";
  EXPECT_EQ(Trim(Read(duty)), "1,234");
  EXPECT_EQ(Read(totalDeposit), "押       567"_b5);
  EXPECT_EQ(Read(totalDeposit).size(), 12u);
  EXPECT_EQ(Trim(Read(10071)), "Y");
}

// The line-item editor's "顯示進口押款金額" opens the dialog for an import;
// OK there changes the file.
TEST_F(SetDepositFrmTest, TheLineItemEditorOpensItForImports) {
  TEditBodyFrm editor;
  ASSERT_TRUE(editor.LoadLayoutTables());
  editor.show();
  auto* entry = editor.findChild<QAction*>("ShowDepositMenuItem");
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isVisible());
  Global.WorkFileSlots[0].Modified = false;
  std::string shown;
  QTimer::singleShot(0, [&shown] {
    if (QWidget* window = QApplication::activeModalWidget()) {
      shown = window->objectName().toStdString();
      if (auto* ok = window->findChild<QPushButton*>("OKBtn")) ok->click();
    }
  });
  entry->trigger();
  EXPECT_EQ(shown, "SetDepositFrm");
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  Global.WorkFileSlots[0].Modified = false;
  editor.close();
}

}  // namespace
}  // namespace vyr
