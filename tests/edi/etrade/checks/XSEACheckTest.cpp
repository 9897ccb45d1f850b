/*
 * Drives the XSEA rule check of an insurance proposal and looks for the messages of its rules in
 * the memo it fills. The fixture maps twelve keys to header entries, Header writes their values
 * into the work folder, and Run opens the field map anew, applies the rules and returns the memo
 * as UTF-8 text. Header entries, map rows and tradeSender keep their values from one Run to the
 * next within a test, so a case must set again whatever an earlier case changed. The flag
 * tradeSender chooses which of two senders' variants of the rules applies.
 */
#include "edi/etrade/checks/XSEACheck.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/FieldMap.h"
#include "edi/etrade/FieldMapRows.h"
#include "edi/etrade/checks/FieldMapCheck.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

// An insurance proposal whose keys sit in the header entry of their own
// number.
class XSEACheckTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateTable(*TableCatalogue().Find("XNoMap2"));
    db->CreateTable(*TableCatalogue().Find("X000Base"));
    work = Folder() + "work/";
    std::filesystem::create_directories(ToFsPath(work));
    FindDatabase(work)->CreateTable(datafile::EntryDefinition());
    // Entries 11142, 11156 and 15688, which some tests fill, get no map row here; they are only
    // written to the header table.
    for (int key : {5, 10, 25, 46, 47, 48, 97, 112, 143, 149, 200, 205}) {
      FieldMapRow row;
      row.Mode = "XSEA";
      row.VYRNo = key;
      row.CName = "欄位"_b5;
      row.FNo = "E" + std::to_string(key);
      row.DType = "A";
      std::string error;
      ASSERT_TRUE(SaveFieldMapRow(row, 0, error)) << error;
    }
  }
  // Merges into the header: an entry not named in values keeps what an earlier call wrote. A
  // failed ASSERT_TRUE leaves only this helper, and the calling test goes on with the failure
  // recorded.
  void Header(const std::vector<std::pair<int, std::string>>& values) {
    for (const auto& [field, text] : values) ASSERT_TRUE(WriteEntryFieldIn(work, field, text));
  }
  std::string Run() {
    memo.Clear();
    // A new check opens the map again on each run, so a row saved between two runs takes effect in
    // the next.
    FieldMapCheck check(memo, work, Folder());
    EXPECT_TRUE(check.OpenFieldMap("XSEA"));
    passed = CheckXSEARules(check, memo, "", tradeSender);
    std::string all;
    for (const std::string& line : memo.Lines()) all += Big5ToUtf8(line) + "\n";
    return all;
  }

  std::string work;
  CheckMemo memo;
  // Result of the last Run; a missing agent code, being a warning, leaves it true.
  bool passed = false;
  bool tradeSender = false;
};

TEST_F(XSEACheckTest, InsuredVoyageAndReferenceRules) {
  // The baseline must give no finding: an eight-digit id in 25 goes with a filled 46, 47 as 3 and
  // an empty 48.
  const std::vector<std::pair<int, std::string>> plain = {
      {5, "9"},   {10, "M1"},  {25, "04595257"}, {46, "負責人"_b5}, {47, "3"},   {48, ""},   {97, "1"},
      {112, "1"}, {143, "A1"}, {149, "EVER"},    {11142, ""},       {11156, ""}, {15688, ""}};
  // Values are laid over the baseline. In A123456789 the digit after the letter is 1, so 47 = 2
  // draws the finding that it should be 1. When 15688 holds INVINV1 and LC LC9 on two lines, INV1
  // in 11142 is matched but LC9 has no partner in the empty 11156. With INV1 INV2 in 11142, INV2
  // is the one absent from the documents.
  const struct {
    std::vector<std::pair<int, std::string>> Values;
    const char* Text;  // "" for no finding
  } cases[] = {
      {{}, ""},
      {{{47, "1"}}, "被保險人性別應為 3。"},
      {{{46, ""}}, "被保險人負責人必須填入。"},
      {{{48, "2000/01/01"}}, "被保險人出生日期不需填入。"},
      {{{25, "A123456789"}, {46, ""}, {47, "1"}}, "被保險人出生日期必須填入。"},
      {{{25, "A123456789"}, {46, ""}, {47, "2"}, {48, "2000/01/01"}}, "被保險人性別應為 1。"},
      {{{25, "X12"}}, "被保險人識別碼錯誤 !"},
      {{{97, "2"}}, "保單種類為 2，船名不可以有值 !"},
      {{{149, ""}}, "船名沒有填入 !"},
      {{{143, ""}}, "保險業務員代號沒有填入。"},
      {{{11142, "INV1"}, {15688, "INVINV1\r\nLC LC9"}}, "相關參考文件內的資料與 LC No(E11156) 不符 !"},
      {{{11142, "INV1 INV2"}, {15688, "INVINV1"}}, "InvoiceNo(E11142) 與相關參考文件內的資料不符 !"},
  };
  for (const auto& c : cases) {
    // The whole baseline is written back first, empty values included, or the overrides of the
    // previous case would still be in the header.
    Header(plain);
    Header(c.Values);
    const std::string text = Run();
    // Searching for an empty string succeeds in any text, so the case without a finding compares
    // the whole memo instead. The other cases tolerate further findings beside their own.
    if (*c.Text == 0) {
      EXPECT_EQ(text, "");
    } else {
      EXPECT_NE(text.find(c.Text), std::string::npos) << c.Text << "\n" << text;
    }
  }
  // A missing agent code is only warned of.
  Header(plain);
  Header({{143, ""}});
  Run();
  EXPECT_TRUE(passed);
  EXPECT_TRUE(memo.WarningFound);
}

