// Every enabled menu entry and button of the main window, the line-item
// editor (both screens), the header editor and the master-form editor, used once on a new data file with the
// program's own wiring: each must show a window or a message, or change
// something the user can see (the window, the data). A command that does
// nothing must be greyed with its reason in its hint instead. Every window
// the walk meets speaks Chinese: an English word on it must be a name, a
// code or a unit, or a caption the program has always written in English,
// and gives each key one owner (the walked windows themselves are counted,
// screen by screen, by KeyCensusTest).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSplitter>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "mainwindow/ui/FirstStartFixture.h"
#include "mainwindow/ui/ProgramWiring.h"
#include "mainwindow/ui/WalkedWindows.h"
#include "platform/interaction/UiPort.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ProcessLauncher.h"
#include "support/KeyOwners.h"

namespace vyr {
namespace {

// English words a user may meet: product and firm names, programs (xdg-open) and
// databases, setting names a caption quotes, the body names the field list
// gives, units, keys, and captions the program has always written in English.
const std::set<std::string> kAllowedEnglish = {
    "xdg", "open", "Morvek", "MorvekIP", "Dorvel", "TopVYR", "eTrade", "Excel", "Word", "WordPad", "DBase",
    "Paradox", "MySQL", "Linux", "EMail", "WindowsDir", "FileMgr", "Item", "Packing", "Body", "Text", "No",
    "Say", "Total", "Other", "BreakDown", "Break", "Down", "Export", "File", "mm", "Style", "Color", "Size",
    "Subtotal", "xxx", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Jan", "Feb", "Mar", "Apr", "May",
    "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", "Ctrl", "Alt", "Shift", "Tab", "Enter", "Esc", "Del",
    "Ins", "Home", "End", "Space", "Insert", "Delete", "Up", "Left", "Right", "Return",
    // The grid of the line items is named in a caption the editor has always had.
    "DBGrid",
    // The mark the totals print under a column ("vvvv"), named in the option captions.
    "vvvv",
    // Column heads that name a table's own fields (the master-form designer's
    // parameter grids, the message list): the names a form definition uses.
    "Class", "Continued", "Note", "Orientation", "Times"};

// The words of text with a small letter (codes and units are capitals) that
// the list above does not allow. Paths, and words with digits (codes such as
// HS02To07), are data; words beginning with VYR name the product's files.
std::vector<std::string> EnglishWordsOf(QString text) {
  static const QRegularExpression tags("<[^>]*>");
  static const QRegularExpression paths("\\S*/\\S*");
  static const QRegularExpression words("[A-Za-z0-9_]+");
  text.remove(tags).remove(paths).remove('&');
  std::vector<std::string> found;
  for (auto match = words.globalMatch(text); match.hasNext();) {
    const QString word = match.next().captured();
    if (word.contains(QRegularExpression("[0-9_]")) || word == word.toUpper() || word.startsWith("VYR"))
      continue;
    // Joined words (AddBodyLineNo, SeaAir) are field names, codes rather than English.
    if (word.contains(QRegularExpression("[a-z][A-Z]|[A-Z]{2}[a-z]"))) continue;
    if (!kAllowedEnglish.count(word.toStdString())) found.push_back(word.toStdString());
  }
  return found;
}

// The English words a window shows: its title, the visible captions, hints
// and column heads, and its menu entries; data in grids and inputs is the
// user's own and does not count.
class EnglishWords {
 public:
  void Scan(QWidget& window) {
    const std::string where = window.objectName().toStdString();
    Note(where, window.windowTitle());
    for (QWidget* w : window.findChildren<QWidget*>()) {
      if (!w->isVisibleTo(&window)) continue;
      Note(where, w->toolTip());
      if (auto* label = qobject_cast<QLabel*>(w)) Note(where, label->text());
      if (auto* button = qobject_cast<QAbstractButton*>(w)) Note(where, button->text());
      if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model())
        for (int column = 0; column < view->model()->columnCount(); ++column)
          Note(where, view->model()->headerData(column, Qt::Horizontal).toString());
    }
    for (QAction* action : window.findChildren<QAction*>())
      if (action->isVisible() && !action->text().isEmpty()) {
        Note(where, action->text());
        Note(where, action->toolTip() == QString(action->text()).remove('&') ? QString() : action->toolTip());
      }
  }
  void Note(const std::string& where, const QString& text) {
    for (const std::string& word : EnglishWordsOf(text))
      Found[word].insert(where + ": " + text.left(60).toStdString());
  }
  std::map<std::string, std::set<std::string>> Found;
};

// Counts messages and answers each question as a cautious user does: No,
// else Cancel, else the default button; queued answers go first.
class WalkUiPort : public UiPort {
 public:
  int ShowMessage(const MessageRequest& request) override {
    ++Messages;
    if (English != nullptr) English->Note("message", QString::fromStdString(request.Text));
    if (!answers.empty()) {
      const int answer = answers.front();
      answers.pop_front();
      return answer;
    }
    if (request.Buttons & mbNo) return mrNo;
    if (request.Buttons & mbCancel) return mrCancel;
    return DefaultAnswer(request.Buttons);
  }
  bool Progress(std::int64_t, std::int64_t, const std::string&) override { return true; }
  void ProgressDone() override {}
  std::deque<int> answers;
  int Messages = 0;
  EnglishWords* English = nullptr;
};

// A program started counts as something the user sees; none really starts.
class CountingLauncher : public ProcessLauncher {
 public:
  ProcessResult Run(const ProcessRequest&) override {
    ++Started;
    return {};
  }
  int Started = 0;
};

// Closes every modal window but the one walked, and every popup, as soon as
// it shows, and counts them.
class WindowCloser {
 public:
  explicit WindowCloser(EnglishWords& english) : english_(english) {
    timer_.setInterval(2);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start();
  }
  std::string Walked;  // the object name of the window being walked
  // The keys two owners of a window met answer at once.
  std::set<std::string> KeyClashes;
  // A window of the next command may stand where the last one stood.
  void Forget() { last_ = nullptr; }
  int Windows = 0;

