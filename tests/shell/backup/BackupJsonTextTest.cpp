/*
 * Checks the text layer of the backup files: escaping and unescaping, splitting a line into
 * tokens, folding a value onto one line, and bytes as digits. Big5 text needs care throughout,
 * because the second byte of a character can equal a backslash.
 */
#include "shell/backup/BackupJsonText.h"

#include <gtest/gtest.h>

namespace vyr {
namespace {

TEST(BackupJsonTextTest, EscapingKeepsTheTrailBytesOfChineseCharacters) {
  // 許 is B3 5C: its trail byte is a backslash and must not be doubled.
  EXPECT_EQ(EscapeJSONText("\xB3\x5C\"a/b\\"), "\xB3\x5C\\\"a\\/b\\\\");
  EXPECT_EQ(EscapeJSONText("plain"), "plain");
  // An escaped quote becomes a doubled one, which TakeJSONToken later reads as a single quote. The
  // escaped CR LF turns into real bytes, while \t and the lone backslash at the end stay as they
  // are.
  EXPECT_EQ(UnescapeJSONLine("\xB3\x5C\\\"x\\/\\\\\\r\\n\\t\\", true), "\xB3\x5C\"\"x/\\\r\n\\t\\");
}

TEST(BackupJsonTextTest, TokensOfAValuesLine) {
  std::string line = "\"a, b\", 12, null, \"\", \"say \"\"hi\"\"\", \"\xB3\x5C\"";
  EXPECT_EQ(TakeJSONToken(line, ',', true), "a, b");
  EXPECT_EQ(TakeJSONToken(line, ',', true), "12");
  // With true a bare null is no value, unlike the quoted empty text after it; with false, as at
  // the end of this test, it is the plain word.
  EXPECT_EQ(TakeJSONToken(line, ',', true), std::nullopt);
  EXPECT_EQ(TakeJSONToken(line, ',', true), "");
  EXPECT_EQ(TakeJSONToken(line, ',', true), "say \"hi\"");
  EXPECT_EQ(TakeJSONToken(line, ',', true), "\xB3\x5C");
  EXPECT_TRUE(line.empty());

  std::string member = "\"TableName\": \"FileMgr\",";
  EXPECT_EQ(TakeJSONToken(member, ':', false), "TableName");
  EXPECT_EQ(TakeJSONToken(member, ',', false), "FileMgr");
  std::string bare = "null";
  EXPECT_EQ(TakeJSONToken(bare, ',', false), "null");
}

TEST(BackupJsonTextTest, TextValuesKeepLineBreaksAsEscapes) {
  // The break at the end is dropped and the tab becomes a space.
  EXPECT_EQ(PrepareBackupText("a\r\nb\tc\r\n"), "a\\r\\nb c");
  EXPECT_EQ(PrepareBackupText("one\ntwo"), "one two");  // no CR LF: one line
  EXPECT_EQ(PrepareBackupText("x\xB3"), "x ");          // a lead byte without its trail byte
}

TEST(BackupJsonTextTest, BytesTravelAsHexadecimalDigits) {
  const std::string bytes("\x00\x5C\xFF", 3);
  EXPECT_EQ(EncodeHexValue(bytes), "Hex$005CFF");
  EXPECT_EQ(DecodeHexValue("Hex$005CFF"), bytes);
  EXPECT_EQ(DecodeHexValue("Hex$00ZZ"), "Hex$00ZZ");
  EXPECT_EQ(DecodeHexValue("plain"), "plain");
}

}  // namespace
}  // namespace vyr
