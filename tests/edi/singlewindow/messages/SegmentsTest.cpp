/*
 * Feeds header entries and item rows to the segment writers of a single-window message and
 * compares the XML lines they produce, byte for byte. Each case fills the run through the
 * fixture's helpers, calls one or more writers and then reads the output with Lines(), which
 * yields only what was written since the previous Lines(). The run, its body table cursor and the
 * Global settings are shared by the writers within a case, so the order of calls matters. In the
 * expected lines the number passed after the run sets the indent: level 1 has none and each
 * further level adds four blanks.
 */
#include "edi/singlewindow/messages/Segments.h"
#include "edi/singlewindow/messages/XmlValues.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/datafile/HeaderFields.h"
#include "edi/singlewindow/messages/ItemBlocks.h"
#include "edi/singlewindow/messages/OpenRunTest.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

class SegmentsTest : public test::OpenRunTest {
 protected:
  void SetUp() override {
    OpenRunTest::SetUp();
    OpenRun(390, 20);
  }
  // Writing the same entry number again replaces its text, which lets one case run a writer twice
  // on different input. A failed ASSERT_TRUE leaves only this helper; the calling test runs on.
  void Entry(int entryNo, const std::string& text) {
    ASSERT_TRUE(WriteEntryField(*run.EntryTable, entryNo, text));
  }
  // Each inner list is one body row of field number and text, so {238, "L1"} fills column F238.
  // Field 1 holds the item number: a row with it filled starts an item, and rows with it blank
  // continue that item.
  void Rows(const std::vector<std::vector<std::pair<int, std::string>>>& rows) {
    for (const auto& row : rows) {
      std::vector<std::pair<std::string, Variant>> values;
      for (const auto& [field, value] : row) values.push_back({"F" + std::to_string(field), Variant(value)});
      test::AppendRow(*run.BodyTable, values);
    }
    // The cursor goes back to the first row before the block is located, because appending leaves
    // it elsewhere and the tests expect to start on item 1.
    run.BodyTable->First();
    LocateItemBlock(run, *run.BodyTable);
  }
  // Builds fixed-column lines. Positions are bytes counted from 1, and a short line is padded with
  // blanks first: At("", 4, "03") gives three blanks and then 03. Text already beyond the placed
  // piece stays, so calls can be nested in any column order as long as the pieces don't overlap.
  static std::string At(std::string line, int position, const std::string& text) {
    if (static_cast<int>(line.size()) < position - 1 + static_cast<int>(text.size())) {
      line.resize(static_cast<std::size_t>(position - 1) + text.size(), ' ');
    }
    line.replace(static_cast<std::size_t>(position - 1), text.size(), text);
    return line;
  }
};

TEST_F(SegmentsTest, ContainersWithAndWithoutCharacteristicsAndSeals) {
  std::string sealed = At(At(At(At("", 1, "ABCU1234567"), 14, "22G1"), 29, "F"), 122, "S1");
  // Seals stand 18 bytes apart from column 122, so 122 + 36 is the third place. The second stays
  // blank, and the expected output goes from S1 straight to S3 without an empty seal element.
  sealed = At(sealed, 122 + 36, "S3");
  // The middle line holds only blanks and must yield no element. The first line ends after the
  // container number, so it shows what is written when the other columns are absent.
  Entry(10888, "ABCU7654321\r\n  \r\n" + sealed);
  WriteTransportEquipment(run, 4, 10888, false, true);
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "            <TransportEquipment>", "                <ID>ABCU7654321</ID>",
                         "            </TransportEquipment>", "            <TransportEquipment>",
                         "                <ID>ABCU1234567</ID>", "            </TransportEquipment>"}));
  // The same entry is written again with the two flags swapped. Now the type, capacity code and
  // seals of the second container appear, while the first container still gets its ID alone
  // because it has nothing in those columns.
  WriteTransportEquipment(run, 1, 10888, true, false);
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{
                "<TransportEquipment>", "    <ID>ABCU7654321</ID>", "</TransportEquipment>",
                "<TransportEquipment>", "    <CharacteristicCode>22G1</CharacteristicCode>",
                "    <ID>ABCU1234567</ID>", "    <tw_UsedCapacityCode>F</tw_UsedCapacityCode>",
                "    <tw_Seal>", "        <tw_SealID>S1</tw_SealID>", "    </tw_Seal>", "    <tw_Seal>",
                "        <tw_SealID>S3</tw_SealID>", "    </tw_Seal>", "</TransportEquipment>"}));
}

