// The line-item editor's window offscreen over a small master form of the
// test's own: the size and the first column it opens at, and a close that
// leaves the grid's cell editor quietly.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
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
  void SetUp() override {
    ProgramTest::SetUp();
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

}  // namespace
}  // namespace vyr
