/*
 * Runs the partner proposal and loading-order rules against a header kept in a temporary work
 * folder and compares the findings they put into a memo. A test writes entry values with Header,
 * calls a rule function or a single PartnerFieldCheck, and reads the memo back through Text as
 * UTF-8. Both the entries and the memo keep their contents from one run to the next, so a test
 * that goes through several cases has to empty or replace whatever must not carry over. Many cases
 * leave required fields blank on purpose of isolation, which is why they look for one finding's
 * text and not for a clean result.
 */
#include "edi/etrade/checks/PartnerChecks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/checks/PartnerFieldCheck.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

// A data file's header in a work folder, with the code tables the partner
// rules look codes up in.
class PartnerChecksTest : public MainDatabaseTest {
 protected:
  // The base fixture goes first because it provides db and Folder(). The work folder is then
  // created before the entry table that is stored in it.
  void SetUp() override {
    MainDatabaseTest::SetUp();
    work = Folder() + "work/";
    std::filesystem::create_directories(ToFsPath(work));
    FindDatabase(work)->CreateTable(datafile::EntryDefinition());
    // Port has a single row, TWKEL, in a column of five characters, so TWTPE and the six-character
    // TWKELX are both codes that cannot be found. No si_cpi table is created, which gives the
    // missing-table case its finding.
    TableDef ports;
    ports.Name = "Port";
    ports.Field("Code", FieldKind::String, 5);
    db->CreateTable(ports);
    Query insert;
    insert.SetSQL("Insert Into Port (Code) Values ('TWKEL')");
    insert.ExecSQL();
  }
  // Writes just the entries given; others keep their earlier value. A failed ASSERT_TRUE leaves
  // this helper but not the calling test, which then goes on with a partly written header.
  void Header(const std::vector<std::pair<int, std::string>>& values) {
    for (const auto& [field, text] : values) ASSERT_TRUE(WriteEntryFieldIn(work, field, text));
  }
  // One rule run on its own; the memo's lines in UTF-8.
  std::string Field(const PartnerFieldRule& rule, const std::string& value) {
    // The value goes into the rule's own entry and replaces that of an earlier case with the same
    // entry, so the table of formats needs no emptying between cases.
    Header({{rule.Entry, value}});
    memo.Clear();
    // The message name becomes the head of the finding, as in "(XSVT;E15680)", which FieldFormats
    // looks for.
    PartnerFieldCheck check(memo, work, "XSVT");
    check.Check(rule);
    return Text();
  }
  // Memo lines are Big5 while the expected texts in this source are UTF-8, so they are converted
  // before comparing. The newline put after each line is what lets an expectation span heading,
  // data and message.
  std::string Text() const {
    std::string all;
    for (const std::string& line : memo.Lines()) all += Big5ToUtf8(line) + "\n";
    return all;
  }

  std::string work;
  CheckMemo memo;
};

