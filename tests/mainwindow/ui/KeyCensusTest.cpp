// One owner for every key: no window the walks open on a new data file, nor
// any screen of the line-item editor (the grid, the import, export and
// other types' declaration screens, each with and without the tariff
// notice), gives one key to two visible, enabled owners at once, which Qt
// would leave to neither; also where the master form names its fields with
// an "&", as the trade term "C&F".
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <iostream>
#include <string>
#include <vector>

#include "common/Global.h"
#include "mainwindow/ui/FirstStartFixture.h"
#include "mainwindow/ui/ProgramWiring.h"
#include "mainwindow/ui/WalkedWindows.h"
#include "platform/db/Table.h"
#include "platform/db/Variant.h"
#include "support/KeyOwners.h"

namespace vyr {
namespace {

class KeyCensusTest : public test::FirstStartTest {
 protected:
  void Count(QWidget& window, const std::string& where) {
    for (const test::KeyClash& clash : test::KeyClashesOf(window))
      clashes_.push_back(where + ": " + test::DescribeClash(clash));
    ++windows_;
  }
  // The editor's screen as it opened, then with the tariff notice over it.
  void CountEditorScreen(QWidget& editor, const std::string& where) {
    Count(editor, where);
    QWidget* notice = editor.findChild<QWidget*>("CCCodeHintPanel");
    if (notice == nullptr) {
      clashes_.push_back(where + ": no tariff notice");
      return;
    }
    notice->show();
    Count(editor, where + " with the tariff notice");
    notice->hide();
  }

  // The item fields the import and export screens label, named with "&".
  static void NameFieldsWithAnAmpersand() {
    Table names("CB22D", Global.WorkDataPath);
    names.Open();
    for (const std::int64_t fieldNo : {8, 9, 11})
      if (names.Locate("Type;FieldNo", {Variant(std::string("I")), Variant(fieldNo)})) {
        names.Edit();
        names.FieldByName("FieldName").SetAsString(fieldNo == 9 ? "C&F" : "F&B");
        names.Post();
      }
  }

  void Census() {
    InstallProgramHooks();
    TVYRFrm window;
    StartADeclaration(window, DataFolder() + "A1150001.DBD");
    if (HasFatalFailure()) return;
    NameFieldsWithAnAmpersand();
    std::string shownWindow;
    for (const test::WalkedWindow& each : test::WalkedWindows()) {
      const std::string name = each.Name;
      if (name != "EditBodyFrm") {
        if (!test::VisitWalkedWindow(window, each, shownWindow, [&](QWidget& w) { Count(w, name); }))
          clashes_.push_back(name + " did not open");
        continue;
      }
      // The declaration-style screen of each work type: import, export and
      // the other types.
      const std::string ieType = Global.IEType;
      for (const char* type :
           each.DeclarationScreen ? std::vector<const char*>{"I", "E", "T"} : std::vector<const char*>{"I"}) {
        Global.IEType = type;
        const std::string where = name + (each.DeclarationScreen ? " declaration screen " + std::string(type)
                                                                 : std::string(" grid screen"));
        if (!test::VisitWalkedWindow(window, each, shownWindow,
                                     [&](QWidget& w) { CountEditorScreen(w, where); }))
          clashes_.push_back(where + " did not open");
      }
      Global.IEType = ieType;
    }
  }

  std::vector<std::string> clashes_;
  int windows_ = 0;
};

// The census sees each kind of owner where Qt would: a window key against a
// button's letter, a label's letter for its buddy, a key of one widget only
// while the focus is in it, and nobody hidden or greyed.
TEST(KeyOwnersTest, TheCensusSeesTheOwnersQtSees) {
  QDialog window;
  window.setObjectName("Window");
  auto* layout = new QVBoxLayout(&window);
  auto* button = new QPushButton("資料庫&D", &window);
  button->setObjectName("Button");
  auto* label = new QLabel("&Weight", &window);
  label->setObjectName("Label");
  auto* edit = new QLineEdit(&window);
  edit->setObjectName("Edit");
  label->setBuddy(edit);
  auto* other = new QLineEdit(&window);
  other->setObjectName("Other");
  for (QWidget* widget : std::initializer_list<QWidget*>{button, label, edit, other})
    layout->addWidget(widget);
  const auto key = [](QWidget* on, const char* name, const char* keys, Qt::ShortcutContext context) {
    auto* action = new QAction(on);
    action->setObjectName(name);
    action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
    action->setShortcutContext(context);
    on->addAction(action);
    return action;
  };
  QAction* lookup = key(&window, "Lookup", "Alt+D", Qt::WindowShortcut);
  key(&window, "Weight", "Alt+W", Qt::WindowShortcut);
  key(edit, "InEdit", "Ctrl+Q", Qt::WidgetWithChildrenShortcut);
  key(other, "InOther", "Ctrl+Q", Qt::WidgetWithChildrenShortcut);
  QAction* everywhere = key(&window, "Everywhere", "Ctrl+Q", Qt::WindowShortcut);
  window.show();
  const auto clashes = [&window] {
    std::vector<std::string> found;
    for (const test::KeyClash& clash : test::KeyClashesOf(window))
      found.push_back(clash.Key + " " + clash.Focus);
    std::sort(found.begin(), found.end());
    return found;
  };
  EXPECT_EQ(clashes(),
            (std::vector<std::string>{"Alt+D Window", "Alt+W Window", "Ctrl+Q Edit", "Ctrl+Q Other"}));
  everywhere->setEnabled(false);
  lookup->setVisible(false);
  label->hide();
  EXPECT_EQ(clashes(), std::vector<std::string>{});
  lookup->setVisible(true);
  button->setShortcut({});
  EXPECT_EQ(clashes(), std::vector<std::string>{}) << "a caption whose letter was given to the window's key";
}

// The census installs the whole program's wiring, which no other test of
// this executable may inherit: it runs in a process of its own.
TEST_F(KeyCensusTest, EveryKeyOfEveryWindowHasOneOwner) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Census();
        for (const std::string& clash : clashes_) std::cerr << clash << '\n';
        // The editor's four screens with and without the notice, the header
        // editor, the master-form editor and the main window.
        constexpr int kWindows = 11;
        if (windows_ != kWindows) std::cerr << windows_ << " windows counted, not " << kWindows << '\n';
        std::cerr.flush();
        std::_Exit(clashes_.empty() && windows_ == kWindows && !HasFailure() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vyr
