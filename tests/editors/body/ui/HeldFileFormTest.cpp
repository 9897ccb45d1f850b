// A data file held read-only, on disk as the main file A1150001, run through
// the main window's command for the line items with the real windows and
// the real data-file writer: for each reason it is held (no right to change
// data, the slot set read-only, a file read-only on disk, data sent by EDI
// that the user would not change) no window writes it, neither the editor's
// close, the main window after it, nor the save of all files after F6 took
// another file; nothing is asked, and the declaration parameters still show.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFileStamps.h"
#include "common/datafile/HeaderFields.h"
#include "common/registry/RowTools.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/SpecialWindows.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/body/ui/StarterFormTest.h"
#include "editors/bodytools/SecondaryFiles.h"
#include "editors/bodytools/ui/BodyDataFrm.h"
#include "editors/bodytools/ui/CarDataFrm.h"
#include "editors/entry/ui/EditEntryFrm.h"
#include "mainwindow/MainCommands.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "session/MainWindowState.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;
using namespace literals;

constexpr int kHeldInvoiceEntry = 16010;

enum class FileHold { Writable, NoRight, SlotSetting, DataFile, SentByEDI };

struct HeldFileCase {
  FileHold hold;
  const char* name;
  const char* mark;  // the header editor's caption mark
};

constexpr HeldFileCase kHeldFiles[] = {
    {FileHold::NoRight, "no right to change data", "<沒有修改的權限>"},
    {FileHold::SlotSetting, "slot set read-only", "<設定唯讀>"},
    {FileHold::DataFile, "read-only data file", "<資料檔唯讀>"},
    {FileHold::SentByEDI, "sent by EDI, not to be changed", "<沒有修改的權限>"},
};

// Runs the step on the first modal window of the class as soon as it shows.
template <typename Window>
void WhenModalShown(std::function<void(Window&)> step) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, step] {
    auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
    if (window == nullptr || !window->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    step(*window);
  });
  poll->start(5);
}

class HeldFileFixture : public test::StarterFormTest {
 protected:
  void SetUp() override {
    StarterFormTest::SetUp();
    if (HasFatalFailure()) return;
    test::AddStarterItems({"1", "", "2"}, "BOLTS");
    Global.LoggedIn = true;
    Global.OPName = "KAO";
    Global.EditBodyFixForm = false;
    Global.Settings.Switches["EditBodyFixForm"] = false;
    hooks.Install(&BodyToolHooks::OpenEntryEditor, [] {
      TEditEntryFrm entry(QApplication::activeWindow());
      entry.CalledFromBodyEditor = true;
      if (!entry.LoadEditorData()) return 0;
      entry.exec();
      return entry.ExitCode();
    });
    hooks.Install(&BodyToolHooks::DeclarationParameters, RunDeclarationParameters);
    hooks.Install(&SpecialWindowHooks::BodyDataWindow, MakeBodyDataWindow);
    hooks.Install(&SpecialWindowHooks::CarDataWindowOf, MakeCarDataWindow);
    // F6's window, as its OK leaves it: the second file read and chosen.
    hooks.Install(&BodyToolHooks::ChooseWorkFileSlot, [] { return PrepareSlotWorkFile(1) ? 1 : -1; });
  }
  void TearDown() override {
    std::error_code error;
    fs::permissions(ToFsPath(MainFile()), fs::perms::owner_write, fs::perm_options::add, error);
    Global.LockedByEDI = false;
    Global.SentDataAnswer = -1;
    Global.DataFileReadOnly = false;
    Global.CurrentSlot = 0;
    StarterFormTest::TearDown();
  }
  std::string MainFile() const { return Folder() + "A1150001.DBD"; }