// The trade sender classifies an id only when it passed its own check.
TEST_F(XSEACheckTest, AnIdThatFailedItsCheckIsClassifiedOnlyBySingleWindow) {
  FieldMapRow row = MapRowOf("XSEA", 25, "E25");
  // The id written below has ten characters against a limit of 8, so the length finding appears
  // for both senders.
  row.MaxLen = 8;
  SaveMapRow(row);
  Header({{5, "9"}, {25, "X123456789"}});
  for (const bool trade : {true, false}) {
    tradeSender = trade;
    const std::string text = Run();
    EXPECT_NE(text.find("此欄位資料太長"), std::string::npos) << text;
    EXPECT_EQ(text.find("被保險人識別碼錯誤 !") != std::string::npos, !trade) << text;
  }
}

// The two senders word the rule of a person's responsible party each its
// own way.
TEST_F(XSEACheckTest, ResponsiblePersonWordingBySender) {
  Header({{25, "A123456789"}, {46, "X"}, {47, "1"}, {48, "2000/01/01"}});
  // The two wordings differ in a single character, 需 against 須, while the header stays the same
  // for both runs.
  for (const auto& [trade, expected] :
       {std::pair{true, "被保險人負責人不需填入。"}, {false, "被保險人負責人不須填入。"}}) {
    tradeSender = trade;
    const std::string text = Run();
    EXPECT_NE(text.find(expected), std::string::npos) << text;
  }
}

// The trade-facilitation sender compares the reference documents only
// after both reference keys passed their own checks.
TEST_F(XSEACheckTest, ReferenceDocumentsAfterBothKeysPassed) {
  FieldMapRow row;
  row.Mode = "XSEA";
  row.VYRNo = 200;
  row.CName = "欄位"_b5;
  row.FNo = "E200";
  row.DType = "A";
  row.MinLen = 3;
  std::string error;
  ASSERT_TRUE(SaveFieldMapRow(row, 200, error)) << error;
  // INV1 has no counterpart in the empty 15688, so the mismatch appears whenever the comparison is
  // made and its absence shows that it was skipped.
  Header({{25, "04595257"}, {46, "X"}, {47, "3"}, {11142, "INV1"}, {15688, ""}});
  const char* const mismatch = "InvoiceNo(E11142) 與相關參考文件內的資料不符 !";
  // With a minimum length of 3, ABC passes and AB fails. The failure stops the comparison for the
  // trade sender only; the other sender compares all the same.
  const struct {
    bool TradeSender;
    const char* Reference;
    bool Compared;
  } cases[] = {{true, "ABC", true}, {true, "AB", false}, {false, "AB", true}};
  for (const auto& c : cases) {
    tradeSender = c.TradeSender;
    Header({{200, c.Reference}});
    const std::string text = Run();
    EXPECT_EQ(text.find(mismatch) != std::string::npos, c.Compared) << c.TradeSender << c.Reference << "\n"
                                                                    << text;
  }
}

TEST_F(XSEACheckTest, ACancelledPolicyCannotBeChanged) {
  Query insert;
  // The MsgID equals the proposal number that entry 10 carries below, which ties this record to
  // the proposal under test.
  insert.SetSQL("Insert Into X000Base (MsgID, SendStr) Values ('M1', 'XS01')");
  insert.ExecSQL();
  for (const auto& [change, cancelled] : {std::pair{"1", true}, {"9", false}}) {
    Header({{5, change}, {10, "M1"}, {25, "04595257"}, {46, "X"}, {47, "3"}});
    EXPECT_EQ(Run().find("這張保單已被取消(刪除) !") != std::string::npos, cancelled) << change;
  }
}

// A change or cancellation of a proposal already cancelled is refused, but
// only when the change kind passed its own check.
TEST_F(XSEACheckTest, ACancelledProposalCannotBeChangedAgain) {
  Query log("");
  log.SetSQL("Insert Into `X000Base` (`MsgID`, `SendStr`) Values ('M1', '0001')");
  log.ExecSQL();
  FieldMapRow row = MapRowOf("XSEA", 5, "E5");
  // Format lists the accepted values between slashes. Under /5/9/ the change kind 1 fails its own
  // check, so the cancelled proposal is not reported although the record for M1 exists; kind 9 is
  // accepted but is not subject to the rule.
  const struct {
    const char* Change;
    const char* Format;
    bool Refused;
  } cases[] = {
      {"1", "/1/5/9/", true}, {"5", "/1/5/9/", true}, {"9", "/1/5/9/", false}, {"1", "/5/9/", false}};
  for (const auto& c : cases) {
    row.Format = c.Format;
    SaveMapRow(row);
    Header({{5, c.Change}, {10, "M1"}, {25, "04595257"}, {46, "X"}, {47, "3"}});
    const std::string text = Run();
    EXPECT_EQ(text.find("這張保單已被取消(刪除) !") != std::string::npos, c.Refused)
        << c.Change << c.Format << "\n"
        << text;
  }
}

}  // namespace
}  // namespace vyr::test
