/*
 * Runs the field value checker over rows of cases, each pairing a map record's settings and a
 * value with the expected result and findings. Run gives each case a fresh memo and record, calls
 * the checker and reads the findings back out of the memo's text lines, so the wording is pinned
 * along with the return value. The fixture puts one small code table in the main test database for
 * the lookups, and the last test adds a second one before its cases run.
 */
#include "edi/etrade/checks/FieldValueCheck.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "edi/etrade/CheckMemo.h"
#include "platform/db/Database.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

// The cases fill this by position, so a member added or moved here shifts the meaning of every row
// below.
struct ValueCase {
  const char* Type;
  const char* Format;
  // Zero means no limit: 26 letters pass with a MaxLen of 0 even when Strict is set.
  int MinLen, MaxLen;
  // Strict turns an over-long value into a failure. With a limit of 3, "ABCD" of type A is a
  // passing warning without it and a failing error with it.
  bool IsM, Strict;
  const char* Value;
  // Independent of Kinds: type "d" fails without a finding, and a word list can pass with an error
  // reported.
  bool Passes;
  // The kinds of the findings in order ('E' error, 'W' warning) and the
  // message line of the last one (UTF-8, "" for none).
  const char* Kinds;
  // An empty string skips the text comparison, so such a row checks the kinds alone.
  const char* Message;
};

class FieldValueCheckTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    TableDef codes;
    codes.Name = "Units";
    codes.Field("Code", FieldKind::String, 3).Field("Name", FieldKind::String, 20);
    db->CreateTable(codes);
    db->Conn().Execute(
        "INSERT INTO `Units` (`Code`, `Name`) VALUES ('PCS', 'p'), ('KGS', 'k'), ('SET', 's')");
    // Names the database that received the rows above, so that the U and T cases find them.
    services.CodeDatabase = Global.DatabasePath;
  }

  void Run(std::initializer_list<ValueCase> cases) {
    for (const ValueCase& c : cases) {
      // All cases share the same expectations, so this label is what tells which row failed.
      SCOPED_TRACE(std::string(c.Type) + " [" + c.Format + "] '" + c.Value + "'");
      CheckMemo memo;
      memo.Field = {"X101", "欄位"_b5, "E13090", 5};
      XNoMapRecord record;
      record.Mode = "X101";
      record.DType = c.Type;
      record.Format = c.Format;
      record.MinLen = c.MinLen;
      record.MaxLen = c.MaxLen;
      record.IsM = c.IsM;
      EXPECT_EQ(CheckFieldValue(memo, record, Utf8ToBig5(c.Value), 0, c.Strict, services), c.Passes);
      std::string kinds, last;
      for (const std::string& line : memo.Lines()) {
        if (line.rfind("[錯誤]"_b5, 0) == 0) kinds += 'E';
        if (line.rfind("[警告]"_b5, 0) == 0) kinds += 'W';
        // Message lines are indented by seven blanks, as is the line showing the value, which is
        // left out. Each match overwrites the one before, so after two findings the later message
        // is compared, without its indent.
        if (line.rfind("       ", 0) == 0 && line.rfind("       資料："_b5, 0) != 0) last = line.substr(7);
      }
      EXPECT_EQ(kinds, c.Kinds);
      if (*c.Message) {
        EXPECT_EQ(Big5ToUtf8(last), c.Message);
      }
    }
  }

  FieldValueServices services;
};

