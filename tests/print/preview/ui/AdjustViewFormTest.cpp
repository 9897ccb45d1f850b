/*
 * Drives the preview window and its dialogs as a user would, with button clicks, mouse events,
 * keys and popup entries, then checks the page data, the enabled commands and the status bar. The
 * fixture sets up one form with six items and prepares a composer; the window composes the pages
 * itself when asked for its first page. Edits change the page held by the window and reach the
 * stored page table when another page is shown, where a test can load them again. Messages are
 * answered and recorded by the fixture's ui object, so no test waits for a person.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/search/SearchResults.h"
#include "platform/text/TextCodec.h"
#include "print/composer/ComposerFixture.h"
#include "print/preview/PreviewPage.h"
#include "print/preview/ui/AdjustEditTextForm.h"
#include "print/preview/ui/AdjustImageFrm.h"
#include "print/preview/ui/AdjustViewForm.h"
#include "print/printing/ui/BreakOffForm.h"

namespace vyr {
namespace {

using namespace literals;
using test::ColumnValues;

// An item form of three pages (two items a page) previewed in the window.
class AdjustViewFormTest : public test::ComposerTest {
 protected:
  // The tests depend on this layout: with two items a page the six items fill three pages, GOODS1
  // standing on the first and GOODS5 on the last. A change to the heights or the number of items
  // moves them.
  void SetUp() override {
    ComposerTest::SetUp();
    AddForm(1, "INV", {{"LineHeight", Variant(5.0)}, {"BodyHeight", Variant(9.0)}});
    AddEntry(1, 1,
             {{"Attribute", Variant(std::string("B"))},
              {"Type", Variant(std::string("I"))},
              {"VPos", Variant(100.0)}});
    AddField(1, 1, {{"HPos", Variant(10.0)}, {"PrintWidth", Variant(0.0)}});
    AddField(1, 2, {{"HPos", Variant(30.0)}, {"PrintWidth", Variant(0.0)}});
    // The second value is the GOODSn string by which the tests find an item's text on a page.
    for (int i = 1; i <= 6; ++i) AddItem(work, {std::to_string(i), "GOODS" + std::to_string(i)});
  }

  // A job prepared for the preview, composed when the window first shows.
  std::unique_ptr<FormPageComposer> PreviewJob(const std::vector<std::string>& forms) {
    // The window takes the composer by reference, so a test keeps the returned pointer in a
    // variable declared before the window.
    auto composer = NewComposer(forms);
    // Must be set before ComposePages, which then only prepares the job. A form that does not
    // exist therefore passes here and fails later, in ComposeAndShowFirstPage.
    composer->ComposeOnShow = true;
    EXPECT_TRUE(composer->ComposePages());
    return composer;
  }
  // Finds the button by its Qt object name. An unknown name gives null, and the callers use the
  // result directly, so the names must match those set in the window.
  QToolButton* ButtonOf(TAdjustViewForm& view, const char* name) {
    return view.findChild<QToolButton*>(QString::fromLatin1(name));
  }
  // Returns the first exact match, or -1. Hidden texts count as well, so a caller that cares must
  // look at Visible itself.
  int TextAt(const ShownPage& page, const std::string& text) {
    for (int i = 0; i < static_cast<int>(page.Texts.size()); ++i)
      if (page.Texts[i].Text == text) return i;
    return -1;
  }
  // Position is in pixels of the target widget. As Qt expects, a move names no button of its own
  // and tells the held ones through the last argument, and a release passes none there because the
  // button is already up. The event is handled before the call returns, so its effect can be
  // checked at once.
  void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, target->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }
};

TEST_F(AdjustViewFormTest, TheFirstShowComposesAndPagesAreWalked) {
  auto composer = PreviewJob({"INV"});
  TAdjustViewForm view(*composer);
  ASSERT_TRUE(view.ComposeAndShowFirstPage());
  EXPECT_EQ(view.PageCount, 3);
  EXPECT_FALSE(ButtonOf(view, "FirstSBtn")->isEnabled());
  EXPECT_FALSE(ButtonOf(view, "PriorSBtn")->isEnabled());
  EXPECT_TRUE(ButtonOf(view, "NextSBtn")->isEnabled());
  // Export needs the export right, which this user lacks.
  EXPECT_FALSE(ButtonOf(view, "OutTextSBtn")->isEnabled());
  // One form of one data file: no form or data-file choice, no batch buttons.
  EXPECT_FALSE(view.findChild<QComboBox*>("BatchFormCBox")->isVisibleTo(&view));
  EXPECT_FALSE(ButtonOf(view, "BatchPrtSBtn")->isVisibleTo(&view));
  ButtonOf(view, "LastSBtn")->click();
  EXPECT_EQ(view.CurrentPage, 3);
  EXPECT_FALSE(ButtonOf(view, "NextSBtn")->isEnabled());
  // Items 5 and 6 fall on the third page.
  EXPECT_NE(TextAt(view.Page(), "GOODS5"), -1);
  // The panels have to be told apart by their order: 0 shows the page, 1 the move and lock modes,
  // 2 the reprint switch and 3 the Chinese character switches. The other tests rely on the same
  // indexes.
  const auto panels = view.findChild<QStatusBar*>("PrevStatusBar")->findChildren<QLabel*>();
  ASSERT_FALSE(panels.isEmpty());
  EXPECT_EQ(panels[0]->text(), QStringLiteral("頁數 : 3 / 3"));
}

TEST_F(AdjustViewFormTest, AFailedCompositionClosesTheWindowByItsTimer) {
  // The fixture adds no form of this name. Preparing the job still succeeds, so the failure shows
  // up in the window.
  auto composer = PreviewJob({"NOPE"});
  TAdjustViewForm view(*composer);
  EXPECT_FALSE(view.ComposeAndShowFirstPage());
  // The event loop does not run here, so the test sees the timer started but not yet fired.
  EXPECT_TRUE(view.findChild<QTimer*>("PrevTimer")->isActive());
}

TEST_F(AdjustViewFormTest, ClosingIsRefusedWhileThePdfCopyIsWritten) {
  auto composer = PreviewJob({"INV"});
  TAdjustViewForm view(*composer);
  ASSERT_TRUE(view.ComposeAndShowFirstPage());
  // The window has to be on screen, or the visibility checks after the refused closings would
  // prove nothing.
  view.show();
  view.SetWritingPdfCopy(true);
  EXPECT_FALSE(ButtonOf(view, "ExitSBtn")->isEnabled());
  // The close box and Esc alike.
  EXPECT_FALSE(view.close());
  QTest::keyClick(&view, Qt::Key_Escape);
  EXPECT_TRUE(view.isVisible());
  // One message for each refused attempt, close() and Esc.
  EXPECT_EQ(ui->Texts(), std::vector<std::string>(2, "正在轉 PDF 檔中，請稍待再關閉視窗 !"));
  view.SetWritingPdfCopy(false);
  EXPECT_TRUE(ButtonOf(view, "ExitSBtn")->isEnabled());
  EXPECT_TRUE(view.close());
  EXPECT_FALSE(view.isVisible());
}

TEST_F(AdjustViewFormTest, ADragAtOneHundredFiftyPercentIsWrittenBackAtFullScale) {
  auto composer = PreviewJob({"INV"});
  TAdjustViewForm view(*composer);
  ASSERT_TRUE(view.ComposeAndShowFirstPage());
  // Five steps of 10 lead from 100 to 150.
  for (int step = 0; step < 5; ++step) view.ZoomStep(true);
  ASSERT_EQ(view.ZoomPercent, 150);
  const int goods = TextAt(view.Page(), "GOODS1");
  ASSERT_GE(goods, 0);
  // A copy, because the drag changes the text in the page and the old position is needed for
  // comparison.
  const PageText text = view.Page().Texts[goods];
  QWidget* paper = view.findChild<QWidget*>("BackPanel");
  // Page positions count 96 to the inch, while the paper is drawn at the screen's resolution times
  // the zoom. At 96 dpi the scale is 1.5, so 30 screen pixels make 20 on the page.
  const double scale = 1.5 * paper->logicalDpiX() / 96.0;
  // Two units inside the corner, so that rounding down cannot put the press outside the text.
  const QPoint at(static_cast<int>((text.Left + 2) * scale), static_cast<int>((text.Top + 2) * scale));

  // Locked: the drag moves nothing and edits nothing.
  Mouse(paper, QEvent::MouseButtonPress, at, Qt::LeftButton);
  Mouse(paper, QEvent::MouseMove, at + QPoint(30, 0), Qt::LeftButton);
  Mouse(paper, QEvent::MouseButtonRelease, at + QPoint(30, 0), Qt::NoButton);
  EXPECT_EQ(view.Page().Texts[goods].Left, text.Left);
  EXPECT_FALSE(view.PageEdited);

  // The same drag is repeated unlocked, which shows that the lock alone held the text before.
  ButtonOf(view, "UnLockSBtn")->click();
  Mouse(paper, QEvent::MouseButtonPress, at, Qt::LeftButton);
  Mouse(paper, QEvent::MouseMove, at + QPoint(30, 0), Qt::LeftButton);
  Mouse(paper, QEvent::MouseButtonRelease, at + QPoint(30, 0), Qt::NoButton);
  EXPECT_TRUE(view.PageEdited);
  EXPECT_EQ(view.Page().Texts[goods].Left, text.Left + static_cast<int>(std::lround(30 / scale)));

  // The next page writes page 1 back at 100 % and keeps the zoom.
  ButtonOf(view, "NextSBtn")->click();
  EXPECT_EQ(view.ZoomPercent, 150);
  EXPECT_FALSE(view.PageEdited);
  ShownPage saved;
  // Read from the stored table, not from the window, so this proves the edit was written.
  ASSERT_TRUE(LoadShownPage(composer->PageFolder(), 0, 0, 1, saved, {}));
  EXPECT_EQ(saved.Texts[TextAt(saved, "GOODS1")].Left, text.Left + static_cast<int>(std::lround(30 / scale)));
  // The zoom must not leak into the stored font size.
  EXPECT_EQ(saved.Texts[TextAt(saved, "GOODS1")].Font.Size, text.Font.Size);
}

TEST_F(AdjustViewFormTest, ThePictureDialogResizesInProportionAndClosesWithThePage) {
  auto composer = PreviewJob({"INV"});
  TAdjustViewForm view(*composer);
  ASSERT_TRUE(view.ComposeAndShowFirstPage());
  // Page() gives access to the window's own page, so the picture is there for the dialog without a
  // reload. It is 200 wide and 100 high, and the page's only picture, hence index 0.
  view.Page().Pictures.push_back({"LOGO.BMP", true, 10, 10, 200, 100});
  view.OpenPictureDialog(0);
  TAdjustImageFrm* dialog = view.PictureDialog();
  ASSERT_NE(dialog, nullptr);
  auto* width = dialog->findChild<QLineEdit*>("WidthEdit");
  width->setText(QStringLiteral("155"));
  // Setting the edit's text from code is followed by an explicit apply; 155 * 100 / 200 is 77.5,
  // cut to 77.
  dialog->ApplyWidthEdit();
  EXPECT_EQ(view.Page().Pictures[0].Height, 77);
  EXPECT_TRUE(view.PageEdited);
  // A file that does not load shows the red panel and keeps the picture.
  EXPECT_FALSE(dialog->ReplacePictureFile(Folder() + "NONE.BMP"));
  // isVisibleTo asks whether the panel would show if the dialog did, so the answer does not depend
  // on the dialog being on screen.
  EXPECT_TRUE(dialog->findChild<QLabel*>("ErrorPanel")->isVisibleTo(dialog));
  EXPECT_EQ(view.Page().Pictures[0].FileName, "LOGO.BMP");
  // A click on the red panel hides it.
  auto* error = dialog->findChild<QLabel*>("ErrorPanel");
  QTest::mouseClick(error, Qt::LeftButton);
  EXPECT_FALSE(error->isVisibleTo(dialog));
  // The file button opens in the image folder for a name without folder,
  // and in the picture's own folder for a name with one.
  Global.UserImagePath = Folder() + "images/";
  auto* file = dialog->findChild<QLineEdit*>("PictureEdit");
  std::vector<std::string> folders;
  // Takes the place of the real file dialog: it notes the folder asked for and returns an empty
  // answer, so the test does not block.
  InstallOpenDialog([&](const OpenDialogRequest& request) {
    folders.push_back(request.InitialFolder);
    return OpenDialogAnswer();
  });
  dialog->findChild<QToolButton*>("PictureSBtn")->click();
  file->setText(QStringLiteral("/pictures/SEAL.BMP"));
  dialog->findChild<QToolButton*>("PictureSBtn")->click();
  // An empty name has no folder either and leads back to the image folder.
  file->clear();
  dialog->findChild<QToolButton*>("PictureSBtn")->click();
  // The hook refers to the local folders vector and has to be removed before that goes out of
  // scope.
  InstallOpenDialog(nullptr);
  EXPECT_EQ(folders, (std::vector<std::string>{Folder() + "images/", "/pictures/", Folder() + "images/"}));
  dialog->CancelBtnClick();
  // Cancel takes back the width of 155 that was already applied to the page.
  EXPECT_EQ(view.Page().Pictures[0].Width, 200);
  ButtonOf(view, "NextSBtn")->click();
  EXPECT_EQ(view.PictureDialog(), nullptr);
}

TEST_F(AdjustViewFormTest, DeletingAsksFirstAndPastesLandBesideTheCopiedPlace) {
  auto composer = PreviewJob({"INV"});
  TAdjustViewForm view(*composer);
  ASSERT_TRUE(view.ComposeAndShowFirstPage());
  const int goods = TextAt(view.Page(), "GOODS1");
  ASSERT_GE(goods, 0);
  // A copy, since pasting appends to Texts and may move its storage, which would leave a reference
  // dangling.
  const PageText copied = view.Page().Texts[goods];
  view.Page().Texts[goods].Selected = true;
  view.PopupEntry("CopyComponent")->trigger();
  // Every paste of one copy lands 15 pixels right of and below the copied
  // place, not further each time.
  view.PopupEntry("PasteComponent")->trigger();
  view.PopupEntry("PasteComponent")->trigger();
  int pasted = 0;
  for (const PageText& text : view.Page().Texts) {
    // Counts only pasted texts: the original has the same string but not a mark beginning with
    // TempE-.
    if (!text.Visible || text.Text != "GOODS1" || text.CombineID.rfind("TempE-", 0) != 0) continue;
    EXPECT_EQ(text.Left, copied.Left + 15);
    EXPECT_EQ(text.Top, copied.Top + 15);
    ++pasted;
  }
  EXPECT_EQ(pasted, 2);

  // Ctrl+D asks; Cancel keeps the selection, OK deletes it.
  view.PageEdited = false;
  // The pastes have set the edited flag; it is cleared before this so that the checks below see
  // only what the deletion does.
  QWidget* paper = view.findChild<QWidget*>("BackPanel");
  const double scale = paper->logicalDpiX() / 96.0;
  // Two units inside the original lies outside both pastes, which begin 15 further right and down,
  // so the press picks the original.
  const QPoint at(static_cast<int>((copied.Left + 2) * scale), static_cast<int>((copied.Top + 2) * scale));
  Mouse(paper, QEvent::MouseButtonPress, at, Qt::LeftButton);
  Mouse(paper, QEvent::MouseButtonRelease, at, Qt::NoButton);
  ASSERT_TRUE(view.Page().Texts[goods].Selected);
  // The answer is given beforehand and used by the question that the key brings up.
  ui->Answer(mrCancel);
  QTest::keyClick(&view, Qt::Key_D, Qt::ControlModifier);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts().back(), "是否確定要刪除所選取的資料？");
  EXPECT_TRUE(view.Page().Texts[goods].Visible);
  EXPECT_FALSE(view.PageEdited);
  ui->Answer(mrOk);
  QTest::keyClick(&view, Qt::Key_D, Qt::ControlModifier);
  EXPECT_FALSE(view.Page().Texts[goods].Visible);
  EXPECT_TRUE(view.PageEdited);
}

// What the popup menu and its keys offer follows what was pressed and what
// is selected; the lock and move modes show in the status bar.
TEST_F(AdjustViewFormTest, TheCommandsFollowWhatIsPressedAndSelected) {
  auto composer = PreviewJob({"INV"});
  TAdjustViewForm view(*composer);
  ASSERT_TRUE(view.ComposeAndShowFirstPage());
  view.Page().Pictures.push_back({"LOGO.BMP", true, 10, 10, 40, 20});
  QWidget* paper = view.findChild<QWidget*>("BackPanel");
  const double scale = paper->logicalDpiX() / 96.0;
  const PageText text = view.Page().Texts[TextAt(view.Page(), "GOODS1")];
  const QPoint onText(static_cast<int>((text.Left + 2) * scale), static_cast<int>((text.Top + 2) * scale));
  // The picture covers 10 to 50 across and 10 to 30 down, so (20, 15) is on it and (5, 5) on bare
  // paper.
  const QPoint onPicture(static_cast<int>(20 * scale), static_cast<int>(15 * scale));
  const QPoint onPaper(static_cast<int>(5 * scale), static_cast<int>(5 * scale));
  auto press = [&](QPoint at) {
    Mouse(paper, QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(paper, QEvent::MouseButtonRelease, at, Qt::NoButton);
  };
  // Builds one digit per command in the order listed below. AlignUp is judged by being visible,
  // the others by being enabled. "1010010", for example, means delete and change picture in the
  // menu and the delete button, as after pressing a picture.
  auto states = [&] {
    std::string out;
    for (const char* name : {"DelComponent", "EditText", "AdjustImage", "AddGraphic1", "AlignUp"}) {
      QAction* entry = view.PopupEntry(name);
      out += std::string(name == std::string("AlignUp") ? (entry->isVisible() ? "1" : "0")
                                                        : (entry->isEnabled() ? "1" : "0"));
    }
    return out + (ButtonOf(view, "DelSBtn")->isEnabled() ? "1" : "0") +
           (ButtonOf(view, "EditSBtn")->isEnabled() ? "1" : "0");
  };
  // delete, edit text, change picture, add picture, align; the two buttons
  EXPECT_EQ(states(), "0001000");
  press(onText);
  EXPECT_EQ(states(), "1101111");
  press(onPicture);
  EXPECT_EQ(states(), "1010010");
  // Pressing bare paper ends the selection and brings back the starting state.
  press(onPaper);
  EXPECT_EQ(states(), "0001000");

  // Ctrl+M opens the picture dialog only after a picture was pressed; while
  // it shows no picture is added, changed or deleted.
  QTest::keyClick(&view, Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(view.PictureDialog(), nullptr);
  press(onPicture);
  QTest::keyClick(&view, Qt::Key_M, Qt::ControlModifier);
  ASSERT_NE(view.PictureDialog(), nullptr);
  // The picture is still the last thing pressed; the open dialog alone switches the commands off.
  EXPECT_EQ(states(), "0000000");

  const auto panels = view.findChild<QStatusBar*>("PrevStatusBar")->findChildren<QLabel*>();
  struct Step {
    const char* Entry;
    const char* Status;
  };
  // The steps build on each other, since an entry changes one mode and leaves the other: MoveGroup
  // comes after a lock and stays locked, and the unlock after it stays in group mode.
  for (const Step& step : {Step{"MoveSingle", "單筆 / 鎖住"}, Step{"UnLockComponent", "單筆 / 移動"},
                           Step{"LockComponent", "單筆 / 鎖位"}, Step{"MoveGroup", "群組 / 鎖住"},
                           Step{"UnLockComponent", "群組 / 移動"}, Step{"LockComponent", "群組 / 鎖住"}}) {
    view.PopupEntry(step.Entry)->trigger();
    EXPECT_EQ(panels[1]->text(), QString::fromUtf8(step.Status)) << step.Entry;
    EXPECT_TRUE(view.PopupEntry(step.Entry)->isChecked()) << step.Entry;
  }
  // An entry already ticked stays ticked and changes nothing.
  view.PopupEntry("LockComponent")->trigger();
  EXPECT_TRUE(view.PopupEntry("LockComponent")->isChecked());
  EXPECT_FALSE(view.PopupEntry("UnLockComponent")->isChecked());
}

TEST_F(AdjustViewFormTest, TheTextDialogChoosesTheFontsColour) {
  // Colours hold red in the lowest byte, so 0x0000FF is shown as 紅色. A value that matches no
  // entry, such as 0x123456, is shown as 自訂 and must come back unchanged.
  struct Case {
    int Loaded;
    QString Shown;
    int Chosen;  // -1: keep the shown entry
    int Read;
  };
  for (const Case& c : {Case{0x000000, QStringLiteral("黑色"), 12, 0xFF0000},
                        Case{0x0000FF, QStringLiteral("紅色"), -1, 0x0000FF},
                        Case{0x123456, QStringLiteral("自訂"), -1, 0x123456}}) {
    TAdjustEditTextForm dialog(nullptr, QStringLiteral("修改字串資料"));
    TextDialogValues values;
    values.Lines = {"TEXT"};
    values.Font.Color = c.Loaded;
    dialog.LoadDialogValues(values);
    auto* colour = dialog.findChild<QComboBox*>("FontColorCBox");
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->currentText(), c.Shown);
    if (c.Chosen >= 0) colour->setCurrentIndex(c.Chosen);
    // The dialog need not be shown: OK reads the controls into Values, which is what the window
    // would use.
    dialog.findChild<QPushButton*>("OkBtn")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values.Font.Color, c.Read);
  }
}

// The underline character is one single-byte character: a full-width one
// is not taken.
TEST_F(AdjustViewFormTest, TheUnderlineCharacterIsOneSingleByteCharacter) {
  struct Case {
    QString typed, kept;
  };
  // Refused characters leave the edit empty. Of "=*" the first is kept and the second finds the
  // place taken.
  for (const Case& c :
       {Case{QStringLiteral("＿"), QString()}, Case{QStringLiteral("中"), QString()},
        Case{QStringLiteral("-"), QStringLiteral("-")}, Case{QStringLiteral("=*"), QStringLiteral("=")}}) {
    TAdjustEditTextForm dialog(nullptr, QStringLiteral("增加字串資料"));
    dialog.LoadDialogValues({});
    dialog.findChild<QPlainTextEdit*>("StrEdit")->setPlainText(QStringLiteral("TEXT"));
    auto* edit = dialog.findChild<QLineEdit*>("UnderCharEdit");
    for (const QChar ch : c.typed) {
      // Typed as the keyboard gives it: a key with its text.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      // Sent straight to the edit, so it needs neither focus nor a visible dialog.
      QApplication::sendEvent(edit, &press);
    }
    EXPECT_EQ(edit->text(), c.kept) << c.typed.toStdString();
    dialog.findChild<QPushButton*>("OkBtn")->click();
    EXPECT_EQ(dialog.Values.UnderlineChar, c.kept.toStdString());
  }
}

TEST_F(AdjustViewFormTest, ThePrintSwitchesGoInPairsAndShowInTheStatusBar) {
  auto composer = PreviewJob({"INV"});
  TAdjustViewForm view(*composer);
  ASSERT_TRUE(view.ComposeAndShowFirstPage());
  const auto panels = view.findChild<QStatusBar*>("PrevStatusBar")->findChildren<QLabel*>();
  view.PopupEntry("DelCCharPrint")->trigger();
  EXPECT_EQ(panels[3]->text(), QStringLiteral("只印英文"));
  // Turning on one of the pair turns the other off. Both show the same status text, so the
  // switches themselves have to be checked.
  view.PopupEntry("CCharTranSpacePrint")->trigger();
  EXPECT_FALSE(view.Switch("DelCCharPrint"));
  EXPECT_TRUE(view.Switch("CCharTranSpacePrint"));
  EXPECT_EQ(panels[3]->text(), QStringLiteral("只印英文"));
  // Triggering a switch that is on turns it off; with neither of the pair on, the panel is empty.
  view.PopupEntry("CCharTranSpacePrint")->trigger();
  EXPECT_TRUE(panels[3]->text().isEmpty());
  view.PopupEntry("RepairPrtForPrint")->trigger();
  EXPECT_EQ(panels[2]->text(), QStringLiteral("補印"));

  // F1 opens the preview's help page.
  int help = 0;
  InstallHelpPageHook([&help](int page) { help = page; });
  QTest::keyClick(&view, Qt::Key_F1);
  // The hook writes to the local help variable, so it is removed before the test ends.
  InstallHelpPageHook(nullptr);
  EXPECT_EQ(help, 1043);

  // The interrupt window's button stops the output running.
  ASSERT_NE(view.BreakOff, nullptr);
  // No output is running here: the click is checked by the Interrupted flag it leaves set and by
  // the button's new caption.
  view.BreakOff->findChild<QPushButton*>("BreakOffSBtn")->click();
  EXPECT_TRUE(view.BreakOff->Interrupted);
  EXPECT_EQ(view.BreakOff->findChild<QPushButton*>("BreakOffSBtn")->text(),
            QStringLiteral("處理使用者中斷工作。"));
}

}  // namespace
}  // namespace vyr
