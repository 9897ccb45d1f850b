/*
 * Opens the logical check with F5 and from its menu entries, while a hook stands in for the
 * conversion, records the message code and returns one fixed error. ExpectCheckWindow has to be
 * called before the key or the trigger, since it only queues the callback that copies the memo
 * into shown and closes the modal window. The tests then compare the recorded codes and the text
 * shown.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest/QTest>

#include "common/Global.h"
#include "edi/flat/FlatConversion.h"
#include "edi/flat/ui/LogicalCheckFrm.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/text/TextCodec.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class LogicalCheckEntryTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WindowsPath = Folder();
    window.State().TableNameLabel = "FORM";
    Global.LoggedIn = true;
    Global.CanEDI = true;
    hooks.Install(&FlatConversionHooks::CheckAndConvertMessage, [this](const std::string& code) {
      codes.push_back(code);
      FlatCheckRun run;
      run.Messages = {"5105A901：[空白] 資料錯誤 !"_b5};
      return run;
    });
  }
  // Closes the modal window that opens and tells what its memo showed.
  void ExpectCheckWindow() {
    QTimer::singleShot(0, [this] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->objectName(), "LogicalCheckFrm");
      // The check runs once, whether its start-up timer came first or not.
      static_cast<TLogicalCheckFrm*>(dialog)->FirstActivation();
      auto* memo = dialog->findChild<QPlainTextEdit*>("ErrMemo");
      ASSERT_NE(memo, nullptr);
      shown = memo->toPlainText();
      dialog->close();
    });
  }
  test::ScopedHooks hooks;
  std::vector<std::string> codes;
  QString shown;
  // Declared last and so destroyed first, while the hooks and the codes they write to still exist.
  // It is also built before SetUp runs, so SetUp can fill its state.
  TVYRFrm window;
};

TEST_F(LogicalCheckEntryTest, F5WithADataFileOpensTheCheckWindow) {
  Global.OpenDataBareName = "DECL1";
  Global.DataIEType = Global.IEType = "I";
  ExpectCheckWindow();
  QTest::keyClick(&window, Qt::Key_F5);
  // Stays empty if no window opened or it had no memo, because a failed ASSERT in the callback
  // ends only the callback, not the test.
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_EQ(codes, (std::vector<std::string>{"5105S"}));
  EXPECT_EQ(shown, QString::fromUtf8("5105A901：[空白] 資料錯誤 !"));
}

TEST_F(LogicalCheckEntryTest, BothMenuEntriesRunTheCheckAndWarnWithoutADataFile) {
  for (const char* name : {"MenuLogicalCheck1", "MenuLogicalCheck2"}) {
    QAction* entry = window.MenuEntry(name);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled()) << name;
    EXPECT_TRUE(entry->text().endsWith("F5")) << name;
  }
  window.MenuEntry("MenuLogicalCheck2")->trigger();
  // Without a data file the trigger must stop at the warning, before the hook is reached.
  EXPECT_TRUE(codes.empty());
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "資料檔尚未載入 !");
  Global.OpenDataBareName = "DECL1";
  ExpectCheckWindow();
  window.MenuEntry("MenuLogicalCheck1")->trigger();
  // One code in total: the earlier trigger added none, so this one comes from MenuLogicalCheck1.
  EXPECT_EQ(codes.size(), 1u);
}

}  // namespace
}  // namespace vyr
