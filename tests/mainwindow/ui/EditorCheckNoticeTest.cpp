// F5 in the line-item editor over a declaration whose message has no layout:
// the check window, opened over the editor, sends the broker back to the
// main menu for the settings and the EDI system, which only it opens; with
// the other air message's layout in, the switch alone is to be changed.
#include <gtest/gtest.h>

#include <QAction>
#include <QPlainTextEdit>
#include <QTest>

#include <string>
#include <vector>

#include "common/Global.h"
#include "edi/flat/LayoutText.h"
#include "edi/flat/ui/LogicalCheckFrm.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "mainwindow/ui/DeclarationRoadSteps.h"

namespace vyr {
namespace {

class EditorCheckNoticeTest : public test::DeclarationRoadTest {
 protected:
  // I, then F5 in the editor: the lines of the check window's memo.
  QStringList CheckFromTheEditor(TVYRFrm& window) {
    QStringList lines;
    OnModal("EditBodyFrm", [&lines](QWidget& editor) {
      OnModal("LogicalCheckFrm", [&lines](QWidget& dialog) {
        auto& form = static_cast<TLogicalCheckFrm&>(dialog);
        form.FirstActivation();
        lines = form.findChild<QPlainTextEdit*>("ErrMemo")->toPlainText().split('\n', Qt::SkipEmptyParts);
        form.close();
      });
      // The editor's F5 command.
      auto* check = editor.findChild<QAction*>("DoLogicalCheck");
      ASSERT_NE(check, nullptr);
      EXPECT_EQ(check->shortcut(), QKeySequence(Qt::Key_F5));
      check->trigger();
      static_cast<TEditBodyFrm&>(editor).ExitSBtnClick();
    });
    QTest::keyClick(&window, Qt::Key_I);
    QTest::keyClick(&window, Qt::Key_Return);
    return lines;
  }
};

TEST_F(EditorCheckNoticeTest, F5InTheEditorSaysWhatToDoFromTheMainMenu) {
  TVYRFrm window;
  StartADeclaration(window, DataFolder() + "A1150001.DBD");
  if (HasFatalFailure()) return;
  ASSERT_FALSE(Global.Settings.On("AirEDIAMode"));

  // Neither air layout in: the layout is to be imported, from the main menu.
  QStringList lines = CheckFromTheEditor(window);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines.front().startsWith(QStringLiteral("沒有 [5105] 訊息的 EDI 轉換格式")))
      << lines.join('\n').toStdString();
  EXPECT_TRUE(
      lines.join('\n').contains(QStringLiteral("請由管理者回主選單畫面，在 [EDI 通關系統 (N)] 選此訊息")))
      << lines.join('\n').toStdString();
  EXPECT_EQ(
      lines.back(),
      QStringLiteral("再按 [匯入格式] 匯入此訊息的格式文字檔 (由您的 EDI 服務商或海關提供，本程式不附)。"));

  // The converted air message's layout in and the switch off: the switch is
  // named as the way, and nothing is said of importing.
  const LayoutImport imported = ImportLayoutText(
      {"::TYPE::EDI", "::Name::5105A", "::Title::AIR IMPORT", "::Remark::EDIApp",
       "::Body::", "5105A ,01,    10,\"Start\",\"\",     2,X,HD    , ,      ,      ,      ,     2, ,",
       "5105A ,01,    20,\"End\",\"\",     0,E,      , ,      ,      ,      ,      , ,", "::End::"},
      false);
  ASSERT_EQ(imported.Rows, 2);
  lines = CheckFromTheEditor(window);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.back(),
            QStringLiteral("要改用 [5105A] 訊息，請回主選單畫面，在 [設定] 選單的 [系統環境參數] "
                           "(Ctrl+V) 的 [EDI] 頁勾選 [使用轉型空運 EDI]。"));
  EXPECT_FALSE(lines.join('\n').contains(QStringLiteral("匯入格式"))) << lines.join('\n').toStdString();
  window.close();
}

}  // namespace
}  // namespace vyr
