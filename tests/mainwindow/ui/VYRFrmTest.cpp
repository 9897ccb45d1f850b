/*
 * Checks the main window through its two sides: a test changes window.State() or Global, calls
 * DrawState() and reads the widgets, or it sends keys, clicks and menu triggers and reads the
 * state, the messages and the commands run. State changes reach the widgets when the window draws,
 * so tests that set state directly draw before they look at a widget. Hooks stand in for commands,
 * the start-up upgrade and the backup reminder, which keeps the real ones from running. The last
 * tests show the window and let the event loop run its first activation.
 */
#include "mainwindow/ui/VYRFrm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "common/Global.h"
#include "common/forms/ColorShades.h"
#include "platform/text/TextCodec.h"
#include "session/UserSession.h"
#include "shell/upgrade/UpgradeHooks.h"
#include "shell/upgrade/ui/ApplicationTerminate.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace vyr::literals;

// The window is a member, so it is built before SetUp runs; what SetUp puts into Global is not
// there yet while the window is constructed.
class VYRFrmTest : public test::ProgramTest {
 protected:
  // Gives an empty text for a name the window does not know, so a missing entry fails the
  // comparison instead of crashing the test.
  QString Text(const char* name) const {
    const QAction* action = window.MenuEntry(name);
    return action ? action->text() : QString();
  }
  TVYRFrm window;
};

TEST_F(VYRFrmTest, FifteenButtonsStandThreeToARowInCommandOrder) {
  // The cast gives null when the panel has some other kind of layout, which the next line turns
  // into a clean stop.
  auto* grid = qobject_cast<QGridLayout*>(window.findChild<QFrame*>("MainPanel")->layout());
  ASSERT_NE(grid, nullptr);
  // The letters in command order, read row by row. Each one also names its widgets: T stands for
  // T_Panel, which holds T_Btn.
  const std::string order = "TIVDUCBSOPLMXNA";
  for (int index = 0; index < 15; ++index) {
    const QString letter(QChar(order[static_cast<std::size_t>(index)]));
    auto* panel = window.findChild<QFrame*>(letter + "_Panel");
    ASSERT_NE(panel, nullptr) << index;
    auto* button = panel->findChild<QToolButton*>(letter + "_Btn");
    ASSERT_NE(button, nullptr) << index;
    EXPECT_TRUE(button->text().endsWith("<" + letter + ">")) << button->text().toStdString();
    int row = 0, column = 0, rows = 0, columns = 0;
    // The panel is what sits in the grid, not the button, so the position is asked for the panel.
    // The spans are required by the call but not checked.
    grid->getItemPosition(grid->indexOf(panel), &row, &column, &rows, &columns);
    // S, for example, has index 7 and must stand in row 7 / 3 = 2 and column 7 % 3 = 1, both
    // counted from 0.
    EXPECT_EQ(row, index / 3) << index;
    EXPECT_EQ(column, index % 3) << index;
  }
  EXPECT_EQ(window.findChild<QToolButton*>("U_Btn")->text(), QStringLiteral("輸入表頭/表尾<U>"));
}

