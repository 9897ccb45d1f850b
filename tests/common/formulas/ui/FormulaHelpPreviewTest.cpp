/*
 * Opens the help preview and checks its page count from a timer, which is queued beforehand
 * because the preview call returns only after its window is closed; the timer closes it, and
 * without that the test would hang.
 */
#include "common/formulas/ui/FormulaHelpPreview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "platform/report/ui/ReportPreviewFrm.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class FormulaHelpPreviewTest : public test::ProgramTest {};

TEST_F(FormulaHelpPreviewTest, ThePreviewShowsTheHelpPages) {
  int shownPages = 0;
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* preview = qobject_cast<ReportPreviewFrm*>(widget); preview && preview->isVisible()) {
        shownPages = preview->PageCount();
        preview->close();
        return;
      }
    }
  });
  PreviewFormulaHelp();
  EXPECT_GT(shownPages, 5);
}

}  // namespace
}  // namespace vyr
