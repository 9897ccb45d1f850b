/*
 * Checks the settings text of a report, INI-like sections of key and value lines ending in CRLF,
 * and the band items stored in it. The first tests read and rewrite plain strings. The later ones
 * turn whole header, summary and footer sections into item structures and back. Most writers
 * return a new text, but WriteSummaryItems changes the one it is given and returns whether it did.
 */
#include "filemgr/userreports/ReportSettingsText.h"

#include <gtest/gtest.h>

#include "filemgr/userreports/ReportBandItems.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;
using namespace std::string_literals;

// The first match wins, here the one in [Other], and its value loses the blanks around it. Keys
// are case-sensitive, and so is a flag: yes does not count as Yes. A value that is no number gives
// the fallback, which is 0 unless the caller names another.
TEST(ReportSettingsTextTest, AKeyIsReadFromItsFirstLineWhateverTheSection) {
  const std::string text =
      "[Other]\r\nTitleHRow= 3 \r\n[HeaderRowColumn]\r\nTitleHRow=5\r\nFlag=yes\r\nN=x\r\n";
  EXPECT_EQ(SettingsValue(text, "TitleHRow"), "3");
  EXPECT_EQ(SettingsValue(text, "titlehrow"), "");
  EXPECT_FALSE(SettingsFlag(text, "Flag"));
  EXPECT_EQ(SettingsInteger(text, "N", 7), 7);
  EXPECT_EQ(SettingsInteger(text, "Missing"), 0);
}

TEST(ReportSettingsTextTest, WritesKeepOtherSectionsAndTheKeysPlaces) {
  const std::string text = "[A]\r\nK=1\r\nL=2\r\n[B]\r\nM=3\r\n";
  EXPECT_EQ(WriteSettingsValue(text, "A", "K", "9"), "[A]\r\nK=9\r\nL=2\r\n[B]\r\nM=3\r\n");
  // A new key goes to the end of its own section, before the next header.
  EXPECT_EQ(WriteSettingsValue(text, "A", "New", "4"), "[A]\r\nK=1\r\nL=2\r\nNew=4\r\n[B]\r\nM=3\r\n");
  EXPECT_EQ(EraseSettingsSection(text, "A"), "[B]\r\nM=3\r\n");
}

// A formula's key carries its line index, so the blank second line uses up F001 without being
// written. The old section is replaced as a whole, which removes F009.
TEST(ReportSettingsTextTest, FormulaLinesKeepTheirPlacesAsGaps) {
  const std::string text = WriteSettingsSectionList("[Formular]\r\nF009=old\r\n[X]\r\nY=1\r\n", "Formular",
                                                    'F', "[A]=1\r\n\r\n[B]=[A]+1");
  EXPECT_NE(text.find("F000=[A]=1\r\nF002=[B]=[A]+1"), std::string::npos) << text;
  EXPECT_EQ(text.find("F001"), std::string::npos);
  EXPECT_EQ(text.find("old"), std::string::npos);
  // Reading the list closes the gap, so an index in it need not match the number in the key.
  EXPECT_EQ(SettingsSectionList(text, "Formular"), (std::vector<std::string>{"[A]=1", "[B]=[A]+1"}));
  EXPECT_EQ(SettingsValue(text, "Y"), "1");
}

TEST(ReportSettingsTextTest, AReportWithoutPaperSizeHasA4) {
  // A Width alone, in a foreign section, is not taken as a paper size.
  const ReportPaperMm paper = ReportCustomPaper("[Other]\r\nWidth=100\r\n");
  EXPECT_EQ(paper.Width, 210);
  EXPECT_EQ(paper.Height, 297);
}

class ReportBandItemsTest : public test::ProgramTest {};

TEST_F(ReportBandItemsTest, ANewHeaderSectionIsWrittenWithItsDefaults) {
  // Reading an empty text yields the defaults, which are then written out in full. The section
  // already there has to stay first and unchanged.
  const std::string text = WritePageHeaderItems("[Formular]\r\nF000=x\r\n", ReadPageHeaderItems(""));
  EXPECT_EQ(text.rfind("[Formular]\r\nF000=x\r\n", 0), 0u);
  for (const std::string& line : std::vector<std::string>{
           "StartDatePrint=No", "StartDateTitle="s + "起始日期"_b5, "EndDateTitle="s + "迄止日期"_b5,
           "LoginUserTitle="s + "製表人"_b5, "TotalPageFormat=%cp of %tp", "TotalPageTitle="s + "頁次："_b5,
           "TotalPageTitleFontSize=11", "StartDateAutoSize=Yes"})
    EXPECT_NE(text.find("\r\n" + line + "\r\n"), std::string::npos) << line;
  // The value item's keys come before its title.
  EXPECT_LT(text.find("StartDateFontColor="), text.find("StartDateTitle="));
}

