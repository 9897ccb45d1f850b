/*
 * Checks the booking XML that WriteSovettBookingXML makes from a work folder, from both ends: a
 * folder with no readable header has to throw and leave no output, and a filled one has to give a
 * known document byte for byte. The golden test stores its input through Header as pairs of field
 * number and text, builds the container lines with ContainerLine, and gets the document back
 * through Written. Its expected text is therefore also the record of how each field is split,
 * reformatted or dropped on the way to its element.
 */
#include "edi/etrade/partners/SovettBooking.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <stdexcept>

#include "edi/etrade/partners/PartnerFixture.h"

namespace vyr::test {
namespace {

using namespace literals;

class SovettBookingTest : public PartnerFixture {
 protected:
  // Writes the booking for the fixture's current work folder and returns the bytes of the file.
  // The check is an EXPECT because ASSERT can only be used in functions that return void, so after
  // a failed write the file is still read and the caller's comparison fails as well. The name is
  // joined with a plain +, which relies on Folder() ending in a separator.
  std::string Written(const std::string& name) {
    const std::string file = Folder() + name;
    EXPECT_TRUE(WriteSovettBookingXML(work, file));
    return FileBytes(file);
  }
};

// A work folder whose header cannot be read gives the caller an error, not
// a document of empty elements.
TEST_F(SovettBookingTest, AnUnreadableHeaderIsAnErrorAndWritesNothing) {
  // The folder exists but holds no header, so the error comes from the header and not from a bad
  // path.
  std::filesystem::create_directories(FolderPath() / "empty");
  const std::string file = Folder() + "none.xml";
  EXPECT_THROW(WriteSovettBookingXML(Folder() + "empty/", file), std::runtime_error);
  // The target lies in the fixture's own folder, which does exist, so a document begun before the
  // header was read would show up here.
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "none.xml"));
}

// A fixed-column container line from its columns (1-based) and values.
std::string ContainerLine(const std::vector<std::pair<std::size_t, std::string>>& cells) {
  // Cells are laid down in the order given, and a later cell overwrites whatever it overlaps.
  // Columns count bytes and must be at least 1, because column - 1 is unsigned and would wrap to a
  // huge number for 0.
  std::string line;
  for (const auto& [column, value] : cells) {
    // Pads with blanks up to the cell, since replace throws when its start lies past the end.
    // After the 11 characters of ABCU1234567 a cell at column 14 grows the line to 13, and 40HQ
    // then fills indexes 13 to 16.
    if (line.size() < column - 1) line.resize(column - 1, ' ');
    // At the end of the line there is less to replace than value.size(); replace cuts the count to
    // what is there and appends the rest.
    line.replace(column - 1, value.size(), value);
  }
  return line;
}