TEST_F(SegmentsTest, TransportDocumentsByFreightModeAndTheBroker) {
  Entry(16006, "MAWB1");
  // With air mode on, entry 16006 goes out as type 741. With it off, the same entry becomes 704
  // and entry 16008 adds a second document of type 714. Entry 16008 is still blank in the first
  // call.
  Global.AirMode = true;
  WriteTransportContractDocuments(run, 1, 16006, 16008);
  Entry(16008, "HBL1");
  Global.AirMode = false;
  WriteTransportContractDocuments(run, 1, 16006, 16008);
  // Three characters give no Agent element at all. Four are split, so ABC1 becomes the ID ABC and
  // the sub-box 1; the expected lines therefore hold one Agent for two calls.
  Entry(13134, "ABC");
  WriteAgent(run, 1, 13134);
  Entry(13134, "ABC1");
  WriteAgent(run, 1, 13134);
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "<TransportContractDocument>", "    <ID>MAWB1</ID>", "    <TypeCode>741</TypeCode>",
                         "</TransportContractDocument>", "<TransportContractDocument>", "    <ID>MAWB1</ID>",
                         "    <TypeCode>704</TypeCode>", "</TransportContractDocument>",
                         "<TransportContractDocument>", "    <ID>HBL1</ID>", "    <TypeCode>714</TypeCode>",
                         "</TransportContractDocument>", "<Agent>", "    <ID>ABC</ID>",
                         "    <RoleCode>CB</RoleCode>", "    <tw_SubBoxID>1</tw_SubBoxID>", "</Agent>"}));
}

TEST_F(SegmentsTest, LongStatementsGoInPieces) {
  std::string text;
  // Every word takes 11 bytes with its blank, so the text is 660 bytes long. That would need three
  // pieces of at most 256, yet the call may write only two statements, which makes six lines.
  for (int i = 0; i < 60; ++i) text += "word" + std::to_string(100000 + i) + " ";
  Entry(15723, text);
  run.XMLLineBreakMode = 'N';
  WriteLongStatements(run, 1, 15723, 2, 2);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 6u);
  for (std::size_t i : {1u, 4u}) {
    // Strips the markup from the middle line of each statement: 26 is four blanks of indent plus a
    // 22-character opening tag, and 23 is the closing tag with its slash. The lower bound of 200
    // below makes sure that pieces are filled and not cut early.
    const std::string value = lines[i].substr(26, lines[i].size() - 26 - 23);
    EXPECT_LE(value.size(), 256u);
    EXPECT_GT(value.size(), 200u);
  }
  // Both the tilde and the underscore are dropped from the text, leaving AB.
  Entry(15722, "~A_B");
  Global.PrintUnderLine = true;
  WriteLongStatements(run, 1, 15722, 4, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"<GovernmentProcedure>", "    <Description>AB</Description>",
                                               "</GovernmentProcedure>"}));
}

