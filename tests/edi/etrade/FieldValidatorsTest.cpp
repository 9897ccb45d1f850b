/*
 * Checks the validators of single field values and the memo that collects their findings. Most
 * tests are tables of values: Run gives each value to a validator with an empty CheckMemo and
 * compares both the answer and the text written there. The fixture supplies the surroundings the
 * validators look at, namely two code tables, the import or export side in Global, and a work
 * folder with header entries. The last test leaves the validators aside and checks how the memo
 * lays out its lines.
 */
#include "edi/etrade/FieldValidators.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/DeclNoTables.h"
#include "edi/etrade/SendLog.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

using Validator = std::function<bool(CheckMemo&, const std::string&)>;

// The answer and the finding are independent of each other. A value can be accepted with a remark,
// as a doubtful year is, or refused without one, as a text that is no date.
struct ValidatorCase {
  const char* Value;
  bool Accepted;
  // The message line of the finding (UTF-8); empty: no finding.
  const char* Finding;
};

// Builds its small code tables anew, so the accepted prefixes are exactly those inserted here: AA
// and CX in one table, D1 in the other.
class FieldValidatorsTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    for (const char* name : {"VYR01", "VYR02"}) {
      TableDef codes;
      codes.Name = name;
      codes.Field("Code", FieldKind::String, 2).Field("IEType", FieldKind::String, 1);
      db->CreateTable(codes);
    }
    db->Conn().Execute("INSERT INTO `VYR01` (`Code`) VALUES ('AA'), ('CX')");
    db->Conn().Execute("INSERT INTO `VYR02` (`Code`, `IEType`) VALUES ('D1', 'I')");
    // The same side as the IEType stored with D1, the code that the accepted number AAD11550012345
    // carries in places 3 and 4.
    Global.IEType = "I";
    context.WorkFolder = Folder() + "work/";
    std::filesystem::create_directories(ToFsPath(context.WorkFolder));
    TableDef entry;
    entry.Name = "Entry";
    entry.Field("EntryNo", FieldKind::Integer).Field("Data", FieldKind::Memo).PrimaryKey("EntryNo");
    // The header entries live in the database of the work folder, so the table must exist before a
    // test calls WriteEntryFieldIn.
    FindDatabase(context.WorkFolder)->CreateTable(entry);
    // Points role 74 at entry 7, where the message number test writes the sender id. The pair
    // returns in the expected text as EZ74.7.
    Global.Roles.EZ[74] = 7;
  }

  // Each case gets a memo of its own, so a finding cannot leak into the next one, and the trace
  // names the value that failed.
  void Run(const char* name, const Validator& validate, std::initializer_list<ValidatorCase> cases) {
    for (const ValidatorCase& c : cases) {
      SCOPED_TRACE(std::string(name) + " " + c.Value);
      CheckMemo memo;
      memo.Field = {"X301", "欄位"_b5, "E13090", 5};
      EXPECT_EQ(validate(memo, Utf8ToBig5(c.Value)), c.Accepted);
      if (!*c.Finding) {
        EXPECT_TRUE(memo.Lines().empty());
        continue;
      }
      ASSERT_GE(memo.Lines().size(), 3u);
      // In a fresh memo a finding starts with its heading and the value, so the message is the
      // third line, indented by seven blanks. Further lines are not compared.
      EXPECT_EQ(Big5ToUtf8(memo.Lines()[2]), std::string("       ") + c.Finding);
    }
  }

  SendContext context;
};

// A number has 14 places: two for the office, two that may be blank, two for the year and eight
// more. The cases break one part at a time. Year 13 is accepted but still leaves a remark, whereas
// XX is refused.
TEST_F(FieldValidatorsTest, DeclarationNumbers) {
  MainDeclNoCodeTables tables;
  Run("decl", [&](CheckMemo& m, const std::string& v) { return ValidateDeclNo(m, v, tables); },
      {{"AA  1550012345", true, ""},
       {"AAD11550012345", true, ""},
       {"AA  15500123a5", false, "報單號碼錯誤 (不是數字或 A..Z) !"},
       {"AA  155001234", false, "報單號碼錯誤 (長度不是 14 個字) !"},
       {"ZZ  1550012345", false, "報單號碼第 1、2 碼關別錯誤 !"},
       {"AAZZ1550012345", false, "報單號碼第 3、4 碼錯誤 !"},
       {"AA  XX50012345", false, "報單號碼第 5、6 碼年度錯誤 !"},
       {"AA  1350012345", true, "報單號碼第 5、6 碼年度可能錯誤 !"}});
}

