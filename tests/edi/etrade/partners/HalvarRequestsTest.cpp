/*
 * Checks the XML requests built for Halvar from a work folder's header: the application document,
 * the turnover, EDI and policy requests in their SOAP envelopes, and the file writer that picks
 * among them by mode. Tests set header entries, build the lines or the file, then look for exact
 * fragments, so indentation and element order count. Header entries stay in the work folder
 * between calls within a test, and a later Header call changes just the entries it names. The last
 * test covers the writer's errors and that no request file is left.
 */
#include "edi/etrade/partners/HalvarRequests.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <stdexcept>

#include "edi/etrade/partners/PartnerElements.h"
#include "edi/etrade/partners/PartnerFixture.h"

namespace vyr::test {
namespace {

// Standard Base64 read back, so the test does not trust the encoder it checks.
std::string DecodedAttachment(const std::string& text) {
  // Each character adds six bits, and a byte is taken as soon as eight are waiting. For "TW", 19
  // and 22 give 19 * 64 + 22 = 1238 in twelve bits; shifting right by 4 yields 77, the letter M.
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (const char c : text) {
    const std::size_t value = alphabet.find(c);
    // Padding and line breaks are not in the alphabet and are skipped. The few bits left over at
    // the end never reach eight, so they add no byte.
    if (value == std::string::npos) continue;
    // Old bits may run off the top unharmed: at most twelve of the lowest bits are still needed at
    // a time.
    bits = (bits << 6) | static_cast<unsigned>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return bytes;
}

class HalvarRequestsTest : public PartnerFixture {
 protected:
  void SetUp() override {
    PartnerFixture::SetUp();
    options.TargetNamespace = "urn:van:tiapp";
    options.ApiNamespace = "http://api.halvar.example/";
    // A common set of entries for the tests: 15680 gives the document number, 15681 the function
    // code and 13100 the applicant's id.
    Header({{15681, "9"}, {15680, "12345"}, {13100, "04595257"}, {13096, "ACME LTD"}, {13104, "02-1234"}});
  }
  // The first file is the document itself; those after it are attachments.
  std::string Tiapp(const std::vector<std::string>& files = {"TI.xml"}) {
    return Text(HalvarTiappLines(WorkFolderHeader(work), files, options.TargetNamespace));
  }
  std::string TurnOver(int kind, const std::vector<std::string>& files = {"SD.xml"}) {
    return Text(HalvarTurnOverLines(WorkFolderHeader(work), files, kind, options.ApiNamespace));
  }
  static bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }

  HalvarRequestOptions options;
};

TEST_F(HalvarRequestsTest, RequestKindsOfTheChangeKind) {
  // Only the first pair spells out its type, which the others then take on. An unknown change kind
  // gives 0, just as an empty one does.
  for (const auto& [change, kind] : {std::pair{"1", 1}, {"5", 5}, {"P", 2}, {"9", 0}, {"", 0}})
    EXPECT_EQ(HalvarRequestKindOf(change), kind) << change;
}

// The application document: the receipt party repeats the applicant's
// details only when it is the applicant; NIL is no air waybill; places and
// clauses are groups only when given; attached files are named.
TEST_F(HalvarRequestsTest, ApplicationConditionalParts) {
  // Entry 21654 equals the applicant's id in 13100, so the receipt party gets name and telephone
  // as well. The "nil" in lower case counts as no air waybill.
  Header({{21654, "04595257"}, {16006, "nil"}, {16008, "HAWB1"}});
  std::string text = Tiapp();
  EXPECT_TRUE(Has(text,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                  "<tiapp version=\"1.0\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                  "targetNamespace=\"urn:van:tiapp\">\n"
                  "    <functionCode>9</functionCode>\n"
                  "    <appNo>TI12345</appNo>\n"))
      << text;
  EXPECT_TRUE(
      Has(text,
          "    <receiptTo>\n        <id>04595257</id>\n        <ename>ACME LTD</ename>\n"
          "        <commAddrType>1</commAddrType>\n        <telNo>02-1234</telNo>\n    </receiptTo>\n"))
      << text;
  EXPECT_FALSE(Has(text, "mawb")) << text;
  EXPECT_TRUE(Has(text, "    <hawb>HAWB1</hawb>\n")) << text;
  EXPECT_FALSE(Has(text, "placeOfLoading")) << text;
  EXPECT_FALSE(Has(text, "cargoClauses")) << text;
  EXPECT_FALSE(Has(text, "attachFile")) << text;

  // A different id in 21654 leaves the receipt party with its id alone, and emptying 15680 removes
  // appNo altogether.
  Header({{21654, "12345675"}, {11560, "KEELUNG"}, {21646, "ICC(A)"}, {15680, ""}});
  // The attachment is given with a folder, but the document names it by its file name only.
  text = Tiapp({"TI.xml", "/out/TI-INV.pdf"});
  EXPECT_TRUE(Has(text, "    <receiptTo>\n        <id>12345675</id>\n    </receiptTo>\n")) << text;
  EXPECT_FALSE(Has(text, "appNo")) << text;
  EXPECT_TRUE(Has(
      text, "    <placeOfLoading>\n        <locationName>KEELUNG</locationName>\n    </placeOfLoading>\n"))
      << text;
  EXPECT_TRUE(
      Has(text, "    <cargoClauses>\n        <otherClausesConditions>ICC(A)</otherClausesConditions>\n"))
      << text;
  EXPECT_TRUE(
      Has(text, "    <attachFile>\n        <fileName>TI-INV.pdf</fileName>\n    </attachFile>\n</tiapp>\n"))
      << text;
}

// The turnover request: the operation and number by request kind, empty
// elements kept, subject-matter lines marked "▲" in the file, attachments
// carried in Base64.
TEST_F(HalvarRequestsTest, TurnOverRequest) {
  // 21842 holds three lines, which become one marked description when the request is saved.
  Header({{21623, "777"}, {21842, "A\r\nB\r\nC"}, {15681, "5"}});
  // Kind 1 takes its number from entry 21623 (777), the others from 15680 (12345), each with SD in
  // front. The function code follows entry 15681, which is 5 here, except that kind 5 writes 9.
  const struct {
    int Kind;
    const char* Operation;
    const char* AppNo;
    const char* Function;
  } cases[] = {
      {0, "api:insureForMcaTurnOverApply", "SD12345", "5"},
      {1, "api:endstForMcaTurnOverApply", "SD777", "5"},
      {5, "api:endstForMcaTurnOverApply", "SD12345", "9"},
  };
  for (const auto& c : cases) {
    const std::string text = TurnOver(c.Kind);
    EXPECT_TRUE(Has(text, std::string("      <") + c.Operation + ">\n         <arg0>\n")) << text;
    EXPECT_TRUE(Has(text, std::string("            <appNo>") + c.AppNo + "</appNo>\n")) << text;
    EXPECT_TRUE(Has(text, std::string("            <functionCode>") + c.Function + "</functionCode>\n"))
        << text;
    EXPECT_TRUE(Has(text, "            <HAWB/>\n")) << text;
    EXPECT_TRUE(Has(text, "            <busSource>SD</busSource>\n")) << text;
    EXPECT_TRUE(Has(text, "            <assured>\n               <birth/>\n")) << text;
  }
  const std::string pdf = Folder() + "INV.pdf";
  // The length is given because the bytes are data, not text: nine characters, then 0x01 and 0xFF.
  // The 0xFF would show a sign-extension error in the encoder, and eleven bytes, not being a
  // multiple of three, exercise the padding.
  WriteBytes(pdf, std::string("%PDF-1.4\n\x01\xFF", 11));
  options.Mode = 1;
  const std::string file = Folder() + "SD12345.xml";
  // The first path is the file to write; the second is read and carried inside the request.
  ASSERT_TRUE(WriteHalvarRequestXML(work, {file, pdf}, options));
  const std::string bytes = FileBytes(file);
  // The bytes E2 96 B2 are "▲" in UTF-8. The literal is split after each mark because a following
  // B or C would be read as another hexadecimal digit of the escape.
  EXPECT_TRUE(Has(bytes,
                  "               <desc>A\xE2\x96\xB2"
                  "B\xE2\x96\xB2"
                  "C</desc>\r\n"))
      << bytes;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(bytes.c_str())) << bytes;
  // pugixml does not resolve namespaces, so the prefix is part of each name. A missing node yields
  // a null handle with empty text, so a wrong path fails the comparisons below without crashing.
  const pugi::xml_node envelope = doc.child("soapenv:Envelope");
  EXPECT_STREQ(envelope.attribute("xmlns:soapenv").value(), "http://schemas.xmlsoap.org/soap/envelope/");
  const pugi::xml_node attached =
      envelope.child("soapenv:Body").child("api:insureForMcaTurnOverApply").child("arg0").child("attachFile");
  EXPECT_STREQ(attached.child("fileName").text().get(), "INV.pdf");
  EXPECT_EQ(DecodedAttachment(attached.child("content").text().get()), std::string("%PDF-1.4\n\x01\xFF", 11));
}

TEST_F(HalvarRequestsTest, EdiAndPolicyRequests) {
  // Kind 0 selects the insure operation and kind 5 the endorsement one; the number gets the prefix
  // HV.
  const std::string edi = Text(HalvarEdiLines(WorkFolderHeader(work), {"HV.xml"}, 0, options.ApiNamespace));
  EXPECT_TRUE(Has(edi, "      <api:insureEdiMk>\n")) << edi;
  EXPECT_TRUE(Has(edi, "            <appNo>HV12345</appNo>\n")) << edi;
  EXPECT_TRUE(Has(edi, "            <HAWB/>\n")) << edi;
  EXPECT_TRUE(Has(Text(HalvarEdiLines(WorkFolderHeader(work), {"HV.xml"}, 5, options.ApiNamespace)),
                  "      <api:endstEdiMk>\n"));

  // The value "test" in 21652 is what puts the forTest remark into the request.
  Header({{15683, "POL1"}, {21641, "Y"}, {21652, "test"}});
  // Entry 21641 is set to Y, yet this request has no insuranceSide; the element appears in the
  // variant below, which also changes busSource from SD to MK.
  EXPECT_EQ(Text(HalvarPolicyLines(WorkFolderHeader(work), 0, options.ApiNamespace)),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            "xmlns:api=\"http://api.halvar.example/\">\n"
            "   <soapenv:Header/>\n"
            "   <soapenv:Body>\n"
            "      <api:getContentByPolicyNo>\n"
            "         <arg0>\n"
            "            <busSource>SD</busSource>\n"
            "            <docType>POL</docType>\n"
            "            <policyNo>POL1</policyNo>\n"
            "            <!-- forTest -->\n"
            "         </arg0>\n"
            "      </api:getContentByPolicyNo>\n"
            "   </soapenv:Body>\n"
            "</soapenv:Envelope>\n");
  const std::string ediPolicy = Text(HalvarPolicyLines(WorkFolderHeader(work), 2, options.ApiNamespace));
  EXPECT_TRUE(
      Has(ediPolicy, "            <busSource>MK</busSource>\n            <insuranceSide>Y</insuranceSide>\n"))
      << ediPolicy;
}

// Bad input names its cause and leaves no request file behind.
TEST_F(HalvarRequestsTest, FailuresNameTheCauseAndWriteNothing) {
  const std::string file = Folder() + "HV12345.xml";
  // Each row spoils one thing: an unknown mode, a missing namespace for the mode that uses it, or
  // an attachment that does not exist. Named is the setting or file the message has to mention.
  const struct {
    int Mode;
    std::string TargetNamespace, ApiNamespace;
    std::vector<std::string> Files;
    const char* Named;
  } cases[] = {
      {3, "urn:t", "urn:a", {file}, "HVMRMode"},
      {0, "", "urn:a", {file}, "HVMRTargetNamespace"},
      {2, "urn:t", "", {file}, "HVMRApiNamespace"},
      {2, "urn:t", "urn:a", {file, Folder() + "gone.pdf"}, "gone.pdf"},
  };
  for (const auto& c : cases) {
    options.Mode = c.Mode;
    options.TargetNamespace = c.TargetNamespace;
    options.ApiNamespace = c.ApiNamespace;
    try {
      WriteHalvarRequestXML(work, c.Files, options);
      // Does not end the test, so the remaining rows still run when one fails to throw.
      ADD_FAILURE() << "written: " << c.Named;
    } catch (const std::runtime_error& failure) {
      // The message is in Big5 and is converted before the search.
      EXPECT_TRUE(Has(Big5ToUtf8(failure.what()), c.Named)) << failure.what();
    }
    // The last row matters most here: its settings are complete and only the attachment fails, yet
    // no request may remain.
    EXPECT_FALSE(std::filesystem::exists(ToFsPath(file))) << c.Named;
  }
}

}  // namespace
}  // namespace vyr::test