TEST_F(SegmentsTest, AttachedDocumentsAreNumberedAndRecorded) {
  // Makes entry 15001 the source of the sender's id, whose eight digits go into the batch code.
  // File numbers also need the DXMsgNo table, so the main database is registered and the table
  // created before the writer runs.
  Global.Roles.EZ[74] = 15001;
  Entry(15001, "12345678");
  DatabaseParams main;
  main.Folder = Folder();
  RegisterDatabase("VYR", main);
  FindDatabase("")->CreateTable(*TableCatalogue().Find("DXMsgNo"));
  // The last piece ends at byte 126 and the added blank fills byte 127, so the path placed at 128
  // follows directly.
  const std::string withFile =
      At(At(At(At(At("", 1, "B8"), 4, "03"), 7, "DOC-1"), 119, "PDF"), 125, "01") + std::string(1, ' ');
  const std::string first = At(withFile, 128, "/home/broker/inv.pdf");
  const std::string second = At(withFile, 128, "/home/broker/list.pdf");
  const std::string noPath = At(At("", 1, "B9"), 7, "DOC-3");
  // Three documents and a blank line, but only two name a file. The expected names end in 01 and
  // 02, so a document without a path uses up no number.
  Entry(21000, first + "\r\n\r\n" + noPath + "\r\n" + second);
  WriteAttachedDocuments(run, 1, 21000, "NX601");
  ASSERT_EQ(run.AttachmentFiles.size(), 2u);
  EXPECT_EQ(run.AttachmentFiles[0].SourcePath, "/home/broker/inv.pdf");
  const auto lines = Lines();
  std::vector<std::string> names;
  for (const std::string& line : lines) {
    if (line.find("<tw_ImageFileName>") != std::string::npos) names.push_back(line);
  }
  ASSERT_EQ(names.size(), 2u);
  EXPECT_NE(names[0].find("01.pdf<"), std::string::npos);
  EXPECT_NE(names[1].find("02.pdf<"), std::string::npos);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "        <ID>03</ID>"), lines.end());
  EXPECT_FALSE(run.AttachmentNumberMissing);

  // Once no file number can be drawn, the message may not go out.
  FindDatabase("")->DeleteTable("DXMsgNo");
  // Emptied by hand so that the check below sees only what the second call adds.
  run.AttachmentFiles.clear();
  WriteAttachedDocuments(run, 1, 21000, "NX601");
  EXPECT_TRUE(run.AttachmentFiles.empty());
  EXPECT_TRUE(run.AttachmentNumberMissing);
  UnregisterDatabase("VYR");
}

// A sender id that gives no batch code (a personal id) stops the message only
// when a document line names a file to attach.
TEST_F(SegmentsTest, AnIdWithoutBatchCodeStopsOnlyFilesToAttach) {
  Global.Roles.EZ[74] = 15001;
  Entry(15001, "A123456789");
  // The line ends well before column 128, where a path would start, so it counts as a document
  // without a file.
  const std::string plain = At(At(At("", 1, "B8"), 4, "03"), 7, "DOC-1");
  Entry(21000, plain);
  WriteAttachedDocuments(run, 1, 21000, "NX301");
  EXPECT_FALSE(run.AttachmentNumberMissing);
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_NE(Lines().size(), 0u);
  // Runs second on purpose: the flag and the message list have to be checked as untouched before a
  // line with a path sets the one and fills the other.
  Entry(21000, plain + "\r\n" + At(plain, 128, "/home/broker/inv.pdf"));
  WriteAttachedDocuments(run, 1, 21000, "NX301");
  EXPECT_TRUE(run.AttachmentNumberMissing);
  EXPECT_EQ(ui->Messages().size(), 1u);
}

TEST_F(SegmentsTest, LotGroupsAreCappedAndFoodNamesJoined) {
  std::vector<std::vector<std::pair<int, std::string>>> rows;
  // Only the first row has an item number, so all 120 rows belong to one item, and 99 of its lots
  // are written.
  for (int i = 0; i < 120; ++i) rows.push_back({{1, i == 0 ? "1" : ""}, {238, "LOT" + std::to_string(i)}});
  rows[0].push_back({214, "SALT"});
  // A Chinese name is joined directly to the English one, whereas SUGAR and FINE get a blank
  // between them.
  rows[0].push_back({148, "中文"_b5});
  // The comma is dropped as a thousands separator and not read as a decimal point, so 1,5 comes
  // out as 15.
  rows[0].push_back({215, "1,5"});
  rows[1].push_back({214, "SUGAR"});
  rows[1].push_back({148, "FINE"});
  Rows(rows);
  WriteLotIdentifications(run, 1);
  std::size_t groups = 0;
  for (const std::string& line : Lines()) groups += line == "<tw_ShippingIdentification>";
  EXPECT_EQ(groups, 99u);
  WriteFoodData(run, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "<tw_Food>", "    <Constituent>", "        <ElementName>SALT中文</ElementName>",
                         "        <ElementPercentNumeric>15</ElementPercentNumeric>", "    </Constituent>",
                         "    <Constituent>", "        <ElementName>SUGAR FINE</ElementName>",
                         "    </Constituent>", "</tw_Food>"}));
}

