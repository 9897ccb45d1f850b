/*
 * Checks the help text on formulas as a list of lines, in its regional wording and as a printed
 * report. The loader fills the caller's list with Big5 lines, and a list filled that way then
 * feeds the report's row source, so the count of 499 ties the tests together. The wording follows
 * values in Global, which have to be set before the loader runs.
 */
#include "common/formulas/FormulaHelp.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/Global.h"
#include "common/text/Wording.h"
#include "platform/report/ReportEngine.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class FormulaHelpTest : public test::ProgramTest {};

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(FormulaHelpTest, TheListHoldsTheHelpLinesWhateverItHeldBefore) {
  std::vector<std::string> lines = {"old", "lines"};
  LoadBodyFormulaHelp(lines);
  ASSERT_EQ(lines.size(), 499u);
  EXPECT_EQ(lines.front(), "表身公式說明"_b5);
  EXPECT_FALSE(Contains(lines, "old"));
  EXPECT_TRUE(Contains(lines, "將 '#' 改成用 '@' 開頭的公式, 則加總 (Alt-A) 時不再執行"_b5));
  EXPECT_TRUE(Contains(lines, "將 '#' 改成用 '$' 開頭的公式, 在加總作完 FI01~FI06 後再執行一次"_b5));
  // Entries start in the first column; every switch of the master form is there.
  for (const char* head : {"#1(n1,n2,n3)", "#200(n1.{", "FI01", "FI70", "FM50", "//G<第二存放處所>"}) {
    // The heads are UTF-8 literals while the lines are Big5, so the Chinese head would never match
    // without this conversion.
    const std::string big5 = Utf8ToBig5(head);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.rfind(big5, 0) == 0;
    })) << head;
  }
}

TEST_F(FormulaHelpTest, ProductNameAndMainlandWording) {
  Global.ProductShortName = "VYRS";
  std::vector<std::string> taiwan;
  LoadBodyFormulaHelp(taiwan);
  const auto named = std::count_if(taiwan.begin(), taiwan.end(), [](const std::string& line) {
    return line.find("VYRS") != std::string::npos;
  });
  EXPECT_EQ(named, 3);

  Global.LocaleCountryCode = "86";
  std::vector<std::string> mainland;
  LoadBodyFormulaHelp(mainland);
  ASSERT_EQ(mainland.size(), taiwan.size());
  // Country code 86 may change words but must not add, drop or reorder lines, so line i of one
  // list belongs to line i of the other.
  for (std::size_t i = 0; i < taiwan.size(); ++i) EXPECT_EQ(mainland[i], LocalizeWording(taiwan[i])) << i;
  // The loop above would also pass if the wording step changed nothing at all; this rules that
  // out.
  EXPECT_NE(mainland, taiwan);
}

TEST_F(FormulaHelpTest, ThePrintoutHasOneRowPerLine) {
  std::vector<std::string> lines;
  LoadBodyFormulaHelp(lines);
  Report report = BuildFormulaHelpReport("表身公式說明"_b5);
  RowListSource rows = FormulaHelpRows(lines);
  EXPECT_EQ(rows.RecordCount(), 499);
  FixedCellTextMeasurer measurer;
  const ReportDocument document = PrepareReport(report, &rows, measurer);
  EXPECT_GT(document.Pages.size(), 5u);
}

}  // namespace
}  // namespace vyr
