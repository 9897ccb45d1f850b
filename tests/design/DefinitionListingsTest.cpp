// The printouts of the definitions over a small master form and library
// made in the test: the two cross-references, the block lines, the chosen
// forms of the detailed reports, and the text export of a detailed report.
#include "design/DefinitionListings.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "design/DefinitionListingReport.h"
#include "design/MasterFormFixture.h"
#include "formats/sublibrary/SubLibraryTables.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportTextExport.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

using namespace literals;
using Rows = std::vector<std::string>;

// Fills the work tables of a master form with two forms whose placements cover each outcome of the
// cross-references: placed directly, reached through a reference, and not used at all. The tests
// build listings from these rows and compare only the leading cells of each line.
class DefinitionListingsTest : public test::MasterFormFixture {
 protected:
  void SetUp() override {
    MasterFormFixture::SetUp();
    // BuildDefinitionListing takes no folder, so it finds the tables through this global. Folder
    // and name below supply the file line that the listings print.
    Global.WorkMainPath = Work();
    Global.MasterFormFolder = "/forms/";
    Global.MasterFormName = "VYRI.DBT";
    AddRow("CB20", {{"FormNo", 1}, {"FormName", "INV"}, {"FormType", "I"}, {"FormWidth", 210.0}});
    AddRow("CB20", {{"FormNo", 2}, {"FormName", "PKL"}, {"FormType", "P"}});
    for (const auto& [no, name] : {std::pair{5, "SHIPPER"}, {8, "UNUSED"}, {9, "CONSIGNEE"}})
      AddRow("CB21", {{"EntryNo", no}, {"EntryName", name}});
    // Entry 5 is placed on both forms and referenced by the placement of 9;
    // entry 8 stands in no form. The placements without a reference leave
    // RefEntryNo Null.
    AddRow("CB23", {{"FormNo", 1}, {"SEQ", 1}, {"EntryNo", 5}, {"Type", "E"}});
    AddRow("CB23", {{"FormNo", 2}, {"SEQ", 1}, {"EntryNo", 5}, {"Type", "E"}});
    // This placement is listed under entry 5 with 9 in the last cell. Entry 9 therefore gets no
    // line of its own in the entry reference, neither as placed nor as unused.
    AddRow("CB23", {{"FormNo", 2}, {"SEQ", 2}, {"EntryNo", 9}, {"Type", "E"}, {"RefEntryNo", 5}});
    AddRow("CB23", {{"FormNo", 2}, {"SEQ", 3}, {"EntryNo", 20}, {"Type", "P"}, {"EntryName", "BODY"}});
    AddRow("CB22", {{"Type", "P"}, {"FieldNo", 1}, {"FieldName", "CTNS"}});
    // Defined but placed on no form, so the field reference has to report it as unused.
    AddRow("CB22", {{"Type", "P"}, {"FieldNo", 2}, {"FieldName", "SPARE"}});
    // A field of type P on a form of type I. The field reference goes by the form, so the same
    // field prints as I1 here and as P1 for form 2.
    AddRow(
        "CB24",
        {{"FormNo", 1}, {"EntryNo", 20}, {"SEQ", 1}, {"Type", "P"}, {"FieldNo", 1}, {"FieldName", "CTNS"}});
    AddRow("CB24", {{"FormNo", 2},
                    {"EntryNo", 20},
                    {"SEQ", 1},
                    {"Type", "P"},
                    {"FieldNo", 1},
                    {"FieldName", "CTNS"},
                    {"HPos", 12.5}});
  }
  // The first cells of each line joined by "|".
  static Rows Cells(const DefinitionListing& listing, std::size_t count) {
    Rows rows;
    for (const ListingLine& line : listing.Lines) {
      std::string row;
      // Stops at the shorter of count and the line's own cells, so a short line yields fewer cells
      // instead of reading past its end.
      for (std::size_t at = 0; at < count && at < line.Cells.size(); ++at)
        row += (at ? "|" : "") + line.Cells[at];
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(DefinitionListingsTest, TheEntryReferenceListsEveryPlacementUnderItsEntryAndTheUnusedOnes) {
  const DefinitionListing listing = BuildDefinitionListing(DefinitionReport::EntryReference);
  // The entry number stands only on the first line of its group; the following lines leave that
  // cell empty. The last cell holds the entry whose placement is listed. The unused entry 8 has no
  // form number and carries the message where the form name would be.
  EXPECT_EQ(Cells(listing, 5), (Rows{"5|1|INV|Item|5", "|2|PKL|Packing|5", "|2|PKL|Packing|9",
                                     "8||"_b5 + "沒被用到"_b5 + "||8"}));
  EXPECT_EQ(listing.FileLine, "表單名稱："_b5 + "/forms/VYRI.DBT");
}

TEST_F(DefinitionListingsTest, TheFieldReferenceNamesEachFieldOncePerTypeAndTheUnusedDefinitions) {
  const DefinitionListing listing = BuildDefinitionListing(DefinitionReport::FieldReference);
  // Placements are grouped by the type of their form.
  EXPECT_EQ(Cells(listing, 5), (Rows{"I1|1|INV|Item|CTNS", "P1|2|PKL|Packing|CTNS",
                                     "P2||"_b5 + "沒被用到"_b5 + "|Packing|SPARE"}));
}

TEST_F(DefinitionListingsTest, ABlockPrintsItsNameOnceAndNumbersItsLines) {
  // The memo is split at CRLF and trailing blanks are dropped, so "SETS  " prints as SETS. A block
  // without a memo still gets one numbered line with empty text.
  AddRow("CB25", {{"BlockName", "Menu.I3"}, {"Memo", "PCS\r\nSETS  \r\nKGS"}});
  AddRow("CB25", {{"BlockName", "Z"}});
  EXPECT_EQ(Cells(BuildDefinitionListing(DefinitionReport::Blocks), 3),
            (Rows{"Menu.I3|1|PCS", "|2|SETS", "|3|KGS", "Z|1|"}));
}

TEST_F(DefinitionListingsTest, TheDetailedReportsHoldExactlyTheChosenForms) {
  ListingSelection second;
  second.AllForms = false;
  // Master forms are chosen by form number, written as text. The sub forms further down are chosen
  // by form name instead.
  second.Keys = {"2"};
  // Headings, the form, the entries, and under the body entry the form's field.
  EXPECT_EQ(Cells(BuildDefinitionListing(DefinitionReport::FormsSimple, second), 3),
            (Rows{"表單號碼|表單名稱"_b5, "2|PKL", "項次號碼|項次名稱"_b5, "5|", "9|", "20|BODY",
                  "|欄位號碼|欄位名稱"_b5, "|1|CTNS"}));

  // The sub-form report reads the library's work tables through this global, so the folder and its
  // tables must exist before the listing is built.
  Global.WorkLibraryPath = Folder() + "lib/";
  std::filesystem::create_directories(ToFsPath(Global.WorkLibraryPath));
  CreateDBLTables(Global.WorkLibraryPath);
  // The apostrophe would end a quoted SQL text if the key were put in as it stands. Both forms
  // have number 1, so only the name can tell them apart and exactly one may match.
  for (const char* name : {"O'K", "OK"}) {
    Table forms("CB20L", Global.WorkLibraryPath);
    forms.Open();
    forms.Append();
    forms.FieldByName("FormName").SetAsString(name);
    forms.FieldByName("FormNo").SetAsInteger(1);
    forms.Post();
  }
  ListingSelection quoted;
  quoted.AllForms = false;
  quoted.Keys = {"O'K"};
  EXPECT_EQ(Cells(BuildDefinitionListing(DefinitionReport::SubFormDetails, quoted), 2),
            (Rows{"表單號碼|表單名稱"_b5, "1|O'K"}));
  // Without a selection both sub forms print, each with its own heading line: 2 forms times 2
  // lines make 4.
  EXPECT_EQ(BuildDefinitionListing(DefinitionReport::SubFormDetails).Lines.size(), 4u);
}

TEST_F(DefinitionListingsTest, TheListingsFollowTheConfiguredPaper) {
  const DefinitionListing listing = BuildDefinitionListing(DefinitionReport::Forms);
  EXPECT_EQ(BuildDefinitionReport(listing).Page.Paper, PaperKind::A4);
  Global.PaperSize = "Letter";
  // The same listing now gives another paper, so the setting is read when the report is built and
  // not when the listing is.
  const Report report = BuildDefinitionReport(listing);
  EXPECT_EQ(report.Page.Paper, PaperKind::Letter);
  EXPECT_EQ(report.Title, listing.Caption);
}

TEST_F(DefinitionListingsTest, TheDetailedFormReportExportsAsTextLineByLine) {
  ListingSelection first;
  first.AllForms = false;
  first.Keys = {"1"};
  const DefinitionListing listing = BuildDefinitionListing(DefinitionReport::Forms, first);
  Report report = BuildDefinitionReport(listing);
  RowListSource rows = DefinitionListingRows(listing);
  // The fixed measurer and the fixed time keep the layout and the printed date the same on every
  // run.
  FixedCellTextMeasurer measurer;
  const Rows lines = ReportTextLines(PrepareReport(report, &rows, measurer, test::kTestNow));
  // Blank lines are dropped so that the indexes below count printed lines only: 0 is the title, 1
  // the line with file, date and page, and the body starts at 2.
  Rows printed;
  for (const std::string& line : lines)
    if (!Trim(line).empty()) printed.push_back(line);
  // Must stop the test on failure, because the indexes and the iterator arithmetic below would
  // otherwise run past the end.
  ASSERT_GE(printed.size(), 6u);
  EXPECT_NE(printed[0].find("表單詳表"_b5), std::string::npos);
  // rfind with start position 0 can match only at the beginning, which makes this a test for a
  // prefix.
  EXPECT_EQ(printed[1].rfind("表單檔名稱：/forms/VYRI.DBT"_b5, 0), 0u) << printed[1];
  EXPECT_NE(printed[1].find("2026/12/13"), std::string::npos) << printed[1];
  EXPECT_NE(printed[1].find("頁次：1"_b5), std::string::npos) << printed[1];
  const Rows body(printed.begin() + 2, printed.end());
  ASSERT_EQ(body.size(), 4u) << "form headings, form, entry headings, one entry";
  EXPECT_EQ(Trim(body[1]), "1 INV");
  EXPECT_NE(body[2].find("項次名稱"_b5), std::string::npos);
  EXPECT_EQ(Trim(body[3]).substr(0, 2), "5 ");
  EXPECT_NE(body[3].find("否"_b5), std::string::npos) << "the Boolean columns print 是 or 否";
}

// 0.004 has nothing left at two decimals and prints blank like a true zero, while 1234.567 is
// rounded up to 1,234.57.
TEST(DefinitionListingMillimetres, PrintWithSeparatorsAndTwoDecimalsBlankForZero) {
  const struct {
    double Value;
    const char* Printed;
  } cases[] = {{0, ""}, {0.004, ""}, {12.5, "12.50"}, {1234.567, "1,234.57"}};
  for (const auto& c : cases) EXPECT_EQ(ListingMillimetres(c.Value), c.Printed) << c.Value;
}

}  // namespace
}  // namespace vyr