TEST_F(SegmentsTest, HandlingRowsStopAfterNineRowsAndItemStatementsGoInPairs) {
  std::vector<std::vector<std::pair<int, std::string>>> rows;
  // Row 2 has a blank code. It is skipped in the output but still counts towards the nine rows, so
  // eight codes appear, H1 and H3 to H9, and the cursor stops on row 9.
  for (int i = 1; i <= 11; ++i)
    rows.push_back({{1, i == 1 ? "1" : ""}, {274, i == 2 ? " " : "H" + std::to_string(i)}});
  rows[0].push_back({370, "C0"});
  // Codes from field 370 and descriptions from field 380 pair up by offset, so 370 goes with 380.
  // Field 382 has no code beside it in 372, and its statement is written with the description
  // alone.
  rows[0].push_back({380, "D0"});
  rows[1].push_back({382, "D2 & more"});
  // A second item whose values must not show up in either writer's output.
  rows.push_back({{1, "2"}, {274, "NEXT"}, {379, "C9"}});
  Rows(rows);
  WriteHandlingRows(run, 5);
  EXPECT_EQ(run.BodyTable->RecNo(), 9);
  std::vector<std::string> handling;
  for (const std::string& line : Lines())
    if (line.find("InstructionsCode") != std::string::npos) handling.push_back(line);
  EXPECT_EQ(handling,
            (std::vector<std::string>{"                    <InstructionsCode>H1</InstructionsCode>",
                                      "                    <InstructionsCode>H3</InstructionsCode>",
                                      "                    <InstructionsCode>H4</InstructionsCode>",
                                      "                    <InstructionsCode>H5</InstructionsCode>",
                                      "                    <InstructionsCode>H6</InstructionsCode>",
                                      "                    <InstructionsCode>H7</InstructionsCode>",
                                      "                    <InstructionsCode>H8</InstructionsCode>",
                                      "                    <InstructionsCode>H9</InstructionsCode>"}));
  // Called while the cursor is still on row 9, yet it finds the values in rows 1 and 2, so it
  // doesn't depend on where the handling writer stopped.
  WriteItemStatements(run, 1);
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"<AdditionalInformation>", "    <StatementCode>C0</StatementCode>",
                                      "    <StatementDescription>D0</StatementDescription>",
                                      "</AdditionalInformation>", "<AdditionalInformation>",
                                      "    <StatementDescription>D2 &amp; more</StatementDescription>",
                                      "</AdditionalInformation>"}));
}

TEST_F(SegmentsTest, HeaderStatementsRoutingCountriesAndCommunicationNumbers) {
  Entry(21140, "S1");
  Entry(21151, "LINE ONE\r\nLINE TWO");
  // Nine entries past 21140 and so outside the eight asked for; S9 must not appear.
  Entry(21149, "S9");
  WriteSpareFieldStatements(run, 4, 8);
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{
                "            <AdditionalInformation>", "                <StatementCode>S1</StatementCode>",
                "            </AdditionalInformation>", "            <AdditionalInformation>",
                "                <StatementDescription>LINE ONE LINE TWO</StatementDescription>",
                "            </AdditionalInformation>"}));
  // The blank line is skipped, but the blank after US is kept in the element.
  Entry(21002, "JP\r\n  \r\nUS ");
  WriteItinerary(run, 3, 21002);
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{
                "        <Itinerary>", "            <RoutingCountryCode>JP</RoutingCountryCode>",
                "        </Itinerary>", "        <Itinerary>",
                "            <RoutingCountryCode>US </RoutingCountryCode>", "        </Itinerary>"}));
  Entry(15010, "02-1234");
  Entry(15012, "a@b.tw");
  Entry(15014, "02-9999");
  // An entry number of 0 means that this kind of number isn't wanted. In the second call 15011 was
  // never filled, so only the fax is written.
  WritePhoneMailFax(run, 1, 15010, 15012, 0);
  WritePhoneMailFax(run, 1, 15011, 0, 15014);
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{
                "<Communication>", "    <ID>02-1234</ID>", "    <TypeID>TE</TypeID>", "</Communication>",
                "<Communication>", "    <ID>a@b.tw</ID>", "    <TypeID>MA</TypeID>", "</Communication>",
                "<Communication>", "    <ID>02-9999</ID>", "    <TypeID>FX</TypeID>", "</Communication>"}));
}

