/*
 * Checks the XML written for Mirtan in its three kinds: 0 is the proposal, 1 the broker data and 2
 * the customer data. The whole proposal is compared as text, while the master data is searched for
 * the tags that differ by kind. The last test goes through the file writer and shows that a
 * receiver id is required for the broker data but not for the proposal.
 */
#include "edi/etrade/partners/MirtanInsurance.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <stdexcept>

#include "edi/etrade/partners/PartnerElements.h"
#include "edi/etrade/partners/PartnerFixture.h"

namespace vyr::test {
namespace {

using MirtanInsuranceTest = PartnerFixture;

TEST_F(MirtanInsuranceTest, ProposalLeavesEmptyEntriesOut) {
  // The "SOON" is no date and is passed on unchanged, while "1,000.00" loses its separator and
  // decimals and becomes 1000. TWD and N appear although the header gives neither.
  Header({{21801, "P001"}, {15697, "SOON"}, {21842, "BOLTS\r\nNUTS\r\nWASHERS"}, {10504, "1,000.00"}});
  const std::string text = Text(MirtanInsuranceLines(WorkFolderHeader(work), 0, ""));
  // The date and time come from the test's fixed clock, which is why the complete text can be
  // compared.
  EXPECT_EQ(text,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<KOVA_Insurance>\n"
            "    <MessageHeader>\n"
            "        <MessageDate>2026-12-13</MessageDate>\n"
            "        <MessageTime>12:00:00</MessageTime>\n"
            "    </MessageHeader>\n"
            "    <A002>P001</A002>\n"
            "    <A009>SOON</A009>\n"
            "    <A056>1000</A056>\n"
            "    <A065>TWD</A065>\n"
            "    <A078>N</A078>\n"
            "    <CARGOCOLUMN>BOLTS\r\nNUTS\r\nWASHERS</CARGOCOLUMN>\n"
            "</KOVA_Insurance>\n");
}

// Entry 21889 is the broker's extension in the broker data and the
// registration country's code in the customer data, written there only for
// a country abroad; the contact address has its own tag.
TEST_F(MirtanInsuranceTest, MasterDataByKind) {
  Header(
      {{15680, "M1"}, {13124, "04595257"}, {21889, "123"}, {21872, "台北市"}, {21888, "1"}, {21891, "JP"}});
  const std::string broker = Text(MirtanInsuranceLines(WorkFolderHeader(work), 1, "12345678"));
  EXPECT_NE(broker.find("        <ReceiverID>12345678</ReceiverID>\n"), std::string::npos) << broker;
  EXPECT_NE(broker.find("    <CustomsBroker>\n        <UNIT_CONTACT_EXTN>123</UNIT_CONTACT_EXTN>\n"),
            std::string::npos)
      << broker;
  // The value 1 and an empty one count as home, 2 as abroad. The code 123 from entry 21889 may
  // appear only for the latter.
  const struct {
    const char* Country;
    bool CodeWritten;
  } cases[] = {{"1", false}, {"", false}, {"2", true}};
  for (const auto& c : cases) {
    // Changes only the country entry; the others keep the values set above.
    Header({{21888, c.Country}});
    const std::string customer = Text(MirtanInsuranceLines(WorkFolderHeader(work), 2, "12345678"));
    EXPECT_EQ(customer.find("<ENTITY_REG_CTYCODE>123</ENTITY_REG_CTYCODE>") != std::string::npos,
              c.CodeWritten)
        << c.Country << "\n"
        << customer;
    EXPECT_NE(customer.find("<CONTACT_ADDRESS>台北市</CONTACT_ADDRESS>"), std::string::npos) << customer;
    // The same entry 21889 must not also come out under the broker's tag.
    EXPECT_EQ(customer.find("UNIT_CONTACT"), std::string::npos) << customer;
    EXPECT_EQ(customer.find("ENTITY_HEAD_CTYCODE"), std::string::npos) << customer;
  }
}

TEST_F(MirtanInsuranceTest, MissingReceiverIdWritesNothing) {
  const std::string file = Folder() + "KOVA.xml";
  try {
    WriteMirtanInsuranceXML(work, 1, "", file);
    // Returns from the test at once, so the proposal below is not tried after this failure.
    FAIL() << "written without a receiver id";
  } catch (const std::runtime_error& failure) {
    EXPECT_NE(Big5ToUtf8(failure.what()).find("KOVAReceiverID"), std::string::npos);
  }
  // The same path is used for the proposal next, so it has to be free at this point.
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(file)));
  // The proposal needs none, and parses.
  Header({{21801, "P&1"}});
  ASSERT_TRUE(WriteMirtanInsuranceXML(work, 0, "", file));
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(ToFsPath(file).c_str()));
  // The ampersand has to be escaped in the file for the parser to give back the same text.
  EXPECT_STREQ(doc.child("KOVA_Insurance").child("A002").text().get(), "P&1");
}

}  // namespace
}  // namespace vyr::test