// The two digits at the end of each key are the sum's position, which is why 99 is the limit.
TEST_F(ReportBandItemsTest, SumsAreNumberedInTheirKeysAndNoMoreThan99) {
  SummaryItems summary;
  summary.Print = true;
  for (const char* column : {"TotalQTY", "Times", "TaxAmount"})
    summary.Sums.push_back(NewSumItem(column, static_cast<int>(summary.Sums.size()) + 1));
  summary.Sums[2].Item.Row = 7;
  std::string text;
  ASSERT_TRUE(WriteSummaryItems(text, summary));
  EXPECT_NE(text.find("SSumFormat03=#,###,###,###\r\n"), std::string::npos);
  // TaxAmount moves up from place 3 to 2 and takes its row with it. Its left stays 60, because 3 *
  // 20 was set when it was created and is not worked out again.
  summary.Sums.erase(summary.Sums.begin() + 1);
  ASSERT_TRUE(WriteSummaryItems(text, summary));
  const SummaryItems read = ReadSummaryItems(text);
  ASSERT_EQ(read.Sums.size(), 2u);
  EXPECT_EQ(read.Sums[1].FieldName, "TaxAmount");
  EXPECT_EQ(read.Sums[1].Item.Row, 7);
  EXPECT_EQ(read.Sums[1].Item.Left, 60);
  EXPECT_NE(text.find("SSumFieldName03=TaxAmount"), std::string::npos);  // stays, unread

  // One sum too many fails before anything is written, so the caller's text stays whole.
  summary.Sums.assign(100, NewSumItem("Times", 1));
  const std::string before = text;
  EXPECT_FALSE(WriteSummaryItems(text, summary));
  EXPECT_EQ(text, before);
}

TEST_F(ReportBandItemsTest, AFontValueThatIsNoNumberGivesTheDefault) {
  const PageFooterItems footer = ReadPageFooterItems(
      "[PageFooter]\r\nFooterPrint=Yes\r\nPageFontSize=big\r\nPageFontColor=\r\nPageTop=4\r\n");
  EXPECT_TRUE(footer.Print);
  // Neither a word nor an empty value counts as a number: the size falls back to 11 and the colour
  // to 0.
  EXPECT_EQ(footer.Page.FontSize, 11);
  EXPECT_EQ(footer.Page.FontColor, 0);
  EXPECT_EQ(footer.Page.Top, 4);
  EXPECT_EQ(footer.Page.Text, "####");
  EXPECT_EQ(footer.Frame.Height, 20);
}

TEST_F(ReportBandItemsTest, MakingSumsAlikeCopiesTheChosenPropertiesButNeverTheirPlaceAcross) {
  std::vector<SumItem> sums;
  for (int k = 1; k <= 3; ++k) sums.push_back(NewSumItem("S" + std::to_string(k), k));
  sums[1].Item.Text = "#,##0.00";
  sums[1].Item.FontName = "Arial";
  sums[1].Item.FontStyle = 3;
  sums[1].Item.Top = 9;
  sums[1].Item.Width = 77;
  sums[1].Item.Row = 4;
  // A fresh choice copies every property tested here, so only the width has to be switched off.
  SumCopyChoice choice;
  choice.Width = false;
  CopySumProperties(sums, 1, choice);
  for (std::size_t k : {0u, 2u}) {
    EXPECT_EQ(sums[k].Item.Text, "#,##0.00");
    EXPECT_EQ(sums[k].Item.FontName, "Arial");
    EXPECT_EQ(sums[k].Item.FontStyle, 3);
    EXPECT_EQ(sums[k].Item.Top, 9);
    EXPECT_EQ(sums[k].Item.Width, 100);
    // Left and row stay each sum's own: 20 and 60 for the first and third. Copying them would lay
    // the sums on top of each other.
    EXPECT_EQ(sums[k].Item.Left, static_cast<int>(k + 1) * 20);
    EXPECT_EQ(sums[k].Item.Row, 0);
  }

  // The return value is the slot to select next, or -1 when the list has become empty.
  EXPECT_EQ(DeleteSum(sums, 1), 1);  // the former third takes the place
  EXPECT_EQ(sums[1].FieldName, "S3");
  EXPECT_EQ(DeleteSum(sums, 1), 0);  // the last one gone: the one before
  EXPECT_EQ(DeleteSum(sums, 0), -1);
  EXPECT_TRUE(sums.empty());
}

}  // namespace
}  // namespace vyr