// A column cut never splits a double-byte character, whatever its second
// byte: 許 and 稅 end in "\\" and "|".
TEST_F(SegmentsTest, ColumnsKeepWholeCharacters) {
  const std::string xu = "許"_b5, shui = "稅"_b5;
  // Columns are bytes from 1. In the first case the character occupies bytes 12 and 13, so a slice
  // of 12 would hold half of it and drops it; 13 keeps it. In the third case byte 3 is the second
  // half of a character, so the slice begins with the next whole one. A start past the end gives
  // an empty text.
  const struct {
    std::string Line;
    int First, Length;
    std::string Slice;
  } cases[] = {
      {"ABCDEFGHIJK" + xu + "Z", 1, 12, "ABCDEFGHIJK"},
      {"ABCDEFGHIJK" + xu + "Z", 1, 13, "ABCDEFGHIJK" + xu},
      {"A" + shui + shui + "B", 3, 4, shui + "B"},
      {"A" + shui + shui + "B", 2, 4, shui + shui},
      {"AB", 3, 2, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Big5ColumnSlice(c.Line, c.First, c.Length), c.Slice) << c.First;
  Entry(10888, "ABCDEFGHIJK" + xu);
  WriteTransportEquipment(run, 1, 10888, false, true);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"<TransportEquipment>", "    <ID>ABCDEFGHIJK</ID>",
                                               "</TransportEquipment>"}));
}

TEST_F(SegmentsTest, PlainDocumentsByMessageAndTheirLineLimits) {
  std::string lines;
  for (int i = 0; i < 12; ++i)
    lines +=
        (i == 1 ? std::string("  ") : "A" + std::to_string(i % 10) + " DOC" + std::to_string(i)) + "\r\n";
  Entry(21000, lines);
  WritePlainDocuments(run, 1, 21000, "NX201_01");
  std::vector<std::string> written = Lines();
  // Nine documents for NX201_01 and four for NX201_07 correspond to the first ten and the first
  // five lines, the blank one included.
  EXPECT_EQ(std::count(written.begin(), written.end(), "<AdditionalDocument>"), 9);
  EXPECT_EQ(std::vector<std::string>(written.begin(), written.begin() + 4),
            (std::vector<std::string>{"<AdditionalDocument>", "    <ID>DOC0</ID>",
                                      "    <TypeCode>A0</TypeCode>", "</AdditionalDocument>"}));
  WritePlainDocuments(run, 1, 21000, "NX201_07");
  written = Lines();
  EXPECT_EQ(std::count(written.begin(), written.end(), "<AdditionalDocument>"), 4);
  // For NX301_DN the text after the code is written as the responsible agency's ID, not as the
  // document's own ID. Without such text the agency element is left out.
  Entry(21000, "B1 AB\r\nB2");
  WritePlainDocuments(run, 1, 21000, "NX301_DN");
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{
                "<AdditionalDocument>", "    <TypeCode>B1</TypeCode>", "    <ResponsibleGovernmentAgency>",
                "        <ID>AB</ID>", "    </ResponsibleGovernmentAgency>", "</AdditionalDocument>",
                "<AdditionalDocument>", "    <TypeCode>B2</TypeCode>", "</AdditionalDocument>"}));
}