 private:
  void Tick() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      ++Windows;
      english_.Scan(*popup);
      popup->close();
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || (!Walked.empty() && modal->objectName().toStdString() == Walked)) {
      // The next window may stand where this one stood.
      last_ = nullptr;
      tries_ = 0;
      return;
    }
    if (modal != last_) {
      ++Windows;
      english_.Scan(*modal);
      for (const test::KeyClash& clash : test::KeyClashesOf(*modal))
        KeyClashes.insert(modal->objectName().toStdString() + ": " + test::DescribeClash(clash));
      last_ = modal;
      tries_ = 0;
    }
    // A window that refuses to close (it asked and was told No) is ended.
    if (++tries_ > 3) {
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->done(QDialog::Rejected);
      else
        modal->hide();
      return;
    }
    modal->close();
  }
  EnglishWords& english_;
  QTimer timer_;
  QWidget* last_ = nullptr;
  int tries_ = 0;
};

// What a user sees of a window and of the open data file, as one text.
std::string Snapshot(QWidget& root) {
  std::ostringstream out;
  out << root.isVisible() << root.windowTitle().toStdString() << '\n';
  for (QWidget* w : root.findChildren<QWidget*>()) {
    out << w->objectName().toStdString() << ' ' << w->isVisible() << w->isEnabled() << ' ';
    if (auto* label = qobject_cast<QLabel*>(w)) out << label->text().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
      out << button->text().toStdString() << button->isChecked();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) out << edit->text().toStdString();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) out << memo->toPlainText().toStdString();
    if (auto* text = qobject_cast<QTextEdit*>(w)) out << text->toPlainText().toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(w))
      out << combo->count() << combo->currentText().toStdString();
    if (auto* bar = qobject_cast<QProgressBar*>(w)) out << bar->value();
    if (auto* splitter = qobject_cast<QSplitter*>(w))
      for (int size : splitter->sizes()) out << size << ',';
    if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
      const QAbstractItemModel& model = *view->model();
      out << view->font().toString().toStdString() << ' ' << view->currentIndex().row() << ','
          << view->currentIndex().column() << ' ' << model.rowCount() << 'x' << model.columnCount();
      for (int row = 0; row < std::min(model.rowCount(), 200); ++row)
        for (int column = 0; column < std::min(model.columnCount(), 200); ++column) {
          const QModelIndex index = model.index(row, column);
          out << '|' << model.data(index).toString().toStdString()
              << model.data(index, Qt::BackgroundRole).toString().toStdString();
        }
    }
    out << '\n';
  }
  for (QAction* action : root.findChildren<QAction*>())
    out << action->objectName().toStdString() << action->text().toStdString() << action->isEnabled()
        << action->isChecked() << action->isVisible() << '\n';
  // The data: the work folder's tables and the data file itself.
  std::error_code error;
  std::vector<std::filesystem::path> files;
  if (!Global.WorkDataPath.empty())
    for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(Global.WorkDataPath), error))
      files.push_back(entry.path());
  if (!Global.OpenDataPath.empty()) files.push_back(ToFsPath(Global.OpenDataPath));
  for (const std::filesystem::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out << file.string() << ' ' << std::hash<std::string>{}(bytes.str()) << '\n';
  }
  const auto slot = static_cast<std::size_t>(Global.CurrentSlot);
  out << Global.CurrentSlot << (slot < Global.WorkFileSlots.size() && Global.WorkFileSlots[slot].Modified);
  return out.str();
}

