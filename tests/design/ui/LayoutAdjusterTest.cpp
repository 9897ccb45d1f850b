// The layout adjuster's window over a form's rows: saving what it shows, an
// offset change, a deleted label and the preview that tells it it closed.
#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <QApplication>
#include <QColorDialog>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <memory>
#include <utility>

#include "common/Global.h"
#include "common/HookSet.h"
#include "common/printing/PrintUnits.h"
#include "common/search/SearchResults.h"
#include "common/text/RoundingModes.h"
#include "design/MasterFormFixture.h"
#include "design/ui/AdjCellWidthFrm.h"
#include "design/ui/AdjustFormFrm.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/render/QtComposerGraphics.h"
#include "print/preview/ui/AdjustViewForm.h"
#include "print/printing/PrintingHooks.h"

namespace vyr {
namespace {

using namespace literals;

// The width of one pixel in millimetres at 96 dots per inch, about 0.265. Labels sit on whole
// pixels, so a place that went through the screen may come back off by up to this much.
constexpr double kOnePixel = 25.4 / 96;

// Builds one form with entries and body fields, and an adjuster loaded from them. The tests act on
// the adjuster's labels, save, and read the rows back with separate queries.
class LayoutAdjusterTest : public test::MasterFormFixture {
 protected:
  void SetUp() override {
    MasterFormFixture::SetUp();
    // No page width or height is given, so the adjuster has to fall back to a page of 210 by 297
    // mm.
    AddRow("CB20", {{"FormNo", 1}, {"FormName", "INV"}, {"BodyPrintMode", "1"}, {"HOffset", 10.0}});
    AddRow("CB23", {{"FormNo", 1},
                    {"SEQ", 1},
                    {"EntryNo", 100},
                    {"EntryName", "發票"_b5},
                    {"Type", "E"},
                    {"VPos", 20.0},
                    {"HPos", 30.0},
                    {"Adjust", "+"},
                    {"PrintHeight", 5.0}});
    // This entry has a vertical place but also VDepend, and saving is expected to write the place
    // as 0, not 33.
    AddRow("CB23", {{"FormNo", 1},
                    {"SEQ", 2},
                    {"EntryNo", 101},
                    {"EntryName", "日期"_b5},
                    {"Type", "E"},
                    {"VDepend", true},
                    {"VPos", 33.0},
                    {"HPos", 30.0}});
    // Adjust "*" gives this entry no label. The entry labels are therefore index 0 for entry 100
    // and index 1 for entry 101.
    AddRow("CB23", {{"FormNo", 1},
                    {"SEQ", 3},
                    {"EntryNo", 102},
                    {"EntryName", "不印"_b5},
                    {"Type", "E"},
                    {"VPos", 60.0},
                    {"HPos", 30.0},
                    {"Adjust", "*"}});
    // The body's row: its VPos is the height of the field labels, whose own rows below hold only a
    // horizontal place.
    AddRow("CB23", {{"FormNo", 1}, {"SEQ", 4}, {"EntryNo", 200}, {"Type", "I"}, {"VPos", 100.0}});
    AddRow("CB24", {{"FormNo", 1},
                    {"EntryNo", 200},
                    {"SEQ", 1},
                    {"Type", "I"},
                    {"FieldNo", 1},
                    {"FieldName", "品名"_b5},
                    {"HPos", 10.0}});
    AddRow("CB24", {{"FormNo", 1},
                    {"EntryNo", 200},
                    {"SEQ", 2},
                    {"Type", "I"},
                    {"FieldNo", 2},
                    {"FieldName", "數量"_b5},
                    {"HPos", 50.0}});
    AddRow("CB22", {{"Type", "I"}, {"FieldNo", 1}, {"FieldName", "品名"_b5}, {"FieldLength", 6}});
    // Opens each table once its rows are in and keeps it in the member paired with its name.
    for (auto [table, name] : {std::pair{&forms_, "CB20"}, std::pair{&defs_, "CB22"},
                               std::pair{&entries_, "CB23"}, std::pair{&fields_, "CB24"}}) {
      *table = std::make_unique<Table>(name, Work());
      (*table)->Open();
    }
    // The adjuster gets plain pointers; the fixture keeps ownership. LoadLayout comes last because
    // it reads these tables and the form name.
    adjuster_.FormTable = forms_.get();
    adjuster_.FieldDefTable = defs_.get();
    adjuster_.EntryTable = entries_.get();
    adjuster_.FieldTable = fields_.get();
    adjuster_.FormName = "INV";
    adjuster_.LoadLayout();
  }
  void TearDown() override {
    // Clears the hook that the preview test installs, so that no later test calls into an adjuster
    // that is gone.
    InstallHook(&PrintingHooks::PreviewClosed, {});
    MasterFormFixture::TearDown();
  }
  // The entry row's column; -1 when the row is gone.
  double Entry(int entryNo, const char* column) {
    // A query of its own reads the stored row, independent of the cursor and edit state of the
    // adjuster's table.
    Query query(Work());
    query.SetSQL("Select * From `CB23` Where `EntryNo` = :iEntry");
    query.ParamByName("iEntry").SetAsInteger(entryNo);
    query.Open();
    return query.Eof() ? -1 : query.FieldByName(column).AsFloat();
  }
  std::string EntryAdjust(int entryNo) {
    Query query(Work());
    query.SetSQL("Select `Adjust` From `CB23` Where `EntryNo` = :iEntry");
    query.ParamByName("iEntry").SetAsInteger(entryNo);
    query.Open();
    return query.Fields(0).AsString();
  }
  std::string EntryText(int entryNo, const char* column) {
    Query query(Work());
    query.SetSQL("Select * From `CB23` Where `EntryNo` = :iEntry");
    query.ParamByName("iEntry").SetAsInteger(entryNo);
    query.Open();
    // Writes null as a word, so a test can tell it from an empty string or a zero.
    return query.FieldByName(column).IsNull() ? "Null" : query.FieldByName(column).AsString();
  }
  double FieldPlace(int fieldNo) {
    Query query(Work());
    query.SetSQL("Select `HPos` From `CB24` Where `FieldNo` = :iField");
    query.ParamByName("iField").SetAsInteger(fieldNo);
    query.Open();
    return query.Fields(0).AsFloat();
  }