TEST_F(VYRFrmTest, TheMenuHoldsEveryEntryByName) {
  // Other code finds entries by these names, so a renamed or dropped entry shows up here under its
  // name.
  const char* const names[] = {"MMenuStart",
                               "MenuCompany1",
                               "LoginStart",
                               "MenuExitSystem",
                               "ManifestMenuItem",
                               "MMenuFile",
                               "MenuImport",
                               "MenuExport",
                               "MenuLoadTable",
                               "MenuLoadData",
                               "MenuSaveData",
                               "MenuSaveAs",
                               "MenuCloseFile",
                               "RecentFilesMenuItem",
                               "RecentFile1",
                               "RecentFile8",
                               "Open2ndFile",
                               "MenuPrint",
                               "MenuLockFile",
                               "MenuLockEDI",
                               "MenuExportData",
                               "MenuImportData",
                               "SetTansferMap",
                               "ExportToDatabase",
                               "ExcelItemMenu",
                               "MemuDBase2DBD",
                               "TransferCustomer",
                               "ImportMasterForm",
                               "ImportSubForm",
                               "ExportMasterForm",
                               "ExportSubForm",
                               "MenuLogout",
                               "MenuLogin",
                               "MenuExit",
                               "ExportExcelFileMenuItem",
                               "MMenuEdit",
                               "MenuEdit",
                               "MenuEditBody",
                               "MenuEditEntry",
                               "MenuEDI",
                               "MenuExchangeData",
                               "MenuBreakDown",
                               "ReduceMap",
                               "CTCOLMenuItem",
                               "CTSODMenuItem",
                               "MenuLogicalCheck1",
                               "MenuSearchHAWB",
                               "Report5110MenuItem",
                               "Report5204MenuItem",
                               "MMenuTools",
                               "MenuDatabase",
                               "MenuData",
                               "MenuGenTable",
                               "eTradeSender",
                               "eTradeReader",
                               "eTradeViewer",
                               "MenuResetDefaultValue",
                               "MenuBackup",
                               "MenuRestore",
                               "MenuDBRepair",
                               "MenuMSNote",
                               "MenuCalculator",
                               "MenuLunarCalendar",
                               "PDF2Text",
                               "NewPDF2Text",
                               "CopyVYRWebPartMenuItem",
                               "BMP2TIF",
                               "WordFrameData2Text",
                               "MergePDFMenuItem",
                               "GetIPAddressMenuItem",
                               "GetStdTime",
                               "SOBookingConfirmation",
                               "ExportSpecialData",
                               "ImportBrevanMeunItem",
                               "ExportEDI304MenuItem",
                               "Export95aMenuItem",
                               "N1717MenuItem",
                               "ExportVYRText",
                               "ExportVYRXML",
                               "ExportEDIFlatFile",
                               "ExportHarnelSO",
                               "Plen5203DataItemMenu",
                               "QuenmarSOItemMenu",
                               "VelkorSOItemMenu",
                               "MMenuSet",
                               "MenuCompany2",
                               "MenuNewCode",
                               "MenuSetCCCode",
                               "MenuSetRate",
                               "MenuSetParameter",
                               "MenuSetEnviroment",
                               "MenuSetDefault",
                               "GenReportSpecMenuItem",
                               "MenuSetColor",
                               "MenuCCCRatio",
                               "MenuComplexTable",
                               "FromMKUpgradeMenuItem",
                               "MenuQty2NetWeight",
                               "MenuAppUnit",
                               "MenuSayTotalUnits",
                               "MenuLoginSNo",
                               "MenuMSManager",
                               "MenuChangePSW",
                               "PSWSplitter",
                               "ExportSpecialData_A",
                               "ExportEDI304MenuItem_A",
                               "MMenuHelp",
                               "MenuHelp",
                               "MenuAbout"};
  for (const char* name : names) {
    const QAction* action = window.MenuEntry(name);
    // Stops at the first missing name, since the next line uses the pointer.
    ASSERT_NE(action, nullptr) << name;
    EXPECT_EQ(action->objectName().toStdString(), name);
  }
  // The top-level menus in their order.
  QStringList topLevel;
  // The menu bar lists hidden actions too, so ManifestMenuItem and ExportSpecialData_A keep their
  // places in the order although they start out invisible.
  for (const QAction* action : window.menuBar()->actions()) topLevel << action->objectName();
  EXPECT_EQ(topLevel, QStringList({"MMenuStart", "ManifestMenuItem", "MMenuFile", "MMenuEdit", "MMenuTools",
                                   "MMenuSet", "ExportSpecialData_A", "MMenuHelp"}));
}

