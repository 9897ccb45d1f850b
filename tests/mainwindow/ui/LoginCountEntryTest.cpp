// The logins of a fresh installation, which has no site code: each login
// through the login dialog is counted in LoginSNo under the empty code, and
// "員工登入統計" shows the count.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include <string>

#include "common/Global.h"
#include "mainwindow/ui/FirstStartFixture.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/db/Query.h"
#include "platform/text/Trim.h"
#include "shell/loginstats/ui/LoginSNoFrm.h"

namespace vyr {
namespace {

class LoginCountEntryTest : public test::FirstStartTest {};

// StartAndLogIn makes the first login, and the logout followed by MenuLogin makes the second. Both
// belong to the same user, so the statistics must hold one row with Times 2 rather than two rows
// with 1.
TEST_F(LoginCountEntryTest, TwoLoginsOfADayShowAsOneRowCountingTwo) {
  TVYRFrm window;
  StartAndLogIn(window);
  if (HasFatalFailure()) return;
  // The precondition of the whole test: with a site code set, the logins would not be counted
  // under the empty one.
  ASSERT_TRUE(Trim(Global.Settings.Text("SiteCode")).empty());
  Trigger(window, "MenuLogout");
  // Prepared before MenuLogin is triggered, so that the answer is ready when the login dialog
  // asks.
  LogInWhenAsked(window, "TopVYR", "30274615");
  Trigger(window, "MenuLogin");
  QApplication::processEvents();
  ASSERT_TRUE(Global.LoggedIn);

  struct Shown {
    bool Opened = false;
    int Rows = 0;
    std::string User, Serial;
    std::int64_t Times = 0;
    int SummaryLines = 0;
  } shown;
  // The values are copied into shown while the form is open, since it is closed before the
  // expectations run.
  QTimer::singleShot(0, [&shown] {
    auto* form = dynamic_cast<TLoginSNoFrm*>(QApplication::activeModalWidget());
    if (form == nullptr) return;
    shown.Opened = true;
    Query& rows = form->Rows();
    for (rows.First(); !rows.Eof(); rows.Next()) ++shown.Rows;
    // Counting left the cursor past the last row, so it goes back before the fields are read.
    rows.First();
    if (shown.Rows > 0) {
      shown.User = rows.FieldByName("OPName").AsString();
      shown.Serial = rows.FieldByName("SerialNo").AsString();
      shown.Times = rows.FieldByName("Times").AsInteger();
    }
    shown.SummaryLines = form->SumaryLBox->count();
    form->close();
  });
  Trigger(window, "MenuLoginSNo");
  ASSERT_TRUE(shown.Opened);
  EXPECT_EQ(shown.Rows, 1);
  EXPECT_EQ(shown.User, Global.OPName);
  EXPECT_EQ(shown.Serial, "");
  EXPECT_EQ(shown.Times, 2);
  EXPECT_EQ(shown.SummaryLines, 1) << "one workstation that day";
}

}  // namespace
}  // namespace vyr
