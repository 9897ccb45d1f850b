// A failure that escapes a command is shown and the program goes on.
#include <gtest/gtest.h>

#include "mainwindow/ui/ProgramApplication.h"
#include "platform/db/DbError.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class ProgramApplicationTest : public test::ProgramTest {};

TEST_F(ProgramApplicationTest, AnEscapedFailureIsShownAndTheEventCountsAsNotTaken) {
  EXPECT_TRUE(DeliverShowingFailures([] { return true; }));
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_FALSE(DeliverShowingFailures(
      []() -> bool { throw DbError(DbErrorKind::General, 1146, "Table does not exist.\nFileBak"); }));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("程式發生錯誤"), std::string::npos);
  EXPECT_NE(ui->Texts()[0].find("FileBak"), std::string::npos);
}

}  // namespace
}  // namespace vyr