// A loading order with a fixture header: the exact bytes, and a parser reads
// them back.
TEST_F(SovettBookingTest, GoldenLoadingOrder) {
  // The values are picked to take the conversions through their cases. The first line of 11102
  // becomes the shipper's name and the other two its address; the date 2026/12/20 comes out with
  // dashes, while SOON, which is no date, leaves no text at all. The ~ at the end of a line in
  // 11126 is dropped, but the one inside BOLTS~NUTS stays. 1,250.50 KGS becomes 1250.5, and 120
  // CTNS is split into a quantity and a unit. 13124, 13120 and 13126 each fill both the Sender and
  // the Broker.
  Header({{15701, "04595257SVT0001"},
          {15681, "9"},
          {13124, "04595257"},
          {13120, "順風報關行 & Co"},
          {13126, "02-2345-6789"},
          {99216, "SV001"},
          {16054, "EVER <GIVEN>"},
          {11138, "SO123"},
          {10944, "2026/12/20"},
          {16020, "SOON"},
          {11512, "TWKEL"},
          {11560, "KEELUNG"},
          {13100, "12345675"},
          {11102, "SHIPPER LTD\r\nNO. 1 ROAD\r\nTAIPEI"},
          {11104, "CONSIGNEE INC"},
          {11126, "MARKS~\r\nC/NO.1-UP"},
          {11128, "BOLTS~NUTS"},
          {10937, ContainerLine({{1, "ABCU1234567"},
                                 {14, "40HQ"},
                                 {19, "F"},
                                 {21, "120"},
                                 {34, "CTNS"},
                                 {43, "1250.5"},
                                 {56, "2.5"},
                                 {69, "CBM"},
                                 {73, "SEAL<1>&2"}}) +
                      "\r\n" + ContainerLine({{1, "TEMU7654321"}, {14, "20GP"}})},
          {10882, "1"},
          {11548, "1,250.50 KGS"},
          {11550, "0.00"},
          {11546, "120 CTNS"}});
  const std::string bytes = Written("SO123.xml");
  // Compared as bytes, so CRLF line ends, four-blank indents, the order of elements and the short
  // form of empty ones are all part of the contract. XMLDATE and XMLTIME can only match while the
  // test's clock stands still at that moment. Every line of 10937 gives one CNTR with the full set
  // of elements: the second line has only its first two cells, and its other nine elements are
  // written empty instead of being left out.
  EXPECT_EQ(bytes,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<piiBooking_2018>\r\n"
            "    <AILSVer>1.0</AILSVer>\r\n"
            "    <MessageID>04595257SVT0001</MessageID>\r\n"
            "    <XMLDATE>2026-12-13</XMLDATE>\r\n"
            "    <XMLTIME>12:00:00</XMLTIME>\r\n"
            "    <ControlFlag>9</ControlFlag>\r\n"
            "    <Sender>\r\n"
            "        <ID>04595257</ID>\r\n"
            "        <IDType>1</IDType>\r\n"
            "        <Name>順風報關行 &amp; Co</Name>\r\n"
            "        <Tel>02-2345-6789</Tel>\r\n"
            "        <PIC/>\r\n"
            "        <Email/>\r\n"
            "    </Sender>\r\n"
            "    <Receiver>\r\n"
            "        <ID>SV001</ID>\r\n"
            "        <IDType>1</IDType>\r\n"
            "        <Name>Sovett國際股份有限公司</Name>\r\n"
            "        <Tel/>\r\n"
            "        <PIC/>\r\n"
            "        <EXT/>\r\n"
            "        <Email/>\r\n"
            "    </Receiver>\r\n"
            "    <Broker>\r\n"
            "        <ID>04595257</ID>\r\n"
            "        <IDType>1</IDType>\r\n"
            "        <Name>順風報關行 &amp; Co</Name>\r\n"
            "        <Address/>\r\n"
            "        <Tel>02-2345-6789</Tel>\r\n"
            "        <Fax/>\r\n"
            "        <PIC/>\r\n"
            "        <Email/>\r\n"
            "    </Broker>\r\n"
            "    <SO>\r\n"
            "        <Vessel>EVER &lt;GIVEN&gt;</Vessel>\r\n"
            "        <CustomCallSign/>\r\n"
            "        <Voyage/>\r\n"
            "        <Carrier>\r\n"
            "            <ID/>\r\n"
            "            <IDType>2</IDType>\r\n"
            "            <Name/>\r\n"
            "        </Carrier>\r\n"
            "        <SONO>SO123</SONO>\r\n"
            "        <MBL/>\r\n"
            "        <HBL/>\r\n"
            "        <Onboard>2026-12-20</Onboard>\r\n"
            "        <ClosingDate/>\r\n"
            "        <ETD/>\r\n"
            "        <PLR>\r\n"
            "            <UNCODE/>\r\n"
            "            <NAME/>\r\n"
            "        </PLR>\r\n"
            "        <POL>\r\n"
            "            <UNCODE>TWKEL</UNCODE>\r\n"
            "            <NAME>KEELUNG</NAME>\r\n"
            "        </POL>\r\n"
            "        <POD>\r\n"
            "            <UNCODE/>\r\n"
            "            <NAME/>\r\n"
            "        </POD>\r\n"
            "        <PLD>\r\n"
            "            <UNCODE/>\r\n"
            "            <NAME/>\r\n"
            "        </PLD>\r\n"
            "        <Destination>\r\n"
            "            <UNCODE/>\r\n"
            "            <NAME/>\r\n"
            "        </Destination>\r\n"
            "        <Shipper>\r\n"
            "            <ID>12345675</ID>\r\n"
            "            <IDType>1</IDType>\r\n"
            "            <Name>SHIPPER LTD</Name>\r\n"
            "            <Address>NO. 1 ROAD\r\n"
            "TAIPEI</Address>\r\n"
            "            <Tel/>\r\n"
            "            <Fax/>\r\n"
            "        </Shipper>\r\n"
            "        <Consignee>\r\n"
            "            <ID/>\r\n"
            "            <IDType>3</IDType>\r\n"
            "            <Name>CONSIGNEE INC</Name>\r\n"
            "            <Address/>\r\n"
            "        </Consignee>\r\n"
            "        <Notify>\r\n"
            "            <Name/>\r\n"
            "            <Address/>\r\n"
            "        </Notify>\r\n"
            "        <AlsoNtfy>\r\n"
            "            <Name/>\r\n"
            "            <Address/>\r\n"
            "        </AlsoNtfy>\r\n"
            "        <Marks>MARKS\r\n"
            "C/NO.1-UP</Marks>\r\n"
            "        <Descriptions>BOLTS~NUTS</Descriptions>\r\n"
            "        <CNTR>\r\n"
            "            <CntrNo>ABCU1234567</CntrNo>\r\n"
            "            <Size>40HQ</Size>\r\n"
            "            <SvcType>F</SvcType>\r\n"
            "            <PKGQTY>120</PKGQTY>\r\n"
            "            <PKGTYPE>CTNS</PKGTYPE>\r\n"
            "            <KGS>1250.5</KGS>\r\n"
            "            <VOLQTY>2.5</VOLQTY>\r\n"
            "            <VOLUNIT>CBM</VOLUNIT>\r\n"
            "            <CNTRKGS/>\r\n"
            "            <OTKGS/>\r\n"
            "            <SEALNO>SEAL&lt;1&gt;&amp;2</SEALNO>\r\n"
            "        </CNTR>\r\n"
            "        <CNTR>\r\n"
            "            <CntrNo>TEMU7654321</CntrNo>\r\n"
            "            <Size>20GP</Size>\r\n"
            "            <SvcType/>\r\n"
            "            <PKGQTY/>\r\n"
            "            <PKGTYPE/>\r\n"
            "            <KGS/>\r\n"
            "            <VOLQTY/>\r\n"
            "            <VOLUNIT/>\r\n"
            "            <CNTRKGS/>\r\n"
            "            <OTKGS/>\r\n"
            "            <SEALNO/>\r\n"
            "        </CNTR>\r\n"
            "        <CY20>1</CY20>\r\n"
            "        <CY40/>\r\n"
            "        <CYHQ/>\r\n"
            "        <CYOT>0</CYOT>\r\n"
            "        <TotalKGS>1250.5</TotalKGS>\r\n"
            "        <TotalCBM/>\r\n"
            "        <TotalQTY>120</TotalQTY>\r\n"
            "        <PkgUnit>CTNS</PkgUnit>\r\n"
            "        <FREIGHT_PPCC/>\r\n"
            "        <ServiceType/>\r\n"
            "        <InvoiceNo/>\r\n"
            "        <Remark/>\r\n"
            "        <PDF>\r\n"
            "            <FileName>SO123.PDF</FileName>\r\n"
            "            <FileDscp>Shipping Order</FileDscp>\r\n"
            "        </PDF>\r\n"
            "    </SO>\r\n"
            "</piiBooking_2018>\r\n");
  // An ASSERT, since looking up elements in a document that did not parse would only add a
  // misleading second failure. The bytes are printed to show where the parser stopped.
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(bytes.c_str())) << bytes;
  // The parser turns &amp; back into &, so the name must equal the text given for 13120. A missing
  // element would fail the comparison and not crash, because pugixml returns an empty node whose
  // text is "".
  EXPECT_STREQ(doc.child("piiBooking_2018").child("Sender").child("Name").text().get(), "順風報關行 & Co");
}

}  // namespace
}  // namespace vyr::test
