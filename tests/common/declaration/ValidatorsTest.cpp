/*
 * Checks the validators for identity numbers, tariff codes, permit numbers, declaration numbers
 * and master bills of lading. The tests are tables of input and expected result, and the number is
 * streamed into the failure text to tell the cases apart. Validators that need code lists get them
 * through CodeTableLookup, here a fake held in memory. Some rules depend on the date, which the
 * tests set through the clock of the base fixture.
 */
#include "common/declaration/Validators.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// Stands in for the code tables. A table that is not listed acts like an empty one, so a lookup in
// it finds nothing and does not fail.
class FakeCodeTables : public CodeTableLookup {
 public:
  bool HasCode(std::string_view table, std::string_view code) const override {
    const auto rows = tables.find(std::string(table));
    return rows != tables.end() && rows->second.count(std::string(code)) > 0;
  }
  std::map<std::string, std::set<std::string>> tables;
};

class ValidatorsTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Tests may add tables to this set; the fixture is built anew for each test, so such additions
    // do not spread.
    codes.tables = {{"VYR01", {"AA", "BB"}}, {"VYR02", {"K5"}}, {"VYR28", {"297"}}, {"VYR47", {"BC", "EA"}}};
  }
  FakeCodeTables codes;
};

TEST_F(ValidatorsTest, PersonalIDNo) {
  // The letter stands for two digits, A for 10, weighted 1 and 9; the digits follow with weights 8
  // down to 1 and the check digit with 1. A123456789 gives 1 + 0 + 120 + 9 = 130, which 10
  // divides. A small letter is refused.
  const std::pair<const char*, bool> cases[] = {
      {"A123456789", true},  {"F123456784", true},  {"A123456788", false},
      {"a123456789", false}, {"A12345678", false},  {"A1234567890", false},
      {"AB23456789", false}, {"A12345678X", false}, {"A223456788", false},
      {"", false},
  };
  for (const auto& [number, valid] : cases) EXPECT_EQ(CheckPersonalIDNo(number), valid) << number;
}

TEST_F(ValidatorsTest, ResidentCertificateNo) {
  // Same weights as the personal number. In the old form the second letter counts by the last
  // digit of its value: C is 12, so AC01234567 gives 1 + 16 + 56 + 7 = 80. In the new form
  // A800000014 gives 1 + 64 + 1 + 4 = 70.
  const std::pair<const char*, bool> cases[] = {
      {"AC01234567", true},  {"FD12345676", true},  {"AA01234563", true},   // old form, second letter A to D
      {"AC01234568", false}, {"AE01234567", false},                         // second letter E is no form
      {"A800000014", true},  {"B912345674", true},  {"A800000015", false},  // new form, second digit 8 or 9
      {"A700000014", false}, {"A80000001", false},  {"A80000001X", false},
  };
  for (const auto& [number, valid] : cases) EXPECT_EQ(CheckResidentCertificateNo(number), valid) << number;
}

TEST_F(ValidatorsTest, BusinessIDNoByTheRuleOfTheDay) {
  struct Case {
    const char* number;
    bool beforeRule;
    bool sinceRule;
  };
  // The digits are multiplied by 1 2 1 2 1 2 4 1 and the digits of the products added. 10000004
  // gives 1 + 4 = 5, enough only under the newer rule. A 7 in the seventh place gives 28, which
  // may count as 10 or as 1: 10000670 gives 14 or 5.
  const Case cases[] = {
      {"04595257", true, true},                                // digit sums divisible by 10
      {"10000009", true, true},    {"10000004", false, true},  // divisible by 5 only
      {"12345675", true, true},                                // 7 in the seventh place: 39 - 9 = 30
      {"10000670", false, true},                               // its second sum 5 passes only by 5
      {"12345678", false, false},  {"1234567", false, false},
      {"123456789", false, false}, {"1234567A", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckBusinessIDNo(c.number, false), c.beforeRule) << c.number;
    EXPECT_EQ(CheckBusinessIDNo(c.number, true), c.sinceRule) << c.number;
  }
  // Late on the last day of the old rule. The call without a second argument takes the rule from
  // the clock, so the same number changes its result overnight.
  clock->Set(EncodeDate(2023, 3, 31) + 0.99);
  EXPECT_FALSE(BusinessNoRuleSince20230401());
  EXPECT_FALSE(CheckBusinessIDNo("10000004"));
  clock->Set(EncodeDate(2023, 4, 1));
  EXPECT_TRUE(BusinessNoRuleSince20230401());
  EXPECT_TRUE(CheckBusinessIDNo("10000004"));
}

