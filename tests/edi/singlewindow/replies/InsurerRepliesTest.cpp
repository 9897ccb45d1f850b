// The insurers' own policy replies and the pairing of their documents.
#include "edi/singlewindow/replies/InsurerReplies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/TextFiles.h"
#include "edi/singlewindow/replies/ReplyTestSupport.h"
#include "edi/singlewindow/replies/TradeReplyFetch.h"
#include "edi/singlewindow/replies/TradeReplyFixture.h"
#include "platform/db/Catalogue.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

using namespace literals;

// A message ID as the insurers carry it: twenty characters.
const std::string kHalvarId = "XS2407080000000000H1";

// Only the message ID varies. The date and time share one ISO value and the currency is an
// attribute, so the parser has to split the first and look inside the tag for the second.
std::string CalbreyReply(const std::string& msgId) {
  return "<PolicyResponse>\n<MessageID>" + msgId +
         "</MessageID>\n<MessageTime>2024-07-08T10:11:12</MessageTime>\n<PolicyNo>CB-12345</PolicyNo>\n"
         "<PremiumAmount currencyID=\"USD\">1234.5</PremiumAmount>\n<IssueDate>2024-07-09</IssueDate>\n"
         "<ResponseRemark>已承保</ResponseRemark>\n</PolicyResponse>\n";
}

// The irregular parts are needed by the tests: blanks around the policy number must be trimmed,
// the empty CertType must show up as blank in the remark, and LocationFromCode has no closing tag,
// so its value runs to the end of the line. Tidying this text would drop those cases.
std::string HalvarReply(const std::string& state, const std::string& policyNo, const std::string& resDate) {
  return "<Response>\n  <ResDate>" + resDate + "</ResDate>\n  <PolicyNo> " + policyNo +
         " </PolicyNo>\n  <ContractorID>S01</ContractorID>\n  <ProResult>" + state +
         "</ProResult>\n  <CertType></CertType>\n  <Code>A1</Code>\n  <Desc>退保</Desc>\n"
         "  <InsFee>1500</InsFee>\n  <LocationFromCode>TWKHH\n  <LocationToCode>USLAX</LocationToCode>\n"
         "  <LocationViaCode>JPTYO</LocationViaCode>\n  <LocationFinalCode>USCHI</LocationFinalCode>\n"
         "</Response>\n";
}

std::vector<std::string> LinesOf(const std::string& text) { return SplitTextLines(text); }

// The parsers need only lines of text, so these tests are not run per database engine.
class InsurerParserTest : public ProgramTest {};

TEST_F(InsurerParserTest, NamesGoByTheirCapitalsAsFound) {
  const struct {
    const char* Name;
    InsurerFormat Format;
    bool Stamped;
  } cases[] = {
      {"CBY-1.xml", InsurerFormat::Calbrey, false},
      {"KOVA-1.XML", InsurerFormat::Mirtan, false},
      {"RESSD1.xml", InsurerFormat::Halvar, false},
      {"TI1.xml20240708101112", InsurerFormat::Halvar, true},
      {"HV1.XML20240708101112", InsurerFormat::Halvar, true},
      {"TI1.pdf20240708101112", InsurerFormat::Halvar, false},
      {"SD1.xml2024", InsurerFormat::Halvar, false},
      // An ordinary reply whose name only begins with those letters.
      {"kova-1.xml", InsurerFormat::None, false},
      {"tidy.xml", InsurerFormat::None, false},
      {"Policy.xml20240708101112", InsurerFormat::None, false},
  };
  // The two answers are independent. SD1.xml2024 is a Halvar name, but four digits are no full
  // stamp; TI1.pdf20240708101112 has the full stamp, but not after an XML extension.
  // Policy.xml20240708101112 has both and still fails, because its beginning belongs to no
  // insurer.
  for (const auto& c : cases) {
    EXPECT_EQ(InsurerFormatOfName(c.Name), c.Format) << c.Name;
    EXPECT_EQ(IsStampedHalvarName(c.Name), c.Stamped) << c.Name;
  }
}

