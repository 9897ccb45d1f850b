#include <gtest/gtest.h>

#include <set>

#include "platform/db/Query.h"
#include "platform/report/TextMeasurer.h"
#include "platform/text/TextCodec.h"
#include "print/composer/PageTable.h"
#include "print/preview/PreviewPage.h"
#include "print/preview/PreviewSelection.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// A page table of two pages of one form written in the test: the
// description rows (3 pages, 1 extra), a background, an entry of two lines,
// a text with its underline row and two item values.
class PreviewPageTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    table.SetFolder(Folder());
    table.Create();
    for (int page = 1; page <= 2; ++page) {
      table.PageNo = page;
      PageDescription desc;
      desc.Width = 794;
      desc.Height = 1123;
      desc.Landscape = page == 2;
      desc.FormDesc = "INVOICE";
      desc.FontName = "細明體"_b5;
      desc.FontSize = 11;
      table.InsertPageDescRow(desc);
    }
    table.PageNo = 1;
    table.CombineMark = "Background";
    table.InsertImageRow(0, 0, "BACK+EXTRA", 1123, 794);
    table.CombineMark = "E10";
    table.InsertTextRow("A", kModeText, "LINE ONE", 100, 50);
    table.InsertTextRow("A", kModeText, "LINE TWO", 120, 50);
    table.CombineMark = "E11";
    table.InsertTextRow("A", kModeFirstGroup, "TITLE", 200, 50);
    table.InsertTextRow("_", kModeFirstGroup, "_____", 205, 50);
    table.CombineMark = "I2R";
    table.InsertTextRow("A", kModeText, "   12.50", 300, 400);
    table.CombineMark = "I3L";
    table.InsertTextRow("A", kModeText, "  GOODS", 300, 100);
    table.Close();
    Query pages(Folder());
    pages.SetSQL("UPDATE `PrevTempView` SET `HPos` = 4, `VPos` = 1 WHERE `Mode` = 1");
    pages.ExecSQL();
  }

  ShownPage Load(int page) {
    ShownPage shown;
    EXPECT_TRUE(LoadShownPage(Folder(), 0, 0, page, shown,
                              [this](const std::string& name) { return exists.count(name) > 0; }));
    return shown;
  }
  int IndexOf(const ShownPage& page, const std::string& text) {
    for (int i = 0; i < static_cast<int>(page.Texts.size()); ++i)
      if (page.Texts[i].Text == text) return i;
    return -1;
  }
  std::vector<std::string> Selected(const ShownPage& page) {
    std::vector<std::string> texts;
    for (const PageText& text : page.Texts)
      if (text.Selected) texts.push_back(text.Text);
    return texts;
  }

  FixedCellTextMeasurer measurer;
  PageTable table{measurer};
  std::set<std::string> exists{"BACK"};
};

TEST_F(PreviewPageTest, APageComesFromItsRowsAndItsDescription) {
  const ShownPage page = Load(1);
  EXPECT_TRUE(page.HasDescription);
  EXPECT_FALSE(page.Landscape);
  EXPECT_EQ(page.Width, 794);
  EXPECT_EQ(page.Height, 1123);
  EXPECT_EQ(page.PageCount, 3);
  EXPECT_EQ(page.FormDesc, "INVOICE");
  ASSERT_EQ(page.Texts.size(), 6u);
  EXPECT_EQ(page.Texts[0].Text, "LINE ONE");
  EXPECT_EQ(page.NextGroupNo, kModeFirstGroup + 1);
  EXPECT_TRUE(page.HasBackground);
  EXPECT_EQ(page.Background.FileName, "BACK");
  EXPECT_EQ(page.AddPrintName, "EXTRA");
  // Item values right-align unless their alignment code is L or W.
  EXPECT_TRUE(page.Texts[IndexOf(page, "   12.50")].RightAligned);
  EXPECT_FALSE(page.Texts[IndexOf(page, "  GOODS")].RightAligned);
  EXPECT_TRUE(page.Texts[IndexOf(page, "  GOODS")].IsItemRow);
  EXPECT_TRUE(Load(2).Landscape);
}

