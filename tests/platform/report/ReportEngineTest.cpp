/*
 * Runs small reports and one long listing through the report engine and checks the pages that come
 * out. A test builds a Report from bands and components, feeds it rows from a RowListSource or no
 * source at all, and reads the finished ReportDocument as a flat list of items per page. Texts are
 * compared in document order, so an expected list fixes both what prints and in which order. The
 * short reports use a single RunReportPass, while the long listing goes through PrepareReport
 * because its pages must show the page total. The last test checks sheet sizes without running a
 * report.
 */
#include "platform/report/ReportEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/report/DisplayMask.h"
#include "platform/report/GroupedListing.h"
#include "platform/report/ReportPrintState.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace vyr::literals;

// Keeps the order of the page's items, which the exact list comparisons below rely on; lines and
// other shapes are left out.
std::vector<std::string> TextsOf(const ReportPage& page) {
  std::vector<std::string> texts;
  for (const PageItem& item : page.Items)
    if (item.Kind == PageItemKind::Text) texts.push_back(item.Text);
  return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Returns the first text item that matches in full. The pointer leads into the page, so it is
// valid only while the document lives; null means the text was not printed.
const PageItem* FindText(const ReportPage& page, const std::string& text) {
  for (const PageItem& item : page.Items)
    if (item.Kind == PageItemKind::Text && item.Text == text) return &item;
  return nullptr;
}

// The fixed-cell measurer needs no installed fonts, so positions can be worked out by hand: a
// 12-point character is 8 dots wide, a Chinese one 16.
class ReportEngineTest : public test::ProgramTest {
 protected:
  FixedCellTextMeasurer measurer;
};

TEST_F(ReportEngineTest, GroupedListingPaginatesWithHeadersSumsAndPageCounts) {
  test::ListingTotals totals;
  auto rows = test::MakeListingRows(2000, &totals);
  Report report = test::MakeGroupedListing();
  const ReportDocument document = PrepareReport(report, rows.get(), measurer);

  const int pages = static_cast<int>(document.Pages.size());
  ASSERT_GT(pages, 40);
  // Body texts must end above this line, 297 - 15 - 8 = 274 mm from the top of the sheet. The two
  // parts of the page footer are told by their prefixes in the loop and skipped, since they stand
  // below it.
  const double footerTop = (297 - 15 - 8) * kDotsPerMm;
  int details = 0;
  std::vector<std::string> all;
  for (int p = 0; p < pages; ++p) {
    const ReportPage& page = document.Pages[static_cast<std::size_t>(p)];
    const std::vector<std::string> texts = TextsOf(page);
    EXPECT_TRUE(Has(texts, "FILE LISTING")) << p;
    EXPECT_TRUE(Has(texts, "客戶名稱"_b5)) << p;
    EXPECT_TRUE(Has(texts, "製表日期：2026/12/13"_b5)) << p;
    EXPECT_TRUE(Has(texts, "Page " + std::to_string(p + 1))) << p;
    EXPECT_TRUE(Has(texts, "/ " + std::to_string(pages))) << p;
    for (const PageItem& item : page.Items) {
      if (item.Kind != PageItemKind::Text || item.Text.rfind("Page ", 0) == 0 ||
          item.Text.rfind("/ ", 0) == 0)
        continue;
      EXPECT_LE(item.Y + item.Height, footerTop + 0.01) << p << " " << item.Text;
    }
    // Below the headers comes a group header: a continued customer is shown again.
    const std::string& first = texts.at(8);
    // Eight texts of page and column headers come first, so index 8 is the first body text. A
    // column added to or taken from the listing moves this index.
    EXPECT_TRUE(first.find("-C") != std::string::npos || first == "EAST" || first == "NORTH" ||
                first == "SOUTH" || first == "WEST")
        << p << " " << first;
    // A detail row is recognised by its file name, six bytes beginning with F. The length keeps
    // the title "FILE LISTING" out of the count.
    for (const std::string& text : texts) details += text.rfind('F', 0) == 0 && text.size() == 6;
    all.insert(all.end(), texts.begin(), texts.end());
  }
  EXPECT_EQ(details, 2000);
  for (const auto& [customer, sum] : totals.ByCustomer)
    EXPECT_TRUE(Has(all, FormatNumberMask(sum, "#,##0.00")));
  for (const auto& [region, sum] : totals.ByRegion) EXPECT_TRUE(Has(all, FormatNumberMask(sum, "#,##0.00")));
  // The page footer is the last thing placed on a page, even after the summary, so its page total
  // closes the list.
  EXPECT_EQ(TextsOf(document.Pages.back()).back(), "/ " + std::to_string(pages));
  EXPECT_TRUE(Has(TextsOf(document.Pages.back()), FormatNumberMask(totals.Total, "#,##0.00")));
  // Four regions of ten customers give 40 customer footers and 4 region footers. Headers may print
  // again on a new page, but a footer belongs to the end of its group and must appear once.
  EXPECT_EQ(std::count(all.begin(), all.end(), "小計"_b5), 40);
  EXPECT_EQ(std::count(all.begin(), all.end(), "區域合計"_b5), 4);
}

// The engine learns that group A has ended only when it meets the row of B, yet the footer of A
// must still show A's own field and sums.
TEST_F(ReportEngineTest, GroupSumsRestartAndFootersSeeTheLastRowOfTheirGroup) {
  RowListSource rows({"Cust", "Amount"});
  for (auto [cust, amount] : std::vector<std::pair<const char*, double>>{{"A", 1}, {"A", 2}, {"B", 4}})
    rows.AddRow({ReportValue::FromText(cust), ReportValue::FromNumber(amount)});
  Report report;
  ReportBand& group = report.AddBand(BandKind::GroupHeader, "G", 5);
  group.GroupField = "cust";  // column names ignore case
  group.FooterBand = "GF";
  report.AddBand(BandKind::Detail, "D", 5);
  ReportBand& footer = report.AddBand(BandKind::GroupFooter, "GF", 5);
  ReportComponent name{.Name = "FooterCust", .Kind = ComponentKind::DataText, .DataField = "Cust"};
  footer.Add(name);
  // With ResetAfterPrint the sum starts again after each footer: 1 + 2 prints 3.0 for A, then 4
  // alone prints 4.0 for B.
  ReportComponent sum{.Name = "Sum",
                      .Kind = ComponentKind::Expression,
                      .Mask = "0.0",
                      .Expression = "SUM(Amount)",
                      .Left = 50,
                      .ResetAfterPrint = true};
  footer.Add(sum);
  // The copy keeps the settings of the sum except those changed here. Without the reset the count
  // runs on through the report, so it prints 2 after A and 3 after B.
  ReportComponent count = sum;
  count.Name = "Count";
  count.Expression = "Count";
  count.ResetAfterPrint = false;
  count.Mask.clear();
  count.Left = 100;
  footer.Add(count);

  const ReportDocument document = RunReportPass(report, &rows, measurer);
  ASSERT_EQ(document.Pages.size(), 1u);
  EXPECT_EQ(TextsOf(document.Pages[0]), (std::vector<std::string>{"A", "3.0", "2", "B", "4.0", "3"}));
}

// Page breaks come from two sides here, the group's ForceNewPage and the detail band's own
// request. Neither may leave an empty page: the first group starts on page one although it forces
// a new page.
TEST_F(ReportEngineTest, ForcedGroupPagesAndNewPageRequests) {
  RowListSource rows({"Cust", "No"});
  for (int i = 0; i < 6; ++i)
    rows.AddRow({ReportValue::FromText(i < 3 ? "A" : "B"), ReportValue::FromNumber(i + 1)});
  Report report;
  ReportBand& group = report.AddBand(BandKind::GroupHeader, "G", 5);
  group.GroupField = "Cust";
  group.ForceNewPage = true;
  group.Add({.Name = "GroupCust", .Kind = ComponentKind::DataText, .DataField = "Cust"});
  ReportBand& detail = report.AddBand(BandKind::Detail, "D", 5);
  detail.Add({.Name = "No", .Kind = ComponentKind::DataText, .DataField = "No"});
  // Row 2 asks for a fresh page; row 5 is left out and not counted.
  detail.BeforePrint = [](ReportBand&, ReportPrintState& state, bool& print) {
    // The request is assigned for every row, true or false, so that it does not depend on what an
    // earlier row left in the state.
    const double no = state.Field("No").Number;
    state.NewPageBeforeBand = no == 2;
    print = no != 5;
  };
  int pagesStarted = 0;
  int pagesEnded = 0;
  report.StartPage = [&](ReportPrintState&) { ++pagesStarted; };
  report.EndPage = [&](ReportPrintState&) { ++pagesEnded; };
  ReportBand& summary = report.AddBand(BandKind::Summary, "S", 5);
  summary.Add({.Name = "Rows", .Kind = ComponentKind::SystemData, .SystemData = SystemDataKind::DetailNo});

  const ReportDocument document = RunReportPass(report, &rows, measurer);
  ASSERT_EQ(document.Pages.size(), 3u);
  // Row 2 breaks the page inside group A. The group header was not told to reprint, so page two
  // begins with the row itself.
  EXPECT_EQ(TextsOf(document.Pages[0]), (std::vector<std::string>{"A", "1"}));
  EXPECT_EQ(TextsOf(document.Pages[1]), (std::vector<std::string>{"2", "3"}));
  // Group B forces the third page. Row 5 is missing, and the closing 5 is the summary's row
  // number: six rows less the one not printed.
  EXPECT_EQ(TextsOf(document.Pages[2]), (std::vector<std::string>{"B", "4", "6", "5"}));
  // The start and end events must pair up, one of each per page, including the last page that no
  // break closes.
  EXPECT_EQ(pagesStarted, 3);
  EXPECT_EQ(pagesEnded, 3);
}

// Two columns: rows fill the first column down, then the second, then a new
// page; the column headings stand over both columns; an item of the first
// column only is left out in the second; the first row under a page's
// headings knows it.
TEST_F(ReportEngineTest, ColumnsFillDownThenAcrossUnderTheirHeadings) {
  RowListSource rows({"No"});
  for (int i = 1; i <= 7; ++i) rows.AddRow({ReportValue::FromText(std::to_string(i))});
  Report report;
  report.Page.Columns = 2;
  report.Page.ColumnSpace = 10;
  ReportBand& heading = report.AddBand(BandKind::ColumnHeader, "H", 10);
  heading.Add({.Name = "Heading", .Caption = "H"});
  ReportBand& detail = report.AddBand(BandKind::Detail, "D", 100);
  std::vector<std::string> firsts;
  std::vector<int> columns;
  // OnPrint serves as a probe: it leaves the text alone and notes the column and the first-on-page
  // flag at the moment each row prints. The lists are captured by reference and so must outlive
  // the pass.
  detail.Add({.Name = "No",
              .Kind = ComponentKind::DataText,
              .DataField = "No",
              .OnPrint = [&](ReportComponent&, ReportPrintState& state, std::string& text) {
                if (state.FirstOnPage) firsts.push_back(text);
                columns.push_back(state.Column);
              }});
  detail.Add({.Name = "Separator",
              .Kind = ComponentKind::Shape,
              .Shape = ShapeKind::VerticalLine,
              .Left = 89,
              .Width = 1,
              .Height = 100,
              .FirstColumnOnly = true});

  const ReportDocument document = RunReportPass(report, &rows, measurer);
  ASSERT_EQ(document.Pages.size(), 2u);
  // A heading of 10 mm and two rows of 100 mm fill 210 mm of a column; a third row would need 310
  // mm, more than the 297 mm sheet. So a page holds four rows.
  EXPECT_EQ(TextsOf(document.Pages[0]), (std::vector<std::string>{"H", "H", "1", "2", "3", "4"}));
  EXPECT_EQ(TextsOf(document.Pages[1]), (std::vector<std::string>{"H", "H", "5", "6", "7"}));
  EXPECT_EQ(columns, (std::vector<int>{0, 0, 1, 1, 0, 0, 1}));
  // Row 3 heads the second column but is not first on the page, so only rows 1 and 5 are noted.
  EXPECT_EQ(firsts, (std::vector<std::string>{"1", "5"}));
  // The second column begins a column's width and the space to the right,
  // at the height of the first column's first row.
  const PageItem* one = FindText(document.Pages[0], "1");
  const PageItem* three = FindText(document.Pages[0], "3");
  ASSERT_TRUE(one && three);
  // The columns are 90 mm wide, and 90 + 10 mm of space puts the second one 100 mm to the right.
  EXPECT_NEAR(three->X - one->X, 100 * kDotsPerMm, 0.01);
  EXPECT_NEAR(three->Y, one->Y, 0.01);
  int lines = 0;
  for (const ReportPage& page : document.Pages)
    lines += static_cast<int>(std::count_if(page.Items.begin(), page.Items.end(), [](const PageItem& item) {
      return item.Kind == PageItemKind::Line;
    }));
  // The separator prints with rows 1, 2, 5 and 6, those of the first column on the two pages.
  EXPECT_EQ(lines, 4);
}

// A report without a row source still prints its detail band once, which is all the memo needs.
// The twelve Chinese characters break into lines of 5, 5 and 2, and the line break in the text
// starts a fourth.
TEST_F(ReportEngineTest, MemoWrapsChineseTextAndStretchesItsBand) {
  Report report;
  report.Units = ReportUnits::Pixels;
  ReportBand& detail = report.AddBand(BandKind::Detail, "D", 20);
  ReportComponent memo{.Name = "Memo",
                       .Kind = ComponentKind::Memo,
                       .Width = 80,
                       .Height = 15,
                       .Font = {"細明體"_b5, 12},
                       .AutoStretch = true};
  // 16 dots a character: five to a line of 80 dots.
  memo.Lines = "一二三四五六七八九十壹貳"_b5 + "\r\nA B"_b5;
  detail.Add(memo);
  ReportBand& summary = report.AddBand(BandKind::Summary, "S", 10);
  summary.Add({.Name = "End", .Caption = "END"});

  const ReportDocument document = RunReportPass(report, nullptr, measurer);
  const std::vector<std::string> texts = TextsOf(document.Pages[0]);
  EXPECT_EQ(texts, (std::vector<std::string>{"一二三四五"_b5, "六七八九十"_b5, "壹貳"_b5, "A B", "END"}));
  const PageItem* end = FindText(document.Pages[0], "END");
  ASSERT_NE(end, nullptr);
  // The memo grows from 15 to 80 dots and takes the band with it; the summary then follows
  // directly at 80 dots. The margin stays in millimetres although the components are measured in
  // pixels.
  EXPECT_DOUBLE_EQ(end->Y, 10 * kDotsPerMm + 4 * 20.0);  // four lines of 20 dots
}

// Stored settings are applied by finding a component by name and changing it in place. This must
// happen before the run, because the pass reads the component's text, box and font as they then
// stand.
TEST_F(ReportEngineTest, ComponentsAreOverriddenByNameBeforeTheRun) {
  Report report;
  report.Units = ReportUnits::Pixels;
  ReportBand& header = report.AddBand(BandKind::PageHeader, "H", 40);
  header.Add({.Name = "CompanyQRLabel", .Caption = "Design", .Left = 10});
  header.Add({.Name = "RightQRLabel",
              .Caption = "ABCDEFGH",
              .Width = 32,
              .Font = {"Courier New", 12},
              .AutoSize = false});
  ASSERT_EQ(report.FindComponent("nosuch"), nullptr);

  // The lookup ignores case, and an unknown name gives null rather than an empty component.
  ReportComponent* company = report.FindComponent("companyqrlabel");
  ASSERT_NE(company, nullptr);
  company->Caption = "Stored";
  company->Left = 100;
  company->Top = 5;
  company->Width = 200;
  company->Alignment = TextAlignment::Right;
  company->Font = {"標楷體"_b5, 15};
  const ReportDocument document = RunReportPass(report, nullptr, measurer);

  const PageItem* stored = FindText(document.Pages[0], "Stored");
  ASSERT_NE(stored, nullptr);
  const double left = 10 * kDotsPerMm;
  // The box runs from 100 to 100 + 200 = 300 dots inside the margin. The right edge is checked and
  // not X, since right alignment keeps that edge fixed whatever the width of the text.
  EXPECT_DOUBLE_EQ(stored->X + stored->Width, left + 300);  // right edge of the stored box
  EXPECT_DOUBLE_EQ(stored->Y, 10 * kDotsPerMm + 5);
  // A page item carries an index into the document's font list, not the font itself.
  EXPECT_EQ(document.Fonts[static_cast<std::size_t>(stored->Font)].Name, "標楷體"_b5);
  // A fixed box cuts the text: 32 dots hold four 8-dot characters of 12 points.
  EXPECT_NE(FindText(document.Pages[0], "ABCD"), nullptr);
}

// The engine hands the text to OnPrint by reference, and what the handler leaves there is printed
// in place of the caption.
TEST_F(ReportEngineTest, PrintEventsChangeTextsAndEmptyReportsFollowTheOption) {
  RowListSource rows({"Name"});
  Report report;
  ReportBand& header = report.AddBand(BandKind::PageHeader, "H", 5);
  ReportComponent title{.Name = "Title", .Caption = "%CP"};
  title.OnPrint = [](ReportComponent&, ReportPrintState& state, std::string& text) {
    text = "P" + std::to_string(state.PageNumber) + "/" + std::to_string(state.TotalPages);
  };
  header.Add(title);
  report.AddBand(BandKind::Summary, "S", 5).Add({.Name = "Sum", .Caption = "NONE"});

  // A single pass cannot know how many pages will follow, so the caller supplies the total. The 7
  // shows that the number given is passed on and not the one page really made.
  ReportDocument document = RunReportPass(report, &rows, measurer, {.TotalPages = 7});
  ASSERT_EQ(document.Pages.size(), 1u);
  EXPECT_EQ(TextsOf(document.Pages[0]), (std::vector<std::string>{"P1/7", "NONE"}));
  // A source with no rows still gives the page header and the summary by default; with the option
  // off the document has no pages at all.
  report.Options.PrintIfEmpty = false;
  EXPECT_TRUE(RunReportPass(report, &rows, measurer).Pages.empty());
}

TEST(PaperSizeTest, SheetFollowsPaperOrientationAndCustomSize) {
  PaperKind paper = PaperKind::A4;
  // Paper names carry the prefix "qr" and ignore case; the bare "a4" is refused. PaperKindName
  // gives the name back without the prefix.
  ASSERT_TRUE(PaperKindByName("qr10X14", paper));
  EXPECT_EQ(paper, PaperKind::Size10x14);
  EXPECT_FALSE(PaperKindByName("a4", paper));
  EXPECT_EQ(PaperKindName(PaperKind::Legal), "Legal");

  PageSetup page;
  page.Paper = PaperKind::Letter;
  EXPECT_DOUBLE_EQ(SheetSizeMm(page).Width, 215.9);
  // Landscape swaps the sides, and it stays set for the checks below: the custom 100 x 150 sheet
  // is 100 high, and the A4 fallback is 210 high.
  page.Orientation = PageOrientation::Landscape;
  EXPECT_DOUBLE_EQ(SheetSizeMm(page).Width, 279.4);
  page.Paper = PaperKind::Custom;
  page.CustomWidth = 100;
  page.CustomHeight = 150;
  EXPECT_DOUBLE_EQ(SheetSizeMm(page).Height, 100);
  page.CustomWidth = 0;  // a custom paper without a size prints on A4
  EXPECT_DOUBLE_EQ(SheetSizeMm(page).Height, 210);
}

}  // namespace
}  // namespace vyr