TEST_F(InsurerParserTest, Calbrey) {
  const InsurerPolicy policy = ParseCalbreyPolicyReply(LinesOf(CalbreyReply("M1")));
  EXPECT_EQ(policy.MsgID, "M1");
  EXPECT_EQ(policy.MessageDate, EncodeDate(2024, 7, 8));
  // A time is a fraction of a day, so it is compared with a tolerance; 1e-9 of a day is less than
  // a tenth of a millisecond.
  EXPECT_NEAR(policy.MessageTime, EncodeTime(10, 11, 12, 0), 1e-9);
  EXPECT_EQ(policy.PolicyNo, "CB-12345");
  EXPECT_EQ(policy.CurrencyCode, "USD");
  EXPECT_EQ(policy.PremiumAmount, 1234.5);
  EXPECT_EQ(policy.PremiumText, "USD1,234.5");
  EXPECT_EQ(policy.IssueDate, EncodeDate(2024, 7, 9));
  EXPECT_EQ(Big5ToUtf8(policy.ResponseRemark), "已承保");
  // An ISO time with its fraction and zone.
  const InsurerPolicy zoned =
      ParseCalbreyPolicyReply({"<MessageTime>2024-07-08T10:11:12.345+08:00</MessageTime>"});
  // The fraction is cut and the zone is not applied: .345 seconds would be about 4e-6 of a day,
  // far beyond the tolerance, and a shift by +08:00 would change the hour.
  EXPECT_NEAR(zoned.MessageTime, EncodeTime(10, 11, 12, 0), 1e-9);
}

// The tags come on one line; a reply that names Big5 is taken as it is, any
// other is decoded from UTF-8.
TEST_F(InsurerParserTest, MirtanStateAndApplicationInTheRemark) {
  const std::string body =
      "<Reply><B2B_NO>M2</B2B_NO><POLICY_NO> KV-9 </POLICY_NO><B2B_STATUS>處理中</B2B_STATUS>"
      "<B2B_MEMO>待補件</B2B_MEMO><APPLLTE_NO>A77</APPLLTE_NO><CURRENCY>TWD</CURRENCY>"
      "<PREMIUMAMOUNT>500</PREMIUMAMOUNT><MessageTime>2024-07-08T10:11:12</MessageTime></Reply>";
  for (const bool big5 : {false, true}) {
    // The same body is sent in both encodings and must give the same policy. Were Big5 text
    // decoded as UTF-8, or UTF-8 text left as it is, the Chinese remark below would not match.
    const std::string text = big5 ? "<?xml version=\"1.0\" encoding=\"big5\"?>" + Utf8ToBig5(body)
                                  : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body;
    const InsurerPolicy policy = ParseMirtanPolicyReply(LinesOf(text));
    EXPECT_EQ(policy.MsgID, "M2") << big5;
    EXPECT_EQ(policy.PolicyNo, "KV-9") << big5;
    EXPECT_EQ(policy.PremiumText, "TWD500") << big5;
    EXPECT_EQ(policy.MessageDate, EncodeDate(2024, 7, 8)) << big5;
    // The remark has a fixed heading, then the memo with the state in brackets, then the
    // application number.
    EXPECT_EQ(Big5ToUtf8(policy.ResponseRemark), "Mirtan產險保單處理情形\r\n待補件 (處理中)\r\n進件編號：A77")
        << big5;
  }
}

TEST_F(InsurerParserTest, HalvarTimesFromNameReplyAndFile) {
  const TDateTime fileTime = EncodeDate(2024, 7, 9) + EncodeTime(8, 9, 10, 0);
  // Taking off the whole days leaves the time of day, which is what the parser gives when neither
  // the reply nor the name has a time.
  const TDateTime now = kTestNow - std::floor(kTestNow);
  const struct {
    std::string Name;
    const char* ResDate;
    TDateTime Date;
    TDateTime Time;
  } cases[] = {
      {"RESTI" + kHalvarId + ".xml", "202407081630", EncodeDate(2024, 7, 8), EncodeTime(16, 30, 0, 0)},
      // 0000: the reply was made when its file was written.
      {"RESHV" + kHalvarId + ".XML", "202407080000", EncodeDate(2024, 7, 8), EncodeTime(8, 9, 10, 0)},
      // A date alone keeps the time of reading, or the name's.
      {"RESSD" + kHalvarId + ".xml", "20240708", EncodeDate(2024, 7, 8), now},
      {"TI" + kHalvarId + ".xml20240708101112", "20240708", EncodeDate(2024, 7, 8),
       EncodeTime(10, 11, 12, 0)},
      {"HV" + kHalvarId + "-POL.xml", "", std::floor(kTestNow), now},
  };
  for (const auto& c : cases) {
    const InsurerPolicy policy =
        ParseHalvarPolicyReply(c.Name, LinesOf(HalvarReply("C", "P", c.ResDate)), fileTime);
    // The message ID comes from the file name, since the reply has no tag for it: the twenty
    // characters after the prefix, whatever follows them, such as -POL or a stamped extension.
    EXPECT_EQ(policy.MsgID, kHalvarId) << c.Name;
    EXPECT_EQ(policy.MessageDate, c.Date) << c.Name;
    EXPECT_NEAR(policy.MessageTime, c.Time, 1e-9) << c.Name;
  }
}