  // The main file saved and opened, a second file named in slot 1, and the
  // main file then held for the reason given.
  void OpenHeld(FileHold hold) {
    SaveMainFileAndNameACopyInSlot1();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PrepareSlotWorkFile(1)) << ui->Texts().back();
    SetCurrentDBDFile(MainFile());
    Global.CanUpdate = hold != FileHold::NoRight;
    Global.WorkFileSlots[0].ReadOnlySetting = hold == FileHold::SlotSetting;
    if (hold == FileHold::DataFile) {
      fs::permissions(ToFsPath(MainFile()),
                      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
      Global.DataFileReadOnly = true;  // as the reader finds it
    }
    Global.LockedByEDI = hold == FileHold::SentByEDI;
    Global.CanEDI = true;
    Global.SentDataAnswer = -1;
    Global.WorkFileSlots[0].Modified = false;
    Global.WorkFileSaved = true;
    ASSERT_TRUE(ReadWholeFile(MainFile(), storedBefore));
    stampBefore = StampOfFile(MainFile());
  }
  // The main file on disk is the one saved before the holding.
  void ExpectMainFileUnwritten() {
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(MainFile(), bytes));
    EXPECT_TRUE(bytes == storedBefore) << "the held file was written";
    EXPECT_TRUE(StampOfFile(MainFile()) == stampBefore) << "the held file was replaced";
  }
  // Questions (more than an OK) among the messages since `from`.
  std::vector<std::string> QuestionsSince(std::size_t from) const {
    std::vector<std::string> asked;
    for (std::size_t at = from; at < ui->Messages().size(); ++at)
      if (ui->Messages()[at].Buttons != mbOK) asked.push_back(ui->Messages()[at].Text);
    return asked;
  }
  // The line items through the main window's command: the session runs on
  // the editor; the command's own save follows its close.
  void RunLineItems(const std::function<void(TEditBodyFrm&)>& session) {
    MainWindowHooks main;
    main.RunCommand = [&](char letter) {
      if (letter != 'I') return;
      WhenModalShown<TEditBodyFrm>([&](TEditBodyFrm& form) {
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        session(form);
        if (form.isVisible()) {
          form.activateWindow();
          EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
          QWidget* grid = form.findChild<QWidget*>("DataMKGrid");
          grid->setFocus();
          QTest::keyClick(grid, Qt::Key_X, Qt::AltModifier);
        }
        EXPECT_FALSE(form.isVisible()) << "Alt+X left the editor open under "
                                       << QApplication::activeModalWidget()->objectName().toStdString();
        if (form.isVisible()) form.close();
      });
      RunEditBodyForm();
    };
    main.ProcessMessages = [] {};
    MainWindowState state;
    RunMainCommand(state, -1, 'I', main);
  }

  test::ScopedHooks hooks;
  std::string storedBefore;
  std::optional<DataFileStamp> stampBefore;
};

class HeldFileFormTest : public HeldFileFixture, public ::testing::WithParamInterface<HeldFileCase> {};
// The same with a writable file beside the held ones.
class HeldOrWritableFormTest : public HeldFileFormTest {};
class OwnToolFormTest : public HeldFileFixture {};

std::string HeldFileCaseName(const ::testing::TestParamInfo<HeldFileCase>& info) {
  std::string name;
  for (const char* at = info.param.name; *at != 0; ++at)
    if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
  return name;
}

