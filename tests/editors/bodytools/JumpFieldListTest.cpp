/*
 * Checks that a jump line opens with its field number padded to three places and that the number
 * reads back; a field name without one counts as 0.
 */
#include "editors/bodytools/JumpFieldList.h"

#include <gtest/gtest.h>

namespace vyr {
namespace {

TEST(JumpFieldList, LinesCarryTheFieldNumberRightAlignedAndReadBack) {
  const struct {
    const char* field;
    const char* title;
    const char* line;
    int number;
  } cases[] = {
      {"F12", "Caption", " 12. Caption", 12},
      {"F7", "X", "  7. X", 7},
      {"F120", "Y", "120. Y", 120},
      {"NAME", "Z", "  0. Z", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JumpFieldLine(c.field, c.title), c.line);
    EXPECT_EQ(JumpFieldNumber(c.line), c.number);
  }
}

}  // namespace
}  // namespace vyr
