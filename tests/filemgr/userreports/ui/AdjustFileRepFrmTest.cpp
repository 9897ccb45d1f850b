/*
 * Drives the report layout editor and its dialogs as a user would and compares the layout on the
 * page with what is stored. Each editor test imports a definition, opens the form on it and sends
 * mouse, key or menu actions to the page. The form's document shows the state being edited, while
 * LoadReportLayout or ExportUserReportLines reads the tables again. Modal dialogs block the call
 * that opens them, so their handling is queued with a zero timer beforehand, and replies to
 * message boxes are given ahead through ui->Answer.
 */
#include "filemgr/userreports/ui/AdjustFileRepFrm.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include "filemgr/userreports/ReportDefinitionText.h"
#include "filemgr/userreports/ReportLayoutFixture.h"
#include "filemgr/userreports/UserReportFixture.h"
#include "filemgr/userreports/ui/FileRepParamFrm.h"
#include "filemgr/userreports/ui/ReportLayoutView.h"
#include "filemgr/userreports/ui/SetLineFrm.h"
#include "filemgr/userreports/ui/SetPageSummaryFrm.h"
#include "filemgr/userreports/ui/SetReportFontFrm.h"

namespace vyr {
namespace {

using namespace literals;

// sendEvent delivers the event at once, so the widget has handled it when this returns. For a
// move, button is NoButton and buttons tells which ones are held down.
void Mouse(QWidget* widget, QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QMouseEvent event(type, QPointF(point), widget->mapToGlobal(QPointF(point)), button, buttons, modifiers);
  QApplication::sendEvent(widget, &event);
}

// Presses at from, moves in steps to to and releases there, as a hand would.
void Drag(QWidget* widget, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  Mouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
  // The fourth step lies exactly on the target, so the release adds no further movement.
  for (int step = 1; step <= 4; ++step)
    Mouse(widget, QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, Qt::LeftButton, modifiers);
  Mouse(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
}

// Sends the press only, without a release.
void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers) {
  QKeyEvent event(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(widget, &event);
}

class AdjustFileRepFrmTest : public test::UserReportRegistryTest {
 protected:
  // Finds the label that shows an item's value; the item's heading has the same number but
  // DataColumns false. The reference points into the form's list of labels, so it has to be
  // fetched again once the page has been rebuilt.
  const ReportLayoutLabel& Data(TAdjustFileRepFrm& form, int seq) {
    for (const ReportLayoutLabel& label : form.Document().Layout.Labels)
      if (label.Source == LabelSource::Item && label.ItemNo == seq && label.DataColumns) return label;
    throw std::runtime_error("no such label");
  }
  // Two dots in from the corner, so that a press there hits the label and not its edge.
  static QPoint Inside(const ReportLayoutLabel& label) { return QPoint(label.Left + 2, label.Top + 2); }
};

TEST_P(AdjustFileRepFrmTest, DraggingStaysInTheBandAndLeavingWithoutSavingKeepsTheReport) {
  if (IsSkipped()) return;
  ASSERT_TRUE(ImportUserReportLines(test::LayoutReportText(true)).Imported);
  const std::vector<std::string> stored = ExportUserReportLines("LAY");
  TAdjustFileRepFrm form;
  ASSERT_TRUE(form.Open("LAY"));
  ReportLayoutView* page = form.Page();
  std::vector<QPoint> pushed;
  // Takes the place of moving the real pointer and records each push, so the test can see its
  // direction.
  page->MovePointer = [&](int dx, int dy) { pushed.emplace_back(dx, dy); };
  const ReportPageGeometry& geometry = form.Document().Layout.Page;
  // A reference, not a copy: the checks after each drag read the label as the editor has just left
  // it.
  const ReportLayoutLabel& value = Data(form, 10);
  const int detailTop = geometry.BandTop(LayoutBand::Detail);

  // Dragged 30 dots to the right, then far up: it stops at the detail
  // band's top and the pointer is pushed back down.
  const QPoint grab = Inside(value);
  Drag(page, grab, grab + QPoint(30, 0));
  // 37 + 10 is where the label stood before, and 30 is the length of the drag.
  EXPECT_EQ(value.Left, 37 + 10 + 30);
  const int top = value.Top;
  Drag(page, grab + QPoint(30, 0), grab + QPoint(30, -60));
  EXPECT_EQ(value.Top, top);
  EXPECT_GE(value.Top, detailTop);
  ASSERT_FALSE(pushed.empty());
  // A positive y points down the page, away from the edge the label ran into.
  EXPECT_GT(pushed.back().y(), 0);
  EXPECT_TRUE(form.Document().Layout.Modified);

  // Ctrl + arrow nudges, Shift + arrow sizes the selection.
  const int left = value.Left, width = value.Width;
  Key(page, Qt::Key_Right, Qt::ControlModifier);
  Key(page, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(value.Left, left + 1);
  EXPECT_EQ(value.Width, width - 1);

  // Leaving: Cancel keeps the editor open, No leaves without a save.
  ui->Answer(mrCancel);
  form.findChild<QPushButton*>("ExitBtn")->click();
  EXPECT_EQ(form.result(), 0);
  ui->Answer(mrNo);
  form.findChild<QPushButton*>("ExitBtn")->click();
  // The dialog ends with Accepted even though nothing was saved, so a caller has to ask Saved() to
  // learn whether the tables changed.
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(ui->Messages().size(), 2u);
  EXPECT_FALSE(form.Saved());
  EXPECT_EQ(ExportUserReportLines("LAY"), stored);
}

TEST_P(AdjustFileRepFrmTest, RubberBandAlignmentAndSaveReachTheTables) {
  if (IsSkipped()) return;
  ASSERT_TRUE(ImportUserReportLines(test::LayoutReportText(true)).Imported);
  TAdjustFileRepFrm form;
  ASSERT_TRUE(form.Open("LAY"));
  ReportLayoutView* page = form.Page();
  ReportLayout& layout = form.Document().Layout;
  const int detailTop = layout.Page.BandTop(LayoutBand::Detail);
  // A Ctrl-drag over the detail band catches its labels and its line: only
  // the labels are kept (No).
  ui->Answer(mrNo);
  // The drag runs from the lower right to the upper left, so the band must also catch objects when
  // its end lies before its start.
  Drag(page, QPoint(780, detailTop + 20), QPoint(30, detailTop), Qt::ControlModifier);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(layout.SelectedCount(LayoutKind::Line), 0);
  EXPECT_EQ(layout.SelectedCount(LayoutKind::Label), 3);
  // Called directly, since no menu is opened here. It sets which entries are enabled, so it has to
  // run again after each change of selection or right-click before the entries are checked.
  form.PopupMenuPopup();
  EXPECT_TRUE(form.MenuItem("VAdjuestPosMenuItem")->isEnabled());
  EXPECT_FALSE(form.MenuItem("DeleteObjectMenuItem")->isEnabled());
  form.MenuItem("ScaleTopMenuItem")->trigger();
  // The primary label gives the height that the other selected labels are moved to.
  const int primaryTop = layout.Labels[static_cast<std::size_t>(layout.PrimaryLabel)].Top;
  for (const ReportLayoutLabel& label : layout.Labels) {
    if (label.Selected) {
      EXPECT_EQ(label.Top, primaryTop);
    }
  }

  // Right-click below the footer: no line can be added there.
  Mouse(page, QEvent::MouseButtonPress, QPoint(100, 1000), Qt::RightButton, Qt::RightButton);
  form.PopupMenuPopup();
  EXPECT_FALSE(form.MenuItem("AddObjectMenuItem")->isEnabled());
  // The right-click decides the band: the popup enables the entry for this point, and the new line
  // is later found stored in the summary band.
  Mouse(page, QEvent::MouseButtonPress, QPoint(100, layout.Page.BandTop(LayoutBand::Summary) + 20),
        Qt::RightButton, Qt::RightButton);
  form.PopupMenuPopup();
  EXPECT_TRUE(form.MenuItem("AddObjectMenuItem")->isEnabled());
  // Queued before the menu action, which does not return until its dialog closes. The timer fires
  // inside that dialog's event loop, where the dialog is the active modal widget.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TSetLineFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->HLineRBtn->click();
    dialog->QWidthCBox->click();
    dialog->OkBtnClick();
  });
  form.AddObjectMenuItemClick();
  ASSERT_EQ(layout.Lines.size(), 3u);
  EXPECT_EQ(layout.Lines[2].Width, 720);
  EXPECT_EQ(layout.Lines[2].Seq, 10030);
  // A hundred lines are all a layout holds: the next is refused before its dialog.
  const std::vector<ReportLayoutLine> kept = layout.Lines;
  // Fills the list with copies of one line to reach the limit without a hundred dialogs. No timer
  // is queued, because the refusal must come before any dialog opens. The real lines are put back
  // afterwards, so that the save stores only three.
  layout.Lines.resize(100, kept[0]);
  form.AddObjectMenuItemClick();
  EXPECT_EQ(ui->Texts().back(), "已超過可用的個數 !");
  EXPECT_EQ(layout.Lines.size(), 100u);
  layout.Lines = kept;

  // The save asks about the Excel cells (some set, some not): Cancel stays.
  ui->Answer(mrCancel);
  // The save succeeds although the question is answered with Cancel.
  ASSERT_TRUE(form.SaveBtnClick());
  EXPECT_FALSE(layout.Modified);
  ReportLayoutDocument stored;
  ASSERT_TRUE(LoadReportLayout("LAY", stored));
  ASSERT_EQ(stored.Layout.Lines.size(), 3u);
  EXPECT_EQ(stored.Layout.Lines[2].Band, LayoutBand::Summary);
  // Compares by position, which counts on the labels being loaded in the order the editor holds
  // them.
  for (std::size_t i = 0; i < layout.Labels.size(); ++i) {
    if (layout.Labels[i].Selected) {
      EXPECT_EQ(stored.Layout.Labels[i].Top, primaryTop);
    }
  }
  form.findChild<QPushButton*>("ExitBtn")->click();  // nothing changed since: no question
  // The three are the question about the caught line, the refusal at a hundred lines and the
  // question about the cells.
  EXPECT_EQ(ui->Messages().size(), 3u);
}

TEST_P(AdjustFileRepFrmTest, AddedAndDeletedLinesReachTheTableAtOnceAndStayWithoutASave) {
  if (IsSkipped()) return;
  ASSERT_TRUE(ImportUserReportLines(test::LayoutReportText(true)).Imported);
  TAdjustFileRepFrm form;
  ASSERT_TRUE(form.Open("LAY"));
  ReportLayout& layout = form.Document().Layout;
  // Loads the report again on each call, so it shows what the table holds and not what the form
  // holds. It uses EXPECT because ASSERT cannot stand in a function that returns a value.
  const auto storedLines = [] {
    ReportLayoutDocument stored;
    EXPECT_TRUE(LoadReportLayout("LAY", stored));
    std::vector<int> seqs;
    for (const ReportLayoutLine& line : stored.Layout.Lines) seqs.push_back(line.Seq);
    return seqs;
  };
  ASSERT_EQ(storedLines().size(), 2u);
  Mouse(form.Page(), QEvent::MouseButtonPress, QPoint(100, layout.Page.BandTop(LayoutBand::Summary) + 20),
        Qt::RightButton, Qt::RightButton);
  form.PopupMenuPopup();
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TSetLineFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->OkBtnClick();
  });
  form.AddObjectMenuItemClick();
  ASSERT_EQ(layout.Lines.size(), 3u);
  const int added = layout.Lines[2].Seq;
  EXPECT_EQ(storedLines().back(), added);
  EXPECT_EQ(storedLines().size(), 3u);

