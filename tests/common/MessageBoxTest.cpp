/*
 * Checks that message boxes go through the user interface port and that Enter and Escape pick the
 * right button. The fixture's ui takes queued answers and records each box shown.
 */
#include "common/MessageBox.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class MessageBoxTest : public test::ProgramTest {};

TEST_F(MessageBoxTest, ShowsTheTextThroughThePortAndReturnsTheAnswer) {
  ui->Answer(mrNo);
  EXPECT_EQ(ShowMessageBox("要存檔嗎 ?"_b5, mtConfirmation, mbYes | mbNo), mrNo);
  // No answer is queued for this box, and it returns mrOk.
  EXPECT_EQ(ShowMessageBox("完成"_b5), mrOk);
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_EQ(ui->Messages()[0].Text, "要存檔嗎 ?");
  EXPECT_EQ(ui->Messages()[0].DialogType, mtConfirmation);
  EXPECT_EQ(ui->Messages()[1].Buttons, mbOK);
}

TEST_F(MessageBoxTest, MainlandModeConvertsTheText) {
  InstallMainlandConversion([](std::string_view text) { return "[" + std::string(text) + "]"; });
  ShowMessageBox("A");
  Global.LocaleCountryCode = "86";
  ShowMessageBox("B");
  InstallMainlandConversion(nullptr);
  // The country code is still "86", but without a converter the text passes unchanged.
  ShowMessageBox("C");
  EXPECT_EQ(ui->Texts(), (std::vector<std::string>{"A", "[B]", "C"}));
}

TEST(MessageAnswerTest, DefaultAndEscapeAnswers) {
  struct Case {
    std::uint16_t buttons;
    int enter;
    int escape;
  };
  // Enter prefers OK, then Yes, then Cancel, so OK wins even where Yes is offered. Escape takes
  // Cancel, then No, and falls back to OK.
  const Case cases[] = {
      {mbOK, mrOk, mrOk},
      {mbYes | mbNo, mrYes, mrNo},
      {mbYes | mbNo | mbCancel, mrYes, mrCancel},
      {mbOK | mbCancel, mrOk, mrCancel},
      {mbYes | mbOK | mbCancel, mrOk, mrCancel},
      {mbCancel | mbIgnore, mrCancel, mrCancel},
      {mbOK | mbIgnore, mrOk, mrOk},
      {mbYes | mbNo | mbNoToAll | mbYesToAll, mrYes, mrNo},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DefaultAnswer(c.buttons), c.enter) << c.buttons;
    EXPECT_EQ(EscapeAnswer(c.buttons), c.escape) << c.buttons;
  }
}

}  // namespace
}  // namespace vyr