// Commands that have nothing to act on in a new data file, and so rightly
// show nothing there, with the reason; every other silent command fails.
const std::pair<const char*, const char*> kNothingToActOn[] = {
    {"EditBodyFrm PartLookUp_Alt_D", "the item table is empty: no value to look up"},
    {"EditBodyFrm AllLookUp_Alt_Shift_D", "the item table is empty: no value to look up"},
    {"EditBodyFrm PartLookUp_Ctrl_D", "the item table is empty: no value to look up"},
    {"EditBodyFrm AllLookUp_Ctrl_Shift_D", "the item table is empty: no value to look up"},
    {"EditBodyFrm WriteBackupMenuItem", "the item table is empty: no value to write back"},
    {"EditBodyFrm BatchWriteBackupMenuItem", "the item table is empty: no value to write back"},
    {"EditBodyFrm DeleteRowMenuItem", "the item table is empty: no row to delete"},
    {"EditBodyFrm InsertFieldMenuItem", "the item table is empty: no cells to shift"},
    {"EditBodyFrm InsertItemFieldMenuItem", "the item table is empty: no cells to shift"},
    {"EditBodyFrm DeleteFieldMenuItem", "the item table is empty: no cells to shift"},
    {"EditBodyFrm DeleteItemFieldMenuItem", "the item table is empty: no cells to shift"},
    {"EditBodyFrm SaveMenuItem", "nothing was changed: nothing to save"},
    {"EditBodyFrm MakeDeclQuantity", "the item table is empty: no quantity"},
    {"EditBodyFrm SMSetLineMark", "the item table is empty: no row to mark"},
    {"EditBodyFrm SelBlockMark", "the item table is empty: no cell to mark"},
    {"EditBodyFrm SMEnlargeLineMark", "no block is marked"},
    {"EditBodyFrm SMReduceLineMark", "no block is marked"},
    {"EditBodyFrm SMMoveLineMarkUp", "no block is marked"},
    {"EditBodyFrm SMMoveLineMarkDown", "no block is marked"},
    {"EditBodyFrm SMCancelMark", "no block is marked"},
    {"EditBodyFrm CopyOneLine", "the item table is empty: no row above to copy"},
    {"EditBodyFrm CopyOneField", "the item table is empty: no row above to copy"},
    {"EditBodyFrm CopyOneItem", "the item table is empty: no item above to copy"},
    {"EditBodyFrm DeleteOneItem", "the item table is empty: no item to delete"},
    {"EditBodyFrm JumpToNextItem", "the item table is empty: no item to follow"},
    {"EditBodyFrm ShowAllField", "no column is hidden"},
    {"EditBodyFrm AlignData", "the item table is empty: no row to align"},
    {"EditBodyFrm CopyBySelection", "the item table is empty: nothing to copy"},
    {"EditBodyFrm BlockWrapMemuItem", "no block is marked"},
    {"EditBodyFrm RenumberNo", "the item table is empty: no item to number"},
    {"EditBodyFrm DoSubTotal", "no block is marked"},
    {"EditBodyFrm MoveToPriorField", "the item table is empty: no other item"},
    {"EditBodyFrm MoveToNextField", "the item table is empty: no other item"},
    {"EditBodyFrm ToThisItemNextField", "the item table is empty: no field to move to"},
    {"EditBodyFrm NavFirst", "the item table is empty: no item to go to"},
    {"EditBodyFrm NavPrior", "the item table is empty: no item to go to"},
    {"EditBodyFrm NavNext", "the item table is empty: no item to go to"},
    {"EditBodyFrm NavLast", "the item table is empty: no item to go to"},
    {"EditBodyFrm NavDelete", "the item table is empty: no row to delete"},
    {"EditBodyFrm NavPost", "no row is being typed: nothing to store"},
    {"EditBodyFrm NavCancel", "no row is being typed: nothing to take back"},
    {"EditBodyFrm CopyQty2Stat", "the item table is empty: no quantity"},
    {"EditBodyFrm CopyNW2Stat", "the item table is empty: no net weight"},
    {"EditBodyFrm ResetCurrentFormSEQ", "no column was moved: the form's own order shows"},
    {"EditBodyFrm ResetAllFormSEQ", "no column was moved: the form's own order shows"},
    {"EditBodyFrm SMCopy", "the item table is empty: no cell to copy"},
    {"EditBodyFrm SMFieldCopy", "the item table is empty: no cell to copy"},
    {"EditBodyFrm SMCut", "the item table is empty: no cell to cut"},
    {"EditBodyFrm SMFieldCut", "the item table is empty: no cell to cut"},
    {"EditBodyFrm MoveBlock", "no block is marked"},
    {"EditBodyFrm CopyBlockHere", "no block is marked"},
    {"EditBodyFrm CombineForm", "only the form shown is chosen in the form list: nothing to combine"},
    {"EditEntryFrm DoGetNNW", "the packing list is empty: no net weight"},
    {"EditEntryFrm CombineForm", "only the form shown is chosen in the form list: nothing to combine"},
    {"EditEntryFrm PMCutMenu", "the entry input is empty"},
    {"EditEntryFrm PMCopyMenu", "the entry input is empty"},
    {"EditEntryFrm PMPasteMenu", "the clipboard is empty"},
    {"EditEntryFrm PMUndo", "nothing was typed"},
    {"EditEntryFrm PMUndoMenu", "nothing was typed"},
    {"EditEntryFrm PMCut", "the entry input is empty"},
    {"EditEntryFrm PMCopy", "the entry input is empty"},
    {"EditEntryFrm PMPaste", "the clipboard is empty"},
    {"EditEntryFrm PMSelectAll", "the entry input is empty"},
    {"EditEntryFrm PMEraseAfterCursor", "the entry input is empty"},
    {"EditEntryFrm JumpToPriorTab", "the entry input is empty: no tab stop"},
    {"EditEntryFrm ExecuteEditAreaFormular", "no formula was typed in the entry input"},
    {"EditEntryFrm AltGSBtn", "no formula was typed in the entry input"},
    {"EditEntryFrm DoLookupTable", "the entry shown has no lookup"},
    {"EditEntryFrm MenuAbortEntry", "nothing was typed"},
    {"EditBodyFrm SumDescription", "the item table is empty: no items to merge"},
    {"EditBodyFrm SetCartonNo", "the item table is empty: Alt+O there merges items, none to merge"},
    {"TEditTableFrm NavNext", "the form list of the class chosen holds one form: no other row"},
    {"TEditTableFrm NavLast", "the form list of the class chosen holds one form: no other row"},
    {"TEditTableFrm RefreshAllBtn", "the placed entries and fields already carry the dictionaries' names"},
    {"TEditTableFrm NavFirst", "the list opens on its first row: no row before it"},
    {"TEditTableFrm NavPrior", "the list opens on its first row: no row before it"},
    {"TEditTableFrm NavPost", "no row is being typed: nothing to store"},
    {"TEditTableFrm NavCancel", "no row is being typed: nothing to take back"},
};