// F3 shows the parameters read only, Alt+F8 opens nothing, the one-row and
// vehicle windows take nothing typed, the header editor (F12) takes no
// typing and says that 存檔 saved nothing: no file is written by any of
// them, by the editor's close or by the main window after it, and nothing
// is asked but the question about the data sent by EDI.
TEST_P(HeldFileFormTest, NoWindowWritesAHeldFile) {
  const HeldFileCase& c = GetParam();
  Global.XNoMap2Found = true;
  int transfers = 0;
  hooks.Install(&BodyToolHooks::TradeItemTransfer,
                [&transfers](bool, int, const std::string&, const std::string&) {
                  ++transfers;
                  return true;
                });
  {
    OpenHeld(c.hold);
    if (HasFatalFailure()) return;
    const std::size_t before = ui->Messages().size();
    if (c.hold == FileHold::SentByEDI) ui->Answer(mrNo);  // 用唯讀進入
    bool parametersShown = false, parametersReadOnly = false;
    std::vector<std::string> rowWindows;
    std::string caption;
    bool memoReadOnly = false;
    RunLineItems([&](TEditBodyFrm& form) {
      ASSERT_TRUE(form.ReadOnlyData);
      QWidget* grid = form.findChild<QWidget*>("DataMKGrid");
      grid->setFocus();
      // F3: the parameters, shown read only.
      WhenModalShown<QDialog>([&](QDialog& dialog) {
        parametersShown = dialog.objectName() == "SetImportParameterFrm";
        auto* ok = dialog.findChild<QPushButton*>("OKBtn");
        parametersReadOnly = ok != nullptr && !ok->isEnabled();
        for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
          if (edit->isVisible() && !edit->isReadOnly()) parametersReadOnly = false;
        dialog.reject();
      });
      QTest::keyClick(grid, Qt::Key_F3);
      // Alt+F8: the trade item transfer would rewrite the bodies.
      QTest::keyClick(grid, Qt::Key_F8, Qt::AltModifier);
      // The one-row and vehicle windows, typed into and left with OK.
      for (const char* formula : {"#200(90)", "#200(2)"}) {
        WhenModalShown<QDialog>([&](QDialog& window) {
          bool readOnly = true;
          for (QAbstractItemView* view : window.findChildren<QAbstractItemView*>())
            if (view->editTriggers() != QAbstractItemView::NoEditTriggers) readOnly = false;
          rowWindows.push_back(window.objectName().toStdString() + (readOnly ? " read only" : " editable"));
          window.findChild<QPushButton*>("OKBtn")->click();
        });
        form.Tables().Body()->SetRecNo(1);
        OpenSpecialWindow(*form.Tables().Editor(), "F4", formula);
      }
      // 表頭尾 (F12): the header editor, typed into, saved with Ctrl+S and left.
      WhenModalShown<TEditEntryFrm>([&](TEditEntryFrm& header) {
        caption = header.windowTitle().toStdString();
        auto* memo = header.findChild<QPlainTextEdit*>("DataMemo");
        memoReadOnly = memo->isReadOnly();
        header.Editor().JumpToEntryNo(kHeldInvoiceEntry, false, true);
        header.ShowEntry();
        memo->setFocus();
        QTest::keyClicks(memo, "INV-TYPED");
        QTest::keyClick(memo, Qt::Key_Tab);
        header.findChild<QAction*>("PMSaveData")->trigger();
        header.findChild<QPushButton*>("ExitSBtn")->click();
      });
      form.findChild<QPushButton*>("EditEntrySBtn")->click();
      EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
    });
    EXPECT_TRUE(parametersShown);
    EXPECT_TRUE(parametersReadOnly);
    EXPECT_EQ(transfers, 0);
    EXPECT_EQ(rowWindows, (std::vector<std::string>{"BodyDataFrm read only", "CarDataFrm read only"}));
    EXPECT_NE(caption.find("編輯表頭尾資料"), std::string::npos) << caption;
    EXPECT_NE(caption.find(c.mark), std::string::npos) << caption;
    EXPECT_TRUE(memoReadOnly);
    const std::vector<std::string> texts = ui->Texts();
    bool savedNothing = false;
    for (const std::string& text : texts) {
      EXPECT_EQ(text.find("已正確存檔"), std::string::npos) << text;
      if (text.find("A1150001 以唯讀開啟，沒有存檔。") != std::string::npos) savedNothing = true;
    }
    EXPECT_TRUE(savedNothing);
    const std::vector<std::string> asked = QuestionsSince(before);
    EXPECT_EQ(asked.size(), c.hold == FileHold::SentByEDI ? 1u : 0u) << (asked.empty() ? "" : asked.back());
    EXPECT_EQ(Trim(ReadEntryFieldIn(Global.WorkDataPath, kHeldInvoiceEntry)), "");
    ExpectMainFileUnwritten();
  }
}

