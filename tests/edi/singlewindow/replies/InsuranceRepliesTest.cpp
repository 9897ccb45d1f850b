// The insurer's policy replies of the common form.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "edi/singlewindow/replies/ReplyTestSupport.h"
#include "edi/singlewindow/replies/TradeReplyFixture.h"
#include "edi/singlewindow/replies/TradeReplyReaders.h"
#include "platform/db/Catalogue.h"
#include "platform/text/TextCodec.h"

namespace vyr::test {
namespace {

using namespace literals;

// Covers the text form of a premium: the currency code, then the amount with thousands separators
// and up to six decimals, so 0.1234567 is rounded to 0.123457. A zero or negative amount gives an
// empty text, not a bare currency code.
TEST(InsuranceTextsTest, PremiumText) {
  const struct {
    const char* Currency;
    double Amount;
    const char* Text;
  } cases[] = {
      {"USD", 1234.5, "USD1,234.5"},          {"TWD", 100, "TWD100"}, {"USD", 0.1234567, "USD0.123457"},
      {"USD", 1234567.25, "USD1,234,567.25"}, {"USD", 0, ""},         {"USD", -3, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PremiumText(c.Currency, c.Amount), c.Text) << c.Amount;
}

// The parser walks the lines once and carries the current role along: the name and the number
// after role BM get that role's labels, while the unknown role ZZ is shown by its code. The
// currency comes from the attribute of the premium, and the amount itself stays out of the remark.
TEST(InsuranceTextsTest, PartiesInFileOrderWithTheRemarkOnTop) {
  const std::vector<std::string> lines = {
      "<SenderID type=\"X\">abc12</SenderID>",
      "<ReceiverID>Ins9x</ReceiverID>",
      "<Premium currencyID=\"EUR\">10</Premium>",
      "<Party>",
      "<Role>BM</Role>",
      "<Name>大同公司</Name>",
      "<ID schemeID=\"GUI\">12345678</ID>",
      "<Role>ZZ</Role>",
      "<EMail>a@b.tw</EMail>",
      "<ResponseRemark>照保</ResponseRemark>",
  };
  std::vector<std::string> big5;
  for (const std::string& line : lines) big5.push_back(Utf8ToBig5(line));
  const InsuranceParties parties = ParseInsuranceParties(big5);
  EXPECT_EQ(parties.CurrencyCode, "EUR");
  // The response remark is last in the input but first here, parted from the party lines by an
  // empty line.
  EXPECT_EQ(Big5ToUtf8(parties.Remark),
            "回覆備註：照保\r\n\r\n送件人識別碼：abc12\r\n收件人識別碼：Ins9x\r\n被保險人：大同公司\r\n被保險"
            "人統編：12345678\r\n"
            "ZZ EMail：a@b.tw");
}

class InsuranceReplyTest : public TradeReplyTest {
 protected:
  void SetUp() override {
    TradeReplyTest::SetUp();
    // A skip in the base SetUp leaves only that function, so this one has to return by itself
    // before it touches the database.
    if (IsSkipped()) return;
    db->CreateTable(*TableCatalogue().Find("XS02Base"));
    // Each pair is a table column and the tag that fills it. The currency has no pair here; the
    // stored USD comes from the attribute of the premium element.
    AppRows("XS02", "XS02Msg",
            {{"MsgID", "MsgID"},
             {"MessageDate", "Date"},
             {"MessageTime", "Time"},
             {"PremiumNo", "PolicyNo"},
             {"PremiumAmount", "Premium"},
             {"ExchangeRate", "Rate"}});
  }
  static std::string Policy(const std::string& policyNo, const std::string& premium) {
    return "<XS02Msg>\n<MsgID>P1</MsgID>\n<Date>2024-07-08</Date>\n<Time>10:11:12</Time>\n<PolicyNo>" +
           policyNo + "</PolicyNo>\n<Premium currencyID=\"USD\">" + premium +
           "</Premium>\n<Rate>0</Rate>\n<Party>\n<Role>BR</Role>\n<Name>報關行</Name>\n</Party>\n</"
           "XS02Msg>\n";
  }
};

TEST_P(InsuranceReplyTest, PolicyIsStoredWithItsDocumentAndApprovesTheProposal) {
  WriteFile("ask/pol.pdf", "%PDF");
  const ReplyReadResult result = ReadKind("XS02", "pol.xml", Policy("POL-77", "1234.5"));
  ASSERT_TRUE(result.Read) << Big5ToUtf8(result.Error);
  EXPECT_TRUE(InBackup("pol.xml"));
  EXPECT_TRUE(InBackup("pol.pdf"));
  // The rate of 0 in the reply is stored as Null, and the remark is built from the party lines.
  // The PDF was found by the base name it shares with the reply.
  EXPECT_EQ(Rows("Select `MsgID`, `PremiumNo`, `PremiumAmount`, `CurrencyCode`, `ExchangeRate` Is Null, "
                 "`IsXMLEDI`, `XMLFileName`, `PDFFileName`, `ResponseRemark` From `XS02Base`"),
            (std::vector<std::string>{"P1|POL-77|1234.5|USD|1|X|pol.xml|pol.pdf|報關公司：報關行"}));
  EXPECT_EQ(Rows("Select `XMode`, `Result`, `Description` From `X000Base`"),
            (std::vector<std::string>{"保單|Y|POL-77"}));
  EXPECT_EQ(Rows("Select `OMode`, `XMode` From `X001Base`"), (std::vector<std::string>{"保單|XS02"}));
}

TEST_P(InsuranceReplyTest, StateWithoutPolicyOrPremiumLeavesTheProposalOpen) {
  ASSERT_TRUE(ReadKind("XS02", "st.xml", Policy("", "0")).Read);
  // An empty policy number and a premium of 0 do not make the reply fail: it is read, and the
  // premium is stored as Null, not as 0.
  EXPECT_EQ(Rows("Select `PremiumAmount` Is Null, `PDFFileName` Is Null From `XS02Base`"),
            (std::vector<std::string>{"1|1"}));
  EXPECT_EQ(Rows("Select `Result` Is Null, `Description` Is Null From `X000Base`"),
            (std::vector<std::string>{"1|1"}));
}

// The proposal's data file, open in the editors, takes the policy and the
// premium whatever its message field holds meanwhile.
TEST_P(InsuranceReplyTest, PolicyAndPremiumWrittenBackIntoTheOpenProposal) {
  OpenDataFileD1(Folder());
  // The folder and file name in the send-log row lead from the message ID P1 to data file D1.
  Exec("Insert Into `X000Base` (`MsgID`, `XMode`, `DBDFilePath`, `DBDFileName`) Values ('P1', 'XSEA', '" +
       Big5ToUtf8(Folder()) + "files/', 'D1')");
  for (const char* held : {"OTHER", "P1"}) {
    // Both fields are emptied before each round, otherwise the second round would pass on the
    // values left by the first.
    for (int field : {15683, 15685}) ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, field, ""));
    ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, 15680, held));
    ASSERT_TRUE(ReadKind("XS02", "w.xml", Policy("POL-8", "20.25"), true).Read);
    EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 15683), "POL-8") << held;
    // The field takes the premium as text with its currency, not the bare number.
    EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 15685), "USD20.25") << held;
  }
}

// Each TEST_P runs once per engine, so the SQL in these tests must be valid in both SQLite and
// MariaDB.
INSTANTIATE_TEST_SUITE_P(Engines, InsuranceReplyTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