TEST_F(VYRFrmTest, CaptionsHiddenEntriesAndShownShortcutsAreAsDesigned) {
  EXPECT_EQ(Text("MMenuFile"), QStringLiteral("檔案(&F)"));
  EXPECT_EQ(Text("MenuLoadData"), QStringLiteral("載入資料檔 (開新檔) ( &D )"));
  // Qt shows the part of a menu text after a tab in the shortcut column without binding the key,
  // so Alt+S here is display only.
  EXPECT_EQ(Text("MenuExchangeData"), QStringLiteral("轉入進口資料 ( &S )\tAlt+S"));
  // A new window stands on export, with the import entry unchecked.
  EXPECT_TRUE(window.MenuEntry("MenuExport")->isChecked());
  EXPECT_FALSE(window.MenuEntry("MenuImport")->isChecked());
  // Keys the window decides are shown only; others are real shortcuts.
  EXPECT_TRUE(window.MenuEntry("MenuSetRate")->shortcut().isEmpty());
  EXPECT_EQ(window.MenuEntry("MenuHelp")->shortcut(), QKeySequence(Qt::Key_F1));
  // An action's visibility is its own flag and does not depend on the window being shown, so this
  // works although the window never appears.
  for (const char* hidden :
       {"ManifestMenuItem", "CTCOLMenuItem", "CTSODMenuItem", "SOBookingConfirmation", "MenuCCCRatio",
        "ExportSpecialData_A", "RecentFilesMenuItem", "CopyVYRWebPartMenuItem"})
    EXPECT_FALSE(window.MenuEntry(hidden)->isVisible()) << hidden;
  EXPECT_FALSE(window.MenuEntry("ManifestMenuItem")->isEnabled());
}

TEST_F(VYRFrmTest, ToolsNotBuiltStayDisabledWhateverTheRightsAllow) {
  // The state asks for all of these to be enabled, the two unbuilt reports included; DrawState has
  // to hold those two back.
  for (const char* name :
       {"DeclareReportMenuItem", "Report5111MenuItem", "S_Btn", "B_Btn", "I_Btn", "MenuEditBody"})
    window.State().Entry(name).Enabled = true;
  // Every lettered button is built: a withheld right greys one.
  window.State().Entry("V_Btn").Enabled = false;
  window.DrawState();
  for (const char* name : {"DeclareReportMenuItem", "Report5111MenuItem"})
    EXPECT_FALSE(window.MenuEntry(name)->isEnabled()) << name;
  EXPECT_FALSE(window.findChild<QToolButton*>("V_Btn")->isEnabled());
  // Greyed: the caption of a disabled button is not the working one's.
  const QPalette palette = window.findChild<QToolButton*>("V_Btn")->palette();
  // One palette carries colours for each widget condition, so the greyed caption can be compared
  // with the working one without a second button.
  EXPECT_NE(palette.color(QPalette::Disabled, QPalette::ButtonText),
            palette.color(QPalette::Active, QPalette::ButtonText));
  for (const char* name :
       {"MenuAbout", "MenuHelp", "MenuBackup", "MenuSetEnviroment", "MenuLoadTable", "MenuEditBody"})
    EXPECT_TRUE(window.MenuEntry(name)->isEnabled()) << name;
  for (const char* name : {"T_Btn", "I_Btn", "B_Btn", "S_Btn"})
    EXPECT_TRUE(window.findChild<QToolButton*>(name)->isEnabled()) << name;
}

TEST_F(VYRFrmTest, DrawsTheStateOnTheWidgets) {
  // A reference to the window's own state, not a copy; the last check of this test relies on that.
  MainWindowState& state = window.State();
  state.TableNameLabel = "VYRI0001";
  state.DataNameLabel = "進口一號"_b5;
  state.ImportExportLabel = "[進口]"_b5;
  state.Entry("MenuSaveAs").Enabled = false;
  state.Entry("MenuLogout").Visible = false;
  state.Entry("MenuImport").Checked = true;
  state.Entry("MenuExport").Checked = false;
  state.Entry("S_Btn").Caption = "轉入出口資料 <S>"_b5;
  // The empty second slot separates slot from number: the third file stays in RecentFile3 but is
  // shown as number 2. There is no fourth slot, so RecentFile4 must be hidden as well.
  state.RecentFiles = {"/data/A&B.DBD", "", "/data/C.DBD"};
  // Tells DrawState that the list is new; drawing it clears the flag again.
  state.RecentFilesChanged = true;
  window.DrawState();

  EXPECT_EQ(window.findChild<QLabel*>("TableNameLabel")->text(), "VYRI0001");
  EXPECT_EQ(window.findChild<QLabel*>("DataNameLabel")->text(), QStringLiteral("進口一號"));
  EXPECT_EQ(window.findChild<QLabel*>("ImportExportLabel")->text(), QStringLiteral("[進口]"));
  EXPECT_FALSE(window.MenuEntry("MenuSaveAs")->isEnabled());
  EXPECT_FALSE(window.MenuEntry("MenuLogout")->isVisible());
  EXPECT_TRUE(window.MenuEntry("MenuImport")->isChecked());
  EXPECT_FALSE(window.MenuEntry("MenuExport")->isChecked());
  EXPECT_EQ(window.findChild<QToolButton*>("S_Btn")->text(), QStringLiteral("轉入出口資料 <S>"));
  // Recent entries are numbered over the shown ones; an "&" stays a letter.
  EXPECT_TRUE(window.MenuEntry("RecentFilesMenuItem")->isVisible());
  EXPECT_EQ(Text("RecentFile1"), "1. /data/A&&B.DBD");
  EXPECT_FALSE(window.MenuEntry("RecentFile2")->isVisible());
  EXPECT_EQ(Text("RecentFile3"), "2. /data/C.DBD");
  EXPECT_FALSE(window.MenuEntry("RecentFile4")->isVisible());
  EXPECT_FALSE(state.RecentFilesChanged);
}

