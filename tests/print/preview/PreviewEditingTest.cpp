/*
 * Exercises the editing of a preview page held in memory: adding texts, changing them, copying and
 * pasting blocks or plain text, and the size arithmetic of the picture dialog. A test starts from
 * a bare page, calls the editing functions on it and compares the visible texts as flat strings.
 * The caller's counter, passed along from call to call, numbers the TempE- mark that ties together
 * the texts added by one call. Group numbers come from the page itself, so a test can tell a newly
 * opened group from the plain one.
 */
#include <gtest/gtest.h>

#include "platform/text/TextCodec.h"
#include "print/preview/PreviewEditing.h"
#include "print/preview/PreviewSelection.h"

namespace vyr {
namespace {

using namespace literals;

// NextGroupNo starts at 7 so that a group opened by a test stands out from group 2, which texts
// without an underline get.
ShownPage EmptyPage() {
  ShownPage page;
  page.Width = 794;
  page.Height = 1123;
  page.FontName = "細明體"_b5;
  page.FontSize = 11;
  page.NextGroupNo = 7;
  return page;
}

// One string per visible text, as type:group:left,top:text:mark. Hidden texts are skipped, so a
// deleted row drops out, and comparing the whole vector checks the order too.
std::vector<std::string> Rows(const ShownPage& page) {
  std::vector<std::string> rows;
  for (const PageText& text : page.Texts) {
    if (!text.Visible) continue;
    rows.push_back(text.Type + ":" + std::to_string(text.GroupNo) + ":" + std::to_string(text.Left) + "," +
                   std::to_string(text.Top) + ":" + text.Text + ":" + text.CombineID);
  }
  return rows;
}

TEST(PreviewEditingTest, AddedTextsAndTheirUnderlines) {
  ShownPage page = EmptyPage();
  int counter = 3;
  TextDialogValues values;
  values.Lines = {"ONE", "TWO", "THREE"};
  // Lines stand 16 apart: 100, 116, 132. The counter moves once per call, not per line, so all
  // three carry TempE-3.
  AddPageText(page, 10, 100, values, 16, counter);
  EXPECT_EQ(Rows(page), (std::vector<std::string>{"A:2:10,100:ONE:TempE-3", "A:2:10,116:TWO:TempE-3",
                                                  "A:2:10,132:THREE:TempE-3"}));
  // With an underline text the six share one new group and one origin.
  ShownPage underlined = EmptyPage();
  values.UnderlineText = "___";
  AddPageText(underlined, 10, 100, values, 16, counter);
  ASSERT_EQ(underlined.Texts.size(), 6u);
  for (const PageText& text : underlined.Texts) {
    EXPECT_EQ(text.GroupNo, 7);
    EXPECT_EQ(text.CombineID, "TempE-4");
  }
  // The group number is taken once for the whole call, not once per line.
  EXPECT_EQ(underlined.NextGroupNo, 8);
  // The underline character runs as many bytes as the line.
  ShownPage chinese = EmptyPage();
  // Resetting the values drops the underline text of the step before, which would otherwise add
  // rows of its own.
  values = {};
  values.Lines = {"中文"_b5};
  values.UnderlineChar = "-";
  AddPageText(chinese, 0, 0, values, 16, counter);
  // Two Big5 characters are four bytes, hence four dashes. The underline row comes ahead of its
  // text in the list, so it is index 0.
  EXPECT_EQ(chinese.Texts[0].Text, "----");
  // Three calls took the numbers 3, 4 and 5.
  EXPECT_EQ(counter, 6);
}

TEST(PreviewEditingTest, ChangingATextAndClearingItsUnderline) {
  ShownPage page = EmptyPage();
  int counter = 0;
  TextDialogValues values;
  values.Lines = {"TITLE"};
  values.UnderlineText = "_____";
  AddPageText(page, 10, 100, values, 16, counter);
  TextDialogValues shown;
  // The text to edit is the one at the returned index, which may differ from the index passed in.
  // The call also fills the dialog values, underline included.
  const int edited = EditedTextOf(page, 0, shown);
  EXPECT_EQ(page.Texts[edited].Text, "TITLE");
  EXPECT_EQ(shown.UnderlineText, "_____");
  shown.Lines = {"NEW TITLE", "SECOND"};
  // Without an underline the rows left are plain ones: the group falls from 7 back to 2, while
  // origin and mark stay.
  shown.UnderlineText.clear();
  ChangePageText(page, 0, shown, 16);
  EXPECT_EQ(Rows(page),
            (std::vector<std::string>{"A:2:10,100:NEW TITLE:TempE-0", "A:2:10,116:SECOND:TempE-0"}));
}

// A text's own underline rows stay its only ones when it becomes several
// lines; they take the new underline and keep to the first line's length.
TEST(PreviewEditingTest, EditingAnUnderlinedTextIntoLinesUpdatesItsUnderlineRows) {
  ShownPage page = EmptyPage();
  int counter = 0;
  TextDialogValues values;
  values.Lines = {"TITLE"};
  values.UnderlineText = "_____";
  values.UnderlineChar = "=";
  AddPageText(page, 10, 100, values, 16, counter);
  TextDialogValues shown;
  EditedTextOf(page, 0, shown);
  shown.Lines = {"NEW", "SECOND LINE"};
  shown.UnderlineText = "---";
  shown.Font.Color = 0x0000FF;
  // The "=" was read back by EditedTextOf and is repeated for the three bytes of "NEW", giving
  // "===". The second line gets no underline row but joins group 7.
  ChangePageText(page, 0, shown, 16);
  EXPECT_EQ(Rows(page),
            (std::vector<std::string>{"_:7:10,100:---:TempE-0", "v:7:10,100:===:TempE-0",
                                      "A:7:10,100:NEW:TempE-0", "A:7:10,116:SECOND LINE:TempE-0"}));
  EXPECT_EQ(page.Texts[2].Font.Color, 0x0000FF);
}

TEST(PreviewEditingTest, CopiedBlocksPasteFurtherEachTimeAndMalformedOnesNotAtAll) {
  ShownPage page = EmptyPage();
  int counter = 0;
  TextDialogValues values;
  values.Lines = {"COPY ME"};
  AddPageText(page, 10, 100, values, 16, counter);
  page.Pictures.push_back({"LOGO.BMP", false, 50, 60, 100, 40});
  page.Texts[0].Selected = true;
  page.Pictures[0].Selected = true;
  // The block holds the copied positions, so both pastes below count from the original place: 10 +
  // 15 = 25 and 10 + 30 = 40.
  const std::string block = CopySelectionBlock(page);
  // The plain text form has one line per text; the selected picture adds nothing to it.
  EXPECT_EQ(CopySelectionText(page), "COPY ME\r\n");
  ASSERT_TRUE(PasteBlock(page, block, 15, counter));
  ASSERT_TRUE(PasteBlock(page, block, 30, counter));
  const std::vector<std::string> rows = Rows(page);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1], "A:2:25,115:COPY ME:TempE-1");
  EXPECT_EQ(rows[2], "A:2:40,130:COPY ME:TempE-2");
  ASSERT_EQ(page.Pictures.size(), 3u);
  // 60 + 30: in the picture's initializer the top comes before the left.
  EXPECT_EQ(page.Pictures[2].Left, 90);
  EXPECT_FALSE(page.Pictures[2].Transparent);
  EXPECT_FALSE(page.Pictures[2].Selected);