  const int first = layout.Lines[0].Seq;
  // Selects the line directly in the layout; the popup and the delete work from this state.
  layout.Lines[0].Selected = true;
  layout.PrimaryLine = 0;
  // A primary line alone also offers the text parameters.
  ASSERT_LT(layout.PrimaryLabel, 0);
  form.PopupMenuPopup();
  EXPECT_TRUE(form.MenuItem("UpdateTokenMenuItem")->isEnabled());
  form.DeleteObjectMenuItemClick();
  // Index 1 is still read as the second line after the first was deleted, so the check counts on
  // the layout keeping the places of its lines.
  EXPECT_EQ(storedLines(), (std::vector<int>{layout.Lines[1].Seq, added}));
  EXPECT_NE(storedLines().front(), first);

  // Leaving without a save keeps both changes.
  ui->Answer(mrNo);
  form.findChild<QPushButton*>("ExitBtn")->click();
  EXPECT_EQ(storedLines(), (std::vector<int>{layout.Lines[1].Seq, added}));
}

class SetLineFrmTest : public test::ProgramTest {};

TEST_F(SetLineFrmTest, TheDialogShowsTheLinesKindAndKeepsWhatWasReadBeforeABadField) {
  ReportPageGeometry page;
  page.TopMargin = page.LeftMargin = page.RightMargin = 37;
  page.HeaderHeight = 80;
  page.DetailHeight = 22;
  ReportLayoutLine line;
  line.Band = LayoutBand::Detail;
  line.Left = 137;
  line.Top = 117;
  line.Width = 1;
  line.Height = 80;
  // The dialog writes into the line passed to it, which is why the checks at the end read line
  // itself.
  TSetLineFrm dialog("", line, page, false);
  // One dot wide and 80 high makes it a vertical line, so only the height field is filled.
  EXPECT_TRUE(dialog.VLineRBtn->isChecked());
  EXPECT_EQ(dialog.VLineHeightEdit->text(), "80");
  EXPECT_TRUE(dialog.HLineWidthEdit->text().isEmpty());
  // Positions are shown relative to the margin and the band: 137 - 37 = 100 across, and 117 - (37
  // + 80) = 0 down.
  EXPECT_EQ(dialog.HPosEdit->text(), "100");
  EXPECT_EQ(dialog.VPosEdit->text(), "0");
  EXPECT_FALSE(dialog.AlignPenCBox->isEnabled());
  dialog.HLineRBtn->click();
  EXPECT_EQ(dialog.VLineHeightEdit->text(), "80");
  dialog.QWidthCBox->click();
  EXPECT_EQ(dialog.HLineWidthEdit->text(), "720");
  dialog.LineWidthEdit->setText("3");
  dialog.HPosEdit->setText("50");
  dialog.VPosEdit->setText("abc");
  ui->Answer(mrOk);
  // The fields are taken over one after another until one fails. Thickness, width and horizontal
  // position come before the bad vertical position, so they are already in the line, and the
  // dialog stays open.
  dialog.OkBtnClick();
  EXPECT_EQ(ui->Texts().back(), "垂直位置的數值錯誤 !");
  EXPECT_EQ(line.Thickness, 3);
  EXPECT_EQ(line.Width, 720);
  // A horizontal line is as high as it is thick, so the 80 left in the height field is not used.
  EXPECT_EQ(line.Height, 3);
  // 37 for the margin and the 50 entered.
  EXPECT_EQ(line.Left, 87);
  EXPECT_EQ(dialog.result(), 0);
}

