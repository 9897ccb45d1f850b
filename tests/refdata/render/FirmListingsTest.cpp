/*
 * Checks the texts and row selection behind the printed firm listings. The helpers that join
 * address lines and match searched codes are tried alone. The fixture then fills a table of three
 * domestic firms, and PrepareFirmListing turns it and a list of codes into a report document,
 * whose texts are searched directly or read back from a PDF.
 */
#include "refdata/render/TWCOReports.h"

#include <gtest/gtest.h>

#include <QProcess>

#include "platform/db/Table.h"
#include "platform/report/render/ReportOutput.h"
#include "platform/text/TextCodec.h"
#include "refdata/FirmSelection.h"
#include "refdata/RefdataTestSupport.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

TEST(FirmSelectionTest, AddressLinesAndSearchCodes) {
  EXPECT_EQ(JoinAddressLines("臺北市\r\n中山區\r\n"_b5), "臺北市中山區"_b5);
  // Each line is trimmed and blank ones vanish. Chinese lines join directly, while a line starting
  // in Latin letters gets one space before it.
  EXPECT_EQ(JoinAddressLines("臺北市中山區\r\n  \r\n No. 1, Rd. \r\nTaipei"_b5),
            "臺北市中山區 No. 1, Rd. Taipei"_b5);
  EXPECT_EQ(JoinAddressLines("\r\nNo. 1"), "No. 1");
  // The shipping address keeps its own spacing: two spaces between lines, one more for a blank
  // line between them, and one at the end.
  EXPECT_EQ(JoinShipAddressLines("L1\r\nL2"), "L1  L2 ");
  EXPECT_EQ(JoinShipAddressLines("L1\r\n\r\nL2"), "L1   L2 ");
  // Set membership: case, order and codes between others all count exactly.
  EXPECT_EQ(CodesFoundBySearch({"A1", "a1", "B2", "C3", "Z9"}, {"Z9", "a1", "C3"}),
            (std::vector<bool>{false, true, false, true, true}));
  // The result has one flag for each listed code, so an empty search still gives one false.
  EXPECT_EQ(CodesFoundBySearch({"A1"}, {}), std::vector<bool>{false});
}

class FirmListingsTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    CreateCatalogued(*db, {"TWCO", "UNCO"});
    firms.SetTableName("TWCO");
    firms.Open();
    for (const auto& [code, name] :
         {std::pair{"A001", "甲公司"}, std::pair{"B002", "乙公司"}, std::pair{"C003", "丙公司"}}) {
      firms.Append();
      firms.FieldByName("Code").SetAsString(code);
      firms.FieldByName("CName").SetAsString(Utf8ToBig5(name));
      firms.FieldByName("CAddress").SetAsString("臺北市\r\nNo. 1"_b5);
      firms.Post();
    }
  }
  // The bar after each item keeps a searched text from matching across two neighbouring items.
  static std::string Texts(const ReportDocument& document) {
    std::string all;
    for (const ReportPage& page : document.Pages)
      for (const PageItem& item : page.Items) all += item.Text + "|";
    return all;
  }

  Table firms;
  FixedCellTextMeasurer measurer;
};

TEST_F(FirmListingsTest, OnlyTheChosenFirmsPrintInTableOrder) {
  const ReportDocument cards =
      PrepareFirmListing(FirmListing::DomesticCards, firms, {"C003", "A001"}, "本公司"_b5, measurer);
  const std::string text = Texts(cards);
  EXPECT_NE(text.find("本公司國內廠商資料"_b5), std::string::npos);
  // The codes were passed as C003, A001, yet the cards follow the table.
  EXPECT_LT(text.find("A001"), text.find("C003"));
  EXPECT_EQ(text.find("B002"), std::string::npos);
  EXPECT_NE(text.find("臺北市 No. 1"_b5), std::string::npos);
  // The table keeps its own rows afterwards.
  EXPECT_EQ(firms.RecordCount(), 3);

  // B002 was left out of the first listing, so finding it now shows that the earlier selection no
  // longer restricts the table.
  const ReportDocument list = PrepareFirmListing(FirmListing::DomesticShort, firms, {"B002"}, {}, measurer);
  EXPECT_NE(Texts(list).find("乙公司"_b5), std::string::npos);
  EXPECT_EQ(Texts(list).find("甲公司"_b5), std::string::npos);
}

TEST_F(FirmListingsTest, CardsRenderToPdfWithTheFirmCodes) {
  const ReportDocument cards =
      PrepareFirmListing(FirmListing::DomesticCards, firms, {"A001", "B002", "C003"}, {}, measurer);
  const std::string pdf = Folder() + "cards.pdf";
  ASSERT_TRUE(SaveReportPdf(cards, pdf));
  QProcess process;
  // The path is converted from Big5 for Qt, and the final dash sends the extracted text to
  // standard output.
  process.start("pdftotext", {"-enc", "UTF-8", QString::fromStdString(Big5ToUtf8(pdf)), "-"});
  // This is also false when pdftotext cannot be started, so the test needs that program installed.
  ASSERT_TRUE(process.waitForFinished(60000));
  const QString text = QString::fromUtf8(process.readAllStandardOutput());
  for (const char* code : {"A001", "B002", "C003"}) EXPECT_TRUE(text.contains(code)) << code;

  Table foreign("UNCO");
  foreign.Open();
  foreign.Append();
  foreign.FieldByName("Code").SetAsString("F01");
  foreign.FieldByName("EName").SetAsString("ACME GMBH");
  foreign.FieldByName("ShipAddress").SetAsString("L1\r\nL2");
  foreign.Post();
  const std::string foreignText =
      Texts(PrepareFirmListing(FirmListing::ForeignCards, foreign, {"F01"}, {}, measurer));
  EXPECT_NE(foreignText.find("ACME GMBH"), std::string::npos);
  // The two address lines come out with the two spaces of JoinShipAddressLines.
  EXPECT_NE(foreignText.find("L1  L2"), std::string::npos);
}

}  // namespace
}  // namespace vyr::test