// Blanks alone count as no value for a required field. The lower-case types "a" and "u" only warn
// about length, yet still fail under Strict, and type "X" ignores the limit altogether.
TEST_F(FieldValueCheckTest, LengthsAndRequiredValues) {
  Run({
      {"A", "", 0, 10, true, false, "   ", false, "E", "此欄位必須有資料 !"},
      {"A", "", 0, 0, false, true, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", true, "", ""},
      {"A", "", 0, 3, false, false, "ABCD", true, "W", "此欄位資料太長，不可大於 3 ! "},
      {"A", "", 0, 3, false, true, "ABCD", false, "E", "此欄位資料太長，不可大於 3 ! "},
      {"a", "", 0, 3, false, true, "ABCD", false, "W", "此欄位資料太長，不可大於 3 ! "},
      {"u", "", 0, 3, false, true, "ABCD", false, "W", ""},
      {"A", "", 2, 5, false, false, "X", false, "E", "此欄位資料太短，不可小於 2 ! "},
      {"A", "", 2, 5, false, false, "", false, "E", "此欄位不可為空白 ! "},
      {"", "", 0, 2, false, true, "ABC", false, "E", ""},
      {"X", "", 0, 2, false, true, "ABCDEF", true, "", ""},
      // Codes are exact: another letter case is no code and fails silently.
      {"d", "hh:mm", 0, 0, false, false, "10:00", false, "", ""},
      {"q", "", 0, 0, false, false, "1", false, "", ""},
  });
}

// F5.2 allows five whole digits and two decimals, so 123.456 fails on its third decimal, while
// 123.45 KGS passes because a trailing unit is accepted. Zero is refused by "f" and "n" but
// accepted by "z" and "i", and "i" in turn refuses a unit. An over-long number can collect two
// errors, the number's message coming last. For type "0" a blank passes despite a minimum of 3,
// unlike type "A".
TEST_F(FieldValueCheckTest, NumbersTimesAndDates) {
  Run({
      {"F", "F5.2", 0, 0, false, false, "123.456", false, "E",
       "此欄位必須是正確的正實數，且整數5位，小數2位 !"},
      {"F", "F5.2", 0, 0, false, false, "123.45 KGS", true, "", ""},
      {"F", "F2.1", 0, 0, false, false, "123", false, "E", "此欄位必須是正確的正實數，且整數2位，小數1位 !"},
      {"F", "", 0, 0, false, false, "-5 KGS", false, "E", "此欄位必須是正確的正實數。"},
      {"z", "", 0, 0, false, false, "0", true, "", ""},
      {"f", "", 0, 0, false, false, "0", false, "E", "此欄位必須是正確的正實數。"},
      {"F", "Fx.2", 0, 0, false, false, "1", false, "E", "XNoMap 的實數格式錯誤 !"},
      {"F", "", 0, 3, false, true, "12345", false, "EE", "此欄位必須是正確的正實數。"},
      {"I", "", 0, 0, false, false, "ABC", false, "", ""},
      {"N", "", 0, 0, false, false, "ABC", false, "E", "此欄位必須是正確的正整數 !"},
      {"N", "", 0, 0, false, false, "12 PCS", true, "", ""},
      {"N", "", 0, 0, false, false, "1.5", false, "E", "此欄位必須是正確的正整數 !"},
      {"I", "", 0, 0, false, false, "0 PCS", true, "", ""},
      {"n", "", 0, 0, false, false, "0", false, "E", "此欄位必須是正確的正整數 !"},
      {"i", "", 0, 0, false, false, "0", true, "", ""},
      {"i", "", 0, 0, false, false, "1 PCS", false, "E", "此欄位必須是正確的正整數 !"},
      {"D", "hh:mm", 0, 0, false, false, "24:00", false, "E", "時間格式不對 !"},
      {"D", "hh:mm", 0, 0, false, false, "23:59", true, "", ""},
      {"D", "hh:mm", 0, 0, false, false, "ab:cd", false, "E", "時間格式不對 !"},
      {"D", "yyyy/mm/dd", 0, 0, false, false, "2026/12/13", true, "", ""},
      {"D", "yyyy/mm/dd", 0, 0, false, false, "ABCDEF", false, "E", "日期格式不對 !"},
      {"D", "dd.mm", 0, 0, false, false, "13.12", false, "E", "XNoMap2 內沒有設定日期或時間格式 !"},
      {"0", "", 0, 0, false, false, "12a", false, "E", "此欄位只能輸入數字 !"},
      {"0", "", 3, 0, false, false, "12", false, "E", "此欄位資料太短，不可小於 3 ! "},
      {"0", "", 3, 0, false, false, "", true, "", ""},
  });
}

// A format between slashes is a list of members, even for type "U"; otherwise it names a table,
// with the column in brackets. Lookups respect letter case and the whole value, so "set" and
// "PCSX" are not found, while a blank passes. For type "6", "1234" fails on its length and "10A",
// though three characters long, on its letter.
TEST_F(FieldValueCheckTest, ListsCodeTablesAndCodes) {
  Run({
      {"A", "/Y/", 0, 0, false, false, "N", false, "E", "資料必須是 Y 。"},
      {"A", "/Y/N/", 0, 0, false, false, "X", false, "E", "資料必須是 /Y/N/ 的其中之一。"},
      {"A", "/Y/N/", 0, 0, false, false, " N ", true, "", ""},
      // Whole members only: "1/5" is text of the list but no member of it.
      {"A", "/1/5/9/", 0, 0, false, false, "1/5", false, "E", "資料必須是 /1/5/9/ 的其中之一。"},
      {"U", "/PCS/KGS/", 0, 0, false, false, "PCS", true, "", ""},
      {"U", "Units", 0, 0, false, false, "KGS", true, "", ""},
      {"T", "Units[Code]", 0, 0, false, false, "SET", true, "", ""},
      {"T", "Units[Code]", 0, 0, false, false, "set", false, "E", "在 Units[Code] 資料庫中找不到此值。"},
      {"T", "Units[Code]", 0, 0, false, false, "PCSX", false, "E", "在 Units[Code] 資料庫中找不到此值。"},
      {"T", "Units[Code]", 0, 0, false, false, "", true, "", ""},
      // A name from the map that the database lacks is a finding, not an error of the run.
      {"T", "Nowhere[Code]", 0, 0, false, false, "PCS", false, "E", "開啟 Nowhere[Code] 資料庫失敗 !"},
      {"T", "Units[Nope]", 0, 0, false, false, "PCS", false, "E", "開啟 Units[Nope] 資料庫失敗 !"},
      {"T", "Units[Co`de]", 0, 0, false, false, "PCS", false, "E", "開啟 Units[Co`de] 資料庫失敗 !"},
      {"T", "", 0, 0, false, false, "PCS", false, "E", "沒有定義資料庫的名稱。"},
      {"6", "", 0, 0, false, false, "1234", false, "E", "郵遞區號必須是 3 碼或 5 碼 !"},
      {"6", "", 0, 0, false, false, "10A", false, "E", "郵遞區號只能是數字 !"},
      {"6", "", 0, 0, false, false, "10048", true, "", ""},
      {"C", "", 0, 11, false, false, "0101210000", true, "", ""},
      {"C", "", 0, 11, false, false, "01A", false, "EE", "貨品分類號列(稅則號列)錯誤 !"},
      {"3", "", 0, 0, false, false, "no-at-sign", false, "W", ""},
  });
}

// The word list of a "101_5" table: every word is checked, the last decides.
TEST_F(FieldValueCheckTest, WordListsOfTable101_5) {
  TableDef codes;
  codes.Name = "Ports101_5";
  codes.Field("Code", FieldKind::String, 5);
  db->CreateTable(codes);
  db->Conn().Execute("INSERT INTO `Ports101_5` (`Code`) VALUES ('TWKHH'), ('JPTYO')");
  // The two blanks in the first row produce no empty word that would be reported as unknown. In
  // the second, XXXXX leaves an error in the memo, yet the check passes because JPTYO, the last
  // word, is found.
  Run({
      {"T", "Ports101_5", 0, 0, false, false, "TWKHH  JPTYO", true, "", ""},
      {"T", "Ports101_5", 0, 0, false, false, "XXXXX JPTYO", true, "E", "在 Ports101_5 資料庫中找不到此值。"},
      {"T", "Ports101_5", 0, 0, false, false, "TWKHH XXXXX", false, "E",
       "在 Ports101_5 資料庫中找不到此值。"},
  });
}

}  // namespace
}  // namespace vyr::test
