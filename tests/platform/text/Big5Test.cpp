#include "platform/text/Big5.h"

#include <gtest/gtest.h>

namespace vyr {
namespace {

// 功 is A5 5C: its trail byte is a backslash. 四 is A5 7C: its trail is "|".
const std::string kGong = "\xA5\x5C";
const std::string kSi = "\xA5\x7C";

TEST(Big5Test, SeparatorsInsideACharacterAreNotFound) {
  EXPECT_EQ(Big5Find(kGong + "\\", "\\"), 2u);
  EXPECT_EQ(Big5Find(kSi + "|", "||"), std::string::npos);
  EXPECT_EQ(Big5Find("A" + kSi + "||", "||"), 3u);
  EXPECT_EQ(Big5Find("AB", "B", 1), 1u);
  // Byte matches inside characters before the one that counts, a start
  // inside a character, and a lone lead byte at the end.
  EXPECT_EQ(Big5Find(kSi + kSi + "|", "|"), 4u);
  EXPECT_EQ(Big5Find(kGong + "\\", "\\", 1), 2u);
  EXPECT_EQ(Big5Find(kSi + "|", "|", 3), std::string::npos);
  EXPECT_EQ(Big5Find("A\xA4", "\xA4"), 1u);
  EXPECT_EQ(Big5ReplaceAll(kSi + "|x|", "|", "/"), kSi + "/x/");
}

TEST(Big5Test, SafeHeadNeverSplitsACharacter) {
  const std::string text = "A" + kGong + kSi;  // 5 bytes
  const char* expected[] = {"", "A", "A", "A\xA5\x5C", "A\xA5\x5C", "A\xA5\x5C\xA5\x7C"};
  for (std::size_t n = 0; n <= 5; ++n) EXPECT_EQ(Big5SafeHead(text, n), expected[n]) << n;
  EXPECT_EQ(Big5SafeHead("A\xA4", 1), "A");
  EXPECT_EQ(Big5SafeHead("A\xA4", 2), "A\xA4");  // a lone lead byte at the end stands alone
}

TEST(Big5Test, CaseChangesLeaveTrailBytesAlone) {
  const std::string yi = "\xA4\x61";  // trail byte "a"
  EXPECT_EQ(Big5UpperCase("ab" + yi + "c"), "AB" + yi + "C");
  EXPECT_EQ(Big5LowerCase("\xA4\x41Z"), "\xA4\x41z");
}

TEST(Big5Test, CharacterBoundaries) {
  const std::string text = "A" + kGong;
  EXPECT_TRUE(IsBig5CharBoundary(text, 0));
  EXPECT_TRUE(IsBig5CharBoundary(text, 1));
  EXPECT_FALSE(IsBig5CharBoundary(text, 2));
  EXPECT_TRUE(IsBig5CharBoundary(text, 3));
  EXPECT_FALSE(IsBig5LeadByte('\x80'));
  EXPECT_TRUE(IsBig5LeadByte('\x81'));
}

}  // namespace
}  // namespace vyr