TEST_F(SegmentsTest, FullLotFormByMessageAndPlugInVersion) {
  test::ScopedHooks hooks;
  hooks.Install(&PlugInVersionHooks::Version, [] { return std::string("01.09.05"); });
  // Item 1 has five rows, each testing one rule. NX601 writes lot and dates but no amount, so only
  // rows 1 and 2 give a group. NX301_DN writes the amount but no best-before date, so row 2 gives
  // none; 0.0000005 must stay in plain digits, 0 is still written, and a unit without a number
  // gives nothing.
  Rows({{{1, "1"}, {238, "L1"}, {239, "2027/01/31"}, {240, "2026/12/01"}, {280, "1,250.5 KGM"}},
        {{1, ""}, {239, "2027/02/28"}},
        {{1, ""}, {280, "0.0000005 KGM"}},
        {{1, ""}, {280, "0 KGM"}},
        {{1, ""}, {280, "KGM"}},
        {{1, "2"}, {238, "L2"}}});
  WriteShippingIdentifications(run, 4, "NX601");
  EXPECT_EQ(run.BodyTable->RecNo(), 5);
  EXPECT_EQ(
      Lines(),
      (std::vector<std::string>{
          "            <tw_ShippingIdentification>", "                <tw_LotNumberID>L1</tw_LotNumberID>",
          "                <tw_ProductBestBeforeDateTime>2027-01-31</tw_ProductBestBeforeDateTime>",
          "                <tw_ProductManufacturedDate>2026-12-01</tw_ProductManufacturedDate>",
          "            </tw_ShippingIdentification>", "            <tw_ShippingIdentification>",
          "                <tw_ProductBestBeforeDateTime>2027-02-28</tw_ProductBestBeforeDateTime>",
          "            </tw_ShippingIdentification>"}));
  // The first call left the cursor on row 5, the last of item 1, so the item has to be located
  // again before the second message.
  run.BodyTable->First();
  LocateItemBlock(run, *run.BodyTable);
  WriteShippingIdentifications(run, 1, "NX301_DN");
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "<tw_ShippingIdentification>", "    <tw_LotNumberID>L1</tw_LotNumberID>",
                         "    <tw_ProductLotNumberAmount>1250.5</tw_ProductLotNumberAmount>",
                         "    <tw_ProductManufacturedDate>2026-12-01</tw_ProductManufacturedDate>",
                         "</tw_ShippingIdentification>", "<tw_ShippingIdentification>",
                         "    <tw_ProductLotNumberAmount>0.0000005</tw_ProductLotNumberAmount>",
                         "</tw_ShippingIdentification>", "<tw_ShippingIdentification>",
                         "    <tw_ProductLotNumberAmount>0</tw_ProductLotNumberAmount>",
                         "</tw_ShippingIdentification>"}));
}

TEST_F(SegmentsTest, SlaughterAndPackingRowsOfTheFirstFiveRowsOfTheItem) {
  Rows({{{1, "1"}, {135, "2026/11/01"}, {137, "2026/11/03"}},
        {{1, ""}, {136, "HOUSE A"}},
        {{1, ""}},
        {{1, ""}},
        {{1, ""}},
        {{1, ""}, {136, "SIXTH ROW"}},
        {{1, "2"}, {135, "2026/11/09"}}});
  // Starts in the middle of the item to show that the writer finds rows 1 and 2 above the cursor
  // and puts the cursor back afterwards. The output follows the order of the elements, not of the
  // rows: the packing date of row 1 comes after the packing house of row 2, and row 6 is out of
  // reach.
  run.BodyTable->SetRecNo(3);
  WriteSlaughterPacking(run);
  EXPECT_EQ(run.BodyTable->RecNo(), 3);
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{
                "                    <AdditionalDocument>",
                "                        <tw_SlaughterDateTime>2026-11-01</tw_SlaughterDateTime>",
                "                    </AdditionalDocument>", "                    <AdditionalInformation>",
                "                        <tw_PackingHouse>HOUSE A</tw_PackingHouse>",
                "                    </AdditionalInformation>", "                    <Packaging>",
                "                        <tw_PackingDateTime>2026-11-03</tw_PackingDateTime>",
                "                    </Packaging>"}));
}

}  // namespace
}  // namespace vyr