TEST_P(AdjustFileRepFrmTest, PageParametersRebuildThePageAndAPlainCancelChangesNothing) {
  if (IsSkipped()) return;
  ASSERT_TRUE(ImportUserReportLines(test::LayoutReportText(true)).Imported);
  TAdjustFileRepFrm form;
  ASSERT_TRUE(form.Open("LAY"));
  // Queues what the next parameter dialog gets: a height, then accept or reject. The inner
  // function copies both arguments because it runs after this one has returned.
  const auto answer = [](const char* height, bool ok) {
    QTimer::singleShot(0, [height, ok] {
      auto* dialog = qobject_cast<TFileRepParamFrm*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->Edit("TitleFrameHeight")->setText(height);
      ok ? dialog->accept() : dialog->reject();
    });
  };
  answer("200", false);
  form.ScalePageMenuItemClick();
  // The top margin 37 plus the title height of 80, which the rejected 200 has not replaced.
  EXPECT_EQ(form.Document().Layout.Page.BandTop(LayoutBand::Detail), 37 + 80);
  EXPECT_EQ(form.Document().Params.Number("TitleFrameHeight"), 80);

  ui->Answer(mrCancel);  // the Excel question after the save
  answer("100", true);
  form.ScalePageMenuItemClick();
  EXPECT_EQ(form.Document().Layout.Page.BandTop(LayoutBand::Detail), 37 + 100);
  // The value moves down with its band and keeps its distance of 2 from the band's top. Data is
  // called anew because the page was rebuilt.
  EXPECT_EQ(Data(form, 10).Top, 37 + 100 + 2);
  // Confirming the parameters also saves the layout, so nothing is left to ask about on leaving.
  EXPECT_FALSE(form.Document().Layout.Modified);
  ReportLayoutDocument stored;
  ASSERT_TRUE(LoadReportLayout("LAY", stored));
  EXPECT_EQ(stored.Params.Number("TitleFrameHeight"), 100);
}