TEST_F(InsurerParserTest, HalvarStateFeeAndPlaces) {
  const InsurerPolicy policy = ParseHalvarPolicyReply(
      "RESTI" + kHalvarId + ".xml", LinesOf(HalvarReply("C", "HP-1", "202407081630")), kTestNow);
  // The reply holds the number between blanks, which are trimmed.
  EXPECT_EQ(policy.PolicyNo, "HP-1");
  EXPECT_EQ(policy.StateCode, "C");
  EXPECT_EQ(Big5ToUtf8(policy.StateText), "註銷退保");
  // The fee is in New Taiwan dollars, its text without a currency.
  EXPECT_EQ(policy.PremiumAmount, 1500);
  EXPECT_EQ(policy.PremiumText, "1,500");
  EXPECT_EQ(policy.CurrencyCode, "TWD");
  // This is the element without a closing tag; the line break ends its value.
  EXPECT_EQ(policy.DepartureCode, "TWKHH");
  EXPECT_EQ(policy.FinalDestinationCode, "USCHI");
  // An empty CertType is written as (空白), unlike a tag that is absent, which gets no line at all,
  // as the reply with only a state shows below.
  EXPECT_EQ(Big5ToUtf8(policy.ResponseRemark),
            "保單處理情形：Cancelled (註銷退保)\r\n出單類型：(空白)\r\n處理代碼：A1     處理說明：退保\r\n"
            "招攬人編號：S01\r\n起運地代碼：TWKHH\r\n目的地代碼：USLAX\r\n轉船地代碼：JPTYO\r\n"
            "最後目的地代碼：USCHI");
  // An unknown state is named by its code and tells the send log nothing.
  const InsurerPolicy unknown =
      ParseHalvarPolicyReply("RESTI" + kHalvarId + ".xml", LinesOf("<ProResult>Q</ProResult>\n"), kTestNow);
  // Only the remark keeps the unknown code. The state text stays empty, as that is what would go
  // into the send log.
  EXPECT_EQ(unknown.StateText, "");
  EXPECT_EQ(Big5ToUtf8(unknown.ResponseRemark), "保單處理情形：Q");
}

class InsurerReplyTest : public TradeReplyTest {
 protected:
  void SetUp() override {
    TradeReplyTest::SetUp();
    // The table is created only if the base SetUp did not skip the test; its skip does not end
    // this function. No tag mapping is set up here, because the insurers' own replies are read
    // without one.
    if (IsSkipped()) return;
    db->CreateTable(*TableCatalogue().Find("XS02Base"));
  }
  // A send-log row of the message kept in data file D1.
  void LogProposal(const std::string& msgId, const std::string& result = "",
                   const std::string& description = "") {
    // Empty arguments are stored as Null, the state of a proposal without an answer. The
    // description comes in Big5 and is turned into UTF-8 for the statement. Folder and file name
    // point to data file D1, which the write-back tests rely on.
    Exec(
        "Insert Into `X000Base` (`MsgID`, `XMode`, `Result`, `Description`, `DBDFilePath`, `DBDFileName`) "
        "Values ('" +
        msgId + "', 'XSEA', " + (result.empty() ? "Null" : "'" + result + "'") + ", " +
        (description.empty() ? "Null" : "'" + Big5ToUtf8(description) + "'") + ", '" + Big5ToUtf8(Folder()) +
        "files/', 'D1')");
  }
};

