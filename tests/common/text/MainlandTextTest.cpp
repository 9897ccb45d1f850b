#include "common/text/MainlandText.h"

#include <gtest/gtest.h>

namespace vyr {
namespace {

TEST(MainlandTextTest, TraditionalBecomesSimplified) {
  EXPECT_EQ(SimplifiedForMainland("資料庫伺服器"), "资料库伺服器");
  EXPECT_EQ(SimplifiedForMainland("打印機 OK 123"), "打印机 OK 123");
  EXPECT_EQ(SimplifiedForMainland("简体"), "简体");
  EXPECT_EQ(SimplifiedForMainland(""), "");
}

TEST(MainlandTextTest, KeepsCharactersWhoseSimplifiedFormGb2312Lacks) {
  // 鎷 simplifies to 𬭤 (outside GB2312): it stays; 鐵 becomes 铁.
  EXPECT_EQ(SimplifiedForMainland("鎷鐵"), "鎷铁");
  // Private-use and raw-byte code points pass through.
  EXPECT_EQ(SimplifiedForMainland("\xEE\x80\x80\xF3\xB0\x82\x80"), "\xEE\x80\x80\xF3\xB0\x82\x80");
}

}  // namespace
}  // namespace vyr