bool HasNothingToActOn(const std::string& window, const std::string& name) {
  for (const auto& [command, reason] : kNothingToActOn)
    if (window + " " + name == command) return true;
  return false;
}

// A command of a window: a menu entry or a button, named for the report.
struct Command {
  std::string Id;
  bool MayDoNothing = false;
  // False when an earlier command greyed or hid it: not this one's fault.
  std::function<bool()> Run;
};

std::vector<Command> CommandsOf(QWidget& root) {
  std::vector<Command> commands;
  const std::string window = root.objectName().toStdString() + " ";
  for (QAction* action : root.findChildren<QAction*>()) {
    const std::string name = action->objectName().toStdString();
    if (name.empty() || action->text().isEmpty() || action->isSeparator() || action->menu() != nullptr ||
        !action->isVisible() || !action->isEnabled())
      continue;
    commands.push_back({window + "entry " + name + " " + action->text().toStdString(),
                        HasNothingToActOn(root.objectName().toStdString(), name), [action] {
                          if (!action->isEnabled()) return false;
                          action->trigger();
                          return true;
                        }});
  }
  for (QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
    const std::string name = button->objectName().toStdString();
    if (name.empty() || name.starts_with("qt_") || !button->isVisible() || !button->isEnabled()) continue;
    commands.push_back({window + "button " + name + " " + button->text().toStdString(),
                        HasNothingToActOn(root.objectName().toStdString(), name), [button] {
                          if (!button->isVisible() || !button->isEnabled()) return false;
                          QTest::mouseClick(button, Qt::LeftButton);
                          return true;
                        }});
  }
  return commands;
}