TEST_F(VYRFrmTest, AReadOnlyDataFileChangesTitleAndColourUnlessBothColoursAgree) {
  Global.MainTitleFontColor = 0x000000;
  // Colours in Global hold red in the lowest byte, so 0x0000FF is red and 0xFF0000 would be blue.
  Global.MainReadOnlyColor = 0x0000FF;
  window.State().DataNameLabel = "A";
  window.State().DataFileReadOnlyShown = true;
  window.DrawState();
  auto* title = window.findChild<QLabel*>("DataTitleLabel");
  EXPECT_EQ(title->text(), QStringLiteral("資料檔唯讀："));
  EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(Qt::red));
  // With equal colours the read-only mark is off: the ordinary title returns although
  // DataFileReadOnlyShown is still true.
  Global.MainReadOnlyColor = Global.MainTitleFontColor;
  window.DrawState();
  EXPECT_EQ(title->text(), QStringLiteral("資料檔名稱："));
}

TEST_F(VYRFrmTest, HighlightTakesTheSelectedColoursAndLeavesTheOthersPlain) {
  // With red in the lowest byte these are green for plain buttons, blue for the highlighted one
  // and yellow for its caption.
  Global.MainMasterBtnColor = 0x00FF00;
  Global.MainSelectedBtnColor = 0xFF0000;
  Global.MainSelectedFNTColor = 0x00FFFF;
  window.State().CurrentButtonName = "D_Btn";
  window.DrawState();
  EXPECT_EQ(window.findChild<QFrame*>("D_Panel")->palette().color(QPalette::Window), QColor(Qt::blue));
  EXPECT_EQ(window.findChild<QToolButton*>("D_Btn")->palette().color(QPalette::ButtonText),
            QColor(Qt::yellow));
  EXPECT_EQ(window.findChild<QFrame*>("T_Panel")->palette().color(QPalette::Window), QColor(Qt::green));
  // Moving the highlight has to give D_Panel its plain green back, not just colour the new panel.
  window.State().CurrentButtonName = "T_Btn";
  window.DrawState();
  EXPECT_EQ(window.findChild<QFrame*>("D_Panel")->palette().color(QPalette::Window), QColor(Qt::green));
}

// Turns a QColor back into the number form used in Global, red lowest. Red 64, green 172 and blue
// 148 give 64 + 256 * 172 + 65536 * 148 = 0x94AC40.
std::uint32_t ColourValue(const QColor& colour) {
  return static_cast<std::uint32_t>(colour.red() + 256 * colour.green() + 65536 * colour.blue());
}

// The highlighted caption stands out from its button, also where the style
// raises the button under the pointer, in the default colours and in
// colours the user chose badly.
TEST_F(VYRFrmTest, TheHighlightedCaptionCanBeRead) {
  // The second pair is white on white, so a caption drawn in the colour as set could not pass; the
  // window has to pick another one.
  for (const auto& [box, caption] : {std::pair{0x94AC40, 0xFFFFFF}, std::pair{0xFFFFFF, 0xFFFFFF}}) {
    Global.MainSelectedBtnColor = box;
    Global.MainSelectedFNTColor = caption;
    window.State().CurrentButtonName = "T_Btn";
    window.DrawState();
    const QPalette palette = window.findChild<QToolButton*>("T_Btn")->palette();
    // The box keeps the user's colour exactly, which leaves the caption as the part that may be
    // adapted.
    EXPECT_EQ(ColourValue(palette.color(QPalette::Button)), static_cast<std::uint32_t>(box));
    EXPECT_GE(ContrastRatio(ColourValue(palette.color(QPalette::Button)),
                            ColourValue(palette.color(QPalette::ButtonText))),
              4.5)
        << std::hex << box;
  }
}

