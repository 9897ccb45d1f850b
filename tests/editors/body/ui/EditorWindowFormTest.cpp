// The line-item editor's window offscreen over a small master form of the
// test's own: the size and the first column it opens at, and a close that
// leaves the grid's cell editor quietly.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QtGlobal>

#include <string>
#include <vector>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/MKGridEditor.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/body/ui/SmallItemForm.h"
#include "platform/db/Table.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// The warnings Qt prints while it lives.
class QtWarnings {
 public:
  QtWarnings() {
    caught_ = &texts_;
    previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
      if (type == QtWarningMsg && caught_ != nullptr) caught_->push_back(text.toStdString());
    });
  }
  ~QtWarnings() {
    qInstallMessageHandler(previous_);
    caught_ = nullptr;
  }
  bool Contains(const std::string& part) const {
    for (const std::string& text : texts_)
      if (text.find(part) != std::string::npos) return true;
    return false;
  }

 private:
  static inline std::vector<std::string>* caught_ = nullptr;
  std::vector<std::string> texts_;
  QtMessageHandler previous_ = nullptr;
};

class EditorWindowFormTest : public test::ProgramTest {
 protected:
  void TearDown() override {
    ForgetEditorWindowPlace();
    ProgramTest::TearDown();
  }
  void SetUp() override {
    ProgramTest::SetUp();
    ForgetEditorWindowPlace();
    test::BuildSmallItemWork(Folder());
    if (HasFatalFailure()) return;
    Table item("Item", Global.WorkDataPath);
    item.Open();
    for (const char* number : {"1", "2"}) {
      item.Append();
      item.FieldByName("F1").SetAsString(number);
      item.Post();
    }
  }
};

// The cell editor the view closed itself when the focus left it (here for
// the exit button) is not closed a second time as the editor closes.
TEST_F(EditorWindowFormTest, ClosingLeavesTheCellEditorQuietly) {
  QtWarnings warnings;
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  grid->SetSelectedIndex(1);
  if (grid->InplaceEditor() == nullptr) grid->edit(grid->currentIndex());
  ASSERT_NE(grid->InplaceEditor(), nullptr);
  grid->InplaceEditor()->setFocus();
  auto* exit = form.findChild<QPushButton*>("ExitSBtn");
  exit->setFocus();
  EXPECT_EQ(grid->InplaceEditor(), nullptr) << "the view closed it as the focus left";
  Global.WorkFileSlots[0].Modified = false;
  QTest::mouseClick(exit, Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(warnings.Contains("closeEditor")) << "an editor closed twice";
}

// The editor opens at the size it was left at; the column chosen last is
// chosen again, and the grid shows from its first column, not scrolled by a
// window that was not shown yet.
TEST_F(EditorWindowFormTest, ASecondOpeningKeepsTheSizeAndShowsTheFirstColumn) {
  {
    TEditBodyFrm form;
    TMKGrid* grid = test::OpenActiveEditor(form);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columnAt(0), 0);
    form.resize(760, 480);
    grid->SetSelectedIndex(6);
    Global.WorkFileSlots[0].Modified = false;
    form.ExitSBtnClick();
    ASSERT_FALSE(form.isVisible());
  }
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(form.size(), QSize(760, 480));
  EXPECT_EQ(grid->SelectedIndex(), 6);
  const QRect cell = grid->visualRect(grid->currentIndex());
  EXPECT_TRUE(grid->viewport()->rect().contains(cell)) << "the chosen cell is in view";
  // Scrolled no further than the chosen cell needs: the columns before it
  // that fit in front of it show.
  const int shownFrom = grid->columnAt(0);
  int needed = 0;
  for (int column = shownFrom; column <= 6; ++column) needed += grid->columnWidth(column);
  EXPECT_TRUE(shownFrom == 0 || needed + grid->columnWidth(shownFrom - 1) > grid->viewport()->width())
      << "shown from column " << shownFrom;
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// The first opening widens the window until every column shows, as far as
// the screen allows, and never below 800 pixels.
TEST(EditorWindowWidthTest, FitsTheColumnsWithinTheScreen) {
  struct Case {
    int form, grid, columns, scrollBar, screen, fitted;
  };
  for (const Case& c : {Case{800, 617, 828, 16, 1600, 1027},  // seven columns on a wide screen
                        Case{800, 617, 828, 16, 800, 800},    // the screen is the limit
                        Case{800, 617, 300, 16, 1600, 800},   // a few columns: the least width
                        Case{800, 617, 828, 16, 0, 1027}})    // no screen known
    EXPECT_EQ(FittedEditorWidth(c.form, c.grid, c.columns, c.scrollBar, c.screen), c.fitted)
        << c.columns << " on " << c.screen;
}

}  // namespace
}  // namespace vyr
