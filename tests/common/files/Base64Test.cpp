/*
 * Checks Base64 encoding and decoding of byte strings and the encoding of whole files into a
 * single line. Text and bytes are compared both ways, including zero bytes, and a missing file has
 * to throw.
 */
#include "common/files/Base64.h"

#include <gtest/gtest.h>

#include "platform/system/AtomicFile.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

using namespace std::string_literals;

class Base64Test : public ProgramTest {};

TEST_F(Base64Test, FilesAsOneLine) {
  struct Case {
    std::string Bytes, Text;
  } const cases[] = {
      {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
      {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xFF\xFE\x00\x3F"s, "//4APw=="},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeBase64(c.Bytes), c.Text);
    std::string decoded;
    EXPECT_TRUE(DecodeBase64(c.Text, decoded)) << c.Text;
    EXPECT_EQ(decoded, c.Bytes);
  }
  std::string decoded;
  EXPECT_TRUE(DecodeBase64("Zm9v\r\nYg==", decoded));  // line breaks are passed over
  EXPECT_EQ(decoded, "foob");
  // An incomplete group, a foreign character, data after the padding, and too much padding.
  for (const char* bad : {"Zm9", "Zm9v|Yg==", "Zg==Zg==", "Z==="})
    EXPECT_FALSE(DecodeBase64(bad, decoded)) << bad;
  WriteFileAtomically(Folder() + "a.pdf", std::string(100, '\xFB'));
  const std::string text = FileToBase64(Folder() + "a.pdf");
  // 33 groups of three bytes give 132 characters, and the last byte a padded group of 4.
  EXPECT_EQ(text.size(), 136u);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_THROW(FileToBase64(Folder() + "none.pdf"), std::runtime_error);
}

}  // namespace
}  // namespace vyr::test
