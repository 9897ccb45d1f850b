/*
 * Runs the layout editor's loading, saving and export cell functions against a real database, once
 * per engine. Each test imports the text of LayoutReportText, loads the report LAY into a
 * ReportLayoutDocument, works on that copy and then loads or queries again to see what was stored.
 * The document in memory and the stored report are separate: edits reach the database only through
 * SaveReportLayout, while the export cell functions write to it directly. Expected positions are
 * written as sums of margin, band heights and the object's own offset.
 */
#include "filemgr/userreports/ReportLayoutStore.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "filemgr/userreports/ReportDefinitionText.h"
#include "filemgr/userreports/ReportLayoutFixture.h"
#include "filemgr/userreports/ReportSettingsText.h"
#include "filemgr/userreports/UserReportFixture.h"
#include "platform/db/Query.h"
#include "platform/report/TextMeasurer.h"

namespace vyr {
namespace {

using namespace literals;

// Imports and loads through the registry fixture it derives from, and adds one way to load the
// report and one to look up a label.
class ReportLayoutStoreTest : public test::UserReportRegistryTest {
 protected:
  ReportLayoutDocument Load() {
    ReportLayoutDocument document;
    // EXPECT rather than ASSERT, because a GoogleTest ASSERT can only be used in a function that
    // returns void. After a failed load the test goes on with whatever the document holds.
    EXPECT_TRUE(LoadReportLayout("LAY", document));
    FixedCellTextMeasurer measurer;
    // Auto-sized labels get their size from the measurer, so the fitting has to follow the load.
    document.Layout.FitAutoSize(measurer);
    return document;
  }
  // An item can have two labels with the same source and number, its heading and its data, and the
  // data flag tells them apart. The result points into the document's own label list, so it must
  // not outlive the document or a change to that list. Null means the label is not in the layout.
  static const ReportLayoutLabel* Find(const ReportLayoutDocument& document, LabelSource source, int itemNo,
                                       bool data = false) {
    for (const ReportLayoutLabel& label : document.Layout.Labels)
      if (label.Source == source && label.ItemNo == itemNo && label.DataColumns == data) return &label;
    return nullptr;
  }
};

TEST_P(ReportLayoutStoreTest, ObjectsStandInTheirBandsAndABandThatDoesNotPrintHasNone) {
  if (IsSkipped()) return;
  ASSERT_TRUE(ImportUserReportLines(test::LayoutReportText(true)).Imported);
  ReportLayoutDocument document = Load();
  const ReportPageGeometry& page = document.Layout.Page;
  // The imported text sets no margin, so 37 is the default.
  EXPECT_EQ(page.TopMargin, 37);
  EXPECT_EQ(page.SummaryHeight, 30);
  EXPECT_EQ(page.FooterHeight, 25);
  // The title's left lies beyond the page: pulled in to the right margin.
  EXPECT_EQ(Find(document, LabelSource::ReportRow, 1)->Left, 794 - 37);
  // Comes from TitleHRow=1 in the settings text, not from a field of the title itself.
  EXPECT_EQ(Find(document, LabelSource::ReportRow, 1)->ExportRow, 1);
  // Settings item 8 is the start date. Page items count from the top margin, so StartDateTop=5
  // gives 42.
  EXPECT_EQ(Find(document, LabelSource::Settings, 8)->Top, 37 + 5);
  // Settings item 101 is the first sum. It stands 4 below the summary's top edge, which follows
  // the header of 80 and the detail of 22.
  EXPECT_EQ(Find(document, LabelSource::Settings, 101)->Top, 37 + 80 + 22 + 4);
  // The text gives this footer item no top, so the 10 is its default.
  EXPECT_EQ(Find(document, LabelSource::Settings, 20)->Top, 37 + 80 + 22 + 30 + 10);
  EXPECT_EQ(Find(document, LabelSource::Item, 10, true)->Top, 37 + 80 + 2);
  EXPECT_EQ(Find(document, LabelSource::Item, 10, true)->Text, "AppNo");
  EXPECT_EQ(Find(document, LabelSource::Item, 20)->Band, LayoutBand::Detail);
  EXPECT_TRUE(Find(document, LabelSource::Item, 40, true)->AutoSize);  // a memo follows its text
  EXPECT_EQ(document.Layout.Lines.size(), 2u);

  // Importing under the same report name replaces the stored report, now with a summary that does
  // not print.
  ASSERT_TRUE(ImportUserReportLines(test::LayoutReportText(false)).Imported);
  document = Load();
  EXPECT_EQ(document.Layout.Page.SummaryHeight, 0);
  EXPECT_EQ(Find(document, LabelSource::Item, 30), nullptr);
  EXPECT_EQ(Find(document, LabelSource::Settings, 101), nullptr);
  // ASSERT, because the next line reads the first element.
  ASSERT_EQ(document.Layout.Lines.size(), 1u);
  EXPECT_EQ(document.Layout.Lines[0].Seq, 10010);
}

TEST_P(ReportLayoutStoreTest, ASaveStoresMovedObjectsAndLinesAndLeavingWithoutOneKeepsTheReport) {
  if (IsSkipped()) return;
  ASSERT_TRUE(ImportUserReportLines(test::LayoutReportText(true)).Imported);
  // The exported text serves as a snapshot, so one comparison covers the whole stored report.
  const std::vector<std::string> stored = ExportUserReportLines("LAY");
  {
    // Changes never saved leave the stored report as it was.
    ReportLayoutDocument unsaved = Load();
    // A click with true toggles a label. Starting from an empty selection, the loop therefore
    // selects every label and removes none.
    unsaved.Layout.ClearSelection();
    for (std::size_t i = 0; i < unsaved.Layout.Labels.size(); ++i)
      unsaved.Layout.ClickLabel(static_cast<int>(i), true);
    unsaved.Layout.MoveWithSelection(LayoutKind::Label, 0, 7, 3);
    unsaved.Layout.RemoveLine(0);
    EXPECT_TRUE(unsaved.Layout.Modified);
  }
  EXPECT_EQ(ExportUserReportLines("LAY"), stored);

  ReportLayoutDocument document = Load();
  ReportLayout& layout = document.Layout;
  for (LabelSource source : {LabelSource::ReportRow, LabelSource::Settings, LabelSource::Item})
    for (std::size_t i = 0; i < layout.Labels.size(); ++i)
      if (layout.Labels[i].Source == source && !layout.Labels[i].Selected)
        layout.ClickLabel(static_cast<int>(i), true);
  layout.MoveWithSelection(LayoutKind::Label, 0, -20, 1);
  // The heading alone is edited. The data label of item 10 shares its number and must keep its
  // text, AppNo.
  const auto heading =
      std::find_if(layout.Labels.begin(), layout.Labels.end(), [](const ReportLayoutLabel& label) {
        return label.Source == LabelSource::Item && label.ItemNo == 10 && !label.DataColumns;
      });
  heading->Text = "NUMBER";
  heading->FontStyle = 3;
  layout.RemoveLine(1);
  // The point (100, 130) lies in the detail band, which runs from 117 to 138.
  ReportLayoutLine added = layout.NewLineAt(100, 130, layout.NextLineSeq());
  layout.AddLine(added);
  SaveReportLayout(document);
  EXPECT_FALSE(layout.Modified);

  ReportLayoutDocument again = Load();
  EXPECT_EQ(Find(again, LabelSource::ReportRow, 1)->Left, 794 - 37 - 20);
  EXPECT_EQ(Find(again, LabelSource::Settings, 8)->Top, 37 + 6);
  // StartDateLeft was 300 and the move took 20 off, counted from the left margin.
  EXPECT_EQ(Find(again, LabelSource::Settings, 8)->Left, 37 + 280);
  EXPECT_EQ(Find(again, LabelSource::Settings, 101)->Left, 37 + 180);
  EXPECT_EQ(Find(again, LabelSource::Item, 10)->Text, "NUMBER");
  EXPECT_EQ(Find(again, LabelSource::Item, 10)->FontStyle, 3);
  // Ends at 27, left of the margin at 37. The move neither stops at the margin nor is the place
  // pulled in on the next load.
  EXPECT_EQ(Find(again, LabelSource::Item, 10, true)->Left, 37 + 10 - 20);
  EXPECT_EQ(Find(again, LabelSource::Item, 10, true)->Text, "AppNo");
  EXPECT_EQ(Find(again, LabelSource::Item, 30)->Top, 37 + 80 + 22 + 4);
  ASSERT_EQ(again.Layout.Lines.size(), 2u);
  EXPECT_EQ(again.Layout.Lines[0].Seq, 10010);
  EXPECT_EQ(again.Layout.Lines[1].Seq, 10030);
  EXPECT_EQ(again.Layout.Lines[1].Band, LayoutBand::Detail);
  // A new detail line takes the full height of its band, 22.
  EXPECT_EQ(again.Layout.Lines[1].Height, 22);
  // Sections the editor does not own stay.
  EXPECT_EQ(SettingsValue(again.Settings, "SSumFieldName01"), "TotalQTY");
  EXPECT_EQ(SettingsValue(again.Settings, "TitleHRow"), "1");
}

// The check does two things: it fills in a missing cell where the object's other cell allows it,
// and it lists those that remain incomplete.
TEST_P(ReportLayoutStoreTest, ExportCellsAreCompletedListedOrCleared) {
  if (IsSkipped()) return;
  ASSERT_TRUE(ImportUserReportLines(test::LayoutReportText(true)).Imported);
  ReportLayoutDocument document = Load();
  const ExportPositionCheck check = CheckExportPositions(document);
  EXPECT_TRUE(check.Ask());
  Query items("");
  // Reads the table itself and not the document, which shows that the check has already stored the
  // completed cell. The data goes one row below the heading at row 3 and into the same column,
  // giving 4 and 2.
  items.SetSQL("Select `DataRow`, `DataColumn` From `FileRepX` Where (`SEQ` = 10)");
  items.Open();
  EXPECT_EQ(items.FieldByName("DataRow").AsInteger(), 4);
  EXPECT_EQ(items.FieldByName("DataColumn").AsInteger(), 2);
  items.Close();
  const auto listed = [&](const std::string& text) {
    return std::any_of(check.Incomplete.begin(), check.Incomplete.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(listed("StartDateRow (列)"_b5));
  EXPECT_TRUE(listed("MEMO (抬頭及資料)"_b5));
  EXPECT_FALSE(listed("表頭區公司抬頭名稱"_b5));  // the title has its cell
  EXPECT_TRUE(listed("PageTitleHRow (列)"_b5));
  // The search text stops before the closing bracket, so it would also find an entry that names
  // heading and data together.
  EXPECT_FALSE(listed("NO (抬頭"_b5));

  ClearExportPositions(document);
  ReportLayoutDocument cleared = Load();
  EXPECT_EQ(SettingsValue(cleared.Settings, "TitleHRow"), "0");
  // The imported text never had this key. Clearing writes a 0 for it instead of only resetting the
  // keys that exist.
  EXPECT_EQ(SettingsValue(cleared.Settings, "LoginUserRow"), "0");
  EXPECT_EQ(SettingsValue(cleared.Settings, "SSumColumn01"), "0");
  // Opening the query again runs the same Select and shows the row after clearing.
  items.Open();
  EXPECT_EQ(items.FieldByName("DataRow").AsInteger(), 0);
  // Nothing set at all: nothing to ask.
  EXPECT_FALSE(CheckExportPositions(cleared).Ask());
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportLayoutStoreTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