TEST_F(PartnerChecksTest, FieldFormats) {
  // A rule holds caption, entry, byte limit, required flag and format. N16.4 leaves 16 - 4 = 12
  // places before the point, so the 13 digits of 1234567890123.5 are too many, and 12.34567 has
  // five decimals where four may stand. For "2-n" the lines after the first are measured together:
  // ROAD 1 and TAIPEI are 6 + 6 bytes and their join counts one more, so 13 passes and 12 does
  // not.
  const struct {
    PartnerFieldRule Rule;
    const char* Value;
    const char* Expected;  // "" for no finding
  } cases[] = {
      // Only the proposal number carries the sender's business number.
      {{"要保書編號", 15680, 20, true, "A"}, "00000000002612130001", "要保書編號內的統一編號必須輸入 !"},
      {{"訊息編號", 15701, 20, true, "A"}, "00000000002612130001", ""},
      {{"訊息編號", 15701, 20, true, "A"}, "045952570026121300011", "資料長度超過 20 Bytes !"},
      {{"訊息編號", 15701, 20, true, "A"}, "", "訊息編號的資料必須輸入 !"},
      {{"航次", 16056, 40, false, "A"}, "", ""},
      {{"異動別", 15681, 0, true, "1/5/9"}, "5", ""},
      {{"異動別", 15681, 0, true, "1/5/9"}, "1/5", "異動別必須是 1/5/9 的其中之一 !"},
      {{"件數合計", 11546, 0, true, "N16.4"}, "12.34567", "資料的小數位數超過 4 位 !"},
      {{"件數合計", 11546, 0, true, "N16.4"}, "10%", ""},
      {{"件數合計", 11546, 0, true, "N16.4"}, "1234567890123.5 PCS", "數值的整數部份超過可傳輸的位數 12 !"},
      {{"20呎貨櫃數量", 10882, 0, true, "N8.0"}, "1.5", "不可以有小數位 !"},
      {{"20呎貨櫃數量", 10882, 0, true, "N8.0"}, "ABC", "必須填入一個正確的數值 !"},
      {{"20呎貨櫃數量", 10882, 0, true, "N8.0"}, "0", ""},
      {{"統一編號", 13100, 0, true, "BanCode"}, "04595257", ""},
      {{"統一編號", 13100, 0, true, "BanCode"}, "04595258", "此統一編號不符合統一編號編碼規則 !"},
      {{"統一編號", 13100, 0, true, "BanCode"}, "A123456789", ""},
      {{"統一編號", 13100, 0, true, "BanCode"}, "A123456788", "此身分證字號不符合身分證字號編碼規則 !"},
      {{"報關日期", 16020, 0, true, "D"}, "2026/12/13", ""},
      {{"報關日期", 16020, 0, true, "D"}, "2026/13/01", "報關日期不是一個正確的日期資料 !"},
      {{"裝貨港代碼", 11512, 0, false, "Port.Code"}, "TWKEL", ""},
      {{"裝貨港代碼", 11512, 0, false, "Port.Code"}, "TWTPE", "在 Port 的 Code 找不此資料 !"},
      {{"裝貨港代碼", 11512, 0, false, "Port.Code"}, "TWKELX", "在 Port 的 Code 找不此資料 !"},
      // A code table that is missing is a finding, and the check goes on.
      {{"付款條件代碼", 11526, 0, true, "si_cpi.code"}, "CY", "找不到 si_cpi 資料庫 !"},
      {{"SO SHIPPER", 11102, 5, false, "1st"}, "SHIPPER\r\nADDRESS", "資料長度超過 5 Bytes !"},
      {{"SO SHIPPER Address", 11102, 13, false, "2-n"}, "SHIPPER\r\nROAD 1\r\nTAIPEI", ""},
      {{"SO SHIPPER Address", 11102, 12, false, "2-n"},
       "SHIPPER\r\nROAD 1\r\nTAIPEI",
       "資料長度超過 12 Bytes !"},
  };
  for (const auto& c : cases) {
    // The value is stored in Big5 like real entry data, while caption and expected text stay UTF-8
    // to match what Text returns.
    const std::string text = Field(c.Rule, Utf8ToBig5(c.Value));
    if (*c.Expected) {
      // Heading and message are looked for separately, so a right message reported under a wrong
      // entry or caption still fails the case.
      EXPECT_NE(text.find(std::string("(XSVT;E") + std::to_string(c.Rule.Entry) + ") " + c.Rule.Caption),
                std::string::npos)
          << text;
      EXPECT_NE(text.find(c.Expected), std::string::npos) << c.Rule.Format << " " << c.Value << "\n" << text;
    } else {
      // No finding means an empty memo, not just the absence of one text.
      EXPECT_EQ(text, "") << c.Rule.Format << " " << c.Value;
    }
  }
}

