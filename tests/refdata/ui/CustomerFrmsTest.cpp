/*
 * Drives the customer form, the contact form and the short name dialog against a small database.
 * The main concern is a change of customer code: firms that refer to the customer must follow it,
 * and a code used by a registered file must not change. The same rules have to hold whether the
 * row is saved by the form, by the grid or by the navigator, so tests make the change in the table
 * and then leave the row in different ways. Other tests cover choosing clerks, read-only use and
 * contacts.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "refdata/RefdataTestSupport.h"
#include "refdata/ui/ContactFrm.h"
#include "refdata/ui/CreateCustomerFrm.h"
#include "refdata/ui/EditCustomerFrm.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

// The two customers play opposite parts. ACME is named by a registered file, so its code is
// locked, while BETA is named by the firm F1, which shows whether a rename was carried through. F1
// and F2 have one contact each, so a contact list that ignores the firm would show two.
class CustomerFrmsTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.CanDBase = true;
    CreateCatalogued(*db, {"Customer", "FileMgr", "TWCO", "VYRPSW", "Contact"});
    Exec("Insert Into `Customer` (`Code`, `CName`, `User`) Values ('ACME', 'Acme', 'Lee')");
    Exec("Insert Into `Customer` (`Code`, `CName`) Values ('BETA', 'Beta')");
    Exec("Insert Into `TWCO` (`Code`, `Customer`) Values ('F1', 'BETA')");
    Table users("VYRPSW");
    users.Open();
    users.Append();
    users.FieldByName("ID").SetAsString("kao");
    users.FieldByName("OPName").SetAsString("Kao");
    users.FieldByName("Supervisor").SetAsBoolean(true);
    users.Post();
    Exec(
        "Insert Into `FileMgr` (`FilePath`, `FileName`, `OPName`, `Customer`) Values ('/d/', 'A.DBD', 'Lee', "
        "'ACME')");
    Exec("Insert Into `Contact` (`Customer`, `Contact`) Values ('F1', 'Wang')");
    Exec("Insert Into `Contact` (`Customer`, `Contact`) Values ('F2', 'Chen')");
  }
  static void Exec(const std::string& sql) {
    Query q;
    q.SetSQL(sql);
    q.ExecSQL();
  }
  // Reads the first firm without a condition, which is enough because the fixture stores just one.
  static std::string FirmCustomer() {
    Query q;
    q.SetSQL("Select `Customer` From `TWCO`");
    q.Open();
    return q.FieldByName("Customer").AsString();
  }
};

TEST_F(CustomerFrmsTest, RenameByTheGridGoesTheGuardedWayToo) {
  TEditCustomerfrm form;
  // The starting code has to be set before the form is shown, as the form moves to that row when
  // it opens.
  form.StartCode = "BETA";
  form.show();
  Table& customers = form.CustomerTable();
  ASSERT_EQ(customers.FieldByName("Code").AsString(), "BETA");
  // Opening gave the row without a plan the default one.
  EXPECT_EQ(customers.FieldByName("ToDoList").AsString().substr(0, 10), "[列印表單]"_b5);
  customers.Edit();
  customers.FieldByName("Code").SetAsString("BETA2");
  // The grid posts by itself when it moves on; the rename still takes the firm along.
  EXPECT_THROW(customers.Post(), DbError);
  EXPECT_EQ(customers.State(), DataSetState::Browse);
  EXPECT_EQ(FirmCustomer(), "BETA2");
  EXPECT_TRUE(form.CustomersChanged);

  // A code a registered file uses stays, with the composed warning.
  ASSERT_TRUE(customers.Locate("Code", {Variant("ACME")}));
  form.CustomerDBGrid->DataChanged();
  customers.Edit();
  customers.FieldByName("Code").SetAsString("ACME2");
  // Unlike the direct post above, the form's own method reports the refusal by its result and a
  // message.
  EXPECT_FALSE(form.PostCustomer());
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_NE(ui->Texts().back().find("現在不能更改這筆資料的客戶簡稱。"), std::string::npos);
  // The refused row is still being edited and must be given up before the form is closed.
  customers.Cancel();
  form.CancelBBtnClick();
}

TEST_F(CustomerFrmsTest, RowsLeftByAGridMoveEndAsTheFormSavesThem) {
  // Up in the grid, or a navigator move, saves the changed row by the
  // form's own steps: a rename silently, an emptied code silently refused,
  // a code in use with its warning only, a duplicate with the form's text.
  const auto other = [](TEditCustomerfrm& form) {
    // The key must lead to another row, so the first row moves down and any other row moves up.
    return form.CustomerTable().RecNo() <= 1 ? Qt::Key_Down : Qt::Key_Up;
  };
  const std::vector<std::pair<const char*, std::function<void(TEditCustomerfrm&)>>> moves = {
      {"grid key", [&other](TEditCustomerfrm& form) { QTest::keyClick(form.CustomerDBGrid, other(form)); }},
      {"navigator", [](TEditCustomerfrm& form) {
         QTest::mouseClick(form.CustomerNavigator->findChild<QAbstractButton*>("NavFirst"), Qt::LeftButton);
       }}};
  int round = 0;
  for (const auto& [how, move] : moves) {
    SCOPED_TRACE(how);
    // Both rounds use one database, so the second starts from the code the first one left: BETA to
    // BETA2, then BETA2 to BETA3.
    const std::string from = round == 0 ? "BETA" : "BETA2";
    const std::string to = round == 0 ? "BETA2" : "BETA3";
    ++round;
    TEditCustomerfrm form;
    form.StartCode = from;
    form.show();
    Table& customers = form.CustomerTable();
    form.CustomerDBGrid->DataChanged();
    form.CustomerDBGrid->setFocus();
    const auto edit = [&](const std::string& code) {
      form.CustomerDBGrid->DataChanged();
      // Edit is called only on a row at rest; a row already being changed just takes the new code.
      if (customers.State() == DataSetState::Browse) customers.Edit();
      customers.FieldByName("Code").SetAsString(code);
    };
    // Silent steps must leave this count unchanged, and a step with a warning must raise it by
    // exactly one.
    size_t shown = ui->Texts().size();

    edit(to);
    move(form);
    EXPECT_EQ(ui->Texts().size(), shown);
    EXPECT_EQ(customers.State(), DataSetState::Browse);
    EXPECT_EQ(FirmCustomer(), to);

    // The move left the renamed row, so it has to be found again under its new code.
    ASSERT_TRUE(customers.Locate("Code", {Variant(to)}));
    edit("");
    move(form);
    EXPECT_EQ(ui->Texts().size(), shown);
    // The refusal shows no text, so the state is the sign of it: the row is kept in editing and
    // not left.
    EXPECT_EQ(customers.State(), DataSetState::Edit);
    customers.Cancel();

    ASSERT_TRUE(customers.Locate("Code", {Variant("ACME")}));
    edit("ACME2");
    move(form);
    ASSERT_EQ(ui->Texts().size(), shown + 1);
    EXPECT_NE(ui->Texts().back().find("現在不能更改這筆資料的客戶簡稱。"), std::string::npos);
    EXPECT_EQ(customers.State(), DataSetState::Edit);
    customers.Cancel();

    ASSERT_TRUE(customers.Locate("Code", {Variant(to)}));
    form.CustomerDBGrid->DataChanged();
    QTest::mouseClick(form.CustomerNavigator->findChild<QAbstractButton*>("NavInsert"), Qt::LeftButton);
    customers.FieldByName("Code").SetAsString("ACME");
    // Counted afresh, because the ACME warning has already added one message.
    shown = ui->Texts().size();
    move(form);
    ASSERT_EQ(ui->Texts().size(), shown + 1);
    EXPECT_EQ(ui->Texts().back(), "這筆資料重複 !");
    // The refused row stays a new row, so its code can still be corrected.
    EXPECT_EQ(customers.State(), DataSetState::Insert);
    customers.Cancel();
    form.CancelBBtnClick();
  }
}

TEST_F(CustomerFrmsTest, ClerksChosenOnTheSecondPanel) {
  TEditCustomerfrm form;
  form.StartCode = "ACME";
  form.show();
  form.UserPanelClick();
  // The clerk panel takes the place of the main one until a choice is made.
  EXPECT_FALSE(form.MainPanel->isVisible());
  EXPECT_EQ(Big5FromQt(form.SelectLabel->text()), "選擇 [ACME] 的經辦人員"_b5);
  ASSERT_EQ(form.VYRPSWDBGrid->rowCount(), 1);
  // The letter S marks the supervisor right, the only one this user was given; the other places
  // show a dash.
  EXPECT_EQ(form.VYRPSWDBGrid->item(0, 2)->text(), QString("S-----------"));
  form.VYRPSWDBGrid->selectRow(0);
  form.SelectBtnClick();
  EXPECT_TRUE(form.MainPanel->isVisible());
  // The chosen clerk is added on a line of its own after the one already there, by operator name
  // and not by login id. The row still has to be saved, which the next line does.
  EXPECT_EQ(form.CustomerTable().FieldByName("User").AsString(), "Lee\r\nKao");
  EXPECT_TRUE(form.PostCustomer());
  // Without the right to change customers, the grid and panels are read-only.
  Global.CanDBase = false;
  TEditCustomerfrm reader;
  reader.show();
  EXPECT_FALSE(reader.CanEdit());
  EXPECT_FALSE(reader.UserPanel->isEnabled());
  // Its navigator still moves through the customers but changes none.
  for (const auto& [name, enabled] : {std::pair{"NavFirst", true},
                                      {"NavPrior", true},
                                      {"NavNext", true},
                                      {"NavLast", true},
                                      {"NavInsert", false},
                                      {"NavDelete", false},
                                      {"NavPost", false},
                                      {"NavCancel", false}}) {
    auto* button = reader.CustomerNavigator->findChild<QAbstractButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->isEnabled(), enabled) << name;
  }
  reader.CustomerNavigator->findChild<QAbstractButton*>("NavLast")->click();
  EXPECT_EQ(reader.CustomerTable().FieldByName("Code").AsString(), "BETA");
}

TEST_F(CustomerFrmsTest, ResettingAllClerksPassesARowThatCannotBePosted) {
  // A row without a short name refuses every post; the rows after it still change.
  Exec("Insert Into `Customer` (`Code`, `CName`, `User`) Values ('', 'Nameless', 'Lee')");
  TEditCustomerfrm form;
  form.show();
  ui->Answer(mrOk);
  form.ResetAllSBtnClick();
  // The row that could not be posted must not be left in editing, or the walk through the
  // remaining rows would stop at it.
  EXPECT_EQ(form.CustomerTable().State(), DataSetState::Browse);
  Query q;
  q.SetSQL("Select `Code`, `User` From `Customer` Order By `Code`");
  q.Open();
  for (; !q.Eof(); q.Next())
    EXPECT_EQ(q.FieldByName("User").AsString(), q.FieldByName("Code").AsString().empty() ? "Lee" : "全部"_b5)
        << q.FieldByName("Code").AsString();
}

TEST_F(CustomerFrmsTest, ContactsOfOneFirmAndShortNameDialog) {
  TContactFrm contacts;
  contacts.FirmCode = "F1";
  contacts.FirmName = "Acme";
  contacts.show();
  Table& rows = contacts.ContactTable();
  EXPECT_EQ(rows.RecordCount(), 1);
  EXPECT_TRUE(contacts.windowTitle().endsWith(QtFromBig5("  公司代碼：F1 (Acme)"_b5)));
  rows.Append();
  rows.FieldByName("Contact").SetAsString("Lin");
  // The new contact is given no firm code here and is not posted. The count of two below shows
  // that the form fills in the firm and saves the open row on leaving.
  contacts.ExitBtnClick();
  Query q;
  q.SetSQL("Select Count(*) as `N` From `Contact` Where `Customer` = 'F1'");
  q.Open();
  EXPECT_EQ(q.FieldByName("N").AsInteger(), 2);

  TCreateCustomerFrm dialog;
  dialog.ByteEdit->setText("11");
  dialog.OKBtnClick();
  // A length of 11 is refused and the dialog stays undecided, so the same dialog can take the
  // corrected value 4.
  EXPECT_EQ(dialog.result(), 0);
  dialog.ByteEdit->setText("4");
  dialog.FromCodeCBox->setChecked(true);
  dialog.OKBtnClick();
  EXPECT_EQ(dialog.ShortNameLength, 4);
  EXPECT_TRUE(dialog.FromCode);
}

}  // namespace
}  // namespace vyr::test
