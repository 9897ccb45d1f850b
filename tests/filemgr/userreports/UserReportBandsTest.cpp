/*
 * Prints a small report from start to finish and checks where a footer set to appear once ends up.
 * The definition is imported as text, built into a UserReportRun, run with a fixed-cell measurer
 * and turned into text lines, which are then searched for marker words. The report is printed with
 * and without a break field, because a break repeats the summary but must not repeat the footer.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "filemgr/userreports/ReportDefinitionText.h"
#include "filemgr/userreports/UserReportFixture.h"
#include "filemgr/userreports/UserReportRun.h"
#include "platform/report/ReportTextExport.h"

namespace vyr {
namespace {

class UserReportBandsTest : public test::UserReportRegistryTest {};

// A report without a page break whose summary prints and whose footer is
// set to print once after the data.
std::vector<std::string> OnceFooterText(bool breakField) {
  // Title, date and page number are switched off, which leaves little besides the rows and the two
  // markers. FooterFrameSummary=Yes is the setting under test; the summary prints one sum of
  // TotalQTY.
  std::vector<std::string> text = {"::Type::FileMgr",
                                   "::ReportName::ONCE",
                                   "::StartTitle::",
                                   "    TitlePrint : False",
                                   "    DatePrint : False",
                                   "    PagePrint : False",
                                   "    SortField : AppNo",
                                   "    SQL : [Summary]",
                                   "    SQL : SummaryPrint=Yes",
                                   "    SQL : SummaryFrameHeight=30",
                                   "    SQL : SummarySumNo=1",
                                   "    SQL : SSumFieldName01=TotalQTY",
                                   "    SQL : SSumFormat01=#,##0",
                                   "    SQL : SSumLeft01=200",
                                   "    SQL : [PageFooter]",
                                   "    SQL : FooterPrint=Yes",
                                   "    SQL : FooterFrameSummary=Yes",
                                   "    SQL : FooterFrameHeight=30",
                                   "::EndTitle::"};
  // Added after the title section is closed and before the items, so both variants have the same
  // objects.
  if (breakField) test::AddBreakByCustomer(text);
  const auto item = [&](const std::vector<std::string>& lines) { test::AddReportItem(text, lines); };
  // The words TOTALS and ENDNOTE are what the test looks for, so they must not occur in the data.
  item({"SEQ : 10", "FieldName : AppNo", "DataType : A", "DataLeft : 10"});
  item({"SEQ : 20", "FieldName : SummaryLabel", "DataType : 4", "Title : TOTALS", "TitleLeft : 10"});
  item({"SEQ : 30", "FieldName : FooterLabel", "DataType : 3", "Title : ENDNOTE", "TitleLeft : 10"});
  return text;
}

TEST_P(UserReportBandsTest, AFooterPrintedOnceFollowsTheSummary) {
  if (IsSkipped()) return;
  AddRegistry();
  for (bool breakField : {false, true}) {
    // Both variants carry the name ONCE, so the second import replaces the first.
    ASSERT_TRUE(ImportUserReportLines(OnceFooterText(breakField)).Imported);
    UserReportRun run(Request("ONCE", false));
    // The run must be built before it can print, and a failed build ends the test.
    ASSERT_TRUE(run.Build());
    FixedCellTextMeasurer measurer;
    const std::vector<std::string> text = ReportTextLines(run.Run(measurer));
    // Gives the end of the list when the word is missing. The counts checked before the comparison
    // show that both words are there.
    const auto first = [&](const std::string& wanted) {
      return std::find_if(text.begin(), text.end(),
                          [&](const std::string& line) { return line.find(wanted) != std::string::npos; });
    };
    // Counts lines, not occurrences, so a word printed twice on one line would count once.
    const auto count = [&](const std::string& wanted) {
      return std::count_if(text.begin(), text.end(),
                           [&](const std::string& line) { return line.find(wanted) != std::string::npos; });
    };
    // Without a break: one summary with the sum of all rows, then the footer.
    EXPECT_EQ(count("TOTALS"), breakField ? 2 : 1) << breakField;
    EXPECT_EQ(count("ENDNOTE"), 1) << breakField;
    EXPECT_LT(first("TOTALS"), first("ENDNOTE")) << breakField;
    if (!breakField) {
      // The grand total in the format #,##0. It is checked only without a break, where a single
      // summary adds up all rows.
      EXPECT_EQ(count("1,010"), 1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, UserReportBandsTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