TEST_P(InsurerReplyTest, CalbreyStoredWithItsDocumentAndWrittenBack) {
  OpenDataFileD1(Folder());
  LogProposal("M1");
  // The Calbrey reply is matched with the open data file by field 21544, while the Halvar tests
  // put their message ID into field 15680.
  ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, 21544, "M1"));
  WriteFile("ask/CBY-1.pdf", "%PDF");
  const ReplyReadResult result = ReadKind("XS02", "CBY-1.xml", CalbreyReply("M1"), true);
  ASSERT_TRUE(result.Read) << Big5ToUtf8(result.Error);
  EXPECT_TRUE(InBackup("CBY-1.xml"));
  EXPECT_TRUE(InBackup("CBY-1.pdf"));
  // Unlike a Halvar fee, a USD premium without a rate leaves the exchange rate Null. The issue
  // date only has to be filled.
  EXPECT_EQ(Rows("Select `MsgID`, `PremiumNo`, `PremiumAmount`, `CurrencyCode`, `ExchangeRate` Is Null, "
                 "`IssureDate` Is Null, `XMLFileName`, `PDFFileName`, `ResponseRemark` From `XS02Base`"),
            (std::vector<std::string>{"M1|CB-12345|1234.5|USD|1|0|CBY-1.xml|CBY-1.pdf|已承保"}));
  EXPECT_EQ(Rows("Select `Result`, `Description` From `X000Base`"), (std::vector<std::string>{"Y|CB-12345"}));
  // The log of received replies names the insurer here, where a Halvar reply is logged under 保險.
  EXPECT_EQ(Rows("Select `OMode`, `XMode` From `X001Base`"), (std::vector<std::string>{"Calbrey|XS02"}));
  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 15683), "CB-12345");
  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 15685), "USD1,234.5");
}

// A cancelled policy tells its state unless the proposal was approved; only
// an active one approves it.
TEST_P(InsurerReplyTest, HalvarStateTellsTheSendLog) {
  // H1 is already approved and must keep its old policy number; H2 is still open.
  LogProposal("H1", "Y", "POL-OLD");
  LogProposal("H2");
  // The order matters for H2: the cancellation first writes its state text as the description and
  // leaves the result Null, then the active policy replaces that text with its number and sets Y.
  const struct {
    const char* MsgID;
    const char* State;
    const char* Log;
  } cases[] = {
      {"H1", "C", "H1|Y|POL-OLD"},
      {"H2", "C", "H2||註銷退保"},
      {"H2", "A", "H2|Y|HP-2"},
  };
  for (const auto& c : cases) {
    const std::string msgId = c.MsgID;
    ASSERT_TRUE(
        ReadKind("XS02", "RESTI" + msgId + ".xml", HalvarReply(c.State, "HP-2", "202407081630")).Read);
    EXPECT_EQ(Rows("Select `MsgID`, `Result`, `Description` From `X000Base` Where `MsgID` = '" + msgId + "'"),
              std::vector<std::string>{c.Log})
        << c.State;
  }
  // Fees in New Taiwan dollars are stored with a rate of 1. Distinct folds the rows of all the
  // replies above into one, so a single deviating row would show.
  EXPECT_EQ(Rows("Select Distinct `CurrencyCode`, `ExchangeRate`, `PremiumAmount` From `XS02Base`"),
            std::vector<std::string>{"TWD|1|1500"});
  EXPECT_EQ(Rows("Select Distinct `OMode` From `X001Base`"), std::vector<std::string>{"保險"});
}

// A transhipment reply ("RESSD") writes no final destination.
TEST_P(InsurerReplyTest, HalvarPlacesWrittenBack) {
  OpenDataFileD1(Folder());
  for (const char* prefix : {"RESTI", "RESSD"}) {
    // Dropping "RES" from the prefix leaves TI or SD, which with the eighteen characters after it
    // makes an ID of twenty.
    const std::string msgId = std::string(prefix).substr(3) + "2407080000000000H1";
    LogProposal(msgId);
    ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, 15680, msgId));
    // The first round writes USCHI into this field. Without emptying it, the RESSD round could not
    // show that it leaves the final destination alone.
    ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, 21673, ""));
    ASSERT_TRUE(
        ReadKind("XS02", prefix + msgId + ".xml", HalvarReply("A", "HP-3", "202407081630"), true).Read);
    EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 21623), msgId);
    EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 15683), "HP-3");
    // The Halvar fee goes into its own field as a text without currency; the Calbrey premium goes
    // into 15685 with one.
    EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 21895), "1,500");
    EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 21671), "TWKHH");
    EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 21674), "JPTYO");
    EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 21673), std::string(prefix) == "RESTI" ? "USCHI" : "")
        << prefix;
  }
  // A state alone writes nothing back, not even the message ID.
  const std::string msgId = "HV2407080000000000H1";
  LogProposal(msgId);
  ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, 15680, msgId));
  ASSERT_TRUE(ReadKind("XS02", "RES" + msgId + ".xml", "<ProResult>T</ProResult>\n", true).Read);
  // The ID is the one written by the second round of the loop, so finding it unchanged proves that
  // this reply wrote none.
  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 21623), "SD2407080000000000H1");
}

