/*
 * Checks how places stored in millimetres become labels on the screen and how they are written
 * back. The adjust codes and the page size are tested by value alone. The saving tests add rows to
 * CB23 and CB24, build labels as the adjuster would show them, run SaveLayoutLabels on the open
 * tables and read the result with a separate query. Places pass through pixels on the way, so most
 * of these comparisons allow a difference of one pixel.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/printing/PrintUnits.h"
#include "design/LayoutGeometry.h"
#include "design/MasterFormFixture.h"

namespace vyr {
namespace {

// One pixel at 96 to the inch, about 0.265 mm.
constexpr double kOnePixelMM = 25.4 / 96;

class LayoutGeometryTest : public test::MasterFormFixture {
 protected:
  // The entry row's column, as a number.
  double EntryValue(int seq, const char* column) {
    Query query(Work());
    query.SetSQL("Select * From `CB23` Where `FormNo` = 1 and `SEQ` = :iSeq");
    query.ParamByName("iSeq").SetAsInteger(seq);
    query.Open();
    // -1 means that there is no such row, which lets a test tell a deleted entry from one whose
    // place is 0.
    return query.Eof() ? -1 : query.FieldByName(column).AsFloat();
  }
  // A label standing where the row is shown: its place after the adjust code.
  static LayoutLabel ShownLabel(int number, int seq, double vpos, double hpos, const std::string& adjust,
                                double hOffset = 0, double vOffset = 0) {
    double place = 0;
    // A code that hides the label has no place to show, so this helper must not be called with
    // "*".
    EXPECT_TRUE(AdjustedLabelPlace(vpos, adjust, place));
    LayoutLabel label;
    label.Number = number;
    label.Seq = seq;
    // The half line of "+" or "-" is already in the place computed above. Keeping the code on the
    // label would count it a second time.
    label.Adjust = adjust == "+" || adjust == "-" ? std::string() : adjust;
    label.Left = LabelPixel(hpos, hOffset);
    label.Top = LabelPixel(place, vOffset);
    return label;
  }
};

TEST_F(LayoutGeometryTest, AdjustCodesMoveOrHideALabel) {
  struct Case {
    const char* Code;
    bool Shown;
    double Place;
  };
  // "+" and "-" move the place by 2.1166667 mm down or up, so 10 becomes 12.1166667 or 7.8833333.
  // "*" hides the label, and "C" leaves the place as it is.
  const Case cases[] = {
      {"+", true, 12.1166667}, {"-", true, 7.8833333}, {"*", false, 0}, {"C", true, 10}, {"", true, 10}};
  for (const Case& c : cases) {
    double place = 0;
    EXPECT_EQ(AdjustedLabelPlace(10, c.Code, place), c.Shown) << c.Code;
    if (c.Shown) {
      EXPECT_NEAR(place, c.Place, 1e-6) << c.Code;
    }
  }
}

TEST_F(LayoutGeometryTest, PageSizeComesFromTheFormThePictureOrA4) {
  // 2480 pixels at 300 to the inch are 2480 / 300 * 25.4 = 209.97 mm. The next call gives the
  // resolution as 0 and still expects 210, so 300 is assumed then.
  const LayoutPageSize picture = LayoutPageSizeOf(0, 0, false, 2480, 3508, 300);
  EXPECT_NEAR(picture.Width, 210, 0.1);
  EXPECT_NEAR(picture.Height, 297, 0.1);
  const LayoutPageSize undeclared = LayoutPageSizeOf(0, 0, false, 2480, 3508, 0);
  EXPECT_NEAR(undeclared.Width, 210, 0.1);
  // With neither a form size nor a picture the page is A4, here turned to landscape.
  const LayoutPageSize landscape = LayoutPageSizeOf(0, 0, true, 0, 0, 0);
  EXPECT_EQ(landscape.Width, 297);
  EXPECT_EQ(landscape.Height, 210);
  // Width and height are filled in separately: the form's 180 is kept and only the missing height
  // comes from A4.
  const LayoutPageSize fixed = LayoutPageSizeOf(180, 0, false, 0, 0, 0);
  EXPECT_EQ(fixed.Width, 180);
  EXPECT_EQ(fixed.Height, 297);
}

TEST_F(LayoutGeometryTest, SavingWritesShownPlacesAndHonoursTheCodes) {
  auto entry = [this](int seq, int no, double vpos, const char* adjust, bool vdepend) {
    AddRow("CB23", {{"FormNo", 1},
                    {"SEQ", seq},
                    {"EntryNo", no},
                    {"EntryName", "E"},
                    {"Type", "E"},
                    {"VPos", vpos},
                    {"HPos", 30.0},
                    {"Adjust", adjust},
                    {"VDepend", vdepend}});
  };
  entry(10, 100, 20, "+", false);
  entry(20, 200, 7, "", true);
  entry(30, 300, 40, "D", false);
  entry(40, 400, 50, "", false);
  entry(50, 500, 60, "*", false);
  Table entries("CB23", Work());
  Table fields("CB24", Work());
  entries.Open();
  fields.Open();
  // Label 300 stands at 45 while its row says 40, so a changed row would show. "Del" on 400
  // removes its row, and the "Del" label for SEQ 90 has no row at all, which must do no harm. The
  // hidden entry 500 gets no label.
  std::vector<LayoutLabel> labels = {ShownLabel(100, 10, 20, 30, "+"), ShownLabel(200, 20, 25.2, 30, ""),
                                     ShownLabel(300, 30, 45, 30, "D"), ShownLabel(400, 40, 50, 30, "Del"),
                                     ShownLabel(999, 90, 50, 30, "Del")};
  SaveLayoutLabels(entries, fields, labels, {}, 0, 0, false, 0);
  EXPECT_NEAR(EntryValue(10, "VPos"), 22.1166667, kOnePixelMM);
  // An entry with VDepend takes its place from the entry above, so the shown 25.2 is not stored.
  EXPECT_EQ(EntryValue(20, "VPos"), 0);
  // A row with the code "D" keeps its stored place although its label stood elsewhere.
  EXPECT_EQ(EntryValue(30, "VPos"), 40);
  EXPECT_EQ(EntryValue(40, "VPos"), -1);
  EXPECT_EQ(EntryValue(90, "VPos"), -1);
  EXPECT_EQ(EntryValue(50, "VPos"), 60);
  // The saved 22.1166667 already includes the half line, so the "+" has to go from the row or the
  // entry would move again at the next loading.
  EXPECT_EQ(IntColumn("Select Count(*) From `CB23` Where `Adjust` = '+'"), std::vector<std::int64_t>{0});
}

// Labels move by the change of the offset in pixels; the stored places stay
// within one pixel whatever the two offsets are.
TEST_F(LayoutGeometryTest, AnOffsetChangeKeepsStoredPlacesWithinOnePixel) {
  const double offsets[][2] = {{10, 15}, {0, 3.3}, {2.7, 0.1}, {7.9, 12.6}};
  int seq = 0;
  for (const auto& [before, after] : offsets) {
    // The rows of earlier passes stay in CB23, so each pass needs its own SEQ and entry number.
    seq += 10;
    AddRow("CB23", {{"FormNo", 1},
                    {"SEQ", seq},
                    {"EntryNo", 100 + seq},
                    {"EntryName", "E"},
                    {"Type", "E"},
                    {"VPos", 33.3},
                    {"HPos", 41.7}});
    // The label is built with the old offset, moved by the difference and saved with the new one.
    // The change from 0 to 3.3 mm is about 12.47 pixels, not a whole number, which is why the
    // stored place may be off by up to a pixel. The extra 1e-9 leaves room for floating-point
    // error at that limit.
    LayoutLabel label = ShownLabel(100 + seq, seq, 33.3, 41.7, "", before, before);
    label.Left += MMToPixels(after - before);
    label.Top += MMToPixels(after - before);
    Table entries("CB23", Work());
    Table fields("CB24", Work());
    entries.Open();
    fields.Open();
    SaveLayoutLabels(entries, fields, {label}, {}, after, after, false, 0);
    EXPECT_NEAR(EntryValue(seq, "HPos"), 41.7, kOnePixelMM + 1e-9) << before << " " << after;
    EXPECT_NEAR(EntryValue(seq, "VPos"), 33.3, kOnePixelMM + 1e-9) << before << " " << after;
  }
}

TEST_F(LayoutGeometryTest, FieldsGetAVPosOnlyInTheFreeModesAndTheBodyEntryFollowsThem) {
  AddRow("CB23", {{"FormNo", 1},
                  {"SEQ", 10},
                  {"EntryNo", 11001},
                  {"EntryName", "<Item>"},
                  {"Type", "I"},
                  {"VPos", 80.0},
                  {"Adjust", "+"}});
  AddRow("CB24", {{"FormNo", 1},
                  {"EntryNo", 11001},
                  {"SEQ", 10},
                  {"Type", "I"},
                  {"FieldNo", 5},
                  {"FieldName", "Q"},
                  {"VPos", 3.0}});
  Table entries("CB23", Work());
  Table fields("CB24", Work());
  entries.Open();
  fields.Open();
  fields.SetRange({Variant(std::int64_t{1})}, {Variant(std::int64_t{1})});
  // Outside the free modes the field keeps its VPos of 3 and the body entry 11001 takes the
  // label's 90 instead. Only the height is passed on: the label's 12 mm across do not reach the
  // entry's HPos.
  SaveLayoutLabels(entries, fields, {}, {ShownLabel(5, 10, 90, 12, "")}, 0, 0, false, 11001);
  EXPECT_EQ(IntColumn("Select Count(*) From `CB24` Where `VPos` = 3"), std::vector<std::int64_t>{1});
  EXPECT_NEAR(EntryValue(10, "VPos"), 90, kOnePixelMM);
  EXPECT_EQ(EntryValue(10, "HPos"), 0);
  // Mode "5" is a free mode, so now the label's 70 is written to the field itself and no row with
  // VPos 3 is left.
  SaveLayoutLabels(entries, fields, {}, {ShownLabel(5, 10, 70, 12, "")}, 0, 0, IsFreeBodyMode("5"), 11001);
  EXPECT_EQ(IntColumn("Select Count(*) From `CB24` Where `VPos` = 3"), std::vector<std::int64_t>{0});
}

}  // namespace
}  // namespace vyr