TEST_P(AdjustFileRepFrmTest, ALabelsPropertiesAndTheSummaryEditorReachThePage) {
  if (IsSkipped()) return;
  ASSERT_TRUE(ImportUserReportLines(test::LayoutReportText(true)).Imported);
  TAdjustFileRepFrm form;
  ASSERT_TRUE(form.Open("LAY"));
  ReportLayout& layout = form.Document().Layout;
  // Item 10 has two labels; DataColumns being false picks its heading.
  const auto heading =
      std::find_if(layout.Labels.begin(), layout.Labels.end(), [](const ReportLayoutLabel& label) {
        return label.Source == LabelSource::Item && label.ItemNo == 10 && !label.DataColumns;
      });
  ASSERT_NE(heading, layout.Labels.end());
  QTimer::singleShot(0, [] {
    auto* dialog = dynamic_cast<TSetReportFontFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->TitleEdit->setText("NUMBER");
    dialog->TopEdit->setText("40");
    dialog->OkBtnClick();
  });
  Mouse(form.Page(), QEvent::MouseButtonDblClick, Inside(*heading), Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(heading->Text, "NUMBER");
  // The dialog's 40 is counted from the top margin of 37.
  EXPECT_EQ(heading->Top, 37 + 40);
  EXPECT_TRUE(layout.Modified);

  // The summary stops printing: its band and its objects leave the page.
  QTimer::singleShot(0, [] {
    auto* parameters = qobject_cast<TFileRepParamFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(parameters, nullptr);
    // The inner timer must be queued before the click on SummarySBtn, because that click returns
    // only when the summary dialog has closed. The accept of the parameters then follows.
    QTimer::singleShot(0, [] {
      auto* summary = dynamic_cast<TSetPageSummaryFrm*>(QApplication::activeModalWidget());
      ASSERT_NE(summary, nullptr);
      summary->SummaryPrintCBox->setChecked(false);
      summary->OkBtnClick();
    });
    parameters->SummarySBtn->click();
    parameters->accept();
  });
  ui->Answer(mrCancel);  // the Excel question after the save
  form.ScalePageMenuItemClick();
  EXPECT_EQ(form.Document().Layout.Page.SummaryHeight, 0);
  // The report started with two lines; the one that remains lies outside the summary band.
  EXPECT_EQ(form.Document().Layout.Lines.size(), 1u);
  ReportLayoutDocument stored;
  ASSERT_TRUE(LoadReportLayout("LAY", stored));
  EXPECT_EQ(stored.Layout.Page.SummaryHeight, 0);
  const auto storedHeading = std::find_if(
      stored.Layout.Labels.begin(), stored.Layout.Labels.end(), [](const ReportLayoutLabel& label) {
        return label.Source == LabelSource::Item && label.ItemNo == 10 && !label.DataColumns;
      });
  // The heading was changed before the parameters were opened, and confirming them stored it as
  // well.
  EXPECT_EQ(storedHeading->Text, "NUMBER");
}

TEST_P(AdjustFileRepFrmTest, SettingsConfirmedInTheSummaryEditorStayWhenTheParametersAreCancelled) {
  if (IsSkipped()) return;
  ASSERT_TRUE(ImportUserReportLines(test::LayoutReportText(true)).Imported);
  TAdjustFileRepFrm form;
  ASSERT_TRUE(form.Open("LAY"));
  // A label moved before the dialog is opened is not saved by its Cancel.
  const ReportLayoutLabel& value = Data(form, 10);
  const int storedLeft = value.Left;
  Drag(form.Page(), Inside(value), Inside(value) + QPoint(30, 0));
  ASSERT_EQ(value.Left, storedLeft + 30);
  const int summaryHeight = form.Document().Layout.Page.SummaryHeight;
  ASSERT_NE(summaryHeight, 0);
  QTimer::singleShot(0, [] {
    auto* parameters = qobject_cast<TFileRepParamFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(parameters, nullptr);
    parameters->Edit("TitleFrameHeight")->setText("200");
    QTimer::singleShot(0, [] {
      auto* summary = dynamic_cast<TSetPageSummaryFrm*>(QApplication::activeModalWidget());
      ASSERT_NE(summary, nullptr);
      summary->SummaryPrintCBox->setChecked(false);
      summary->OkBtnClick();
    });
    parameters->SummarySBtn->click();
    parameters->reject();
  });
  const std::size_t questions = ui->Texts().size();
  form.ScalePageMenuItemClick();
  // No further text appeared, so the cancelled dialog did not bring up the question that follows a
  // save.
  EXPECT_EQ(ui->Texts().size(), questions);
  // The page and its unsaved move stay as they were.
  EXPECT_EQ(form.Document().Layout.Page.SummaryHeight, summaryHeight);
  EXPECT_EQ(Data(form, 10).Left, storedLeft + 30);
  EXPECT_TRUE(form.Document().Layout.Modified);
  ReportLayoutDocument stored;
  ASSERT_TRUE(LoadReportLayout("LAY", stored));
  // The table already has the summary switched off, while the open page above still shows its old
  // height.
  EXPECT_EQ(stored.Layout.Page.SummaryHeight, 0);
  // A plain edit of the cancelled dialog is not taken.
  EXPECT_EQ(stored.Params.Number("TitleFrameHeight"), 80);
  const auto storedValue = std::find_if(
      stored.Layout.Labels.begin(), stored.Layout.Labels.end(), [](const ReportLayoutLabel& label) {
        return label.Source == LabelSource::Item && label.ItemNo == 10 && label.DataColumns;
      });
  ASSERT_NE(storedValue, stored.Layout.Labels.end());
  // The move of 30 dots exists only on the page; storing the summary settings did not carry it
  // into the table.
  EXPECT_EQ(storedValue->Left, storedLeft);
}

// Runs the TEST_P cases on both engines; the SetLineFrmTest case is a TEST_F and runs once.
INSTANTIATE_TEST_SUITE_P(Engines, AdjustFileRepFrmTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
