// The header editor's list and search dialogs over their keys: Alt+O and
// Alt+X answer also while an edit box has the focus.
#include "editors/entry/ui/EntryChoiceFrms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "support/TestServices.h"

namespace vyr {
namespace {

class EntryChoiceFrmsTest : public test::ProgramTest {};

TEST_F(EntryChoiceFrmsTest, AltOAndAltXAnswerFromTheEditBoxes) {
  struct Case {
    EntryChoiceDialog Kind;
    const char* Edit;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    // Minus one marks a case in which the dialog must stay open. It cannot be mistaken for a
    // dialog result, as QDialog::Rejected is 0 and QDialog::Accepted is 1.
    int Result;
    // Compared just for accepted cases; in the other rows the value plays no part.
    int Code;
  };
  const Case cases[] = {
      {EntryChoiceDialog::Switch, "DataEdit", Qt::Key_O, Qt::AltModifier, QDialog::Accepted, 4},
      {EntryChoiceDialog::Switch, "DataEdit", Qt::Key_X, Qt::AltModifier, QDialog::Rejected, 4},
      {EntryChoiceDialog::SortAndSearch, "DataSearchEdit", Qt::Key_O, Qt::AltModifier, QDialog::Accepted, -1},
      {EntryChoiceDialog::SortAndSearch, "DataSearchEdit", Qt::Key_X, Qt::AltModifier, QDialog::Rejected, 4},
      {EntryChoiceDialog::SearchData, "DataSearchEdit", Qt::Key_O, Qt::AltModifier, QDialog::Accepted, -1},
      {EntryChoiceDialog::SearchData, "DataSearchEdit", Qt::Key_X, Qt::AltModifier, QDialog::Rejected, 4},
      // With another modifier held the key does nothing and types nothing.
      {EntryChoiceDialog::SearchData, "DataSearchEdit", Qt::Key_O, Qt::AltModifier | Qt::ControlModifier, -1,
       4},
  };
  for (const Case& c : cases) {
    TEntryChoiceFrm form(c.Kind);
    auto* edit = form.findChild<QLineEdit*>(c.Edit);
    ASSERT_NE(edit, nullptr) << c.Edit;
    QString typed;
    bool open = false;
    // exec() blocks until the dialog closes, so the keys are queued first and sent from the
    // dialog's own event loop.
    QTimer::singleShot(0, [&] {
      edit->setFocus();
      QTest::keyClicks(edit, "AB");
      QTest::keyClick(edit, c.Key, c.Modifiers);
      // Read after the shortcut, so a letter that slipped into the box would show, as ABO instead
      // of AB.
      typed = edit->text();
      open = form.isVisible();
      // Without this the stay-open case would leave exec() waiting for good.
      if (open) form.reject();
    });
    const int result = form.exec();
    EXPECT_EQ(typed, "AB") << c.Edit << " " << c.Key;
    // Here the result comes from the test's own reject(), so it says nothing about the key.
    if (c.Result < 0) {
      EXPECT_TRUE(open) << "the dialog stays open";
      continue;
    }
    EXPECT_EQ(result, c.Result) << c.Edit << " " << c.Key;
    if (c.Result == QDialog::Accepted) {
      EXPECT_EQ(form.Choice.Code, c.Code);
    }
  }
}

}  // namespace
}  // namespace vyr