// A common-form policy without its first value is refused and stays.
TEST_P(InsurerReplyTest, CommonFormWithoutItsMessageStays) {
  // The first pair names the message ID, which makes it the value a common-form reply cannot do
  // without.
  AppRows("XS02", "XS02Msg", {{"MsgID", "MsgID"}, {"PremiumNo", "PolicyNo"}});
  EXPECT_FALSE(
      ReadKind("XS02", "p.xml", "<XS02Msg>\n<MsgID></MsgID>\n<PolicyNo>P</PolicyNo>\n</XS02Msg>\n").Read);
  EXPECT_TRUE(Waiting("p.xml"));
  // The refusal shows exactly one message, and the reply adds no row.
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("找不到資料 !"), std::string::npos);
  EXPECT_EQ(Rows("Select Count(*) From `XS02Base`"), std::vector<std::string>{"0"});
}

TEST_P(InsurerReplyTest, DocumentsPairedWithTheirReplies) {
  const std::string reply = "RESHV" + kHalvarId;
  // Rows S1 to S3 share one message ID, but only S1 has the XML name of that reply, and S3 already
  // has a second document. Row C7 can be found only by its file name, with the extension in other
  // capitals.
  Exec(
      "Insert Into `XS02Base` (`MsgID`, `SNo`, `XMLFileName`, `PDFFileName2`) Values "
      "('" +
      kHalvarId + "', 'S1', '" + reply + ".xml', Null), ('" + kHalvarId +
      "', 'S2', 'other.xml', Null), "
      "('" +
      kHalvarId + "', 'S3', 'third.xml', 'old.pdf'), ('C7', 'S1', 'cby-7.XML', Null)");
  LogProposal(kHalvarId);
  const std::vector<std::string> documents = {"HV" + kHalvarId + "-POL-REC.pdf",
                                              "HV" + kHalvarId + "-POL.pdf", "cby-7.PDF", "CBY-9.pdf",
                                              "other.pdf"};
  for (const std::string& name : documents) WriteFile("ask/" + name, "%PDF");
  // Pairing is called directly here, without the fetch, so the test itself provides the backup
  // folder and the function that says where a document is filed.
  std::filesystem::create_directories(FolderPath() / "ask" / "Backup");
  ReplyReading reading;
  reading.FilingTarget = [this](const std::string& path) {
    return Folder() + "ask/Backup/" + NameOfPath(path);
  };
  // Three are attached: both Halvar documents and cby-7.PDF. CBY-9.pdf has no reply, and other.pdf
  // is left although row S2 names other.xml, since its name is none of the insurers'.
  EXPECT_EQ(PairPolicyDocuments(reading, Folder() + "ask/"), 3);
  // The name decides the column, not the order of arrival: -POL.pdf goes to PDFFileName and
  // -POL-REC.pdf to PDFFileName2. Both reach every row of the message, but the old.pdf of S3 is
  // not replaced.
  EXPECT_EQ(
      Rows("Select `MsgID`, `SNo`, `PDFFileName`, `PDFFileName2` From `XS02Base` Order By `MsgID`, `SNo`"),
      (std::vector<std::string>{"C7|S1|cby-7.PDF|", kHalvarId + "|S1|" + documents[1] + "|" + documents[0],
                                kHalvarId + "|S2|" + documents[1] + "|" + documents[0],
                                kHalvarId + "|S3|" + documents[1] + "|old.pdf"}));
  for (const std::string& name : {documents[0], documents[1], documents[2]})
    EXPECT_TRUE(InBackup(name)) << name;
  EXPECT_TRUE(Waiting("CBY-9.pdf"));
  EXPECT_TRUE(Waiting("other.pdf"));
  // Attaching a document also stamps the receive time of its proposal in the send log.
  EXPECT_EQ(Rows("Select `LastRCVTime` Is Null From `X000Base`"), std::vector<std::string>{"0"});
}