class DeadCommandWalkTest : public test::FirstStartTest {
 protected:
  // Uses each command not yet walked of the window until one closes it;
  // true when the walk went to the end.
  bool WalkWindow(QWidget& root, std::set<std::string>& walked, const std::vector<std::string>& last = {}) {
    english_.Scan(root);
    std::vector<Command> commands = CommandsOf(root);
    // The commands that end the session go last.
    std::stable_partition(commands.begin(), commands.end(), [&last](const Command& command) {
      for (const std::string& name : last)
        if (command.Id.find(" " + name + " ") != std::string::npos) return false;
      return true;
    });
    for (const Command& command : commands) {
      if (!walked.insert(command.Id).second) continue;
      const std::string before = Snapshot(root);
      const int messages = port_->Messages, windows = closer_->Windows + fileDialogs_,
                started = launcher_->Started;
      closer_->Forget();
      if (!command.Run()) continue;
      QApplication::processEvents();
      const bool seen = port_->Messages > messages || closer_->Windows + fileDialogs_ > windows ||
                        launcher_->Started > started || Snapshot(root) != before;
      if (!seen && !command.MayDoNothing) dead_.push_back(command.Id);
      if (!root.isVisible()) return false;
    }
    return true;
  }

  // Opens the window from the main window and walks it, opening it again
  // whenever a command closed it; the main window is walked once, its last
  // commands ending the session.
  void WalkUntilDone(TVYRFrm& main, const test::WalkedWindow& window, std::set<std::string>& walked) {
    for (bool done = false; !done;) {
      const bool opened = test::VisitWalkedWindow(main, window, closer_->Walked, [&](QWidget& shown) {
        done = WalkWindow(shown, walked, window.Last) || &shown == &main;
      });
      if (!opened) {
        dead_.push_back(std::string(window.Name) + " did not open");
        return;
      }
    }
  }