  // Declared before the adjuster and so destroyed after it; the adjuster holds pointers to these
  // tables until its end.
  std::unique_ptr<Table> forms_, defs_, entries_, fields_;
  TAdjustFormFrm adjuster_;
};

TEST_F(LayoutAdjusterTest, SavingWritesTheShownPlacesAndThePageOfAFormWithoutSize) {
  EXPECT_EQ(adjuster_.PageWidthMM(), 210);
  EXPECT_EQ(adjuster_.PageHeightMM(), 297);
  adjuster_.PressLabel(true, 0, false);
  // The first argument picks the field labels, the last two are the shift in pixels. Moving field
  // 0 down by 10 moves the body's row, so entry 200 goes from 100 to about 102.65 mm.
  adjuster_.DragLabel(true, 0, 0, 10);
  EXPECT_TRUE(adjuster_.Modified);
  adjuster_.SaveSBtnClick();
  EXPECT_FALSE(adjuster_.Modified);
  forms_->First();
  // The fallback page size becomes part of the form once it is saved.
  EXPECT_EQ(forms_->FieldByName("FormWidth").AsFloat(), 210);
  EXPECT_EQ(forms_->FieldByName("FormHeight").AsFloat(), 297);
  // "+" is written as the place shown, and leaves its code.
  EXPECT_NEAR(Entry(100, "VPos"), 20 + kLayoutHalfLineMM, kOnePixel);
  EXPECT_EQ(EntryAdjust(100), "");
  EXPECT_EQ(Entry(101, "VPos"), 0);   // VDepend
  EXPECT_EQ(Entry(102, "VPos"), 60);  // "*": no label, row untouched
  EXPECT_NEAR(Entry(200, "VPos"), 100 + PixelsToMM(10), kOnePixel);
}

TEST_F(LayoutAdjusterTest, AnOffsetChangeKeepsTheStoredPlacesWithinAPixel) {
  auto* offset = adjuster_.findChild<QLineEdit*>("HOffsetDBEdit");
  offset->setText("15");
  // Setting the text in code does not emit editingFinished, so the test emits it as leaving the
  // box would.
  emit offset->editingFinished();
  EXPECT_TRUE(adjuster_.Modified);
  adjuster_.SaveSBtnClick();
  // The stored place does not include the form offset: the offset goes from 10 to 15 and the entry
  // stays at 30.
  EXPECT_NEAR(Entry(100, "HPos"), 30, kOnePixel);
  EXPECT_NEAR(FieldPlace(1), 10, kOnePixel);
  EXPECT_NEAR(FieldPlace(2), 50, kOnePixel);
  forms_->First();
  EXPECT_EQ(forms_->FieldByName("HOffset").AsFloat(), 15);
}

TEST_F(LayoutAdjusterTest, ADeletedLabelIsDeletedOnceAndNeverWrittenAgain) {
  adjuster_.PressLabel(false, 0, false);
  adjuster_.HideCurrentLabel("Del");
  // The adjuster itself is never shown here, so isVisible would be false anyway; isVisibleTo tells
  // whether the label was hidden on its own.
  EXPECT_FALSE(adjuster_.LabelWidget(false, 0)->isVisibleTo(&adjuster_));
  adjuster_.SaveSBtnClick();
  EXPECT_EQ(Entry(100, "VPos"), -1);
  // A second save must neither write the deleted row again nor touch its neighbour, which still
  // reads 0 and not -1.
  adjuster_.SaveSBtnClick();
  EXPECT_EQ(Entry(100, "VPos"), -1);
  EXPECT_EQ(Entry(101, "VPos"), 0);
}

TEST_F(LayoutAdjusterTest, ClosingThePreviewLetsThePreviewBePressedAgain) {
  // The hook carries the preview's closing to the adjuster; the button comes back through it when
  // the view is deleted.
  InstallLayoutAdjusterHooks();
  Global.OpenDataName = "A1150001.DBD";
  QtTextMeasurer measurer;
  QtComposerGraphics graphics;
  FormPageComposer composer(measurer, graphics);
  auto* preview = adjuster_.findChild<QPushButton*>("PreviewSBtn");
  auto* view = new TAdjustViewForm(composer, &adjuster_);
  adjuster_.AdoptPreview(view);
  EXPECT_FALSE(preview->isEnabled());
  delete view;
  EXPECT_TRUE(preview->isEnabled());
  // Closing the adjuster frees a preview still open; the adjuster holds none
  // afterwards, so a late notice of a closed preview changes nothing.
  QPointer<TAdjustViewForm> second = new TAdjustViewForm(composer, &adjuster_);
  adjuster_.AdoptPreview(second);
  adjuster_.close();
  EXPECT_TRUE(second.isNull());
  // The button is switched off by hand so that the late call would show if it still had an effect.
  preview->setEnabled(false);
  adjuster_.PreviewClosed();
  EXPECT_FALSE(preview->isEnabled());
}

TEST_F(LayoutAdjusterTest, ItOpensMaximisedAndASubFormInAnotherFolderIsNotPreviewed) {
  // The window has not been shown, so the maximised state is already set by its constructor.
  EXPECT_TRUE(adjuster_.windowState() & Qt::WindowMaximized);
  Global.OpenDataName = "A1150001.DBD";
  adjuster_.CallerKind = "EditLIB";
  adjuster_.SubFormName = "INV2";
  adjuster_.LibraryFile = "/lib/SUB.DBL";
  adjuster_.MasterFormFile = "/forms/MAIN.DBT";
  adjuster_.LoadLayout();
  auto* preview = adjuster_.findChild<QPushButton*>("PreviewSBtn");
  EXPECT_FALSE(preview->isEnabled());
  EXPECT_EQ(preview->toolTip(), QString::fromUtf8("副表單檔與主表單檔不在同一資料夾，不可以預覽 !"));
  // Only the case of the folder name differs from the library's, and that counts as the same
  // folder.
  adjuster_.MasterFormFile = "/LIB/MAIN.DBT";
  adjuster_.LoadLayout();
  EXPECT_TRUE(preview->isEnabled());
}

TEST_F(LayoutAdjusterTest, TheSideBySideBodyModesShowTheirColumnDivider) {
  // The divider stands one column to the right of the form offset. On a page 300 wide, mode 6
  // gives half (150), G a third (100) and H a quarter (75), each plus the offset of 10; mode 1 has
  // no divider and gives -1.
  const std::pair<const char*, int> cases[] = {
      {"6", MMToPixels(150 + 10.0)}, {"G", MMToPixels(100 + 10.0)}, {"H", MMToPixels(75 + 10.0)}, {"1", -1}};
  for (const auto& [mode, x] : cases) {
    SCOPED_TRACE(mode);
    forms_->First();
    forms_->Edit();
    forms_->FieldByName("BodyPrintMode").SetAsString(mode);
    forms_->FieldByName("FormWidth").SetAsFloat(300);
    // The row is posted before LoadLayout reads it again.
    forms_->Post();
    adjuster_.LoadLayout();
    EXPECT_EQ(adjuster_.ColumnDividerX(), x);
  }
}

TEST_F(LayoutAdjusterTest, ThePrintedPageWritesEveryLabelHiddenOnesIncluded) {
  adjuster_.PressLabel(false, 0, false);
  // The label disappears from the screen but stays in the label list with its place, which the
  // print still uses.
  adjuster_.HideCurrentLabel("*");
  QImage page(MMToPixels(210), MMToPixels(297), QImage::Format_RGB32);
  // Blue makes unpainted paper visible: any pixel the page painter leaves alone counts as ink
  // below and fails the empty-corner check.
  page.fill(Qt::blue);
  QPainter painter(&page);
  adjuster_.PaintLayoutPage(painter);
  painter.end();
  // White paper; ink only where a label stands.
  auto inkIn = [&page](const QRect& area) {
    // QRect's bottom and right are the last pixels inside it, hence the inclusive bounds.
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (page.pixel(x, y) != qRgb(255, 255, 255)) return true;
    return false;
  };
  const LayoutLabel& hidden = adjuster_.Labels().Entries[0];
  EXPECT_TRUE(inkIn(QRect(hidden.Left, hidden.Top, 40, 16)));
  EXPECT_FALSE(inkIn(QRect(0, 0, 40, 40)));
}

TEST(AdjCellWidthTest, StepsAndATypedWidthResizeTheLabelAndCancelGivesItBack) {
  struct Case {
    const char* steps;  // step buttons pressed in order
    const char* typed;  // then typed into the edit ("" none)
    double widthMM;
  };
  // All cases start at 20 mm. The first adds 16; the second would pass zero and stops at 1; the
  // third steps to 19, which the typed 25.5 replaces. Text that is no number, or a negative one,
  // leaves the width at 20.
  const Case cases[] = {
      {"+10 +5 +1", "", 36}, {"-10 -10 -10", "", 1}, {"-1", "25.5", 25.5}, {"", "abc", 20}, {"", "-3", 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.steps) + " / " + c.typed);
    QWidget panel;
    // The panel owns the label, and the dialog, declared later, is destroyed before both.
    auto* label = new QLabel("x", &panel);
    label->resize(MMToPixels(20), 12);
    TAdjCellWidthFrm dialog(label, 0, 0);
    EXPECT_NEAR(dialog.WidthMM(), 20, kOnePixel);
    // The step text is part of the button's name, as in "Step+10Btn". Skipping empty parts makes
    // an empty list press nothing.
    for (const QString& step : QString(c.steps).split(' ', Qt::SkipEmptyParts))
      dialog.findChild<QPushButton*>(QStringLiteral("Step%1Btn").arg(step))->click();
    if (*c.typed) {
      dialog.SetWidthEdit->setText(c.typed);
      // Called directly because setting the text in code does not make the edit lose the focus.
      dialog.SetWidthEditExit();
    }
    EXPECT_NEAR(dialog.WidthMM(), c.widthMM, kOnePixel);
    EXPECT_EQ(label->width(), MMToPixels(dialog.WidthMM()));
    // The edit is rewritten with the width in force, so a refused text such as "abc" does not stay
    // in it.
    EXPECT_EQ(dialog.SetWidthEdit->text().toStdString(), TwoDecimalText(dialog.WidthMM()));
    dialog.findChild<QPushButton*>("CancelBtn")->click();
    EXPECT_EQ(label->width(), MMToPixels(20));
  }
}

TEST_F(LayoutAdjusterTest, AnAcceptedPrintWidthIsSavedAndOnlyEntryLabelsOfferIt) {
  adjuster_.PressLabel(true, 0, false);
  EXPECT_FALSE(adjuster_.PrintWidthMItem->isEnabled());
  adjuster_.PressLabel(false, 0, false);
  EXPECT_TRUE(adjuster_.PrintWidthMItem->isEnabled());
  // Resizing the widget stands in for the width dialog; accepting takes the new width from the
  // widget itself.
  adjuster_.LabelWidget(false, 0)->resize(MMToPixels(42), 10);
  adjuster_.AcceptPrintWidth();
  EXPECT_TRUE(adjuster_.Modified);
  adjuster_.SaveSBtnClick();
  EXPECT_NEAR(Entry(100, "PrintWidth"), 42, kOnePixel);
  // Entry 101 was not selected and gets no width.
  EXPECT_EQ(Entry(101, "PrintWidth"), 0);
}

TEST_F(LayoutAdjusterTest, SameWidthFallsBackToTheFirstSelectedEntryWhenTheAnchorLeftTheSelection) {
  // Two different widths, so the result shows which label was taken as the model.
  adjuster_.Labels().Entries[0].Width = 80;
  adjuster_.Labels().Entries[1].Width = 40;
  adjuster_.PressLabel(true, 0, false);
  adjuster_.PressLabel(false, 0, true);
  adjuster_.PressLabel(false, 1, true);
  // The third argument adds a label to the selection or takes it out again. This press removes the
  // field label that was pressed first, leaving both entries selected without the anchor.
  adjuster_.PressLabel(true, 0, true);
  adjuster_.SameWidth();
  EXPECT_TRUE(adjuster_.Modified);
  // Entry 0 is the first one still selected, so its 80 replaces the 40.
  EXPECT_EQ(adjuster_.Labels().Entries[1].Width, 80);
  adjuster_.SaveSBtnClick();
  // The width is set in pixels and converted once, with no rounding to a screen place, so the
  // tolerance can be tiny.
  EXPECT_NEAR(Entry(101, "PrintWidth"), PixelsToMM(80), 1e-9);
  // Nothing selected: nothing to take the width from.
  adjuster_.PressLabel(false, 0, true);
  adjuster_.PressLabel(false, 1, true);
  adjuster_.SameWidth();
  // The save above cleared the flag, so an empty selection has to leave it cleared.
  EXPECT_FALSE(adjuster_.Modified);
}

TEST_F(LayoutAdjusterTest, AChosenFontIsSavedWithTheFormsOwnPartsLeftNull) {
  adjuster_.PressLabel(false, 0, false);
  // Starts from the form's own font name and changes only size and style, so the name should be
  // stored as null.
  QFont font(QtFromBig5(adjuster_.Page().FontName));
  font.setPointSize(14);
  font.setBold(true);
  adjuster_.ApplyLabelFont(font, QColor(255, 0, 0));
  adjuster_.PressLabel(true, 1, false);
  QFont fieldFont("Courier");
  // The other way round: the name differs from the form's and the size is the same, so here the
  // size is stored as null.
  fieldFont.setPointSize(adjuster_.Page().FontSize);
  adjuster_.ApplyLabelFont(fieldFont, QColor(0, 0, 255));
  EXPECT_TRUE(adjuster_.Modified);
  EXPECT_EQ(adjuster_.LabelWidget(false, 0)->font().pointSize(), 14);
  adjuster_.SaveSBtnClick();
  EXPECT_EQ(EntryText(100, "FontName"), "Null");
  EXPECT_EQ(EntryText(100, "FontSize"), "14");
  EXPECT_EQ(EntryText(100, "FontStyle"), "1");
  // Colours are stored with red in the lowest byte: pure red gives 255, and the pure blue of the
  // field gives 0xFF0000.
  EXPECT_EQ(EntryText(100, "FontColor"), "255");
  // Entry 101 was given no font, so it keeps null.
  EXPECT_EQ(EntryText(101, "FontSize"), "Null");
  Query query(Work());
  query.SetSQL("Select * From `CB24` Where `FieldNo` = 2");
  query.Open();
  EXPECT_EQ(query.FieldByName("FontName").AsString(), "Courier");
  EXPECT_TRUE(query.FieldByName("FontSize").IsNull());
  EXPECT_EQ(query.FieldByName("FontColor").AsInteger(), 0xFF0000);
  // Read back, the labels show what was saved.
  adjuster_.LoadLayout();
  EXPECT_EQ(adjuster_.LabelWidget(false, 0)->font().pointSize(), 14);
  EXPECT_TRUE(adjuster_.LabelWidget(false, 0)->font().bold());
  EXPECT_EQ(adjuster_.Labels().Fields[1].Font.Name, "Courier");
}

// The label menu's "修改字型" opens one dialog for font and colour; the colour
// picked there becomes the label's font colour and is saved with it.
TEST_F(LayoutAdjusterTest, TheFontDialogGivesTheLabelItsChosenColour) {
  adjuster_.PressLabel(false, 0, false);
  bool seen = false;
  // Queued before the menu item is triggered, because the font dialog blocks until it is closed;
  // the code runs inside the dialog's event loop.
  QTimer::singleShot(0, [&seen] {
    QWidget* dialog = QApplication::activeModalWidget();
    // An ASSERT leaves only this function, not the test, which is why the test checks "seen" after
    // the trigger.
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->objectName(), "FontColourDialog");
    seen = true;
    // The colour dialog blocks in the same way, so its handler is queued before the button that
    // opens it. The click returns once a colour is accepted, and only then is the font dialog
    // confirmed.
    QTimer::singleShot(0, [] {
      auto* colours = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(colours, nullptr);
      colours->setCurrentColor(QColor(0, 128, 255));
      colours->accept();
    });
    dialog->findChild<QPushButton*>("ColorBtn")->click();
    dialog->findChild<QPushButton*>("OkBtn")->click();
  });
  adjuster_.FontMItem->trigger();
  ASSERT_TRUE(seen);
  EXPECT_TRUE(adjuster_.Modified);
  // Blue 255, green 128 and red 0 from the highest byte down give 0xFF8000.
  EXPECT_EQ(adjuster_.Labels().Entries[0].Font.Color, 0xFF8000);
  adjuster_.SaveSBtnClick();
  EXPECT_EQ(EntryText(100, "FontColor"), std::to_string(0xFF8000));
  // Cancel leaves the label as it was.
  adjuster_.PressLabel(false, 1, false);
  QTimer::singleShot(
      0, [] { QApplication::activeModalWidget()->findChild<QPushButton*>("CancelBtn")->click(); });
  adjuster_.FontMItem->trigger();
  // The save cleared the flag before this dialog was opened, so a cancelled dialog must not set it
  // again.
  EXPECT_FALSE(adjuster_.Modified);
  EXPECT_EQ(adjuster_.Labels().Entries[1].Font.Color, 0);
}

TEST_F(LayoutAdjusterTest, F1OpensTheAdjustersHelpPage) {
  int shown = 0;
  // The hook records the page number instead of opening the help; a 0 at the end would mean that
  // it was never called.
  InstallHelpPageHook([&shown](int page) { shown = page; });
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  // Sent straight to the window, so the test depends on neither focus nor visibility.
  QApplication::sendEvent(&adjuster_, &press);
  // The hook refers to a local variable of this test and has to be removed before the test
  // returns.
  InstallHelpPageHook({});
  EXPECT_EQ(shown, 1143);
}

}  // namespace
}  // namespace vyr
