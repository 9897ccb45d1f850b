/*
 * Checks that a table name in another letter case is turned into its listed spelling, an unknown
 * name comes back unchanged, and the list has no names differing only in case.
 */
#include "formats/tablenames/TableNames.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/text/Big5.h"

namespace vyr {
namespace {

TEST(TableNamesTest, NamesComeBackInTheirCanonicalCase) {
  EXPECT_EQ(CanonicalTableName("filemgr"), "FileMgr");
  EXPECT_EQ(CanonicalTableName("VYRPSW"), "VYRPSW");
  EXPECT_EQ(CanonicalTableName("ETRADE1"), "eTrade1");
  EXPECT_EQ(CanonicalTableName("NotATable"), "NotATable");
  EXPECT_EQ(CanonicalTableName(""), "");
}

TEST(TableNamesTest, NoTwoNamesDifferOnlyInCase) {
  std::set<std::string> upper;
  for (const std::string_view name : ProgramTableNames()) upper.insert(Big5UpperCase(name));
  // Names equal in upper case would merge in the set and make it smaller.
  EXPECT_EQ(upper.size(), ProgramTableNames().size());
  EXPECT_EQ(ProgramTableNames().size(), 702u);
}

}  // namespace
}  // namespace vyr