  // Nothing selected: no block.
  ShownPage none = EmptyPage();
  EXPECT_TRUE(CopySelectionBlock(none).empty());
  // A cut block, a count beyond its bytes, a text longer than the block, a
  // strange kind, trailing bytes or another version paste nothing.
  std::string huge = block;
  huge[9 + 1 + 8] = '\x7F';  // the first text's length
  std::string kind = block;
  kind[9] = 'X';
  std::string version = block;
  // Byte 4 follows the four-letter mark; the first entry begins at byte 9 with its kind.
  version[4] = 2;
  for (const std::string& bad : {block.substr(0, block.size() - 1), block.substr(0, 8), block + "x", huge,
                                 kind, version, std::string("VYRC"), std::string()}) {
    // A fresh page for each block shows that nothing is pasted in part: with a trailing "x" the
    // entries before it are whole, yet none may reach the page.
    ShownPage target = EmptyPage();
    EXPECT_FALSE(PasteBlock(target, bad, 15, counter));
    EXPECT_TRUE(target.Texts.empty());
    EXPECT_TRUE(target.Pictures.empty());
  }
}

TEST(PreviewEditingTest, PlainTextPastesALineAPerText) {
  ShownPage page = EmptyPage();
  int counter = 9;
  // The last line break ends "B" and does not start a third, empty text.
  PastePlainText(page, "A\r\nB\r\n", 5, 50, 16, counter);
  EXPECT_EQ(Rows(page), (std::vector<std::string>{"A:2:5,50:A:TempE-9", "A:2:5,66:B:TempE-9"}));
  EXPECT_TRUE(page.Texts[0].Selected);
  EXPECT_EQ(page.Texts[0].Font.Name, "細明體"_b5);
}

TEST(PreviewEditingTest, ThePictureDialogKeepsTheProportionAndAFloorOfTen) {
  // A starting size of 200 x 100.
  EXPECT_EQ(KeepAspect(150, 200, 100), 75);
  // 155 * 100 / 200 is 77.5, cut to 77 rather than rounded.
  EXPECT_EQ(KeepAspect(155, 200, 100), 77);
  EXPECT_EQ(KeepAspect(80, 100, 200), 160);
  // A starting size of 0 has no proportion; -1 stands for no result.
  EXPECT_EQ(KeepAspect(80, 0, 200), -1);
  struct Case {
    std::string Size, Step;
    bool Larger;
    int Expected;
  };
  // 15 - 10 would be 5 and is raised to 10. A step that is no number counts as 10, so 200 becomes
  // 210, while a size of 0 or no number gives -1.
  for (const Case& c : std::vector<Case>{{"15", "10", false, 10},
                                         {"10", "10", false, 10},
                                         {"15", "abc", false, 10},
                                         {"200", "abc", true, 210},
                                         {"200", "25", true, 225},
                                         {"0", "10", true, -1},
                                         {"x", "10", true, -1}})
    EXPECT_EQ(StepPictureSize(c.Size, c.Step, c.Larger), c.Expected) << c.Size << " " << c.Step;
}

}  // namespace
}  // namespace vyr
