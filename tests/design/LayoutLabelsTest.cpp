// The adjuster's labels from a form's rows: which rows get one, where, with
// what caption, and how the others follow a drag or an alignment.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/printing/PrintUnits.h"
#include "design/LayoutLabels.h"
#include "design/MasterFormFixture.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

// Sets up one form with three ordinary entries and an item body of two fields, chosen so that each
// rule for showing and placing a label has a row. Load runs the loader on these rows for a given
// body mode, and the tests compare the labels or move them further.
class LayoutLabelsTest : public test::MasterFormFixture {
 protected:
  void SetUp() override {
    MasterFormFixture::SetUp();
    // "+" half a line lower; a VDepend entry under an entry 5 mm high; "*"
    // without a label; the item body at 100 mm.
    AddRow("CB23", {{"FormNo", 1},
                    {"SEQ", 1},
                    {"EntryNo", 100},
                    {"EntryName", "發票"_b5},
                    {"Type", "E"},
                    {"VPos", 20.0},
                    {"HPos", 30.0},
                    {"Adjust", "+"},
                    {"PrintHeight", 5.0}});
    AddRow("CB23", {{"FormNo", 1},
                    {"SEQ", 2},
                    {"EntryNo", 101},
                    {"EntryName", "日期"_b5},
                    {"Type", "E"},
                    {"VDepend", true},
                    {"HPos", 30.0}});
    AddRow("CB23", {{"FormNo", 1},
                    {"SEQ", 3},
                    {"EntryNo", 102},
                    {"EntryName", "不印"_b5},
                    {"Type", "E"},
                    {"VPos", 60.0},
                    {"HPos", 30.0},
                    {"Adjust", "*"}});
    AddRow("CB23", {{"FormNo", 1}, {"SEQ", 4}, {"EntryNo", 200}, {"Type", "I"}, {"VPos", 100.0}});
    AddRow("CB24", {{"FormNo", 1},
                    {"EntryNo", 200},
                    {"SEQ", 1},
                    {"Type", "I"},
                    {"FieldNo", 1},
                    {"FieldName", "品名"_b5},
                    {"HPos", 10.0},
                    {"VPos", 120.0}});
    // This field has a VLine but no VPos, the reverse of the field above, so the body modes treat
    // the two differently.
    AddRow("CB24", {{"FormNo", 1},
                    {"EntryNo", 200},
                    {"SEQ", 2},
                    {"Type", "I"},
                    {"FieldNo", 2},
                    {"FieldName", "數量"_b5},
                    {"HPos", 50.0},
                    {"VLine", 2}});
    // Only field 1 is in the dictionary. Field 2 is left out on purpose of the lookup, so its
    // label shows the error caption.
    AddRow("CB22", {{"Type", "I"}, {"FieldNo", 1}, {"FieldName", "品名"_b5}, {"FieldLength", 6}});
  }
  LayoutLabels Load(const std::string& mode, double hOffset = 0) {
    LayoutPage page;
    page.BodyPrintMode = mode;
    page.HOffset = hOffset;
    Table entries("CB23", Work()), fields("CB24", Work()), defs("CB22", Work());
    entries.Open();
    fields.Open();
    defs.Open();
    return LoadLayoutLabels(page, entries, fields, defs, [](const std::string&) { return 4.0; });
  }
};

TEST_F(LayoutLabelsTest, RowsBecomeLabelsAtTheirShownPlaces) {
  const LayoutLabels labels = Load("1", 10);
  // Four rows of CB23 give two entry labels: the "*" row is hidden, and the body row appears only
  // through its fields and BodyEntryNo.
  ASSERT_EQ(labels.Entries.size(), 2u);
  EXPECT_EQ(labels.Entries[0].Caption, "<100> 發票"_b5);
  // The "+" is cleared because Top already stands half a line lower.
  EXPECT_EQ(labels.Entries[0].Adjust, "");
  EXPECT_EQ(labels.Entries[0].Top, MMToPixels(20 + kLayoutHalfLineMM));
  // Place and offset are turned into pixels separately and then added; converting 40 mm at once
  // could round differently.
  EXPECT_EQ(labels.Entries[0].Left, MMToPixels(30) + MMToPixels(10));
  // Print height 5 and 0.2 mm between.
  EXPECT_EQ(labels.Entries[1].Top, MMToPixels(20 + kLayoutHalfLineMM + 5.2));
  EXPECT_EQ(labels.BodyEntryNo, 200);
  ASSERT_EQ(labels.Fields.size(), 2u);
  // As wide as the printed field; a field missing from the dictionary says so in 12 bytes.
  EXPECT_EQ(labels.Fields[0].Caption.size(), 6u);
  EXPECT_EQ(labels.Fields[0].Caption.rfind("[1]", 0), 0u);
  // Four Big5 characters take 8 bytes, and 4 blanks fill the caption up to 12.
  EXPECT_EQ(labels.Fields[1].Caption, "錯誤欄位    "_b5);
  // Mode "1" ignores the field's own VPos of 120 and puts it on the body's line at 100.
  EXPECT_EQ(labels.Fields[0].Top, MMToPixels(100));
}

