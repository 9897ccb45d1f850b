/*
 * Drives the login, password change and accounts dialogs as real Qt widgets over a VYRPSW table in
 * either engine. Controls are found by object name and filled with key clicks, and then a handler
 * is called or a key or button pressed. The outcome is read from the dialog's result, from Global,
 * from the texts the scripted ui recorded and from the stored rows. Global.LoginID or the command
 * line has to be set before a dialog is created or shown, as it decides whose account is used.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <cstdlib>
#include <filesystem>

#include "common/datafile/CurrentDataFile.h"
#include "common/system/SessionPassword.h"
#include "formats/datasave/DataSaveServices.h"
#include "platform/text/TextCodec.h"
#include "shell/users/UserRows.h"
#include "shell/users/UserTableFixture.h"
#include "shell/users/ui/ChangePSWFrm.h"
#include "shell/users/ui/LoginFrm.h"
#include "shell/users/ui/SetIDFrm.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

class UserFormsTest : public test::UserTableTest {
 protected:
  void SetUp() override {
    UserTableTest::SetUp();
    if (IsSkipped()) return;
    // By id JOHN comes first and MARY last, which the tests that call First and Last rely on. Only
    // MARY may use help, so a right carried over from her row would show.
    AddUser({"MARY", "m1", "Mary"}, [](Table& users) { users.FieldByName("CanHelp").SetAsBoolean(true); });
    AddUser({"JOHN", "j2", "John"});
  }
  template <typename W>
  static W* Control(QWidget& form, const char* name) {
    // Both the object name and the widget type must match. ASSERT cannot be used in a function
    // that returns a value, so a missing control is reported here and null goes back to the
    // caller.
    W* widget = form.findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  // Sends real key events after clearing the box, so the form reacts as it does to a user. With an
  // empty string no key is sent and the clearing alone is the edit.
  static void Type(QLineEdit* edit, const char* utf8) {
    edit->clear();
    QTest::keyClicks(edit, QString::fromUtf8(utf8));
  }
  // The texts shown after the first `before` ones.
  std::vector<std::string> TextsSince(std::size_t before) const {
    // Copied once, so that both iterators below belong to the same vector. The start is limited to
    // its size, so a `before` beyond the end gives an empty result.
    const std::vector<std::string> texts = ui->Texts();
    return {texts.begin() + static_cast<std::ptrdiff_t>(std::min(before, texts.size())), texts.end()};
  }
  // Returns "?" when no row has the id, which keeps a missing account apart from one with an empty
  // name.
  std::string OPNameOf(const std::string& id) {
    Table users("VYRPSW");
    users.Open();
    return users.Locate("ID", {Variant(id)}) ? users.FieldByName("OPName").AsString() : "?";
  }
};

TEST_P(UserFormsTest, TheLoginDialogChecksTheTypedIdAndPassword) {
  TLoginFrm form;
  EXPECT_FALSE(form.LoginDone);
  Type(Control<QLineEdit>(form, "LoginIDEdit"), "MARY");
  Type(Control<QLineEdit>(form, "PasswordEdit"), "wrong");
  // The reply has to be waiting before CheckLogin is called, because the call runs to its end
  // without returning to the test.
  ui->Answer(mrYes);
  EXPECT_FALSE(form.CheckLogin());
  EXPECT_TRUE(Control<QLineEdit>(form, "PasswordEdit")->text().isEmpty()) << "emptied for another try";
  EXPECT_NE(SessionPassword(), "wrong") << "a refused password is not kept";
  // The id box still holds MARY after the refusal, so only the password is typed again.
  Type(Control<QLineEdit>(form, "PasswordEdit"), "m1");
  EXPECT_TRUE(form.CheckLogin());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(Global.OPName, "Mary");
  // The right was set on MARY's row in SetUp, so the login loads the rights along with the name.
  EXPECT_TRUE(Global.CanHelp);
  // The password of the login stays in memory for the session, for the
  // settings that default to it.
  EXPECT_EQ(SessionPassword(), "m1");
}

// The login covers the screen with its panel centred across it and has no
// OK or Cancel button: Enter in the id box goes on to the password, Enter
// there logs in, Esc gives up.
TEST_P(UserFormsTest, TheLoginDialogCoversTheScreenAndAnswersEnterInItsBoxes) {
  TLoginFrm form;
  form.show();
  // Lets the pending show and layout events run; the geometry read below is not settled before
  // that.
  QApplication::processEvents();
  EXPECT_TRUE(form.windowState() & Qt::WindowFullScreen);
  EXPECT_EQ(form.geometry(), form.screen()->geometry());
  auto* panel = Control<QWidget>(form, "BigPanel");
  const int left = panel->geometry().left();
  // QRect::right() is the last pixel inside the rectangle, hence the extra 1. In a form 800 wide,
  // a panel at 100 with width 600 has right() 699, and 800 - 699 - 1 gives the same 100 as on the
  // left. The check allows 2 pixels for rounding.
  const int right = form.width() - panel->geometry().right() - 1;
  EXPECT_LE(std::abs(left - right), 2) << left << " " << right;
  EXPECT_TRUE(form.findChildren<QPushButton*>().isEmpty());
  EXPECT_GE(Control<QLineEdit>(form, "LoginIDEdit")->font().pixelSize(), 16);
  EXPECT_FALSE(Control<QLabel>(form, "DaysLabel1")->isVisible()) << "no password ageing: no room kept";

  QLineEdit* id = Control<QLineEdit>(form, "LoginIDEdit");
  QLineEdit* password = Control<QLineEdit>(form, "PasswordEdit");
  Type(id, "MARY");
  id->setFocus();
  QTest::keyClick(id, Qt::Key_Return);
  // The form's focusWidget() gives its own focused child even when the window is not the active
  // one, so this works without a window manager.
  EXPECT_EQ(form.focusWidget(), password);
  EXPECT_TRUE(form.isVisible()) << "Enter in the id box checks nothing yet";
  Type(password, "m1");
  QTest::keyClick(password, Qt::Key_Return);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(Global.OPName, "Mary");
  EXPECT_TRUE(ui->Messages().empty());

  TLoginFrm cancelled;
  cancelled.show();
  QTest::keyClick(&cancelled, Qt::Key_Escape);
  // Rejected is also the result of a dialog nobody has answered, so it is the visibility check
  // below that shows Esc closed it.
  EXPECT_EQ(cancelled.result(), QDialog::Rejected);
  EXPECT_FALSE(cancelled.isVisible());
}

TEST_P(UserFormsTest, FromTheCommandLineTheLoginRunsAtCreation) {
  // The login runs inside the constructor, so the command line has to be filled in first.
  Global.CommandLine.ID = "JOHN";
  Global.CommandLine.Password = "j2";
  TLoginFrm form;
  EXPECT_TRUE(form.LoginDone);
  EXPECT_EQ(Global.LoginID, "JOHN");
  EXPECT_TRUE(Global.CommandLine.Password.empty()) << "the password is not kept";
  Global.CommandLine.Password = "bad";
  TLoginFrm refused;
  // A refused command-line login is silent: LoginDone stays false and no message is shown.
  EXPECT_FALSE(refused.LoginDone);
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_P(UserFormsTest, ThePasswordChangeWritesOnlyOnOk) {
  Global.LoginID = "MARY";
  Global.OPName = "Mary";
  {
    TChangePSWFrm form;
    form.show();
    EXPECT_EQ(Control<QLabel>(form, "LoginIDLabel")->text(), QString::fromUtf8("使用者帳號：MARY"));
    // The three boxes are filled in correctly, so Cancel is the only reason why the stored
    // password stays as it was.
    Type(Control<QLineEdit>(form, "OldPSWEdit"), "m1");
    Type(Control<QLineEdit>(form, "PasswordEdit"), "fresh one");
    Type(Control<QLineEdit>(form, "ConfirmEdit"), "fresh one");
    form.CancelBtnClick();
  }
  EXPECT_TRUE(PasswordMatches(StoredOf("MARY"), "m1"));
  TChangePSWFrm form;
  // Without UserID the dialog serves the logged-in user, as the first form did. Setting it before
  // show() makes the dialog work on JOHN while MARY stays logged in.
  form.UserID = "JOHN";
  form.show();
  EXPECT_TRUE(form.windowTitle().endsWith(QString::fromUtf8("  使用者：John")));
  Type(Control<QLineEdit>(form, "OldPSWEdit"), "j2");
  Type(Control<QLineEdit>(form, "PasswordEdit"), "fresh one");
  Type(Control<QLineEdit>(form, "ConfirmEdit"), "fresh one");
  form.OkBtnClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(ui->Texts().back(), "密碼更改成功。");
  EXPECT_TRUE(PasswordMatches(StoredOf("JOHN"), "fresh one"));
}

TEST_P(UserFormsTest, TheAccountsDialogSavesOnPostAndDropsOnCancel) {
  Global.LoginID = "MARY";
  TSetIDFrm form;
  form.show();
  auto* name = Control<QLineEdit>(form, "OPNameDBEdit");
  EXPECT_EQ(name->text(), "Mary") << "opens on the logged-in user's row";
  // The box shows a marker and not the password, since a hash cannot be turned back into text.
  EXPECT_EQ(Control<QLineEdit>(form, "PSW1Edit")->text(), "Unchange");
  EXPECT_TRUE(Control<QCheckBox>(form, "CanHelpCBox")->isChecked());

  Type(name, "Mary Cancelled");
  form.CancelRow();
  EXPECT_EQ(OPNameOf("MARY"), "Mary");
  EXPECT_EQ(name->text(), "Mary");

  Type(name, "Mary Lee");
  Control<QCheckBox>(form, "CanAgentCBox")->click();
  ASSERT_TRUE(form.PostRow());
  EXPECT_EQ(OPNameOf("MARY"), "Mary Lee");
  // The password boxes were left alone, so the marker in them must not be taken for a new
  // password.
  EXPECT_TRUE(PasswordMatches(StoredOf("MARY"), "m1"));

  form.InsertRow();
  EXPECT_EQ(Control<QLineEdit>(form, "PSW1Edit")->text(), "Uninput");
  Type(Control<QLineEdit>(form, "IDDBEdit"), "KATE");
  Type(Control<QLineEdit>(form, "OPNameDBEdit"), "Kate");
  // Typing does not move the focus, so the enter and exit handlers are called by hand in the order
  // a user would trigger them. Leaving the first box is what brings up the second.
  form.PSW1EditEnter();
  Type(Control<QLineEdit>(form, "PSW1Edit"), "kate pass");
  form.PSW1EditExit();
  EXPECT_FALSE(Control<QLineEdit>(form, "PSW2Edit")->isHidden());
  form.PSW2EditEnter();
  Type(Control<QLineEdit>(form, "PSW2Edit"), "kate pass");
  form.PSW2EditExit();
  // Puts the focus somewhere other than the name box, so the check after the save proves that
  // PostRow moved it.
  Control<QLineEdit>(form, "PSW1Edit")->setFocus();
  ASSERT_TRUE(form.PostRow());
  EXPECT_TRUE(PasswordMatches(StoredOf("KATE"), "kate pass"));
  EXPECT_EQ(form.focusWidget(), Control<QLineEdit>(form, "OPNameDBEdit")) << "after a save";
  EXPECT_TRUE(form.FormCloseQuery());
  form.close();
}

// A row the grid appends is a new account as one the navigator inserts: the
// new-account rights, the "Uninput" boxes, the focus in the name box, and no
// save without a password.
TEST_P(UserFormsTest, DownOnTheGridsLastRowStartsANewAccount) {
  Global.LoginID = "MARY";
  TSetIDFrm form;
  form.show();
  // Down appends a row only from the last one, so the cursor goes there first.
  form.Last();
  auto* grid = Control<QWidget>(form, "VYRPSWDBGrid");
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Down);
  auto* name = Control<QLineEdit>(form, "OPNameDBEdit");
  EXPECT_EQ(name->text(), "");
  EXPECT_EQ(Control<QLineEdit>(form, "PSW1Edit")->text(), "Uninput");
  EXPECT_TRUE(Control<QCheckBox>(form, "CanPrintDBCBox")->isChecked());
  // The row just left is MARY's, which has this right, so the box must have been set anew for the
  // new account.
  EXPECT_FALSE(Control<QCheckBox>(form, "CanHelpCBox")->isChecked());
  EXPECT_EQ(form.focusWidget(), name);
  Type(Control<QLineEdit>(form, "IDDBEdit"), "KATE");
  Type(name, "Kate");
  EXPECT_FALSE(form.PostRow());
  EXPECT_EQ(ui->Texts().back(), "沒有輸入密碼 !");
  EXPECT_EQ(OPNameOf("KATE"), "?");
  // The refused row is still pending and is dropped before the form goes.
  form.CancelRow();
}

// However the row is left, by the grid or by the navigator, it is saved
// through the same checks: a new account without a password is refused and
// stays in the dialog, a name emptied on a saved row cancels the edit.
TEST_P(UserFormsTest, LeavingARowByTheGridOrTheNavigatorRunsTheSaveChecks) {
  enum class Row { NewWithoutPassword, SavedWithEmptyName };
  struct Case {
    Row row;
    const char* leave;  // "Up", "Down" or a navigator button
  };
  // The table is filled once, before the loop. The cases can share it because none of them may
  // change a stored row: the new account is refused and the emptied name is undone.
  for (const Case& c : {Case{Row::NewWithoutPassword, "Up"}, Case{Row::NewWithoutPassword, "NavFirst"},
                        Case{Row::NewWithoutPassword, "NavPrior"}, Case{Row::SavedWithEmptyName, "Down"},
                        Case{Row::SavedWithEmptyName, "NavLast"}}) {
    SCOPED_TRACE(c.leave);
    Global.LoginID = "MARY";
    TSetIDFrm form;
    form.show();
    auto* grid = Control<QWidget>(form, "VYRPSWDBGrid");
    auto* name = Control<QLineEdit>(form, "OPNameDBEdit");
    if (c.row == Row::NewWithoutPassword) {
      form.Last();
      grid->setFocus();
      QTest::keyClick(grid, Qt::Key_Down);
      Type(Control<QLineEdit>(form, "IDDBEdit"), "KATE");
      Type(name, "Kate");
    } else {
      // JOHN is the first of two rows, so both Down and NavLast have another row to go to.
      form.First();
      Type(name, "");
    }
    // Counted right before the row is left, so that messages from the preparation or an earlier
    // case are not included.
    const std::size_t before = ui->Texts().size();
    if (std::string(c.leave).rfind("Nav", 0) == 0) {
      Control<QAbstractButton>(form, c.leave)->click();
    } else {
      grid->setFocus();
      QTest::keyClick(grid, std::string(c.leave) == "Up" ? Qt::Key_Up : Qt::Key_Down);
    }
    if (c.row == Row::NewWithoutPassword) {
      // The whole list is compared, so a second refusal for the same move would fail too.
      EXPECT_EQ(TextsSince(before), std::vector<std::string>{"沒有輸入密碼 !"});
      EXPECT_EQ(OPNameOf("KATE"), "?");
      EXPECT_EQ(form.Accounts().Users().State(), DataSetState::Insert) << "the new row stays to be completed";
      EXPECT_EQ(name->text(), "Kate");
      // The focus goes to the box that still has to be filled in.
      EXPECT_EQ(form.focusWidget(), Control<QLineEdit>(form, "PSW1Edit"));
      // Closing with the row still pending would raise the refusal once more.
      form.CancelRow();
    } else {
      EXPECT_TRUE(TextsSince(before).empty());
      EXPECT_EQ(form.Accounts().Users().State(), DataSetState::Browse);
      // The emptied name was on JOHN's row; it must come back, and the move must not write it to
      // the neighbour either.
      EXPECT_EQ(OPNameOf("JOHN"), "John");
      EXPECT_EQ(OPNameOf("MARY"), "Mary");
    }
    form.close();
  }
}

// Closing on a new row without a password says so once, and the row goes.
TEST_P(UserFormsTest, ClosingOnANewRowWithoutAPasswordRefusesItOnce) {
  Global.LoginID = "MARY";
  TSetIDFrm form;
  form.show();
  form.InsertRow();
  Type(Control<QLineEdit>(form, "IDDBEdit"), "KATE");
  Type(Control<QLineEdit>(form, "OPNameDBEdit"), "Kate");
  const std::size_t before = ui->Texts().size();
  // Closing first tries to post the row, which is refused, and then goes ahead without it. The
  // single text shows that the attempt is not repeated on the way out.
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(TextsSince(before), std::vector<std::string>{"沒有輸入密碼 !"});
  EXPECT_EQ(OPNameOf("KATE"), "?");
}

// Esc closes as the window button does: a pending edit is posted first.
TEST_P(UserFormsTest, EscClosesTheAccountsDialogThroughItsCloseSteps) {
  Global.LoginID = "MARY";
  TSetIDFrm form;
  form.show();
  Type(Control<QLineEdit>(form, "OPNameDBEdit"), "Mary Esc");
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(OPNameOf("MARY"), "Mary Esc");
}

// Closing the dialog applies the user's own defaults again. The data file
// open with unsaved edits in its work folder stays as it is, also when the
// defaults remembered at start-up named another file; only a file the
// user's settings now name in its place is read instead.
TEST_P(UserFormsTest, ClosingTheAccountsDialogKeepsTheOpenDataFileUnlessTheUserNamedAnother) {
  test::ScopedHooks hooks;
  std::vector<std::string> reads;
  hooks.Install(&DataSaveServices::MakeWorkTables, [](const std::string&, bool, bool) { return true; });
  // The reader is replaced by one that notes the path and reports success, so the test sees which
  // file would be opened without needing real content.
  hooks.Install(&DataSaveServices::ReadDBDFile,
                [&reads](const std::string& path, const std::string&, bool, bool) {
                  reads.push_back(path);
                  return true;
                });
  Global.PasswordSystem = Global.UserTableExists = true;
  Global.LoginID = "MARY";
  Global.WorkDataPath = Folder() + "work/";
  std::filesystem::create_directories(FolderPath() / "work");
  // The loaded form and the one the settings name are the same, so no form has to be loaded and
  // only the data file is in question.
  Global.LoadedMasterFormPath = Global.MasterFormFile = Folder() + "VYRI1.DBT";
  const std::string open = Folder() + "E001.DBD";
  WriteFile("E002.DBD", "");
  struct Case {
    std::string Named;  // what the user's settings are changed to name while the dialog is open
    std::string OpenAfter;
    std::vector<std::string> Reads;
  };
  // The order matters, because the Option text written by one case stays in the table. The case
  // with no name must come first, while MARY has no settings of her own. "e001" is the open file
  // by its bare name in another case, and "E002" resolves through DefaultDataPath to the one file
  // that is read.
  for (const Case& c : {Case{"", open, {}}, Case{open, open, {}}, Case{"e001", open, {}},
                        Case{"E002", Folder() + "E002.DBD", {Folder() + "E002.DBD"}}}) {
    // The last case changes the open file and empties the work folder, so the starting state is
    // built again for each round.
    SetCurrentDBDFile(open);
    Global.LastLoadedName = "E001";
    Global.CurrentDataFolder = Folder();
    // Stands for the default remembered at start-up. It is never the open file, so falling back to
    // it would show up in OpenAfter and Reads.
    Global.DefaultDataName = Folder() + "START.DBD";
    WriteFile("work/Entry.db", "unsaved edits");
    reads.clear();
    TSetIDFrm form;
    form.show();
    if (!c.Named.empty()) {
      // Written through a table of its own while the dialog is open, so closing has to read the
      // settings from the database again.
      Table users("VYRPSW");
      users.Open();
      ASSERT_TRUE(users.Locate("ID", {Variant("MARY")}));
      users.Edit();
      users.FieldByName("Option").SetAsString("[Default]\r\nDefaultTable=" + Global.MasterFormFile +
                                              "\r\nDefaultDataPath=" + Folder() +
                                              "\r\nDefaultDataName=" + c.Named + "\r\n");
      users.Post();
    }
    form.close();
    const bool kept = c.OpenAfter == open;
    // The work file holds the unsaved edits: it must survive while the same file stays open and go
    // when another one takes its place.
    EXPECT_EQ(std::filesystem::exists(FolderPath() / "work" / "Entry.db"), kept) << c.Named;
    EXPECT_EQ(Global.OpenDataPath, c.OpenAfter) << c.Named;
    EXPECT_EQ(reads, c.Reads) << c.Named;
    EXPECT_FALSE(std::filesystem::exists(FolderPath() / "work" / "VYRTemp.INI"));
  }
  EXPECT_TRUE(ui->Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, UserFormsTest, ::testing::Values("SQLite", "MariaDB"), test::EngineName);

}  // namespace
}  // namespace vyr