  void Walk() {
    InstallProgramHooks();
    port_ = std::make_shared<WalkUiPort>();
    port_->English = &english_;
    InstallUiPort(port_);
    launcher_ = std::make_shared<CountingLauncher>();
    InstallProcessLauncher(launcher_);
    InstallSaveDialog([this](const SaveDialogRequest&) {
      ++fileDialogs_;
      return std::string();
    });
    closer_ = std::make_unique<WindowCloser>(english_);
    closer_->Walked = "LoginFrm";

    TVYRFrm window;
    ASSERT_TRUE(window.FormCreate());
    LogInWhenAsked(window, "TopVYR", "30274615");
    window.show();
    QApplication::processEvents();
    ASSERT_TRUE(Global.LoggedIn);
    closer_->Walked.clear();
    ChooseInDialog(Global.ProgramPath + "MasterForms/VYRIStarter.DBT");
    QTest::keyClick(&window, Qt::Key_T);
    QTest::keyClick(&window, Qt::Key_Return);
    ASSERT_EQ(window.State().TableNameLabel, "VYRIStarter");
    ChooseInDialog(DataFolder() + "A1150001.DBD");
    port_->answers.push_back(mrYes);  // 確定要建立新的資料檔嗎 ?
    QTest::keyClick(&window, Qt::Key_D);
    QTest::keyClick(&window, Qt::Key_Return);
    ASSERT_EQ(window.State().DataNameLabel, "A1150001");
    // From here on every file dialog is counted and cancelled.
    InstallOpenDialog([this](const OpenDialogRequest&) {
      ++fileDialogs_;
      return OpenDialogAnswer{};
    });

    // The two screens of the line-item editor share one walk: the second
    // adds its own buttons and boxes.
    std::map<std::string, std::set<std::string>> walked;
    for (const test::WalkedWindow& each : test::WalkedWindows())
      WalkUntilDone(window, each, walked[each.Name]);
  }

  std::shared_ptr<WalkUiPort> port_;
  std::shared_ptr<CountingLauncher> launcher_;
  std::unique_ptr<WindowCloser> closer_;
  std::vector<std::string> dead_;
  EnglishWords english_;
  int fileDialogs_ = 0;
};

// The walk installs the whole program's wiring, which no other test of this
// executable may inherit: it runs in a process of its own. It runs from a
// read-only copy of the program folder, which no command may write into.
TEST_F(DeadCommandWalkTest, EveryEnabledCommandShowsOrChangesSomethingInChinese) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        UseReadOnlyProgramFolder();
        Walk();
        const std::vector<std::string> written = programFolder_->Changes();
        for (const std::string& change : written)
          std::cerr << "written into the program folder: " << change << '\n';
        for (const std::string& command : dead_) std::cerr << "does nothing: " << command << '\n';
        for (const std::string& clash : closer_->KeyClashes) std::cerr << "two owners of " << clash << '\n';
        for (const auto& [word, places] : english_.Found)
          for (const std::string& place : places)
            std::cerr << "English \"" << word << "\" on " << place << '\n';
        std::cerr.flush();
        std::_Exit(dead_.empty() && english_.Found.empty() && closer_->KeyClashes.empty() &&
                           written.empty() && !HasFailure()
                       ? 0
                       : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vyr
