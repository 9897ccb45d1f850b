/*
 * Drives the help window with its real widgets, found by object name, and checks the marked topic,
 * the page text and the state of the buttons. The fixture ships pages whose text names their own
 * number, so the text on display proves which page was loaded. A test sets the rights and the
 * country before it builds the form, gives the first page through HelpNo before show, and uses
 * ShowPage or the tree afterwards. Edited pages are saved below the test's own data folder, and
 * the last test reaches the window through the installed hook.
 */
#include "shell/help/ui/HelpFrm.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <QApplication>
#include <QLabel>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <QContextMenuEvent>
#include <QTreeWidgetItemIterator>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "common/Global.h"
#include "common/search/SearchResults.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "shell/help/HelpPages.h"
#include "shell/users/LoginCheck.h"
#include "shell/users/ui/UserForms.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class HelpFrmTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Copied before setenv changes the environment. An empty keptHome_ means that the variable was
    // not set at all, and TearDown then removes it again.
    if (const char* home = std::getenv("XDG_DATA_HOME")) keptHome_ = home;
    setenv("XDG_DATA_HOME", (FolderPath() / "data").c_str(), 1);
    // The program's own pages, in its read-only folder.
    Global.ProgramPath = Folder() + "program/";
    std::filesystem::create_directories(FolderPath() / "program" / "Help");
    // 4242 is a page that no topic carries. 1302 is left out, so a test can use it as a missing
    // page.
    for (const int page : {0, 1103, 1213, 4242}) {
      RichRun run;
      run.Text = "page " + std::to_string(page);
      RichParagraph paragraph;
      paragraph.Runs.push_back(run);
      RichDocument document;
      document.Paragraphs.push_back(paragraph);
      // The temporary stream is closed at the end of the statement, so the file is complete before
      // a form reads it.
      std::ofstream(ToFsPath(ShippedPage(page)), std::ios::binary) << WriteRtf(document);
    }
  }
  void TearDown() override {
    if (keptHome_)
      setenv("XDG_DATA_HOME", keptHome_->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    ProgramTest::TearDown();
  }
  static std::string ShippedPage(int page) {
    // Fills up with zeros to four digits: page 0 has one digit and gets three zeros, giving
    // Help0000.RTF. The number may have at most four digits, as the count of zeros is unsigned and
    // cannot go below zero.
    return Global.ProgramPath + "Help/Help" + std::string(4 - std::to_string(page).size(), '0') +
           std::to_string(page) + ".RTF";
  }
  std::optional<std::string> keptHome_;
  template <typename W>
  static W* Control(QWidget& form, const char* name) {
    // A missing control is reported with its name. EXPECT does not end the test, so the null
    // pointer still goes back to the caller.
    W* widget = form.findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  static QString Selected(THelpFrm& form) {
    QTreeWidgetItem* item = Control<QTreeWidget>(form, "TreeView")->currentItem();
    // Without a current item the text is empty, so a comparison fails instead of reading through a
    // null pointer.
    return item ? item->text(0) : QString();
  }
  static QString Shown(THelpFrm& form) { return Control<QTextEdit>(form, "HelpREdit")->toPlainText(); }
};

// The window opens wide enough for the topics and a page, within the screen.
TEST_F(HelpFrmTest, TheWindowShowsTheTopicsAndThePage) {
  THelpFrm form;
  form.show();
  // The form may take nine tenths of the free screen area. On a free area of 1000 by 1000 the room
  // is 900 by 900, and the expected size becomes 900 by 680.
  const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size() * 9 / 10;
  EXPECT_EQ(form.size(), QSize(960, 680).boundedTo(room));
  auto* topics = Control<QTreeWidget>(form, "TreeView");
  // The cast is needed because QTreeView declares sizeHintForColumn protected while it is public
  // in QAbstractItemView. The call is virtual, so the tree's own measure is still used.
  EXPECT_GE(topics->width(), static_cast<QAbstractItemView*>(topics)->sizeHintForColumn(0));
  EXPECT_GT(Control<QTextEdit>(form, "HelpREdit")->width(), topics->width());
  EXPECT_EQ(Control<QTextEdit>(form, "HelpREdit")->lineWrapMode(), QTextEdit::WidgetWidth) << "no line cut";
}

TEST_F(HelpFrmTest, ThePageOfTheCallerIsShownWithItsFirstTopic) {
  THelpFrm form;
  // Has to be set before show, which loads the page and marks its topic.
  form.HelpNo = 1103;
  form.show();
  EXPECT_EQ(Shown(form), "page 1103");
  EXPECT_EQ(Selected(form), QString::fromUtf8("匯率資料庫"));
  QTreeWidgetItem* item = Control<QTreeWidget>(form, "TreeView")->currentItem();
  // Stops the test here if the topic stands at the top level, since the next line reads through
  // the parent.
  ASSERT_NE(item->parent(), nullptr);
  EXPECT_EQ(item->parent()->text(0), QString::fromUtf8("輸入資料"));
  EXPECT_EQ(Control<QLabel>(form, "HelpFileNameLabel")->text(), "(Help1103)");

  // A page no topic carries still loads; the selection stays.
  form.ShowPage(4242);
  EXPECT_EQ(Shown(form), "page 4242");
  EXPECT_EQ(Selected(form), QString::fromUtf8("匯率資料庫"));
  // A missing page is empty.
  form.ShowPage(1302);
  EXPECT_TRUE(Shown(form).isEmpty());
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(HelpFrmTest, WithoutAPageTheWelcomePageOpensAndTheRightsSetTheButtons) {
  Global.LocaleCountryCode = "886";
  THelpFrm form;
  form.show();
  // HelpNo was left alone, so the form falls back to page 0 and marks its topic.
  EXPECT_EQ(form.CurrentPage(), 0);
  EXPECT_EQ(Shown(form), "page 0");
  EXPECT_EQ(Selected(form), QString::fromUtf8("歡迎光臨"));
  EXPECT_FALSE(Control<QToolButton>(form, "SaveSBtn")->isEnabled());
  EXPECT_FALSE(Control<QToolButton>(form, "PrintSBtn")->isEnabled());
  // The button for the mainland wording is hidden when the country code is 886; the next test sees
  // it with another setting.
  EXPECT_TRUE(Control<QToolButton>(form, "GBLabel")->isHidden());
}

TEST_F(HelpFrmTest, AChangedPageIsSavedBeforeAnotherTopicWithTheRightToEditHelp) {
  Global.CanHelp = true;
  THelpFrm form;
  form.HelpNo = 1213;
  form.show();
  EXPECT_FALSE(Control<QToolButton>(form, "GBLabel")->isHidden()) << "outside Taiwan";
  auto* page = Control<QTextEdit>(form, "HelpREdit");
  page->setPlainText("changed login page");
  EXPECT_TRUE(form.Modified());
  // The reply is set first, because the change of topic below asks the question before it returns.
  ui->Answer(mrYes);
  // Making another item current does what a click on it would do: the form first deals with the
  // changed page and then loads the page of the new topic.
  Control<QTreeWidget>(form, "TreeView")
      ->setCurrentItem(Control<QTreeWidget>(form, "TreeView")->topLevelItem(0));
  EXPECT_EQ(ui->Texts().back(), "這份資料已被更改，要存檔嗎 ?");
  EXPECT_EQ(form.CurrentPage(), 0);
  RichDocument saved;
  // The text must be stored under the number of the page being left, not under that of the topic
  // just chosen.
  ASSERT_TRUE(LoadHelpPage(1213, saved));
  EXPECT_EQ(RichPlainText(saved), "changed login page");
  EXPECT_EQ(HelpPageFile(1213), UserHelpFolder() + "Help1213.RTF") << "the program folder is read only";
  std::string shipped;
  // Read by its path, since LoadHelpPage would prefer the user's copy.
  ASSERT_TRUE(ReadWholeFile(ShippedPage(1213), shipped));
  EXPECT_EQ(RichPlainText(ReadRtf(shipped)), "page 1213");
  // Back on the page, the viewer shows the saved text.
  form.ShowPage(1213);
  EXPECT_EQ(Shown(form), "changed login page");

  // The right is taken away while the window is open. It counts at the moment of saving, so
  // closing now ends with the notice that the changes are not saved.
  Global.CanHelp = false;
  page->setPlainText("dropped");
  form.close();
  EXPECT_EQ(ui->Texts().back(), "你沒有更改說明檔的權限，\r\n已被更改的資料不被存檔。");
  ASSERT_TRUE(LoadHelpPage(0, saved));
  EXPECT_EQ(RichPlainText(saved), "page 0");
}

// A right click on a topic opens it as a left click does; the marked topic
// stays marked while the page has the focus.
TEST_F(HelpFrmTest, ARightClickOpensTheTopic) {
  THelpFrm form;
  form.show();
  auto* tree = Control<QTreeWidget>(form, "TreeView");
  QTreeWidgetItem* exchange = nullptr;
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->text(0) == QString::fromUtf8("匯率資料庫")) exchange = *it;
  ASSERT_NE(exchange, nullptr);
  // The item's rectangle is given in viewport coordinates, so the item has to be scrolled into
  // view before its centre can be used as the place of the click.
  tree->scrollToItem(exchange);
  const QPoint at = tree->visualItemRect(exchange).center();
  // Item views receive context menu events on their viewport, so the event is built by hand with a
  // viewport position and sent there.
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
  QApplication::sendEvent(tree->viewport(), &event);
  EXPECT_EQ(Selected(form), QString::fromUtf8("匯率資料庫"));
  EXPECT_EQ(Shown(form), "page 1103");
  EXPECT_TRUE(tree->hasMouseTracking());
  // Qt paints the selection with the inactive colours once the window is no longer active; equal
  // colours keep the topic marked as before.
  EXPECT_EQ(tree->palette().color(QPalette::Inactive, QPalette::Highlight),
            tree->palette().color(QPalette::Active, QPalette::Highlight));
}

TEST_F(HelpFrmTest, F1PagesOpenTheViewerThroughTheInstalledHook) {
  InstallUserForms();
  // Not a page number, so the final check fails clearly if no viewer was found.
  int shownPage = -2;
  // Queued before ShowHelpPage because that call returns only after the window closes. The timer
  // fires in the window's event loop, notes the page and closes the viewer, which lets the call
  // return.
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* help = qobject_cast<THelpFrm*>(widget); help && help->isVisible()) {
        shownPage = help->CurrentPage();
        help->close();
      }
    }
  });
  ShowHelpPage(1213);
  // The hooks outlive this test, so they are cleared to keep them from reaching later tests.
  InstallHelpPageHook(nullptr);
  InstallChangePasswordDialog(nullptr);
  EXPECT_EQ(shownPage, 1213);
}

}  // namespace
}  // namespace vyr