// The receive-time stamp of the send log is passed over when it fails: the
// document is attached, counted and filed all the same.
TEST_P(InsurerReplyTest, DocumentIsAttachedWhenTheSendLogCannotBeStamped) {
  Exec("Insert Into `XS02Base` (`MsgID`, `SNo`, `XMLFileName`) Values ('C1', 'S1', 'CBY-1.xml')");
  // With the whole table gone, the stamp is bound to fail.
  db->DeleteTable("X000Base");
  WriteFile("ask/CBY-1.pdf", "%PDF");
  std::filesystem::create_directories(FolderPath() / "ask" / "Backup");
  ReplyReading reading;
  reading.FilingTarget = [this](const std::string& path) {
    return Folder() + "ask/Backup/" + NameOfPath(path);
  };
  EXPECT_EQ(PairPolicyDocuments(reading, Folder() + "ask/"), 1);
  EXPECT_TRUE(InBackup("CBY-1.pdf"));
  EXPECT_EQ(Rows("Select `PDFFileName` From `XS02Base`"), std::vector<std::string>{"CBY-1.pdf"});
  // The failed stamp is not reported to the user either.
  EXPECT_TRUE(ui->Texts().empty()) << (ui->Texts().empty() ? "" : ui->Texts()[0]);
}

// Through the fetch: the insurers' files are read by name, a Halvar reply
// with a stamped extension too, and the documents follow, whatever the
// capitals of their extension.
TEST_P(InsurerReplyTest, FetchReadsInsurerFilesAndPairsDocuments) {
  Settings("eTradeVANID=1\r\neTradeTVByVYR=NO\r\n");
  const std::string stamped = "TI" + kHalvarId + ".xml20240708101112";
  Reply("RESHV" + kHalvarId + ".xml", HalvarReply("A", "HP-4", "202407081630"));
  Reply(stamped, HalvarReply("T", "", "20240708"));
  Reply("CBY-1.xml", CalbreyReply("M1"));
  WriteFile("ask/CBY-1.PDF", "%PDF");
  WriteFile("ask/HV" + kHalvarId + "-POL.pdf", "%PDF");
  const ReplyFetchResult result = FetchAndReadReplies(false);
  // Five files are filed but four are counted: the three replies and the Halvar document paired
  // afterwards. CBY-1.PDF shares the base name of its reply and is filed along with it.
  EXPECT_EQ(result.Read, 4);
  EXPECT_TRUE(result.Failed.empty());
  for (const std::string& name : {"RESHV" + kHalvarId + ".xml", stamped, std::string("CBY-1.xml"),
                                  std::string("CBY-1.PDF"), "HV" + kHalvarId + "-POL.pdf"})
    EXPECT_TRUE(InBackup(name)) << name;
  // The one Halvar document is attached to both Halvar replies, as they carry the same message ID.
  EXPECT_EQ(Rows("Select `XMLFileName`, `PDFFileName` From `XS02Base` Order By `XMLFileName`"),
            (std::vector<std::string>{"CBY-1.xml|CBY-1.PDF",
                                      "RESHV" + kHalvarId + ".xml|HV" + kHalvarId + "-POL.pdf",
                                      stamped + "|HV" + kHalvarId + "-POL.pdf"}));
}

// The table is checked until it opens once; a reply read meanwhile stays.
TEST_P(InsurerReplyTest, TableThatDoesNotOpenIsNamed) {
  db->DeleteTable("XS02Base");
  EXPECT_FALSE(ReadKind("XS02", "CBY-1.xml", CalbreyReply("M1")).Read);
  EXPECT_TRUE(Waiting("CBY-1.xml"));
  ASSERT_FALSE(ui->Texts().empty());
  // Searching backwards from position 0 can match only at the start, so this checks how the
  // message begins and leaves the engine's own error text after it open.
  EXPECT_EQ(ui->Texts()[0].rfind("無法開啟 XS02Base !\r\n", 0), 0u) << ui->Texts()[0];
  // The flag stays false after a failure, so the next reply checks the table again; once set, it
  // spares that check.
  EXPECT_FALSE(Global.XS02BaseTested);
  db->CreateTable(*TableCatalogue().Find("XS02Base"));
  EXPECT_TRUE(ReadKind("XS02", "CBY-1.xml", CalbreyReply("M1")).Read);
  EXPECT_TRUE(Global.XS02BaseTested);
  // The count includes the message of the first attempt, so the second one added none.
  EXPECT_EQ(ui->Texts().size(), 1u);
}

// The parser tests above are plain TEST_F cases and run once; only this fixture is repeated per
// engine.
INSTANTIATE_TEST_SUITE_P(Engines, InsurerReplyTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