// The held file marked changed (Ctrl+H hides a column of its own field
// definitions), then F6 to the second file and Alt+X: the save of every
// changed file leaves the held one unwritten and asks nothing. A writable
// file, changed the same way, is written.
TEST_P(HeldOrWritableFormTest, AHeldFileLeftForAnotherIsNotWrittenAtTheClose) {
  const HeldFileCase& c = GetParam();
  {
    OpenHeld(c.hold);
    if (HasFatalFailure()) return;
    const std::size_t before = ui->Messages().size();
    if (c.hold == FileHold::SentByEDI) ui->Answer(mrNo);
    RunLineItems([&](TEditBodyFrm& form) {
      QWidget* grid = form.findChild<QWidget*>("DataMKGrid");
      grid->setFocus();
      QTest::keyClick(grid, Qt::Key_Right);
      QTest::keyClick(grid, Qt::Key_H, Qt::ControlModifier);
      ASSERT_TRUE(Global.WorkFileSlots[0].Modified);
      QTest::keyClick(grid, Qt::Key_F6);
      ASSERT_EQ(Global.CurrentSlot, 1)
          << (ui->Texts().empty() ? std::string("no message") : ui->Texts().back());
    });
    EXPECT_TRUE(QuestionsSince(before).size() == (c.hold == FileHold::SentByEDI ? 1u : 0u));
    EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
    if (c.hold == FileHold::Writable) {
      EXPECT_FALSE(StampOfFile(MainFile()) == stampBefore) << "the writable file was not written";
    } else {
      ExpectMainFileUnwritten();
    }
  }
}

// The writer itself refuses a held file over its own data file, whichever
// caller forgot to ask, and says so; the same work saved under another name
// is written.
TEST_P(HeldFileFormTest, TheWriterRefusesAHeldFileButSavesItUnderAnotherName) {
  const HeldFileCase& c = GetParam();
  {
    OpenHeld(c.hold);
    if (HasFatalFailure()) return;
    const std::size_t before = ui->Messages().size();
    EXPECT_FALSE(SaveSlotWorkFileToDBD(0));
    EXPECT_FALSE(SaveWorkFileToDBD());
    ExpectMainFileUnwritten();
    ASSERT_EQ(ui->Messages().size(), before + 2);
    EXPECT_NE(ui->Messages().back().Text.find("以唯讀開啟，修改的資料不能存入這個檔案，所以沒有存檔。"),
              std::string::npos);
    const std::string copy = Folder() + "COPY.DBD";
    EXPECT_TRUE(WriteDBDFile(Global.WorkDataPath, copy, false, true, false, false, false, true));
    EXPECT_TRUE(fs::exists(ToFsPath(copy)));
    fs::remove(ToFsPath(copy));
  }
}

// On one workstation the change of operator writes the open data file: the
// user's next save keeps the operator and the user's own edit, and asks
// nothing about another user's save.
TEST_F(OwnToolFormTest, TheUsersOwnToolIsNoOtherUser) {
  Global.WorkRootPath = Folder();
  OpenHeld(FileHold::Writable);
  if (HasFatalFailure()) return;
  const int operatorEntry = Global.Roles.EntryField("EZ93");
  ASSERT_GT(operatorEntry, 0);
  WriteOperatorIntoDataFile(MainFile(), "CHEN");
  ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, kHeldInvoiceEntry, "INV-USER"));
  Global.WorkFileSlots[0].Modified = true;
  const std::size_t before = ui->Messages().size();
  EXPECT_TRUE(SaveSlotWorkFileToDBD(0));
  EXPECT_EQ(ui->Messages().size(), before) << ui->Messages().back().Text;
  const std::string folder = Folder() + "stored/";
  fs::create_directories(ToFsPath(folder));
  ASSERT_TRUE(MakeWorkTables(folder, false, false));
  ASSERT_TRUE(ReadDBDToFolder(MainFile(), folder, false, false));
  EXPECT_EQ(Trim(ReadEntryFieldIn(folder, operatorEntry)), "CHEN");
  EXPECT_EQ(Trim(ReadEntryFieldIn(folder, kHeldInvoiceEntry)), "INV-USER");
}

INSTANTIATE_TEST_SUITE_P(Holds, HeldFileFormTest, ::testing::ValuesIn(kHeldFiles), HeldFileCaseName);
INSTANTIATE_TEST_SUITE_P(Holds, HeldOrWritableFormTest,
                         ::testing::Values(kHeldFiles[0], kHeldFiles[1], kHeldFiles[2], kHeldFiles[3],
                                           HeldFileCase{FileHold::Writable, "writable", ""}),
                         HeldFileCaseName);

}  // namespace
}  // namespace vyr