TEST_F(FieldValidatorsTest, MessageNumbers) {
  // The sender id as the header holds it, with the dots of its display form.
  ASSERT_TRUE(WriteEntryFieldIn(context.WorkFolder, 7, "0459.5257"));
  MessageNoCheck check;
  // The settings are captured by reference, so StartedByProgram, set further down, reaches the
  // later runs.
  const auto validate = [&](CheckMemo& m, const std::string& v) {
    return ValidateMessageNo(m, v, context, check);
  };
  // The good number reads as the id 04595257, then 00, the date 261213 and A001, 20 characters in
  // all. The dots in the header's id do not count. Month 13 and a foreign sender each get a
  // message of their own.
  Run("message", validate,
      {{"0459525700261213A001", true, ""},
       {"045952570026121A001", false, "訊息編號錯誤 !"},
       {"0000000000261213A001", false, "訊息編號錯誤 !"},
       {"04595257002612X3A001", false, "訊息編號錯誤 !"},
       {"0459525700261313A001", false, "訊息編號上的日期錯誤 !"},
       {"1234567500261213A001", false, "訊息編號上的傳送人辨識碼 <EZ74.7> 錯誤 !"}});
  // The number with month 13, refused above, now passes without a finding.
  check.StartedByProgram = true;
  Run("message by program", validate, {{"0459525700261313A001", true, ""}});
  // The header now holds the same id as the number, so the comparison of senders passes and the
  // doubtful id itself is reported. The next run does this with a personal id, whose ten
  // characters also take the places of the 00.
  ASSERT_TRUE(WriteEntryFieldIn(context.WorkFolder, 7, "12345678"));
  Run("message, bad id", validate, {{"1234567800261213A001", false, "訊息編號上的統一編號可能錯誤 !"}});
  ASSERT_TRUE(WriteEntryFieldIn(context.WorkFolder, 7, "A123456780"));
  Run("message, bad personal id", validate,
      {{"A123456780261213A001", false, "訊息編號上的身份證字號可能錯誤 !"}});
}

TEST_F(FieldValidatorsTest, IdentityPhoneDocumentAndMail) {
  // Only eight digits, or a capital letter with nine digits, are judged by their check digit:
  // A123456789 passes and A123456780 does not. Nine bare digits and a small first letter are let
  // through, as is an empty value.
  Run("id", ValidateIDNo,
      {{"04595257", true, ""},
       {"12345678", false, "統一編號錯誤 !"},
       {"A123456789", true, ""},
       {"A123456780", false, "身分證字號錯誤 !"},
       {"123456789", true, ""},
       {"a123456780", true, ""},
       {"", true, ""}});
  Run("phone", ValidatePhoneNo,
      {{"(02) 2345-6789 #12", true, ""},
       {"無", true, ""},
       {"", true, ""},
       {"02--23456789", false, "電話號碼可能有誤 !"},
       {"02.23456789", false, "電話號碼可能有誤 !"}});
  // It is doubled signs and blanks that are doubted, not doubled characters as such: A11B passes.
  Run("document", ValidateDocumentNo,
      {{"AB-1234/56", true, ""},
       {"經貿字第1120號", true, ""},
       {"AB--1", false, "文件字號可能有誤 !"},
       {"AB  1", false, "文件字號可能有誤 !"},
       {"A11B", true, ""}});
  Run("mail", ValidateEMail,
      {{"x@y.tw", true, ""}, {"無", true, ""}, {"  ", true, ""}, {"x@y", false, "EMail 格式可能有誤 !"}});
}

TEST_F(FieldValidatorsTest, DatesAndMonths) {
  // Years count from 1911, so 115/12/13 is 13 December 2026, the day the test clock stands at.
  // That day itself is accepted by both checks, while a text that is no date is refused without a
  // finding.
  Run("not past", ValidateDateNotPast,
      {{"115/12/13", true, ""},
       {"115/12/14", true, ""},
       {"115/12/12", false, "日期不可小於系統日期 !"},
       {"no date", false, ""}});
  Run("not future", ValidateDateNotFuture,
      {{"115/12/13", true, ""}, {"115/12/12", true, ""}, {"115/12/14", false, "日期不可大於系統日期 !"}});
  // Numbers outside 1 to 12 get a message; a word or an empty value is refused silently.
  Run("month", ValidateMonth,
      {{"1", true, ""},
       {"12", true, ""},
       {"0", false, "月份錯誤 !"},
       {"13", false, "月份錯誤 !"},
       {"May", false, ""},
       {"", false, ""}});
}

TEST_F(FieldValidatorsTest, CheckLinesNameFieldPositionAndValue) {
  CheckMemo memo;
  int shown = 0;
  memo.ShowPanel = [&] { ++shown; };
  memo.AddLine("產生 X101 訊息"_b5);
  memo.Field = {"X101", "名稱"_b5, "E13090", 5};
  // The two bars split the message into two lines. With position -1 the heading of a header field
  // shows its number in three digits, 005, and an empty value is spelled out so that it can be
  // seen.
  memo.AddCheckLine(true, "第一||第二"_b5, -1, "");
  memo.Field = {"X101", "品名"_b5, "X5", 12};
  // For a body column the heading gives the current item instead of the field number.
  memo.CurrentItemNo = "3";
  memo.AddCheckLine(false, "注意"_b5, -1, "　"_b5);
  memo.AddCheckLine(false, "行"_b5, 2, "v");
  std::vector<std::string> lines;
  for (const std::string& line : memo.Lines()) lines.push_back(Big5ToUtf8(line));
  const std::vector<std::string> expected = {"產生 X101 訊息",
                                             std::string(52, '-'),
                                             "",
                                             "[錯誤] (X101;E13090;005) 名稱",
                                             "       資料：(空白)",
                                             "       第一",
                                             "       第二",
                                             "[警告] (X101;第3項;X5) 品名",
                                             "       資料：(中文空白)",
                                             "       注意",
                                             "[警告] (X101;第2行;X5) 品名",
                                             "       資料：v",
                                             "       行"};
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(memo.ErrorFound);
  EXPECT_TRUE(memo.WarningFound);
  // The panel is shown once for all three findings, just as the rule of dashes and the blank line
  // are written once.
  EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace vyr::test