TEST_F(LayoutLabelsTest, ContinuedEntriesTakeTheirBlocksFirstLineOrTheirRoleAndBlockEntriesItsText) {
  // Load passes no table for CB25 or CB2F0, so the block texts and roles are found through this
  // global folder.
  Global.WorkMainPath = Work();
  AddRow("CB25", {{"BlockName", "頁尾"_b5}, {"Memo", "第一行\r\n第二行"_b5}});
  // The codes tie entries 301 and 302 to their roles. Entry 303 has none, so its caption falls
  // back to the entry name.
  AddRow("CB2F0", {{"Code", "EZ14"}, {"FieldNo", 301}});
  AddRow("CB2F0", {{"Code", "EZ15"}, {"FieldNo", 302}});
  struct Case {
    int EntryNo;
    const char* Type;
    std::string Note, Caption;
  };
  // A continued entry (type C) whose note names a block shows that block's first line without a
  // number. The block entry (type K) keeps its number and the note as caption and carries the
  // whole text in BlockLines.
  const Case cases[] = {{300, "C", "{頁尾}"_b5, "第一行"_b5},
                        {301, "C", "", " Page No : #n  << to be continued >> "},
                        {302, "C", "", "<302> Total Data"},
                        {303, "C", "", "續頁"_b5},
                        {304, "K", "{頁尾}"_b5, "<304> {頁尾}"_b5}};
  for (const Case& c : cases)
    AddRow("CB23", {{"FormNo", 1},
                    {"SEQ", c.EntryNo},
                    {"EntryNo", c.EntryNo},
                    {"EntryName", "續頁"_b5},
                    {"Type", c.Type},
                    {"Note", c.Note},
                    {"VPos", 200.0}});
  const LayoutLabels labels = Load("1");
  ASSERT_EQ(labels.Entries.size(), 7u);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].EntryNo);
    // The two shown entries of the fixture have lower SEQ values and come first, so case i is
    // label i + 2. That also makes index 6 the block entry 304 and index 2 the continued entry
    // 300.
    EXPECT_EQ(labels.Entries[i + 2].Caption, cases[i].Caption);
  }
  EXPECT_EQ(labels.Entries[6].BlockLines, (std::vector<std::string>{"第一行"_b5, "第二行"_b5}));
  EXPECT_TRUE(labels.Entries[2].BlockLines.empty());
}

TEST_F(LayoutLabelsTest, TheBodyModeGivesTheFieldsTheirPlaces) {
  struct Case {
    const char* Mode;
    double First, Second;
  };
  // With the body at 100, mode "2" puts the field without a VLine one line above it and the one
  // with VLine 2 one line below. Mode "5" uses each field's own VPos: 120 for the first and 0 for
  // the second, which has none. The unknown "Z" acts like "1".
  const Case cases[] = {
      {"1", 100, 100}, {"2", 100 - kLayoutLineMM, 100 + kLayoutLineMM}, {"5", 120, 0}, {"Z", 100, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Mode);
    const LayoutLabels labels = Load(c.Mode);
    ASSERT_EQ(labels.Fields.size(), 2u);
    EXPECT_EQ(labels.Fields[0].Top, MMToPixels(c.First));
    EXPECT_EQ(labels.Fields[1].Top, MMToPixels(c.Second));
  }
}

TEST_F(LayoutLabelsTest, FieldsFollowADragTogetherOrOnlyWhenSelected) {
  struct Case {
    bool FreeMode;
    bool SecondSelected;
    int SecondDx, SecondDy;
  };
  // The first field is dragged by 5 across and 7 down. Outside the free mode the second follows
  // only downwards, so the fields stay on a common line. In the free mode it stays put unless
  // selected, and then it follows in both directions.
  const Case cases[] = {{false, false, 0, 7}, {true, false, 0, 0}, {true, true, 5, 7}};
  for (const Case& c : cases) {
    LayoutLabels labels = Load("1");
    // DragLayoutLabel changes the labels in place, so a copy is kept to measure the moves against.
    const LayoutLabels before = labels;
    labels.Fields[1].Selected = c.SecondSelected;
    labels.Entries[1].Selected = true;
    DragLayoutLabel(labels, true, 0, 5, 7, c.FreeMode);
    EXPECT_EQ(labels.Fields[0].Left - before.Fields[0].Left, 5);
    EXPECT_EQ(labels.Fields[1].Left - before.Fields[1].Left, c.SecondDx);
    EXPECT_EQ(labels.Fields[1].Top - before.Fields[1].Top, c.SecondDy);
    // A selected entry goes along; one not selected stays.
    EXPECT_EQ(labels.Entries[1].Top - before.Entries[1].Top, 7);
    EXPECT_EQ(labels.Entries[0].Top, before.Entries[0].Top);
  }
}

TEST_F(LayoutLabelsTest, AligningUpMovesEveryFieldOutsideTheFreeModesAndLeftMovesNone) {
  // Mode "2" starts the two fields at different heights, so their meeting at one height below can
  // only come from the alignment.
  LayoutLabels labels = Load("2");
  labels.Fields[0].Selected = true;
  // A place away from the reference's left edge, so that an alignment to the left would be noticed
  // if it moved the field.
  labels.Fields[0].Left = 3;
  LayoutLabel reference = labels.Entries[0];
  reference.Selected = true;
  const LayoutLabels before = labels;
  auto height = [](const LayoutLabel&) { return 10; };
  AlignLayoutLabels(labels, reference, LayoutAlign::Left, false, height);
  EXPECT_EQ(labels.Fields[0].Left, before.Fields[0].Left);
  AlignLayoutLabels(labels, reference, LayoutAlign::Up, false, height);
  EXPECT_EQ(labels.Fields[0].Top, reference.Top);
  // This field was never selected; outside the free modes it moves up with the selected one.
  EXPECT_EQ(labels.Fields[1].Top, reference.Top);
}

}  // namespace
}  // namespace vyr
