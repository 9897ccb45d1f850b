/*
 * Drives the firm windows as a user would, by typing, clicking and pressing keys, then checks the
 * open table, the rows read back by a fresh query and the messages shown. The fixture creates the
 * tables and sets the global switches before any form exists. Form properties such as the key
 * field, the pick mode and the table name are set before show(), because the forms arrange
 * themselves by them. For modal forms the steps are queued before the call that opens them. Global
 * outlives the forms, so a test that changes a setting for its forms puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <vector>

#include "common/Global.h"
#include "common/files/TextFiles.h"
#include "common/forms/ui/MKGrid.h"
#include "common/search/SearchResults.h"
#include "common/search/ui/SearchFrm.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "refdata/RefdataTestSupport.h"
#include "refdata/ui/ContactFrm.h"
#include "refdata/ui/CreateCustomerFrm.h"
#include "refdata/ui/EditCustomerFrm.h"
#include "refdata/ui/RefDataForms.h"
#include "refdata/ui/TWCOEditFrm.h"
#include "refdata/ui/TWCOSelForm.h"
#include "refdata/ui/UNCOEditFrm.h"
#include "refdata/ui/UNCOSelForm.h"
#include "support/DbTestSupport.h"
#include "support/LoopbackServers.h"

namespace vyr::test {
namespace {

using namespace literals;

// The base class supplies db and ui. ui->Texts() keeps the messages shown so far with the newest
// last, so tests look at back(), or compare the size before and after a step to prove that nothing
// was said.
class FirmFrmsTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    // The base set-up has to come first, since db is used here. Tables that only one test needs,
    // such as Contact, are created in that test.
    CreateCatalogued(*db, {"TWCO", "UNCO", "Customer", "FileMgr"});
    Global.TWCOFileName = "TWCO";
    Global.CanDBase = true;
    Global.CanPrintDB = true;
    InstallRefDataForms();
  }
  void TearDown() override {
    // Both search hooks are emptied while the database is still there, so that no row editor or
    // memo viewer stays reachable once the base class has torn it down.
    InstallSearchRowEditHook(nullptr);
    InstallSearchMemoViewHook(nullptr);
    MainDatabaseTest::TearDown();
  }
  // Runs the steps on the firm form the call shows.
  template <class Form>
  void OnForm(const std::function<void(Form&)>& steps) {
    // The timer fires once an event loop runs, which is the modal form's own loop, so OnForm must
    // be called before the call that opens the form. The steps are captured by value because
    // OnForm has returned by then. If another kind of window is active, or none, the steps are
    // skipped without a failure, so a test needs its own proof that they ran.
    QTimer::singleShot(0, [steps] {
      if (auto* form = qobject_cast<Form*>(QApplication::activeModalWidget())) steps(*form);
    });
  }
  // The text is Big5 and is converted for the box. A missing box is a fatal failure, but ASSERT_NE
  // only returns from this helper, so the calling test carries on.
  static void Type(QWidget& form, const char* box, const std::string& text) {
    auto* edit = form.findChild<QLineEdit*>(box);
    ASSERT_NE(edit, nullptr) << box;
    // As typed: keyClicks only knows Latin keys.
    edit->setFocus();
    edit->setText(QtFromBig5Text(text));
    // setText does not emit textEdited, the signal Qt keeps for the user's own typing, so it is
    // sent by hand. Without it, code that listens for typing would not notice the new text.
    emit edit->textEdited(edit->text());
  }
  static QString QtFromBig5Text(const std::string& big5) { return QString::fromStdString(Big5ToUtf8(big5)); }
  std::string CustomerName(const std::string& code) {
    Query row;
    row.SetSQL("Select `CName`, `User` From `Customer` Where `Code` = :C");
    row.ParamByName("C").SetAsString(code);
    row.Open();
    return row.Eof() ? "<none>"
                     : row.FieldByName("CName").AsString() + "|" + row.FieldByName("User").AsString();
  }
};

TEST_F(FirmFrmsTest, SearchAddButtonSavesAFirmAndItsCustomer) {
  SearchEditRequest add;
  add.Editor = SearchRowEditor::DomesticFirm;
  add.KeyFieldName = "Code";
  // The steps below type only a name. The code N01 reaches the new row from this request, which
  // the customer lookup by N01 proves.
  add.KeyText = "N01";
  add.Add = true;
  OnForm<TEditTWCOFrm>([](TEditTWCOFrm& form) {
    EXPECT_EQ(form.FirmTable().State(), DataSetState::Insert);
    Type(form, "CNameDBEdit", "新公司"_b5);
    // This click both posts the row and ends the dialog with success; RunSearchRowEditor returns
    // true because of it.
    form.SelectBtn->click();
  });
  ASSERT_TRUE(RunSearchRowEditor(add));
  EXPECT_EQ(add.KeyText, "N01");
  // Nobody typed a customer: saving the firm creates one with the same code and name, and 全部 as
  // its user.
  EXPECT_EQ(CustomerName("N01"), "新公司"_b5 + "|" + "全部"_b5);

  // Adding the same code again: the save is refused and the form stays.
  bool stayed = false;
  OnForm<TEditTWCOFrm>([&stayed](TEditTWCOFrm& form) {
    // Visibility is read between the two clicks, because the exit click closes the form. That
    // click is also needed: the refused save leaves the modal loop running, and RunSearchRowEditor
    // would not return.
    form.SelectBtn->click();
    stayed = form.isVisible();
    form.ExitBtn->click();
  });
  EXPECT_FALSE(RunSearchRowEditor(add));
  EXPECT_TRUE(stayed);
  EXPECT_EQ(ui->Texts().back(), "這個公司代碼已經存在 !");
  EXPECT_EQ(CustomerName("N01"), "新公司"_b5 + "|" + "全部"_b5);
}

TEST_F(FirmFrmsTest, PickerOpensOnTheKeyAndTakesTheRegistryAnswer) {
  {
    Table firms("TWCO");
    firms.Open();
    // The two business codes differ only in the last digit. The one ending in 1 passes the check
    // sum and the one ending in 2 fails it, so one table serves both the refused and the answered
    // query.
    for (const auto& [code, id] : {std::pair{"A001", "22099131"}, std::pair{"B002", "22099132"}}) {
      firms.Append();
      firms.FieldByName("Code").SetAsString(code);
      firms.FieldByName("BusinessCode").SetAsString(id);
      firms.FieldByName("CName").SetAsString("舊名"_b5);
      firms.FieldByName("TelNo").SetAsString("02-old");
      firms.Post();
    }
  }
  // The answer is a table of label and value pairs: 中文名稱 ends up in CName and 英文名稱 in EName. It
  // has no row for a telephone, which is how the test shows that a column without an answer keeps
  // its old value.
  const std::string page =
      "<table><tr><td>a</td><td>1</td></tr><tr><td>b</td><td></td></tr><tr><td>c</td><td></td></tr>"
      "<tr><td>中文名稱</td><td>甲貿易</td></tr><tr><td>英文名稱</td><td>ALPHA</td></tr>"
      "<tr><td>中文地址</td><td>臺北市</td></tr></table>";
  // The server starts before the settings file is written, because the query address there needs
  // its port. It knows only the query for 22099131.
  const auto server = StartHttpServer({{"/q?q_BanNo=22099131", page}});
  WriteFile("VYR.INI",
            "[FirmRegistry]\r\nQueryURL=http://127.0.0.1:" + std::to_string(server->Port()) + "/q\r\n");

  TEditTWCOFrm form;
  // Key field and value are set before show(), which places the table on the matching row:
  // 22099132 belongs to B002, though A001 was added first.
  form.KeyFieldName = "BusinessCode";
  form.KeyValue = "22099132";
  form.SelectMode = 1;
  form.show();
  EXPECT_EQ(form.FirmTable().FieldByName("Code").AsString(), "B002");
  form.GetTWCOSBtn->click();  // a wrong check sum asks nothing of the registry
  EXPECT_EQ(ui->Texts().back(), "統一編號不正確 !");
  EXPECT_TRUE(server->Requests().empty());

  ASSERT_TRUE(form.FirmTable().Locate("Code", {Variant("A001")}));
  // The answer is only put into the row, which stays in edit. SelectBtnClick below posts it, and
  // only then does the customer A001 carry the new name.
  form.GetTWCOSBtn->click();
  EXPECT_EQ(form.FirmTable().State(), DataSetState::Edit);
  EXPECT_EQ(form.FirmTable().FieldByName("CName").AsString(), "甲貿易"_b5);
  EXPECT_EQ(form.FirmTable().FieldByName("TelNo").AsString(), "02-old");  // no telephone in the answer
  // The box holds Unicode and the column Big5, so the same name is compared as plain UTF-8 here
  // and as a _b5 literal above.
  EXPECT_EQ(form.findChild<QLineEdit*>("CNameDBEdit")->text().toStdString(), "甲貿易");
  form.SelectBtnClick();
  // KeyValue started as 22099132 and now holds the business code of the row that was current when
  // it was chosen, since KeyFieldName is BusinessCode.
  EXPECT_EQ(form.KeyValue, "22099131");
  // The manufacturer dialogs read the chosen row from the open table.
  EXPECT_EQ(form.TWCOTable().FieldByName("EName").AsString(), "ALPHA");
  EXPECT_EQ(CustomerName("A001"), "甲貿易"_b5 + "|" + "全部"_b5);
}

// The firm form fills empty customer short names from the names, cut at the
// chosen byte count, and opens the contact persons of the firm on its code.
TEST_F(FirmFrmsTest, ShortNamesAndContactsComeFromTheFirmForm) {
  CreateCatalogued(*db, {"Contact"});
  {
    Table firms("TWCO");
    firms.Open();
    // Both firms have the same long name, and only A001 has no short name. KEEP shows that an
    // existing one is not overwritten.
    for (const auto& [code, customer] : {std::pair{"A001", ""}, std::pair{"B002", "KEEP"}}) {
      firms.Append();
      firms.FieldByName("Code").SetAsString(code);
      firms.FieldByName("CName").SetAsString("大同貿易公司"_b5);
      firms.FieldByName("Customer").SetAsString(customer);
      firms.Post();
    }
  }
  TEditTWCOFrm form;
  form.show();
  for (QToolButton* button :
       {form.CustomerBtn, form.CreateCustomerSBtn, form.ContactSBtn, form.SetDateSBtn, form.SetCodeSBtn})
    EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();

  OnForm<TCreateCustomerFrm>([](TCreateCustomerFrm& dialog) {
    // The length counts bytes, and a Chinese character takes two in Big5: 大同貿易公司 is 12 bytes, so 4
    // bytes leave 大同.
    dialog.ShortNameLength = 4;
    dialog.FromCode = false;
    dialog.accept();
  });
  form.CreateCustomerSBtn->click();
  Query rows;
  rows.SetSQL("Select `Code`, `Customer` From `TWCO` Order By `Code`");
  rows.Open();
  EXPECT_EQ(rows.FieldByName("Customer").AsString(), "大同"_b5);
  rows.Next();
  EXPECT_EQ(rows.FieldByName("Customer").AsString(), "KEEP");

  std::string contactsOf;
  OnForm<TContactFrm>([&contactsOf](TContactFrm& contacts) {
    contactsOf = contacts.FirmCode;
    contacts.reject();
  });
  // The table is moved to the second firm first, so the code handed to the contact form must come
  // from the current row and not just from the first one.
  ASSERT_TRUE(form.FirmTable().Locate("Code", {Variant("B002")}));
  form.ContactSBtn->click();
  EXPECT_EQ(contactsOf, "B002");
}

// A firm row saved by moving off it is checked and keeps its customer and the
// text file in step, as one saved by the post button is.
TEST_F(FirmFrmsTest, MovingOffAFirmSavesItWithTheFormsSteps) {
  const std::string textFile = Folder() + "TWCO.TXT";
  // Set before the forms are made: with a file name here, saving a firm also writes it to that
  // text file, which each round reads back.
  Global.Settings.Texts["TWCOTextFullName"] = textFile;
  {
    Table firms("TWCO");
    firms.Open();
    for (const char* code : {"A001", "B002"}) {
      firms.Append();
      firms.FieldByName("Code").SetAsString(code);
      firms.FieldByName("CName").SetAsString("舊名"_b5);
      firms.Post();
    }
  }
  // The form does not exist yet, so only the button's name is kept and the button is looked up at
  // the click. The captured pointer stays valid because the callers pass string literals.
  const auto navigator = [](const char* name) {
    return [name](TEditTWCOFrm& form) {
      QTest::mouseClick(form.FirmDBNavigator->findChild<QToolButton*>(name), Qt::LeftButton);
    };
  };
  // A click on another row of the grid.
  const auto gridRow = [] {
    return [](TEditTWCOFrm& form) {
      // Picks a row that is not the current one, since a click on the current row would move
      // nowhere: from row 0 it goes to row 1, from any other row to row 0.
      const int row = form.FirmDBGrid->currentIndex().row() == 0 ? 1 : 0;
      const QRect cell = form.FirmDBGrid->visualRect(form.FirmDBGrid->GridModel()->index(row, 1));
      QTest::mouseClick(form.FirmDBGrid->viewport(), Qt::LeftButton, {}, cell.center());
    };
  };
  struct Case {
    const char* how;
    std::function<void(TEditTWCOFrm&)> move;
  };
  const std::vector<Case> cases = {
      {"next", navigator("NavNext")}, {"first", navigator("NavFirst")}, {"grid", gridRow()}};
  int round = 0;
  for (const Case& step : cases) {
    SCOPED_TRACE(step.how);
    // Rows added in earlier rounds stay in the table, so each round needs its own code and name:
    // round 2 gives 改名2 and C002. The counter is raised here, so this line must stay ahead of the
    // next.
    const std::string renamed = Utf8ToBig5("改名" + std::to_string(++round));
    const std::string added = "C00" + std::to_string(round);
    TEditTWCOFrm form;
    form.show();
    ASSERT_TRUE(form.FirmTable().Locate("Code", {Variant("A001")}));
    // Locate moves the table without going through the grid. The grid is told, so that its current
    // index, which the grid click relies on, matches the row being edited.
    form.FirmDBGrid->DataChanged();
    Type(form, "CNameDBEdit", renamed);
    step.move(form);
    EXPECT_EQ(form.FirmTable().State(), DataSetState::Browse);
    EXPECT_EQ(CustomerName("A001"), renamed + "|" + "全部"_b5);

    QTest::mouseClick(form.FirmDBNavigator->findChild<QToolButton*>("NavInsert"), Qt::LeftButton);
    Type(form, "CodeDBEdit", added);
    Type(form, "CNameDBEdit", "新廠"_b5);
    step.move(form);
    EXPECT_EQ(CustomerName(added), "新廠"_b5 + "|" + "全部"_b5);
    std::vector<std::string> lines;
    ASSERT_TRUE(LoadTextLines(textFile, lines));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&added](const std::string& line) {
      return line.find(added) != std::string::npos;
    }));

    // An emptied code and a code another firm has are refused with the
    // form's own messages; the row stays in edit.
    ASSERT_TRUE(form.FirmTable().Locate("Code", {Variant("B002")}));
    form.FirmDBGrid->DataChanged();
    // The refused row stays in edit, so the second bad code can be typed over the first without
    // locating the row again. A001 is taken by the other firm, which brings the duplicate message
    // instead of the empty one.
    Type(form, "CodeDBEdit", "");
    step.move(form);
    EXPECT_EQ(ui->Texts().back(), "公司代碼不可為空白 !");
    EXPECT_EQ(form.FirmTable().State(), DataSetState::Edit);
    Type(form, "CodeDBEdit", "A001");
    step.move(form);
    EXPECT_EQ(ui->Texts().back(), "這個公司代碼已經存在 !");
    EXPECT_EQ(form.FirmTable().State(), DataSetState::Edit);
    // Drops the refused edit before leaving, so that the form closes without an unsaved row and
    // B002 still has its code for the next round.
    form.FirmTable().Cancel();
    form.ExitBtnClick();
  }
  Global.Settings.Texts["TWCOTextFullName"].clear();
}

// A wrong date is told when its box is left; the column keeps its date.
TEST_F(FirmFrmsTest, WrongDateIsToldAndTheBoxShowsTheStoredDate) {
  {
    Table firms("TWCO");
    firms.Open();
    firms.Append();
    firms.FieldByName("Code").SetAsString("A001");
    firms.Post();
  }
  TEditTWCOFrm form;
  form.show();
  auto* box = form.findChild<QLineEdit*>("StartDateDBEdit");
  ASSERT_NE(box, nullptr);
  box->setFocus();
  // The digits read as year 115, month 02, day 30, a day February does not have. 1150301 below is
  // the first of March and is accepted. Return leaves the box, which sets off the check.
  QTest::keyClicks(box, "1150230");
  QTest::keyClick(box, Qt::Key_Return);
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_NE(ui->Texts().back().find("日期錯誤 !"), std::string::npos) << ui->Texts().back();
  EXPECT_NE(box->text(), "1150230");
  const std::size_t told = ui->Texts().size();
  // The box shows the stored date again after the refusal and keyClicks adds to what is there, so
  // it is emptied first.
  box->setText("");
  QTest::keyClicks(box, "1150301");
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(ui->Texts().size(), told);
  EXPECT_GT(form.FirmTable().FieldByName("StartDate").AsDateTime(), 0);
  form.FirmTable().Cancel();
}

// The pop-up menu holds the text file exports, shown only with a text file,
// and the county names of the addresses.
TEST_F(FirmFrmsTest, PopupMenuOffersTheExportsOnlyWithATextFile) {
  for (const bool textFile : {false, true}) {
    // The setting is changed before each form is made, because the menu's entries depend on it.
    Global.Settings.Texts["TWCOTextFullName"] = textFile ? Folder() + "TWCO.TXT" : std::string();
    TEditTWCOFrm form;
    form.show();
    // A visible separator is listed as "-", so the test also fails if the line above the county
    // entry stays when the two exports are hidden.
    std::vector<std::string> shown;
    for (QAction* action : form.PopupMenu->actions())
      if (action->isVisible()) shown.push_back(action->isSeparator() ? "-" : Big5FromQt(action->text()));
    const std::vector<std::string> expected =
        textFile ? std::vector<std::string>{"匯出全部資料至文字檔"_b5, "只匯出本行至文字檔"_b5, "-",
                                            "更改五都中文地址"_b5}
                 : std::vector<std::string>{"更改五都中文地址"_b5};
    EXPECT_EQ(shown, expected) << textFile;
    form.ExitBtnClick();
  }
  Global.Settings.Texts["TWCOTextFullName"].clear();
}

// A search answer is located on its two columns; one the table does not
// hold leaves the firm where it was, and only a locate that cannot run
// walks the rows (ending on the last).
TEST_F(FirmFrmsTest, SearchAnswerNotFoundLeavesTheCurrentFirm) {
  db->Conn().Execute(
      "INSERT INTO `TWCO` (`Code`, `CName`) VALUES ('A1', 'Alpha'), ('B2', 'Beta'), ('C3', 'Gamma')");
  // Each case starts on B2, the middle row, so the three outcomes end on different rows: a hit
  // moves to A1, a miss stays on B2, and a locate on an unknown column walks on to C3.
  const struct {
    const char* Case;
    const char* Code;
    const char* SecondColumn;
    const char* Ends;
  } cases[] = {{"found", "A1", nullptr, "A1"},
               {"missing", "ZZ", nullptr, "B2"},
               {"unknown column", "A1", "NoSuch", "C3"}};
  for (const auto& c : cases) {
    TEditTWCOFrm form;
    form.show();
    ASSERT_TRUE(form.TWCOTable().Locate("Code", {Variant(std::string("B2"))}));
    QTimer::singleShot(0, [&c] {
      auto* search = qobject_cast<TSearchFrm*>(QApplication::activeModalWidget());
      if (search == nullptr) return;
      // The click ends the dialog, but the search form reads the session only after this step has
      // returned to the modal loop. The values written after the click are therefore the ones it
      // uses.
      search->OKBBtnClick();
      // The answer as the dialog hands it back.
      search->Session.KeyValue = c.Code;
      search->Session.FirstColumnName = "Code";
      // Only the last case names a second column. The null of the others is turned into an empty
      // text, since a std::string must not be built from a null pointer.
      search->Session.SecondColumnName = c.SecondColumn ? c.SecondColumn : "";
      search->Session.SecondValue = "x";
    });
    form.SearchBtnClick();
    EXPECT_EQ(form.TWCOTable().FieldByName("Code").AsString(), c.Ends) << c.Case;
    form.ExitBtnClick();
  }
}

// F1 opens each firm window's help page from its grid.
TEST_F(FirmFrmsTest, ControlsFollowTheColumnsTheFirmTableHas) {
  // A table of an older version: no customer, note, dates, power-of-attorney
  // or register columns.
  TableDef old{"OldTWCO", {}, {}};
  // StartDate and EndDate do exist here, as strings of ten characters, yet StartDateDBEdit is
  // expected to be hidden below, just like the boxes whose columns are absent.
  old.Field("Code", FieldKind::String, 10)
      .Field("CName", FieldKind::String, 70)
      .Field("BossName", FieldKind::String, 30)
      .Field("TalkerMan", FieldKind::String, 8)
      .Field("StartDate", FieldKind::String, 10)
      .Field("EndDate", FieldKind::String, 10)
      .PrimaryKey("Code");
  db->CreateTable(old);
  const struct {
    const char* Table;
    bool Full;
  } cases[] = {{"TWCO", true}, {"OldTWCO", false}};
  for (const auto& c : cases) {
    TEditTWCOFrm form;
    form.LookupTableName = c.Table;
    form.show();
    ASSERT_TRUE(form.TWCOTable().Active()) << c.Table;
    // isHidden tells whether the control itself was hidden. isVisible would also be false for a
    // control whose parent is not showing.
    EXPECT_EQ(!form.SetDateSBtn->isHidden(), c.Full) << c.Table;
    EXPECT_EQ(!form.SetCodeSBtn->isHidden(), c.Full) << c.Table;
    EXPECT_EQ(!form.CreateCustomerSBtn->isHidden(), c.Full) << c.Table;
    for (const char* control : {"CustomerDBEdit", "NoteDBMemo", "StartDateDBEdit", "X401DOCNoDBEdit"})
      EXPECT_EQ(!form.findChild<QWidget*>(control)->isHidden(), c.Full) << c.Table << " " << control;
    EXPECT_EQ(form.FirmDBGrid->Columns().size(), c.Full ? 5u : 4u) << "Trace";
    // The boxes take the widths the columns leave them.
    EXPECT_EQ(form.findChild<QWidget*>("AppointBoxDBEdit")->width(), c.Full ? 268 : 512) << c.Table;
    EXPECT_EQ(form.findChild<QWidget*>("AppointBoxDBEdit")->isEnabled(), c.Full) << c.Table;
    for (const char* control : {"PaymentIDLabel", "PaymentIDDBEdit"})
      EXPECT_EQ(form.findChild<QWidget*>(control)->isEnabled(), c.Full) << c.Table << " " << control;
    if (!c.Full) {
      EXPECT_EQ(form.findChild<QWidget*>("AppointNoDBEdit")->width(), 120);
      EXPECT_EQ(form.findChild<QWidget*>("EMailDBEdit")->width(), 400);
    }
    form.ExitBtnClick();
  }
  // The refund bank's panel opens and closes from its button, whose hint
  // reads "open" while the panel shows and "close" while it is hidden; its
  // second box of the payment account stores into the same column as the
  // first.
  TEditTWCOFrm form;
  form.show();
  EXPECT_TRUE(form.BankPanel->isHidden());
  for (const char* box : {"BankNameDBEdit", "BankIDDBEdit", "BankPanelBankBoxDBEdit"})
    EXPECT_TRUE(form.BankPanel->isAncestorOf(form.findChild<QWidget*>(box))) << box;
  EXPECT_EQ(Big5FromQt(form.BankSBtn->toolTip()), "關閉銀行帳號資料輸入框"_b5);
  form.BankSBtn->click();
  EXPECT_FALSE(form.BankPanel->isHidden());
  EXPECT_EQ(Big5FromQt(form.BankSBtn->toolTip()), "開啟銀行帳號資料輸入框"_b5);
  Type(form, "BankPanelBankBoxDBEdit", "0123456789");
  // The column has the text while the row is still unposted, and the first box shows it because
  // both boxes share that column.
  EXPECT_EQ(form.TWCOTable().FieldByName("BankBox").AsString(), "0123456789");
  EXPECT_EQ(form.findChild<QLineEdit*>("BankBoxDBEdit")->text(), QStringLiteral("0123456789"));

  // The note panel shows the note memo's text, grows upwards 28 pixels a
  // step up to 360 high and shrinks down to 100.
  form.NoteSBtn->click();
  ASSERT_FALSE(form.NotePanel->isHidden());
  EXPECT_EQ(form.NotePanel->geometry().top(), 404);
  EXPECT_EQ(form.NotePanel->height(), 100);
  form.findChild<QPlainTextEdit*>("NoteDBMemo")->setPlainText(QStringLiteral("keep dry"));
  EXPECT_EQ(form.NotePanelMemo->toPlainText(), QStringLiteral("keep dry"));
  // One step lifts the top from 404 to 376 and leaves the bottom edge at 503, the last pixel row
  // of 404 + 100.
  form.PlusSBtn->click();
  EXPECT_EQ(form.NotePanel->geometry().top(), 376);
  EXPECT_EQ(form.NotePanel->geometry().bottom(), 404 + 100 - 1);
  // Nine steps would give 100 + 9 * 28 = 352, still under 360, so a tenth is taken and the panel
  // ends at 380.
  form.AllPlusSBtn->click();
  EXPECT_EQ(form.NotePanel->height(), 100 + 10 * 28);  // the first height of 360 or more
  form.AllMinusSBtn->click();
  EXPECT_EQ(form.NotePanel->height(), 100);
  form.MinusSBtn->click();
  EXPECT_EQ(form.NotePanel->height(), 100);
  form.NoteSBtn->click();
  EXPECT_TRUE(form.NotePanel->isHidden());
  // The account number and the note typed above put the row in edit. They are dropped here, so the
  // form leaves nothing unsaved.
  form.TWCOTable().Cancel();
  form.ExitBtnClick();

  // Opened by the search dialog, printing stands where selecting stood and
  // selecting where searching stood.
  TEditTWCOFrm picked;
  picked.KeyFieldName = "Code";
  picked.PickMode = 1;
  picked.show();
  EXPECT_TRUE(picked.SearchBtn->isHidden());
  // Runs the layout at once. Until then the buttons may not have their final positions, and the x
  // values would prove nothing.
  picked.layout()->activate();
  EXPECT_LT(picked.PrintBtn->x(), picked.SelectBtn->x());
  EXPECT_LT(picked.SelectBtn->x(), picked.ExitBtn->x());
  picked.ExitBtnClick();
}

TEST_F(FirmFrmsTest, F1OpensTheHelpPageOfEachFirmWindow) {
  std::vector<int> pages;
  // The hook keeps a reference to pages, so it has to be removed before this test ends. A fatal
  // failure inside press only leaves that lambda, so the removal below is still reached.
  InstallHelpPageHook([&pages](int page) { pages.push_back(page); });
  const auto press = [](QDialog& form) {
    form.show();
    form.activateWindow();
    // Keyboard focus needs an active window, so the key is sent only once the window has become
    // active and the grid has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QWidget* grid = form.findChild<TMKGrid*>();
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F1);
    form.close();
  };
  {
    TEditTWCOFrm form;
    press(form);
  }
  {
    TEditUNCOFrm form;
    press(form);
  }
  {
    TEditCustomerfrm form;
    press(form);
  }
  InstallHelpPageHook(nullptr);
  EXPECT_EQ(pages, (std::vector<int>{1105, 1106, 1221}));
}

// The domestic selection lists the firms of the user's VAN id (all for a
// supervisor), one column per 106 pixels of its width; the foreign one keeps
// five columns.
TEST_F(FirmFrmsTest, FirmSelectionListsPerVanIdInColumnsByWidth) {
  // The column is added before the table is opened, so that the rows below can fill it.
  db->Conn().Execute("ALTER TABLE `TWCO` ADD COLUMN `VANID` VARCHAR(10)");
  Table firms("TWCO");
  firms.Open();
  // The codes are added out of order, while the lists expected below are sorted. With V1 as the
  // user's id B01 and C01 are listed; a supervisor also gets A01.
  for (const auto& [code, van] : {std::pair{"C01", "V1"}, std::pair{"A01", "V2"}, std::pair{"B01", "V1"}}) {
    firms.Append();
    firms.FieldByName("Code").SetAsString(code);
    firms.FieldByName("VANID").SetAsString(van);
    firms.Post();
  }
  firms.Close();
  Global.TWCOHasVanId = true;
  Global.VANID = "V1";
  const auto listed = [](TFirmSelectForm& form) {
    std::vector<std::string> codes;
    for (int i = 0; i < form.CodeLBox->count(); ++i)
      codes.push_back(form.CodeLBox->item(i)->text().toStdString());
    return codes;
  };
  for (const bool supervisor : {false, true}) {
    Global.Supervisor = supervisor;
    TSelTWCOForm select;
    select.show();
    EXPECT_EQ(listed(select), supervisor ? (std::vector<std::string>{"A01", "B01", "C01"})
                                         : (std::vector<std::string>{"B01", "C01"}));
    // Nothing chosen prints every listed firm.
    EXPECT_EQ(select.ChosenCodes(), listed(select));
    EXPECT_FALSE(select.BySearchBitBtn->isEnabled());  // no firm form keeps a search
    // Whole columns of 106 pixels: 600 gives 5, 1000 gives 9 and 480 gives 4. A width of 300 is
    // held at 471, which still gives 4.
    const struct {
      int Width, Columns;
    } sizes[] = {{600, 5}, {1000, 9}, {480, 4}, {300, 4}};  // never narrower than 471
    for (const auto& size : sizes) {
      select.resize(size.Width, 400);
      // Lets the resize reach the form before its columns are counted.
      QApplication::processEvents();
      EXPECT_EQ(select.ListColumns(), size.Columns) << size.Width;
    }
    select.close();
  }
  Global.Supervisor = false;
  Global.TWCOHasVanId = false;
  TSelUNCOForm foreign;
  foreign.show();
  for (const int width : {400, 1000}) {
    foreign.resize(width, 400);
    QApplication::processEvents();
    EXPECT_EQ(foreign.ListColumns(), 5) << width;
  }
}

// The foreign firm form's buttons for plain maintenance and as a picker,
// and its boxes on a database without notes and identifiers.
TEST_F(FirmFrmsTest, ForeignFirmFormButtonsAndOptionalColumns) {
  // Writes the visible buttons from left to right as name and caption. Positions are mapped to the
  // form, so buttons with different parents can be compared. Each entry ends with a space, which
  // is why the expected texts do too.
  const auto order = [](TEditUNCOFrm& form) {
    std::vector<std::pair<int, std::string>> shown;
    for (QPushButton* button : {form.SelectBtn, form.SearchBtn, form.PrintBtn, form.ExitBtn})
      if (button->isVisible())
        shown.emplace_back(button->mapTo(&form, QPoint()).x(),
                           Big5FromQt(button->objectName() + ":" + button->text()));
    std::sort(shown.begin(), shown.end());
    std::string text;
    for (const auto& [x, name] : shown) text += name + " ";
    return Big5ToUtf8(text);
  };
  // An empty key field means plain maintenance, where there is nothing to select. With a key the
  // select button leads and exit reads 取 消. PickMode 1 removes searching, puts printing first and
  // changes the select caption to 確 定.
  const struct {
    const char* Key;
    int PickMode;
    const char* Buttons;
  } cases[] = {
      {"", 0, "PrintBtn:列 印(P) SearchBtn:搜 尋(S) ExitBtn:離 開(X) "},
      {"Code", 0, "SelectBtn:選 取(O) SearchBtn:搜 尋(S) PrintBtn:列 印(P) ExitBtn:取 消(X) "},
      {"Code", 1, "PrintBtn:列 印(P) SelectBtn:確 定(O) ExitBtn:取 消(X) "},
  };
  for (const auto& c : cases) {
    TEditUNCOFrm form;
    form.KeyFieldName = c.Key;
    form.PickMode = c.PickMode;
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(order(form), c.Buttons) << c.Key << c.PickMode;
    EXPECT_TRUE(form.findChild<QPlainTextEdit*>("NoteDBMemo")->isVisible());
    EXPECT_TRUE(form.findChild<QLineEdit*>("BanOfDBEdit")->isEnabled());
    form.close();
  }
  // This table has neither a note column nor one for BanOfDBEdit. The two are treated differently:
  // the note box and its label disappear, while the other box and its label stay but are disabled.
  TableDef older{"OldUNCO", {}, {}};
  older.Field("Code", FieldKind::String, 8, true)
      .Field("EName", FieldKind::String, 70)
      .Field("CountryCode", FieldKind::String, 2)
      .Field("EMail", FieldKind::String, 60)
      .PrimaryKey("Code");
  db->CreateTable(older);
  TEditUNCOFrm form;
  form.LookupTableName = "OldUNCO";
  form.show();
  QApplication::processEvents();
  EXPECT_FALSE(form.findChild<QPlainTextEdit*>("NoteDBMemo")->isVisible());
  EXPECT_FALSE(form.findChild<QLabel*>("NoteLabel")->isVisible());
  // The mail box takes over the room the hidden note leaves, so only a least width is checked.
  EXPECT_GE(form.findChild<QLineEdit*>("EMailDBEdit")->width(), 593);
  EXPECT_FALSE(form.findChild<QLineEdit*>("BanOfDBEdit")->isEnabled());
  EXPECT_FALSE(form.findChild<QLabel*>("BanOfLabel")->isEnabled());
  form.close();
}

}  // namespace
}  // namespace vyr::test
