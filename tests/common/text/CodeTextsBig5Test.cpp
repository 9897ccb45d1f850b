// Code texts that hold two-byte characters.
#include <gtest/gtest.h>

#include <string>

#include "common/text/CodeTexts.h"
#include "support/Big5Samples.h"

namespace vyr {
namespace {

// Blanks, dots and dashes go only where they stand alone: a two-byte
// character whose trail byte is one of them stays whole.
TEST(CodeTextsBig5Test, StrippingPunctuationKeepsTwoByteCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"8708.70.20.00-0 ", "87087020000"},
      {"\xa4-12.3", "\xa4-123"},
      {"A\xa4. B-\xa4 ", "A\xa4.B\xa4 "},
      {test::kXuKe + "-01 .", test::kXuKe + "01"},
      {"12\xa4", "12\xa4"},
  };
  for (const auto& [code, stripped] : cases) EXPECT_EQ(StripCodePunctuation(code), stripped) << code;
}

}  // namespace
}  // namespace vyr
