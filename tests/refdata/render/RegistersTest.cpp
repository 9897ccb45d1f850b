/*
 * Checks the printed registers: the container register, the summary by box number and the
 * long-term register. Each test builds rows in memory, has a document laid out, and looks for
 * whole texts on given pages. The last one measures with Qt, saves a PDF and reads it back through
 * pdftotext. No database table is filled, as the rows are passed in directly.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/render/ReportOutput.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "refdata/render/AppointRegister.h"
#include "refdata/render/ContainerRegister.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

using namespace literals;

// Every text of a page, in order.
std::vector<std::string> PageTexts(const ReportPage& page) {
  std::vector<std::string> texts;
  for (const PageItem& item : page.Items)
    if (item.Kind == PageItemKind::Text) texts.push_back(Big5ToUtf8(item.Text));
  return texts;
}

// Compares whole items, not parts of them, so a search for 25 is not met by a longer number
// containing it.
bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Builds numbered firms for the registers. Only the first has a date, and the ids count up from
// 22099001, so the third firm is 22099003.
RegisterFirms Firms(int count) {
  RegisterFirms firms;
  for (int i = 1; i <= count; ++i)
    firms.Rows.push_back({std::to_string(i), "廠商"_b5 + std::to_string(i), std::to_string(22099000 + i),
                          "B" + std::to_string(i), i == 1 ? EncodeDate(2026, 3, 5) : 0, 0});
  return firms;
}

class RegistersTest : public ProgramTest {};

TEST_F(RegistersTest, ContainerRegisterOfSixtyFourFirmsOnFourPages) {
  FixedCellTextMeasurer measurer;
  const ReportDocument document =
      ContainerRegisterDocument(Firms(64), {"報關行"_b5, "12345675", "AB12", "02-1"}, measurer);
  // Twenty rows fit on a page, so 64 firms fill three pages and put four on the last. Its other
  // rows are numbered 065 to 080.
  ASSERT_EQ(document.Pages.size(), 4u);
  const std::vector<std::string> first = PageTexts(document.Pages[0]);
  // The range names the real firms, up to 064 and not 080. The text stops mid-sentence because the
  // item holds one printed line.
  EXPECT_TRUE(Has(first, "茲就下列廠商 (序號：001 至 064 ) 進口貨櫃申請落地追蹤檢"))
      << testing::PrintToString(first);
  EXPECT_TRUE(Has(first, "頁數：第1頁，共4頁"));
  EXPECT_TRUE(Has(first, "報關行：報關行"));
  const std::vector<std::string> last = PageTexts(document.Pages[3]);
  EXPECT_TRUE(Has(last, "064"));
  EXPECT_TRUE(Has(last, "廠商64"));
  EXPECT_TRUE(Has(last, "080"));  // empty rows keep their numbers
  EXPECT_FALSE(Has(last, "081"));
}

TEST_F(RegistersTest, SummaryPagesPerBoxAndLongTermRegisterNumbering) {
  FixedCellTextMeasurer measurer;
  std::vector<AppointSummaryRow> rows;
  for (int i = 0; i < 25; ++i) rows.push_back({"083" + std::to_string(100 + i), "甲", "1", "", 0, 0});
  // The first three characters are the box number. The 25 rows of 083 fill one page, and this
  // single row of 084 starts another.
  rows.push_back({"084001", "乙", "2", "", EncodeDate(2026, 1, 1), EncodeDate(2028, 12, 31)});
  const ReportDocument summary = AppointSummaryDocument(rows, measurer);
  ASSERT_EQ(summary.Pages.size(), 2u);
  EXPECT_TRUE(Has(PageTexts(summary.Pages[0]), "報關業箱號：《083》"));
  const std::vector<std::string> second = PageTexts(summary.Pages[1]);
  EXPECT_TRUE(Has(second, "報關業箱號：《084》"));
  EXPECT_TRUE(Has(second, "084001"));
  EXPECT_TRUE(Has(second, "25"));  // padded to a full page

  LongTermRegisterOptions options{"111-113", false, "基隆關"_b5};
  RegisterFirms firms = Firms(36);
  firms.HasCodeNo = false;
  const ReportDocument longTerm = LongTermRegisterDocument(firms, options, {}, measurer);
  ASSERT_EQ(longTerm.Pages.size(), 2u);
  const std::vector<std::string> page = PageTexts(longTerm.Pages[0]);
  EXPECT_TRUE(Has(page, "111-113 年報關業者受託辦理長期委任廠商名冊"));
  EXPECT_TRUE(Has(page, "UndefCodeNo"));
  // The ROC year is the western year less 1911, so 2026 prints as 115.
  EXPECT_TRUE(Has(page, "115/03/05"));  // the ROC date, whatever the program's format
  EXPECT_TRUE(Has(page, "此致  財政部關務署基隆關"));
}

TEST_F(RegistersTest, RegisterReadsBackFromItsPdf) {
  QtTextMeasurer measurer;
  const ReportDocument document = ContainerRegisterDocument(Firms(3), {}, measurer);
  const std::string pdf = Folder() + "register.pdf";
  ASSERT_TRUE(SaveReportPdf(document, pdf));
  QProcess process;
  process.start("pdftotext", {"-layout", "-enc", "UTF-8", QString::fromStdString(pdf), "-"});
  ASSERT_TRUE(process.waitForFinished(60000));
  // Compatibility normalisation turns variant forms, such as full-width digits, into plain
  // characters before the search.
  const QString text =
      QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
  EXPECT_TRUE(text.contains("22099003")) << text.toStdString();
  EXPECT_TRUE(text.contains("003"));
}

}  // namespace
}  // namespace vyr::test
