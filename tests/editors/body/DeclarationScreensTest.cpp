// The declaration-style screens' rules that need no window: the check of
// the declaration form and the titles of the export screen's price columns.
#include <gtest/gtest.h>

#include "common/Global.h"
#include "editors/body/DeclarationScreens.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class DeclarationScreensTest : public test::ProgramTest {};

TEST_F(DeclarationScreensTest, TheDeclarationFormMustBeOnTheMasterForm) {
  struct Case {
    int af00;
    std::vector<int> forms;
    const char* problem;
  } cases[] = {
      {16000, {11200, 16000}, ""},
      {16000, {}, "主表單檔沒有定義表身 !"},
      {0, {11200}, "沒有定義報單表單 !"},
      {-1, {11200}, "沒有定義報單表單 !"},
      {16000, {11200}, "沒有定義 [16000] 表單 !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.af00);
    EXPECT_EQ(Big5ToUtf8(DeclarationFormProblem(c.af00, c.forms)), c.problem);
  }
  EXPECT_EQ(Big5ToUtf8(DeclarationScreenWarning(DeclarationFormProblem(16000, {11200}))),
            "進入報單式編輯畫面時，\n發現沒有定義 [16000] 表單 !");
}

// With the FOC columns the amount's title has no currency, the FOC price's
// has it; a field the definitions do not name says so.
TEST_F(DeclarationScreensTest, ThePriceColumnsFollowTheFOCSetting) {
  Global.Roles.IV[2] = "F6";
  Global.Roles.IV[4] = "F7";
  Global.Roles.IV[66] = "F44";
  Global.Roles.IV[67] = "F45";
  const std::map<std::string, std::string> names = {
      {"F6", "單價"_b5}, {"F7", "金額"_b5}, {"F44", "FOC單價"_b5}};
  const auto titles = [&names](bool foc) {
    std::vector<std::string> shown;
    for (const DeclarationPriceColumn& column : DeclarationPriceColumns(foc, "USD", names))
      shown.push_back(column.Field + " " + Big5ToUtf8(column.Title));
    return shown;
  };
  EXPECT_EQ(titles(false), (std::vector<std::string>{"F6 單價(USD)", "F7 金額(USD)"}));
  EXPECT_EQ(titles(true), (std::vector<std::string>{"F44 FOC單價(USD)", "F45 找不到名稱"}));
}

}  // namespace
}  // namespace vyr