TEST_F(VYRFrmTest, LogoutLeavesNoUserOrFileOnScreen) {
  Global.AppTitle = "DAZU";
  Global.LoggedIn = true;
  Global.OPName = "Mary";
  window.State().WindowCaption = "DAZU  使用者：Mary"_b5;
  window.State().TableNameLabel = "VYRI0001";
  window.State().DataNameLabel = "A1150001";
  window.State().Entry("MenuLogout").Visible = true;
  window.State().Entry("MenuLogout").Enabled = true;
  window.DrawState();
  // Differs from the operator Mary, so the title below shows whose name was put in after the
  // logout.
  Global.WindowsUserName = "winuser1";
  window.MenuEntry("MenuLogout")->trigger();
  // The operator is the Windows user again.
  EXPECT_EQ(window.windowTitle(), QStringLiteral("DAZU  使用者：winuser1"));
  // The test does not draw after the trigger, so the logout itself must clear the labels on
  // screen.
  EXPECT_TRUE(window.findChild<QLabel*>("TableNameLabel")->text().isEmpty());
  EXPECT_TRUE(window.findChild<QLabel*>("DataNameLabel")->text().isEmpty());
  EXPECT_FALSE(Global.LoggedIn);
}

// A logged-in window whose commands are recorded instead of run.
class VYRFrmKeysTest : public VYRFrmTest {
 protected:
  // Grants the rights the commands ask for, so that a test can withdraw a single one and see its
  // effect alone.
  void SetUp() override {
    VYRFrmTest::SetUp();
    Global.LoggedIn = true;
    Global.CanUpdate = Global.CanDBMgr = Global.CanExport = Global.CanImport = Global.CanEDI = true;
    // Each command adds its letter, so `run` shows which commands ran, how often and in which
    // order.
    window.Hooks().RunCommand = [this](char letter) { run += letter; };
  }
  // Sends the key to the window itself, so the result does not depend on which widget has the
  // focus.
  void Press(Qt::Key key) { QTest::keyClick(&window, key); }
  std::string run;
};

TEST_F(VYRFrmKeysTest, ArrowsWrapAroundTheGrid) {
  struct Case {
    const char* from;
    Qt::Key key;
    const char* to;
  };
  for (const Case& c : {Case{"A_Btn", Qt::Key_Right, "T_Btn"}, Case{"T_Btn", Qt::Key_Up, "X_Btn"},
                        Case{"N_Btn", Qt::Key_Down, "I_Btn"}, Case{"T_Btn", Qt::Key_Left, "A_Btn"}}) {
    window.State().CurrentButtonName = c.from;
    Press(c.key);
    EXPECT_EQ(window.State().CurrentButtonName, c.to) << c.from;
  }
  // Moving the highlight must not start anything.
  EXPECT_EQ(run, "");
}

TEST_F(VYRFrmKeysTest, ALetterOnlyHighlightsAndEnterRunsTheHighlightedCommand) {
  Global.MainSelectedBtnColor = 0xFF0000;
  window.State().CurrentButtonName = "T_Btn";
  Press(Qt::Key_D);
  EXPECT_EQ(window.State().CurrentButtonName, "D_Btn");
  // The test does not call DrawState here, so the key press itself has to redraw the highlight.
  EXPECT_EQ(window.findChild<QFrame*>("D_Panel")->palette().color(QPalette::Window), QColor(Qt::blue));
  EXPECT_EQ(run, "");
  Press(Qt::Key_Return);
  EXPECT_EQ(run, "D");
}

