#include "platform/text/TextCodec.h"

#include <gtest/gtest.h>

#include <random>

namespace vyr {
namespace {

using namespace literals;

TEST(TextCodecTest, EveryByteStringSurvivesUtf8AndUtf16) {
  std::mt19937 engine(950);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(0, 40);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes(length(engine), '\0');
    for (char& c : bytes) c = static_cast<char>(byte(engine));
    ASSERT_EQ(Utf8ToBig5(Big5ToUtf8(bytes)), bytes) << "round " << round;
    ASSERT_EQ(Utf16ToBig5(Big5ToUtf16(bytes)), bytes) << "round " << round;
  }
}

TEST(TextCodecTest, EveryDoubleByteCellRoundTrips) {
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (int trail = 0; trail <= 0xFF; ++trail) {
      const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      ASSERT_EQ(Utf8ToBig5(Big5ToUtf8(bytes)), bytes) << std::hex << lead << trail;
    }
  }
}

TEST(TextCodecTest, ChineseTextConvertsToUnicode) {
  struct Case {
    std::string big5;
    std::string utf8;
  };
  const Case cases[] = {
      {"\xA4\xA4\xA4\xE5", "中文"},
      {"\xA5\x5C\xAF\xE0", "功能"},  // trail byte "\"
      {"\xA5\x7C", "四"},            // trail byte "|"
      {"\xA4\x40", "一"},            // trail byte "@"
      {"\xA5\x7E", "外"},            // trail byte "~"
      {"\xA4\x41\xA4\x61", "乙兀"},  // trail bytes are letters
      {"A\xB3\xF8\xC3\xF6 1", "A報關 1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Big5ToUtf8(c.big5), c.utf8);
    EXPECT_EQ(Utf8ToBig5(c.utf8), c.big5);
  }
}

TEST(TextCodecTest, UserDefinedAreaMapsToPrivateUseAsCodePage950) {
  struct Case {
    std::string big5;
    char32_t cp;
  };
  const Case cases[] = {
      {"\xFA\x40", 0xE000}, {"\xFE\xFE", 0xE310}, {"\x8E\x40", 0xE311},
      {"\xA0\xFE", 0xEEB7}, {"\x81\x40", 0xEEB8}, {"\x8D\xFE", 0xF6B0},
      {"\xC6\xA1", 0xF6B1}, {"\xC8\xFE", 0xF848}, {"\xFA\xA1", 0xE000 + 63},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Big5ToCodePoints(c.big5), std::u32string(1, c.cp)) << std::hex << int(c.cp);
    EXPECT_EQ(CodePointsToBig5(std::u32string(1, c.cp)), c.big5);
  }
}

TEST(TextCodecTest, BytesWithoutAMappingTravelAsRawCodePoints) {
  // A2CC and F9F9 decode in iconv to characters that encode back to other
  // bytes; 0xFF never starts a character.
  EXPECT_EQ(Big5ToCodePoints("\xFF"), std::u32string(1, kRawByteBase + 0xFF));
  for (const std::string bytes : {"\xA2\xCC", "\xF9\xF9", "\xF9\xE9", "\xA4"}) {
    EXPECT_EQ(Utf8ToBig5(Big5ToUtf8(bytes)), bytes);
  }
  EXPECT_EQ(Big5ToCodePoints("\xA2\xCC")[0], kRawByteBase + 0xA2);
}

TEST(TextCodecTest, CharactersBig5LacksBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToBig5("国A"), "?A");
  EXPECT_EQ(Utf8ToBig5("\xE4\xB8"), "??");  // cut-off UTF-8: one mark a byte
}

TEST(TextCodecTest, Gb2312) {
  EXPECT_EQ(Gb2312ToUtf8("\xCF\xB8"), "细");
  EXPECT_EQ(Utf8ToGb2312("细A"),
            "\xCF\xB8"
            "A");
  // 中 exists in both code pages; 體 only in Big5 and keeps its bytes.
  EXPECT_EQ(Big5ToGb2312("中體"_b5), "\xD6\xD0" + "體"_b5);
}

TEST(TextCodecTest, Utf16CarriesPlaneFifteenEscapes) {
  const std::u16string wide = Big5ToUtf16(
      "\xFF"
      "A");
  ASSERT_EQ(wide.size(), 3u);  // a surrogate pair and "A"
  EXPECT_EQ(Utf16ToBig5(wide),
            "\xFF"
            "A");
  EXPECT_EQ(Utf16ToUtf8(u"\xD800"), "\xEF\xBF\xBD");  // a lone surrogate
}

}  // namespace
}  // namespace vyr