TEST_F(PartnerChecksTest, LoadingOrderContainerLines) {
  // Container number 1-12, kind 14-17, loading 19, packages 21-32.
  Header({{10888, "ABCU1234567  40HQ F 12.345678   CTNS"}});
  // The rest of the header is blank and the result is false for more than one possible reason, so
  // the finding itself is looked for below. The packages columns hold 12.345678, six decimals
  // against the four allowed, and the finding names entry 16070 although the text was read from
  // the container line in 10888.
  EXPECT_FALSE(CheckXSVTRules(memo, work));
  const std::string text = Text();
  EXPECT_NE(text.find("[錯誤] (XSVT;E16070) 件數\n       資料：12.345678\n       資料的小數位數超過 4 位 !"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("貨櫃號碼的資料必須輸入 !"), std::string::npos) << text;
  // Columns 1 to 12 are blank here and the kind still starts at column 14, so the line counts as a
  // container whose number is missing.
  Header({{10888, "             40HQ F"}});
  // The assignment puts an empty memo in place of the old one and yields memo itself, so the rules
  // write into the object that Text reads afterwards.
  CheckXSVTRules(memo = CheckMemo(), work);
  EXPECT_NE(Text().find("貨櫃號碼的資料必須輸入 !"), std::string::npos);
}

// The package unit of the totals is the whole total text, at most 20 bytes.
TEST_F(PartnerChecksTest, LoadingOrderPackageUnitIsTheWholeTotal) {
  // "12 PACKAGES OF CARTONS" is 22 bytes and goes over the limit of 20; "120 CTNS" is 8. A bare
  // "120" names no unit and still must not be reported as a missing one.
  const struct {
    const char* Total;
    bool TooLong;
  } cases[] = {{"120", false}, {"120 CTNS", false}, {"12 PACKAGES OF CARTONS", true}};
  for (const auto& c : cases) {
    Header({{11546, c.Total}});
    CheckXSVTRules(memo = CheckMemo(), work);
    const std::string text = Text();
    EXPECT_EQ(text.find("件數單位的資料必須輸入 !"), std::string::npos) << c.Total << text;
    // Comparing the search result with TooLong checks both directions: the finding must be there
    // for the long total and must be absent for the short ones.
    EXPECT_EQ(text.find("(XSVT;E11546) 件數單位\n       資料：" + std::string(c.Total) +
                        "\n       資料長度超過 20 Bytes !") != std::string::npos,
              c.TooLong)
        << c.Total << text;
  }
}

TEST_F(PartnerChecksTest, MirtanRowsByModeAndCustomerIdentity) {
  // Entry 21852 decides which identity fields are asked for: "1" asks for trade and Chinese name,
  // "2" for occupation and income, "3" for neither trade nor Chinese name. Rows with Present false
  // and a bare caption are the stricter ones, since a finding of whatever wording under that
  // caption fails them.
  const struct {
    int Mode;
    std::vector<std::pair<int, std::string>> Values;
    const char* Text;
    bool Present;
  } cases[] = {
      {0, {}, "客戶代碼的資料必須輸入 !", true},
      {0, {}, "報關行名稱的資料必須輸入 !", false},
      {1, {}, "報關行名稱的資料必須輸入 !", true},
      {1, {}, "客戶代碼", false},
      {2, {{21852, "1"}}, "要保人行業別的資料必須輸入 !", true},
      {2, {{21852, "1"}}, "客戶中文名稱的資料必須輸入 !", true},
      {2, {{21852, "1"}}, "職業的資料必須輸入 !", false},
      {2, {{21852, "3"}}, "客戶中文名稱的資料必須輸入 !", false},
      {2, {{21852, "3"}}, "要保人行業別", false},
      {2, {{21852, "2"}}, "職業的資料必須輸入 !", true},
      {2, {{21852, "2"}}, "投保金額與其收入是否相當的資料必須輸入 !", true},
      {2, {{21888, "2"}}, "註冊地或國籍國家代碼的資料必須輸入 !", true},
      {2, {{21888, "1"}}, "註冊地或國籍國家代碼", false},
      {0, {{21811, "S/A"}}, "運輸方式必須是 S/A/P/L 的其中之一 !", true},
  };
  for (const auto& c : cases) {
    // Without emptying, a 21852 or 21888 written by an earlier case would still steer the rules in
    // the next one.
    FindDatabase(work)->EmptyTable("Entry");
    Header(c.Values);
    memo.Clear();
    // The result is false even where the text must be absent, because other required fields are
    // blank in these headers.
    EXPECT_FALSE(CheckKOVARules(memo, work, c.Mode));
    EXPECT_EQ(Text().find(c.Text) != std::string::npos, c.Present) << c.Mode << " " << c.Text << "\n"
                                                                   << Text();
  }
}

TEST_F(PartnerChecksTest, ProposalVoyageAndIslandRules) {
  const char* const wrongKind = "選錯航程種類，進出口非同一國家，不可以選內陸運送(D) !";
  const char* const toIsland = "台灣與離島間運輸時，運輸方式不得為卡車、火車 !";
  const char* const onIsland = "台灣離島內運輸時，運輸方式只可選擇卡車(L) !";
  const char* const mainland = "台灣本島內運輸時，航程種類只可選內陸運送(D) !";
  const char* const exportDeclared = "出口件船名不應出現 TO BE DECLARED !";
  // TWKNH is the island port in these cases. From TWKHH to it, L and N are refused and S is
  // accepted; within it, S is refused and L accepted. The lower-case "to be declared" shows that
  // the vessel name is compared without regard to case.
  const struct {
    const char* Voyage;
    const char* From;
    const char* To;
    const char* Transport;
    const char* Vessel;
    const char* Expected;
    bool Present;
  } cases[] = {
      {"D", "TWKHH", "JPTYO", "S", "EVER", wrongKind, true},
      {"D", "TWKHH", "TWTXG", "L", "EVER", wrongKind, false},
      {"D", "TWKHH", "TWKNH", "L", "EVER", toIsland, true},
      {"D", "TWKHH", "TWKNH", "N", "EVER", toIsland, true},
      {"D", "TWKHH", "TWKNH", "S", "EVER", toIsland, false},
      {"D", "TWKNH", "TWKNH", "S", "EVER", onIsland, true},
      {"D", "TWKNH", "TWKNH", "L", "EVER", onIsland, false},
      {"E", "TWKHH", "TWTXG", "S", "EVER", mainland, true},
      {"E", "TWKHH", "JPTYO", "S", "to be declared", exportDeclared, true},
      {"I", "JPTYO", "TWKHH", "S", "", "船名需填入 TO BE DECLARED !", true},
  };
  for (const auto& c : cases) {
    FindDatabase(work)->EmptyTable("Entry");
    // Entry 15697 gets a date only when a vessel is given, so the import case leaves both blank
    // and must be asked for TO BE DECLARED.
    Header({{21632, c.Voyage},
            {11512, c.From},
            {11510, c.To},
            {21634, c.Transport},
            {16054, c.Vessel},
            {15697, *c.Vessel ? "2026/12/20" : ""}});
    memo.Clear();
    EXPECT_FALSE(CheckHVMRRules(memo, work, 0));
    EXPECT_EQ(Text().find(c.Expected) != std::string::npos, c.Present)
        << c.Voyage << " " << c.From << "-" << c.To << " " << c.Transport << "\n"
        << Text();
  }
  // A request format no writer knows stops the send with its value named.
  memo.Clear();
  // The whole memo is compared: the mode is refused in one finding with no entry number in its
  // head, and no field rule runs after it.
  EXPECT_FALSE(CheckHVMRRules(memo, work, 3));
  EXPECT_EQ(Text(), "[錯誤] (HVMR;) HVMRMode\n       資料：3\n       HVMRMode 的設定值只能是 0、1 或 2 !\n");
}

// The trade-facilitation sender heads its findings with the entry's number
// and asks the generic proposal for its place of claim.
TEST_F(PartnerChecksTest, TradeSenderReadingOfTheGenericProposal) {
  const char* const claim =
      "[錯誤] (HVMR;E21816;816) 賠款地\n       資料：(空白)\n       賠款地的資料必須輸入 !\n";
  // Mode 0 is the generic proposal. The three runs differ in sender and mode, and only this
  // pairing asks for the place of claim in entry 21816.
  CheckHVMRRules(memo, work, 0, PartnerSender::TradeFacilitation);
  EXPECT_NE(Text().find(claim), std::string::npos) << Text();
  memo.Clear();
  CheckHVMRRules(memo, work, 0);
  EXPECT_EQ(Text().find("賠款地的資料必須輸入 !"), std::string::npos) << Text();
  memo.Clear();
  CheckHVMRRules(memo, work, 1, PartnerSender::TradeFacilitation);
  EXPECT_EQ(Text().find("賠款地"), std::string::npos) << Text();
}

TEST_F(PartnerChecksTest, QuenbyReprintAndHalvarCancellation) {
  // With "P" in 15681 and both copy counts blank, blank counts as zero. Setting 21666 to 2 below
  // is enough to lift the finding, while "P" stays in the header.
  Header({{15681, "P"}});
  memo.Clear();
  CheckHVMRRules(memo, work, 1);
  EXPECT_NE(
      Text().find("[錯誤] (HVMR;E21665) 正副本份數\n       資料：(正本份數：空白) (副本份數：空白)\n       "
                  "正本及副本份數不可皆為 0 !"),
      std::string::npos)
      << Text();
  Header({{21666, "2"}});
  memo.Clear();
  CheckHVMRRules(memo, work, 1);
  EXPECT_EQ(Text().find("正本及副本份數不可皆為 0 !"), std::string::npos);
  // A cancelled Halvar proposal is its policy and application numbers only.
  FindDatabase(work)->EmptyTable("Entry");
  // The exact text proves that "1" in 15681 limits mode 2 to two required fields, reported in the
  // order 15683, 15680.
  Header({{15681, "1"}});
  memo.Clear();
  EXPECT_FALSE(CheckHVMRRules(memo, work, 2));
  EXPECT_EQ(Text(),
            "[錯誤] (HVMR;E15683) 保單號碼\n       資料：(空白)\n       保單號碼的資料必須輸入 !\n"
            "[錯誤] (HVMR;E15680) 申請編號\n       資料：(空白)\n       申請編號的資料必須輸入 !\n");
}

}  // namespace
}  // namespace vyr::test
