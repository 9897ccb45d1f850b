#include "print/office/LegacyExcelFormulas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

namespace vyr {
namespace {

std::string Tokens(std::initializer_list<int> bytes) {
  std::string out;
  for (const int b : bytes) out += static_cast<char>(b);
  return out;
}

std::string NumberToken(double value) {
  std::string out(1, '\x1F');
  char bytes[8];
  std::memcpy(bytes, &value, 8);
  return out + std::string(bytes, 8);
}

// Formulas as Excel keeps them in an old workbook, each read back as the
// text that was typed; a formula with a token that cannot be written gives
// nothing, so that its cell keeps its value.
TEST(LegacyExcelFormulasTest, TokensReadBackAsTheTypedFormula) {
  const BiffFormulaPlace place{{"PACK", "My Sheet", ""}, 5, 2};
  const struct {
    std::string tokens, text;
  } cases[] = {
      // A1*2: a relative reference, an integer, an operator.
      {Tokens({0x44, 0, 0, 0, 0xC0, 0x1E, 2, 0, 0x05}), "A1*2"},
      {Tokens({0x24, 2, 0, 1, 0}), "$B$3"},
      {Tokens({0x24, 2, 0, 1, 0x40}), "B$3"},
      // SUM of one range through the attribute, and through the function.
      {Tokens({0x25, 1, 0, 4, 0, 1, 0xC0, 1, 0xC0, 0x19, 0x10, 0, 0}), "SUM(B2:B5)"},
      {Tokens({0x25, 1, 0, 4, 0, 1, 0xC0, 1, 0xC0, 0x42, 1, 4, 0}), "SUM(B2:B5)"},
      // IF(A1>0,"ok ""x""",-(1.5)) with the jumps Excel adds.
      {Tokens({0x44, 0, 0,    0, 0xC0, 0x1E, 0,   0,   0x0D, 0x19, 0x02,
               9,    0, 0x17, 6, 0,    'o',  'k', ' ', '"',  'x',  '"'}) +
           Tokens({0x19, 0x08, 3, 0}) + NumberToken(1.5) +
           Tokens({0x15, 0x13, 0x19, 0x08, 3, 0, 0x42, 3, 1, 0}),
       "IF(A1>0,\"ok \"\"x\"\"\",-(1.5))"},
      {Tokens({0x41, 0xDD, 0}), "TODAY()"},
      {Tokens({0x44, 0, 0, 0, 0xC0, 0x1E, 2, 0, 0x41, 27, 0}), "ROUND(A1,2)"},
      // A text in two-byte characters, joined to a percentage.
      {Tokens({0x17, 2, 1, 0x08, 0x54, 0x08, 0x8A, 0x1E, 5, 0, 0x14, 0x08}), "\"合計\"&5%"},
      {Tokens({0x1D, 1, 0x1C, 0x07, 0x0B}), "TRUE=#DIV/0!"},
      // Other sheets of the workbook, quoted where the name needs it.
      {Tokens({0x5A, 0, 0, 0, 0, 0, 0xC0}), "PACK!A1"},
      {Tokens({0x3B, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0}), "'My Sheet'!$A$1:$B$2"},
      // A shared formula's relative parts count from the cell: a row up.
      {Tokens({0x4C, 0xFF, 0xFF, 0, 0xC0}), "C5"},
      {Tokens({0x2D, 0xFB, 0xFF, 0xFC, 0xFF, 0xFF, 0xC0, 0, 0xC0}), "B1:C2"},
      // Nothing for a name, another workbook, a function of variable count
      // written as fixed, unknown tokens, short or unbalanced tokens.
      {Tokens({0x43, 1, 0, 0, 0}), ""},
      {Tokens({0x5A, 2, 0, 0, 0, 0, 0xC0}), ""},
      {Tokens({0x41, 4, 0}), ""},
      {Tokens({0x20, 0, 0, 0, 0, 0, 0, 0}), ""},
      {Tokens({0x24, 2, 0}), ""},
      {Tokens({0x1E, 1, 0, 0x1E, 2, 0}), ""},
      {Tokens({0x03}), ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(BiffFormulaText(c.tokens, place), c.text) << c.text;
}

}  // namespace
}  // namespace vyr