TEST_F(ValidatorsTest, FullCCCodeEndsWithItsCheckDigit) {
  // For 87087020000 the odd places 8 0 7 2 0 doubled are 161440, without the leading 1 a digit sum
  // of 15. The even places add 7 + 8 = 15, and 30 leaves check digit 0.
  const std::pair<const char*, bool> cases[] = {
      {"87087020000", true}, {"73181200009", true},   {"98990000006", true},  {"87087020001", false},
      {"8708702000", false}, {"870870200000", false}, {"A7087020000", false},
  };
  for (const auto& [code, valid] : cases) EXPECT_EQ(CheckFullCCCode(code), valid) << code;
}

TEST_F(ValidatorsTest, TWLetterDigitNo) {
  struct Case {
    const char* country;
    const char* number;
    bool valid;
  };
  // For TW, five characters have to be two capital letters and three digits, while the one- and
  // two-character values here pass as they are. A blank number fails for TW but passes for US.
  const Case cases[] = {
      {"TW", "AB123", true}, {"TW", "A1234", false}, {"TW", "AB12C", false}, {"TW", "ab123", false},
      {"TW", "A", true},     {"TW", "1x", true},     {"TW", "", false},      {"TW", "   ", false},
      {"US", "", true},      {"US", "12", true},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckTWLetterDigitNo(c.country, c.number), c.valid) << c.number;
}

TEST_F(ValidatorsTest, IDByKind) {
  // The date lies before April 2023, so kind 58 is judged by the stricter divisor 10.
  clock->Set(EncodeDate(2023, 1, 1));
  struct Case {
    const char* number;
    const char* kind;
    bool valid;
    const char* message;
  };
  // Kind 174 accepts a personal number or a resident certificate, and one message covers the
  // failure of both. An empty number, an empty kind and an unknown kind pass unchecked.
  const Case cases[] = {
      {"04595257", "58", true, ""},
      {"10000004", "58", false, "營利事業統一編號邏輯檢查錯誤 !"},  // before the rule of 2023
      {"A123456789", "174", true, ""},
      {"A123456788", "174", false, "身分證字號邏輯檢查錯誤 !"},
      {"AC01234567", "174", true, ""},  // a resident certificate
      {"A800000014", "174", true, ""},
      {"A12345678", "174", false, "身分證字號邏輯檢查錯誤 !"},
      {"NO1234567", "53", true, ""},
      {"AB1234567", "53", false, "護照號碼前二個字母應該是 NO !"},
      {"anything", "ZZZ", true, ""},
      {"", "58", true, ""},
      {"12", "", true, ""},
  };
  for (const Case& c : cases) {
    // A passing number has to clear the text left from an earlier check.
    std::string message = "old";
    EXPECT_EQ(CheckIDByKind(c.number, c.kind, message), c.valid) << c.number;
    EXPECT_EQ(Big5ToUtf8(message), c.message) << c.number;
  }
}

TEST_F(ValidatorsTest, ImportExportPermitNo) {
  // Numbers listed in this table pass whole, without regard to length or check digit.
  codes.tables["VYR47S"] = {"ZZ1"};
  struct Case {
    const char* number;
    bool valid;
    const char* message;
  };
  // CI000000000012 is one off the fixed number above it and CI is not in VYR47, so it fails by its
  // agency code. With a known agency such as BC, the 13-character number gets the length message,
  // and a wrong or non-digit ending the coding message.
  const Case cases[] = {
      {"ZZ1", true, ""},  // listed in VYR47S
      {"NT", true, ""},   // any number beginning NT
      {"NTxyz", true, ""},
      {"CI000000000011", true, ""},  // the fixed list, check digits not looked at
      {"DHM99999999205", true, ""},
      {"FT999999999995", true, ""},
      {"CI000000000012", false, "輸出入許可文件號碼的簽審機關(1,2碼)代碼錯誤 !"},
      {"BC123456789016", true, ""},  // check digit 6
      {"EA000000000010", true, ""},
      {"BC123456789015", false, "輸出入許可文件號碼編碼錯誤 !"},
      {"BC12345678901a", false, "輸出入許可文件號碼編碼錯誤 !"},
      {"BC1234567890-6", false, "輸出入許可文件號碼編碼錯誤 !"},
      {"XX123456789016", false, "輸出入許可文件號碼的簽審機關(1,2碼)代碼錯誤 !"},
      {"BC12345678901", false, "輸出入許可文件號碼編碼錯誤(必須為 14 碼) !"},
      {"", true, ""},
  };
  for (const Case& c : cases) {
    std::string message;
    EXPECT_EQ(CheckImportExportPermitNo(c.number, message, codes), c.valid) << c.number;
    EXPECT_EQ(Big5ToUtf8(message), c.message) << c.number;
  }
}