// Letters pass over greyed buttons; Enter on one says why nothing runs, and
// its Alt key runs nothing.
TEST_F(VYRFrmKeysTest, GreyedCommandsAreNotReachedAndSayWhy) {
  Global.CanDBMgr = false;
  // Carries the withdrawn right into the state; the button greys when DrawState runs.
  ApplyUserRights(window.State());
  window.State().CurrentButtonName = "T_Btn";
  window.DrawState();
  ASSERT_FALSE(window.findChild<QToolButton*>("V_Btn")->isEnabled());
  Press(Qt::Key_V);
  EXPECT_EQ(window.State().CurrentButtonName, "T_Btn");
  // Passing over a greyed letter is silent; the reason comes with Enter.
  EXPECT_TRUE(ui->Messages().empty());

  // The letter key does not reach a greyed button, so the highlight is put on it through the
  // state.
  window.State().CurrentButtonName = "V_Btn";
  window.DrawState();
  Press(Qt::Key_Return);
  EXPECT_EQ(run, "");
  // Must hold before the first message is read by index.
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "沒有使用「資料庫維護」的權限 !");

  QTest::keyClick(&window, Qt::Key_V, Qt::AltModifier);
  EXPECT_EQ(run, "");
  // Still the one message from Enter: the Alt key neither runs the command nor adds a second
  // notice.
  EXPECT_EQ(ui->Messages().size(), 1u);
}

TEST_F(VYRFrmKeysTest, F5WithoutAMasterFormWarnsAndRunsNothing) {
  // SetUp has granted the rights and no master form is loaded, so the warning is about the missing
  // form.
  Press(Qt::Key_F5);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "主表單檔尚未載入 !");
  EXPECT_EQ(run, "");
}

TEST_F(VYRFrmKeysTest, ClickingAButtonRunsItsCommandWithHoverOffMeanwhile) {
  bool hoverDuringCommand = true;
  // Replaces the recorder from SetUp with one that also notes the hover flag while the command is
  // running.
  window.Hooks().RunCommand = [&](char letter) {
    run += letter;
    hoverDuringCommand = window.State().ButtonHoverOn;
  };
  window.State().MainPanelVisible = window.State().TopPanelVisible = true;
  window.DrawState();
  QTest::mouseClick(window.findChild<QToolButton*>("T_Btn"), Qt::LeftButton);
  EXPECT_EQ(run, "T");
  // The flag started as true, so false proves that the command ran and found hover switched off.
  EXPECT_FALSE(hoverDuringCommand);
  // Hover has to come back once the command returns.
  EXPECT_TRUE(window.State().ButtonHoverOn);
  EXPECT_EQ(window.State().CurrentButtonName, "T_Btn");
}

TEST_F(VYRFrmTest, TheFirstActivationRunsOnceHoweverOftenTheWindowShows) {
  int upgrades = 0;
  // Counts its calls and returns false, which stands for a refused upgrade.
  window.Hooks().StartupUpgrade = [&upgrades] {
    ++upgrades;
    return false;
  };
  // Does nothing, so no reminder can interrupt the showing.
  window.Hooks().BackupReminder = [] {};
  for (int showing = 0; showing < 2; ++showing) {
    window.show();
    // Lets work that the showing has queued run before the window is hidden again.
    QCoreApplication::processEvents();
    window.hide();
  }
  EXPECT_EQ(upgrades, 1);
  // A refused upgrade leaves the Start menu's exit only.
  EXPECT_FALSE(window.MenuEntry("LoginStart")->isVisible());
  EXPECT_TRUE(window.MenuEntry("MenuExitSystem")->isVisible());
}

TEST_F(VYRFrmTest, AStartUpThatSaysTheProgramEndsEndsIt) {
  // Connects TerminateApplication to the real application, which the upgrade hook below needs to
  // end the loop.
  InstallApplicationTerminate();
  window.Hooks().StartupUpgrade = [] {
    TerminateApplication();  // as a declined rebuild does after its message
    return false;
  };
  window.Hooks().BackupReminder = [] {};
  // Only a fault lets this guard end the loop, instead of a hanging test.
  QTimer guard;
  guard.setSingleShot(true);
  // Exit code 99 differs from the expected 1, so a loop that does not end by itself fails the
  // check after 60 seconds.
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  guard.start(60000);
  window.show();
  // An exit asked for before exec() starts has no effect in Qt, so the request has to take hold
  // while this loop is running.
  EXPECT_EQ(QApplication::exec(), 1);
  EXPECT_FALSE(window.isVisible());
  // Takes the handler out again for later tests. The checks above are EXPECTs, which do not return
  // early, so a failed one still gets here.
  InstallTerminateApplication(nullptr);
}

}  // namespace
}  // namespace vyr
