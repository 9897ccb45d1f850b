/*
 * Checks tariff codes and declaration numbers as plain strings: a check digit is worked out,
 * punctuation is added or removed, and declaration numbers are spaced out or split. These first
 * groups call the routines directly. The last group runs in the program fixture, because its
 * result depends on Global.IEType and the test clock, and it passes its own in-memory code lists
 * to the check.
 */
#include "common/text/CodeTexts.h"

#include <gtest/gtest.h>

#include <set>

#include "common/Global.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

TEST(CodeTextsTest, TariffCodeCheckDigit) {
  const std::pair<const char*, const char*> cases[] = {
      {"8708702000", "0"}, {"7318120000", "9"}, {"9899000000", "6"}, {"870870200", ""},
      {"87087020000", ""}, {"A708702000", ""},  {"87A8702000", "6"},  // the digits before the letter only
  };
  for (const auto& [code, digit] : cases) EXPECT_EQ(CCCCodeCheckDigit(code), digit) << code;
}

// Ten digits gain the computed check digit, so 8708702000 ends in "-0"; with eleven, the last
// digit goes behind the dash.
TEST(CodeTextsTest, FormatTariffCode) {
  const std::pair<const char*, const char*> cases[] = {
      {"123456", "1234.56"},
      {"12345678", "1234.56.78"},
      {"8708702000", "8708.70.20.00-0"},
      {"73181200009", "7318.12.00.00-9"},
      {"87A", "87A"},
      {"", ""},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(FormatCCCCode(code), text) << code;
  EXPECT_EQ(StripCodePunctuation("8708.70.20.00-0 "), "87087020000");
}

TEST(CodeTextsTest, DeclarationNumberForms) {
  EXPECT_EQ(NormalizeDeclNo("AA 1234567890"), "AA  1234567890");
  EXPECT_EQ(NormalizeDeclNo("AA1234567890"), "AA  1234567890");
  EXPECT_EQ(NormalizeDeclNo("AA12345678901"), "AA12345678901");  // 13 characters stay
  EXPECT_EQ(NormalizeDeclNo("AABB1234567890"), "AABB1234567890");
  EXPECT_EQ(DeclNoWithSlashes("AABB1150012345"), "AA/BB/11/500/12345");
  EXPECT_EQ(DeclNoWithSlashes("AB12"), "AB12");
  EXPECT_EQ(DeclNoFromEntryValue("AA 1234567890\r\n"), "AA  1234567890");
  EXPECT_EQ(DeclNoFromEntryValue("^_^_ ^_^_\r\nAABB1150012345"), "AABB1150012345");
  EXPECT_EQ(DeclNoFromEntryValue("^_^_ ^_^_"), "");
}

// D1 is no office and is a kind only for "I", so AAD1... passes through IsDeclKind alone, while CX
// in the same place passes as an office.
class FakeDeclTables : public DeclNoCodeTables {
 public:
  bool IsCustomsOffice(const std::string& code) const override { return offices.count(code) > 0; }
  bool IsDeclKind(const std::string& ieType, const std::string& code) const override {
    return ieType == "I" && code == "D1";
  }
  std::set<std::string> offices{"AA", "CX"};
};

class DeclNoCheckTest : public test::ProgramTest {};

// Years 114 to 116 pass here and 113 gives 6. Switching to "E" makes D1 unknown, hence 4.
TEST_F(DeclNoCheckTest, ChecksInOrder) {
  Global.IEType = "I";
  FakeDeclTables tables;
  // The test clock stands in ROC year 115; characters 5-6 are the year.
  const std::pair<const char*, int> cases[] = {
      {"AA  1550012345", 0}, {"AACX1650012345", 0}, {"AAD11450012345", 0}, {"AA  155001234", 2},
      {"AA  155001234a", 1}, {"ZZ  1550012345", 3}, {"AAZZ1550012345", 4}, {"AA  XX50012345", 5},
      {"AA  1350012345", 6}, {"AA  0550012345", 6},  // year 05 counts as 105
  };
  for (const auto& [declNo, code] : cases) EXPECT_EQ(CheckDeclNoCodes(declNo, tables), code) << declNo;
  Global.IEType = "E";
  EXPECT_EQ(CheckDeclNoCodes("AAD11550012345", tables), 4);
}

}  // namespace
}  // namespace vyr