TEST_F(ValidatorsTest, EveryFixedPermitNumberPasses) {
  // With no code tables at all, a pass can come only from the fixed numbers themselves.
  const FakeCodeTables noTables;
  const char* const samples[] = {"AE900000000003", "AGGC9999999990", "AP999999999993", "CM90513NBUCM09",
                                 "DHB0C000000003", "DHM99999999507", "DN000000000005", "DN777777777777",
                                 "EN999999999994", "HS999999999994", "NS999999999999", "SP999999999994",
                                 "VP999999999999", "ML999999999989"};
  for (const char* number : samples) {
    std::string message;
    EXPECT_TRUE(CheckImportExportPermitNo(number, message, noTables)) << number;
  }
  std::string message;
  // Neighbours of accepted numbers, to show that the whole number is compared and not just its
  // beginning.
  EXPECT_FALSE(CheckImportExportPermitNo("DHM99999999209", message, noTables));
  EXPECT_FALSE(CheckImportExportPermitNo("AP999999999994", message, noTables));
}

TEST_F(ValidatorsTest, DeclarationNo) {
  // Today is 2026-12-13: ROC year 115, written 15.
  struct Case {
    const char* number;
    bool valid;
    const char* message;
    bool codeMissing;
    bool foundInVYR02;
  };
  // Places 1 and 2 must be a code of VYR01. Places 3 and 4 may be blank, a code of VYR01 or one of
  // VYR02, the last being reported by foundInVYR02. Places 5 and 6 are the year; last year's gets
  // a message of its own, as 14 does here.
  const Case cases[] = {
      {"AABB1512345678", true, "", false, false},
      {"AA  1512345678", true, "", false, false},  // no second code
      {"AAK51512345678", true, "", false, true},   // a kind code of VYR02
      {"AABB1412345678", false, "民國年度(5,6 碼)錯誤，請檢查是否跨年 !", false, false},
      {"AABB1612345678", false, "民國年度(5,6 碼)可能錯誤 !", false, false},
      {"AABBxx12345678", false, "民國年度(5,6 碼)可能錯誤 !", false, false},
      {"  BB1512345678", false, "[收單關別] 不可空白 !", false, false},
      {"CCBB1512345678", false, "[收單關別] 錯誤(1,2 碼) !", true, false},
      {"AAZZ1512345678", false, "報單號碼錯誤(3,4 碼) !", true, false},
      {"", false, "[收單關別] 不可空白 !", false, false},
  };
  for (const Case& c : cases) {
    std::string message;
    // Both flags start as true, so the false results prove that the call sets them. A blank office
    // code is an error but does not count as a missing code.
    bool codeMissing = true;
    bool foundInVYR02 = true;
    EXPECT_EQ(CheckDeclarationNo(c.number, message, codeMissing, foundInVYR02, codes), c.valid) << c.number;
    EXPECT_EQ(Big5ToUtf8(message), c.message) << c.number;
    EXPECT_EQ(codeMissing, c.codeMissing) << c.number;
    EXPECT_EQ(foundInVYR02, c.foundInVYR02) << c.number;
  }
}

TEST_F(ValidatorsTest, DeclarationYearsAroundTheCentury) {
  std::string message;
  bool codeMissing = false;
  bool foundInVYR02 = false;
  // Only the last two digits of the ROC year are written: 2100 - 1911 = 189 gives 89.
  clock->Set(EncodeDate(2100, 6, 1));
  EXPECT_TRUE(CheckDeclarationNo("AABB89123456", message, codeMissing, foundInVYR02, codes));  // 89 is 2100
  clock->Set(EncodeDate(2001, 6, 1));
  EXPECT_TRUE(CheckDeclarationNo("AABB90123456", message, codeMissing, foundInVYR02, codes));  // 90 is 2001
}

TEST_F(ValidatorsTest, MasterBLNo) {
  // The check digit is the remainder of the seven digits divided by 7: 1234567 = 7 x 176366 + 5.
  // If it is left out, the message names it. The prefix is looked up before the length is judged,
  // so an empty number gets the prefix message.
  const std::pair<const char*, const char*> cases[] = {
      {"297-12345675", ""},
      {"297-12345670", "主提單號碼的檢查碼錯誤(應為5) !"},
      {"297-1234567", "主提單號碼的檢查碼應為 5。"},
      {"297-0000006", ""},  // below 7 there is no check digit to tell
      {"297-1234567A", "主提單號碼的後 8 碼有非數字的字元 !"},
      {"297-123456A", "主提單號碼的後 7 碼有非數字的字元 !"},
      {"297-123456789", "主提單號碼的長度大於 12 碼 !"},
      {"297-123456", "主提單號碼的長度太短，應為 12 碼 !"},
      {"297", "主提單號碼的長度太短，應為 12 碼 !"},
      {"999-12345675", "主提單號碼的前三碼在 VYR28 找不到代碼 !"},
      {"", "主提單號碼的前三碼在 VYR28 找不到代碼 !"},
  };
  for (const auto& [number, message] : cases)
    EXPECT_EQ(Big5ToUtf8(CheckMasterBLNo(number, codes)), message) << number;
}

}  // namespace
}  // namespace vyr
