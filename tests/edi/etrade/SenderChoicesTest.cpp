#include "edi/etrade/SenderChoices.h"

#include <gtest/gtest.h>

#include "platform/text/TextCodec.h"

namespace vyr::test {
namespace {

using namespace literals;

TEST(SenderChoices, CheckingABoxUnchecksTheRestOfTheGroup) {
  EXPECT_EQ(BoxesToUncheck("A201CBox", {"A401CBox", "A201CBox", "PureSumCBox", "HVMRPolicyCBox"}),
            (std::vector<std::string>{"A401CBox", "HVMRPolicyCBox"}));
  EXPECT_TRUE(BoxesToUncheck("PureSumCBox", {"A401CBox"}).empty());
  EXPECT_EQ(ExclusiveKindBoxes().size(), 19u);
}

TEST(SenderChoices, SendButtonAfterTheSettings) {
  struct Case {
    SendButtonInput Input;
    bool Enabled;
    const char* Caption;  // UTF-8
  } cases[] = {
      // One VAN account: a disabled button follows the data file.
      {{.VanAccounts = 1, .HasData = true}, true, "傳 輸 (&O)"},
      {{.VanAccounts = 1, .WasEnabled = true}, true, ""},
      {{.DoSeaCargo = true, .SeaCargoByVYR = true, .HasData = true}, true, "傳 輸 (&O)"},
      // No account, the program's own link and no partner format: nothing to send with.
      {{.OwnLink = true, .HasData = true}, false, "沒有帳號"},
      {{.DoKOVAPolicy = true, .OwnLink = true}, true, "傳 輸 (&O)"},
      {{.HasData = true}, true, "傳 輸 (&O)"},
  };
  for (const Case& c : cases) {
    const SendButtonState state = ChooseSendButton(c.Input);
    EXPECT_EQ(state.Enabled, c.Enabled) << c.Caption;
    EXPECT_EQ(Big5ToUtf8(state.Caption), c.Caption);
  }
}

}  // namespace
}  // namespace vyr::test