TEST_F(PreviewPageTest, TheBackgroundNameCarriesTheBackSidePicture) {
  struct Case {
    std::string Data;
    std::set<std::string> Exists;
    std::string Picture, AddPrint;
    bool Blank;
  };
  for (const Case& c : std::vector<Case>{
           {"A", {"A"}, "A", "", false},
           {"A+B", {"A"}, "A", "B", false},
           {"A++B", {"A"}, "A", "B", true},
           // A name that holds a "+" itself: the whole name loads, no back side.
           {"A+B", {"A+B"}, "A+B", "", false},
           {"X+Y+B", {"X+Y"}, "X+Y", "B", false},
           {"A+B+C", {"A"}, "A", "B", false},
       }) {
    std::string picture, addPrint;
    bool blank = false;
    SplitBackgroundName(
        c.Data, [&](const std::string& name) { return c.Exists.count(name) > 0; }, picture, addPrint, blank);
    EXPECT_EQ(picture, c.Picture) << c.Data;
    EXPECT_EQ(addPrint, c.AddPrint) << c.Data;
    EXPECT_EQ(blank, c.Blank) << c.Data;
  }
}

TEST_F(PreviewPageTest, NavigationAndZoom) {
  struct Case {
    int Current, Count;
    bool Prior, Next;
  };
  for (const Case& c :
       {Case{1, 1, false, false}, Case{1, 3, false, true}, Case{2, 3, true, true}, Case{3, 3, true, false}}) {
    const PageNavigation nav = NavigationFor(c.Current, c.Count);
    EXPECT_EQ(nav.Prior, c.Prior);
    EXPECT_EQ(nav.First, c.Prior);
    EXPECT_EQ(nav.Next, c.Next);
    EXPECT_EQ(nav.Last, c.Next);
  }
  EXPECT_EQ(NextZoom(200, true), 200);
  EXPECT_EQ(NextZoom(50, false), 50);
  EXPECT_EQ(NextZoom(100, true), 110);
  // A text dragged to 165 px at 150 % is written back at 110.
  EXPECT_EQ(Unzoomed(165, 150), 110);
  EXPECT_EQ(Zoomed(110, 150), 165);
}

TEST_F(PreviewPageTest, EditedComponentsAreWrittenBackAtFullScale) {
  ShownPage page = Load(1);
  PreviewSelection selection;
  selection.MovingAllowed = true;
  PressText(page, selection, IndexOf(page, "LINE ONE"));
  // Dragged 30 px right on the screen at 150 %: 20 px on the page.
  ASSERT_TRUE(MoveSelectedTexts(page, selection, Unzoomed(30, 150), 0));
  page.Texts[IndexOf(page, "TITLE")].Visible = false;
  table.SavePageComponents(0, 0, 1, TextComponentsOf(page), PictureComponentsOf(page));
  table.Close();
  const ShownPage saved = Load(1);
  EXPECT_EQ(saved.Texts.size(), 5u);
  EXPECT_EQ(saved.Texts[IndexOf(saved, "LINE ONE")].Left, 70);
  EXPECT_EQ(saved.Texts[IndexOf(saved, "LINE TWO")].Left, 70);
  EXPECT_EQ(IndexOf(saved, "TITLE"), -1);
  EXPECT_EQ(saved.Background.FileName, "BACK");
  EXPECT_EQ(saved.PageCount, 3);
}

TEST_F(PreviewPageTest, ABandSelectsWhatItMeets) {
  struct Case {
    int X1, Y1, X2, Y2;
    bool Hits;
  };
  // A component at (100, 100), 50 x 20: right 149, bottom 119.
  for (const Case& c : std::vector<Case>{
           {149, 119, 160, 130, true},   // touches the bottom right corner
           {150, 120, 160, 130, false},  // just beyond it
           {120, 90, 130, 130, true},    // cuts across top to bottom
           {90, 105, 160, 110, true},    // cuts across left to right
           {110, 105, 120, 110, false},  // wholly inside
           {0, 0, 99, 99, false},
           {160, 130, 149, 119, true},  // corners in any order
       })
    EXPECT_EQ(BandHitsComponent(100, 100, 50, 20, c.X1, c.Y1, c.X2, c.Y2), c.Hits)
        << c.X1 << "," << c.Y1 << " " << c.X2 << "," << c.Y2;
}

