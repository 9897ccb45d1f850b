/*
 * Exercises the layout editor's model in memory, without a database. Plain functions are checked
 * first: paper sizes, band positions and the rubber band test. The remaining tests put labels and
 * lines into a ReportLayout, select them by clicks or a rectangle, and run a command on the
 * selection. Objects are addressed by slot, and for each kind one primary slot serves as the model
 * or handle of the group. Positions are absolute dots on the page, except in the property dialog,
 * which works relative to the band.
 */
#include "filemgr/userreports/ReportLayout.h"

#include <gtest/gtest.h>

#include "filemgr/userreports/ReportLayoutPage.h"
#include "filemgr/userreports/ReportLayoutProperties.h"

namespace vyr {
namespace {

// Paper sizes use 96 dots to the inch. A4 is 210 mm wide, or 793.7 dots, and rounds to 794, while
// the Custom size cuts the same width down to 793.
TEST(ReportLayoutPageTest, PaperMarginsAndBandsInDots) {
  // Names match whatever their case, and an unknown name gives A4.
  struct Case {
    const char* Name;
    int Width, Height;
  } cases[] = {{"A4", 794, 1123},     {"Ledger", 1632, 1056}, {"a4", 794, 1123},   {"Nothing", 794, 1123},
               {"Custom", 793, 1122}, {"qr10X14", 960, 1344}, {"ESheet", 378, 378}};
  for (const Case& c : cases) {
    int width = 0, height = 0;
    // The 210 and 297 count only for Custom; the other names bring their own size. The last two
    // arguments receive the result.
    ReportPaperDots(c.Name, 210, 297, width, height);
    EXPECT_EQ(width, c.Width) << c.Name;
    EXPECT_EQ(height, c.Height) << c.Name;
  }
  // 10 mm are 37.8 dots, cut down and not rounded.
  EXPECT_EQ(MmToDots(10), 37);

  ReportPageGeometry page;
  page.TopMargin = page.LeftMargin = page.RightMargin = 37;
  page.HeaderHeight = 80;
  page.DetailHeight = 22;
  page.FooterHeight = 30;  // the summary does not print: height 0
  // Page items share the header's top edge. Each later band starts where the one before ends: 37 +
  // 80 = 117, then 117 + 22 = 139.
  EXPECT_EQ(page.BandTop(LayoutBand::PageItem), 37);
  EXPECT_EQ(page.BandTop(LayoutBand::Detail), 117);
  EXPECT_EQ(page.BandTop(LayoutBand::Summary), 139);
  // With a summary of height 0 the footer starts at the same dot.
  EXPECT_EQ(page.BandTop(LayoutBand::Footer), 139);
  // The page width was never set, so its default of 794 applies: 794 - 37 - 37.
  EXPECT_EQ(page.PrintWidth(), 720);
  EXPECT_EQ(page.BandAt(100, 36), -1);
  // A band's top edge belongs to it and its bottom edge to the next, so 116 is still header and
  // 117 already detail. The header is reported here, not the page item band that begins at the
  // same place.
  EXPECT_EQ(page.BandAt(100, 116), LayoutBand::Header);
  EXPECT_EQ(page.BandAt(100, 117), LayoutBand::Detail);
  // The empty summary also starts at 139 but can hold no point, so the footer is found.
  EXPECT_EQ(page.BandAt(100, 139), LayoutBand::Footer);
  EXPECT_EQ(page.BandAt(100, 169), -1);  // below the footer
  // Left of the margin no band is hit, even at a height where one stands.
  EXPECT_EQ(page.BandAt(20, 120), -1);

  // A point dragged above the detail band springs back to its top edge.
  EXPECT_TRUE(KeepInBand(page, LayoutBand::Detail, 100, 117).Inside());
  EXPECT_EQ(KeepInBand(page, LayoutBand::Detail, 100, 110).Dy, 7);
  // The last dot inside is 37 + 720 - 1 = 756, so the correction is -44.
  EXPECT_EQ(KeepInBand(page, LayoutBand::Detail, 800, 139).Dx, 756 - 800);
  EXPECT_TRUE(KeepInBand(page, LayoutBand::PageItem, 40, 40).Inside());
}

// A label is caught when a corner lies in the rectangle or one of its edges crosses it. Dragging a
// rectangle inside a large label must not catch that label.
TEST(ReportLayoutPageTest, RubberBandCatchesCornersAndCrossingEdgesOnly) {
  // A large label 10..209 x 10..109.
  EXPECT_FALSE(HitsRubberBand(10, 10, 200, 100, 50, 40, 80, 60));     // wholly inside it
  // No corner is inside here: the rectangle's height, 40 to 60, lies between the label's top and
  // bottom, and only the edge at x = 10 is crossed.
  EXPECT_TRUE(HitsRubberBand(10, 10, 200, 100, 0, 40, 80, 60));       // across its left edge
  EXPECT_TRUE(HitsRubberBand(10, 10, 200, 100, 50, 0, 80, 60));       // across its top edge
  EXPECT_TRUE(HitsRubberBand(10, 10, 200, 100, 200, 100, 300, 300));  // a corner
  // The label's last dot is 209, so a rectangle that starts at 210 just misses it.
  EXPECT_FALSE(HitsRubberBand(10, 10, 200, 100, 210, 0, 300, 300));
}

// Gives each test a page whose header runs from 37 to 116 and whose detail band runs from 117 to
// 138. The helpers return the slot of the new object, which the click and move calls take.
class ReportLayoutTest : public ::testing::Test {
 protected:
  ReportLayoutTest() {
    layout.Page.TopMargin = layout.Page.LeftMargin = layout.Page.RightMargin = 37;
    layout.Page.HeaderHeight = 80;
    layout.Page.DetailHeight = 22;
  }
  int Label(int left, int top, int width, int height = 16) {
    ReportLayoutLabel label;
    label.Left = left;
    label.Top = top;
    label.Width = width;
    label.Height = height;
    return layout.AddLabel(label);
  }
  int Line(int left, int top, int width, int height) {
    ReportLayoutLine line;
    line.Left = left;
    line.Top = top;
    line.Width = width;
    line.Height = height;
    return layout.AddLine(line);
  }
  // Looks the label up afresh on each call, so a test sees its state after the last command.
  const ReportLayoutLabel& L(int slot) const { return layout.Labels[static_cast<std::size_t>(slot)]; }
  ReportLayout layout;
};

// Adding labels with Ctrl leaves the primary where the plain click put it.
TEST_F(ReportLayoutTest, CtrlClickOnThePrimaryHandsItToTheLowestSelectedSlot) {
  const int a = Label(40, 40, 30), b = Label(80, 40, 30), c = Label(120, 40, 30);
  layout.ClickLabel(c, false);
  layout.ClickLabel(b, true);
  layout.ClickLabel(a, true);
  EXPECT_EQ(layout.PrimaryLabel, c);
  // Taking the primary out of the group needs a successor. The slots a and b are still selected,
  // and a is the lower, although b was clicked before it.
  layout.ClickLabel(c, true);
  EXPECT_FALSE(L(c).Selected);
  EXPECT_EQ(layout.PrimaryLabel, a);
  EXPECT_EQ(layout.MenuLabel, a);
  // A plain click on a selected label keeps the group; on another, it alone.
  layout.ClickLabel(b, false);
  EXPECT_EQ(layout.SelectedCount(LayoutKind::Label), 2);
  layout.ClickLabel(c, false);
  EXPECT_EQ(layout.SelectedCount(LayoutKind::Label), 1);
  EXPECT_EQ(layout.PrimaryLabel, c);
}

TEST_F(ReportLayoutTest, RubberBandKeepsTheOldPrimaryAndSaysWhenBothKindsAreCaught) {
  const int a = Label(40, 40, 30), b = Label(80, 40, 30);
  const int line = Line(60, 70, 100, 1);
  layout.ClickLabel(b, false);
  // The corners are given from bottom right to top left, so their order does not matter. True
  // tells the caller that labels and lines were both caught.
  EXPECT_TRUE(layout.SelectInRectangle(200, 100, 30, 30));
  EXPECT_TRUE(L(a).Selected);
  EXPECT_EQ(layout.PrimaryLabel, b);
  EXPECT_EQ(layout.PrimaryLine, line);
  // The rectangle ends at 50 and the line stands at 70, so the line leaves the selection and its
  // primary goes back to -1.
  EXPECT_FALSE(layout.SelectInRectangle(30, 30, 200, 50));
  EXPECT_EQ(layout.PrimaryLabel, b);
  EXPECT_EQ(layout.PrimaryLine, -1);
}

TEST_F(ReportLayoutTest, DraggingMovesTheWholeSelectionOfBothKinds) {
  const int a = Label(40, 40, 30), b = Label(80, 40, 30), c = Label(120, 40, 30);
  const int line = Line(60, 70, 100, 1);
  layout.ClickLabel(a, false);
  layout.ClickLabel(b, true);
  // Clicking a line with true keeps the selected labels, which is what makes a mixed group
  // possible.
  layout.ClickLine(line, true);
  // Slot a is the object being dragged. The same distance goes to the rest of the selection, and
  // the unselected c stays.
  layout.MoveWithSelection(LayoutKind::Label, a, 5, -3);
  EXPECT_EQ(L(a).Left, 45);
  EXPECT_EQ(L(b).Top, 37);
  EXPECT_EQ(L(c).Left, 120);
  EXPECT_EQ(layout.Lines[0].Left, 65);
  EXPECT_TRUE(layout.Modified);
}

TEST_F(ReportLayoutTest, NudgeAndResizeKeepTheSmallestSizes) {
  const int a = Label(40, 40, 2);
  const int line = Line(60, 70, 1, 80);
  layout.ClickLabel(a, false);
  layout.ClickLine(line, true);
  // Both objects already have their smallest width, 2 for a label and 1 for a line, so shrinking
  // leaves them as they are.
  layout.ResizeSelection(-1, 0);
  EXPECT_EQ(L(a).Width, 2);
  EXPECT_EQ(layout.Lines[0].Width, 1);
  EXPECT_EQ(layout.Lines[0].PenWidth, 1);
  layout.ResizeSelection(3, 0);
  EXPECT_EQ(L(a).Width, 5);
  EXPECT_FALSE(L(a).AutoSize);  // sized by hand, no longer by its text
  EXPECT_EQ(layout.Lines[0].PenWidth, 3);
  layout.NudgeSelection(0, 1);
  EXPECT_EQ(L(a).Top, 41);
  EXPECT_EQ(layout.Lines[0].Top, 71);
}

// The plain click makes p the primary, and only o may change. Centring halves the difference in
// size: 50 + (20 - 10) / 2 = 55 and 100 + (60 - 20) / 2 = 120. Bottom and Right line up the far
// edges: 50 + 20 - 10 = 60 and 100 + 60 - 20 = 140.
TEST_F(ReportLayoutTest, AlignmentTakesThePrimaryAsTheModel) {
  const int p = Label(100, 50, 60, 20), o = Label(300, 90, 20, 10);
  layout.ClickLabel(p, false);
  layout.ClickLabel(o, true);
  const struct {
    AlignCommand Command;
    int Left, Top, Width, Height;
  } cases[] = {{AlignCommand::Top, 300, 50, 20, 10},       {AlignCommand::VCenter, 300, 55, 20, 10},
               {AlignCommand::Bottom, 300, 60, 20, 10},    {AlignCommand::Left, 100, 90, 20, 10},
               {AlignCommand::HCenter, 120, 90, 20, 10},   {AlignCommand::Right, 140, 90, 20, 10},
               {AlignCommand::SameWidth, 300, 90, 60, 10}, {AlignCommand::SameHeight, 300, 90, 20, 20}};
  for (const auto& c : cases) {
    ReportLayoutLabel& other = layout.Labels[static_cast<std::size_t>(o)];
    // Put back before each command, so that no case builds on the result of the one before.
    other.Left = 300, other.Top = 90, other.Width = 20, other.Height = 10;
    layout.Align(c.Command);
    EXPECT_EQ((std::vector<int>{other.Left, other.Top, other.Width, other.Height}),
              (std::vector<int>{c.Left, c.Top, c.Width, c.Height}))
        << static_cast<int>(c.Command);
    EXPECT_EQ(L(p).Left, 100);
  }
}

TEST_F(ReportLayoutTest, SpacingEquallyMovesOnlyTheMiddleObjects) {
  const int a = Label(100, 40, 20), b = Label(130, 40, 40), c = Label(400, 40, 20);
  layout.ClickLabel(a, false);
  layout.ClickLabel(c, true);
  layout.SpaceEqually();
  EXPECT_FALSE(layout.Modified);  // two objects: nothing to spread
  // Selected last but standing between the others. The outer objects are found by place, not by
  // the order of the clicks.
  layout.ClickLabel(b, true);
  layout.SpaceEqually();
  EXPECT_EQ(L(a).Left, 100);
  EXPECT_EQ(L(c).Left, 400);
  EXPECT_EQ(L(b).Left, 260 - 20);  // centred between the centres 110 and 410
}

// The span of the whole selection is centred, so the distance of 100 between the two left edges
// survives.
TEST_F(ReportLayoutTest, CentringInThePageShiftsTheSelectionAsOne) {
  layout.Page.PageWidth = 794;
  const int a = Label(100, 40, 50), b = Label(200, 60, 100);
  layout.ClickLabel(a, false);
  layout.ClickLabel(b, true);
  layout.CenterInPage();
  // Span 100..299: (794 + 100 - 299 - 1) / 2 - 100 = 197.
  EXPECT_EQ(L(a).Left, 297);
  EXPECT_EQ(L(b).Left, 397);
}

// Numbers start at 10010 and go up by 10.
TEST_F(ReportLayoutTest, NewLinesGoThroughTheirBandAndNumberAfterTheHighest) {
  EXPECT_EQ(layout.NextLineSeq(), 10010);
  // The click only chooses the band. In a header of 80 the line takes the lower half: height 40,
  // from 37 + 40 = 77.
  ReportLayoutLine header = layout.NewLineAt(100, 50, layout.NextLineSeq());
  EXPECT_EQ(header.Band, LayoutBand::Header);
  EXPECT_EQ(header.Height, 40);
  EXPECT_EQ(header.Top, 77);
  // The next number is taken from the lines already added, so each line has to be added before
  // another number is asked for.
  layout.AddLine(header);
  ReportLayoutLine second = layout.NewLineAt(100, 120, layout.NextLineSeq());
  layout.AddLine(second);
  EXPECT_EQ(second.Band, LayoutBand::Detail);
  EXPECT_TRUE(second.FillPage);
  EXPECT_EQ(layout.NextLineSeq(), 10030);
  layout.RemoveLine(1);
  EXPECT_EQ(layout.NextLineSeq(), 10030);  // the removed line's row stays until saved
  // Below the last band there is nothing to put a line in, and the band is -1. The caller has to
  // test for that before adding the line.
  EXPECT_EQ(layout.NewLineAt(100, 500, 0).Band, -1);
}

TEST_F(ReportLayoutTest, ThePropertyDialogWorksInBandPlacesAndSpreadsToTheGroup) {
  const int a = Label(100, 130, 40), b = Label(300, 140, 40), memo = Label(400, 150, 40);
  layout.Labels[static_cast<std::size_t>(a)].Band = LayoutBand::Detail;
  layout.Labels[static_cast<std::size_t>(memo)].DataType = "M";
  layout.ClickLabel(b, false);
  // Opening the dialog makes its label the primary but keeps b in the group, which is why the
  // values can spread to b later.
  ReportElementProperties values = BeginLabelProperties(layout, a);
  EXPECT_EQ(layout.PrimaryLabel, a);
  EXPECT_EQ(values.Top, 130 - 117);
  EXPECT_EQ(values.Left, 100 - 37);
  EXPECT_FALSE(values.TextEditable);  // a detail label shows its field
  EXPECT_TRUE(values.GroupFont.Checked && values.GroupFont.Enabled);
  EXPECT_TRUE(values.GroupAlign.Enabled && !values.GroupAlign.Checked);
  // Read as a place in the detail band: 117 + 4 = 121.
  values.Top = 4;
  values.Alignment = 2;
  values.Font.Size = 14;
  values.AutoSize = false;
  values.Width = 90;
  // Font values spread by default, but alignment and size reach the group only when their boxes
  // are checked.
  values.GroupAlign.Checked = true;
  values.GroupSize.Checked = true;
  ApplyLabelProperties(layout, a, values);
  EXPECT_EQ(L(a).Top, 121);
  EXPECT_EQ(L(a).Width, 90);
  EXPECT_EQ(L(b).Alignment, 2);
  EXPECT_EQ(L(b).FontSize, 14);
  EXPECT_FALSE(L(b).AutoSize);
  EXPECT_TRUE(layout.Modified);

  // A memo always sizes itself, so its size can neither be set here nor handed on to the group.
  const ReportElementProperties memoValues = BeginLabelProperties(layout, memo);
  EXPECT_TRUE(memoValues.AutoSize);
  EXPECT_FALSE(memoValues.AutoSizeEnabled);
  EXPECT_FALSE(memoValues.GroupSize.Enabled);
}

}  // namespace
}  // namespace vyr