TEST_F(PreviewPageTest, GroupsSelectionAndDrags) {
  ShownPage page = Load(1);
  PreviewSelection selection;
  selection.BodyPrintMode = "1";
  // Group move: one line of an entry takes all its lines.
  PressText(page, selection, IndexOf(page, "LINE TWO"));
  EXPECT_EQ(Selected(page), (std::vector<std::string>{"LINE ONE", "LINE TWO"}));
  // Single move: the line alone, or a text with its underline row.
  selection.GroupMove = false;
  ClearSelection(page, selection);
  PressText(page, selection, IndexOf(page, "LINE TWO"));
  EXPECT_EQ(Selected(page), std::vector<std::string>{"LINE TWO"});
  ClearSelection(page, selection);
  PressText(page, selection, IndexOf(page, "TITLE"));
  EXPECT_EQ(Selected(page), (std::vector<std::string>{"TITLE", "_____"}));
  // Ctrl + click on a selected group deselects it.
  SelectTextGroup(page, selection, IndexOf(page, "TITLE"), true);
  EXPECT_TRUE(Selected(page).empty());

  // Locked: nothing moves.
  selection.GroupMove = true;
  const int amount = IndexOf(page, "   12.50"), goods = IndexOf(page, "  GOODS");
  PressText(page, selection, amount);
  EXPECT_FALSE(MoveSelectedTexts(page, selection, 5, 10));
  EXPECT_EQ(page.Texts[amount].Top, 300);
  // Unlocked in a body of lines, the other item values follow up and down.
  selection.MovingAllowed = true;
  EXPECT_TRUE(selection.BodyFollows);
  EXPECT_TRUE(MoveSelectedTexts(page, selection, 5, 10));
  EXPECT_EQ(page.Texts[amount].Left, 405);
  EXPECT_EQ(page.Texts[goods].Top, 310);
  EXPECT_EQ(page.Texts[goods].Left, 100);
  // Not in a vehicle certificate.
  selection.BodyPrintMode = "5";
  ClearSelection(page, selection);
  PressText(page, selection, amount);
  EXPECT_FALSE(selection.BodyFollows);
  MoveSelectedTexts(page, selection, 0, 10);
  EXPECT_EQ(page.Texts[goods].Top, 310);

  // A deleted component takes part in no band.
  ClearSelection(page, selection);
  page.Texts[IndexOf(page, "TITLE")].Visible = false;
  page.Texts[IndexOf(page, "_____")].Visible = false;
  EXPECT_EQ(SelectByBand(page, selection, 0, 195, 800, 215), 0);
}

TEST_F(PreviewPageTest, AlignmentsMoveTheSelectionToTheAnchor) {
  ShownPage page = Load(1);
  PreviewSelection selection;
  EXPECT_FALSE(AlignSelectedTexts(page, selection, AlignSide::Left));
  const int amount = IndexOf(page, "   12.50"), title = IndexOf(page, "TITLE");
  SelectByBand(page, selection, 0, 195, 800, 310);
  EXPECT_EQ(selection.AlignAnchor, title);
  ASSERT_TRUE(AlignSelectedTexts(page, selection, AlignSide::Up));
  EXPECT_EQ(page.Texts[amount].Top, 200);
  ASSERT_TRUE(AlignSelectedTexts(page, selection, AlignSide::Right));
  EXPECT_EQ(page.Texts[amount].Left + page.Texts[amount].Width,
            page.Texts[title].Left + page.Texts[title].Width);
}

// A screen a little wider than 800 still holds the whole window.
TEST(PreviewPlacementTest, BesideTheLayoutAdjusterAtTheRightEdge) {
  struct Case {
    int paper, screen, adjuster;
    WindowPlace expected;
  };
  for (const Case& c : {Case{794, 1920, 900, {1090, 0, 830, 900}}, Case{794, 800, 560, {100, 0, 700, 560}},
                        Case{600, 800, 560, {164, 0, 636, 560}}, Case{794, 801, 600, {0, 0, 801, 600}}}) {
    const WindowPlace place = BesideLayoutAdjuster(c.paper, c.screen, c.adjuster);
    EXPECT_EQ(place.Left, c.expected.Left) << c.paper << " on " << c.screen;
    EXPECT_EQ(place.Width, c.expected.Width) << c.paper << " on " << c.screen;
    EXPECT_EQ(place.Top, 0);
    EXPECT_EQ(place.Height, c.adjuster);
  }
}

}  // namespace
}  // namespace vyr
