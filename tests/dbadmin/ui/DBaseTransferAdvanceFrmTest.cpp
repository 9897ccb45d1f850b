// The advanced transfer form offscreen, driven through its controls: the
// aliases it offers, a source of an alias with the date pattern asked for
// every date-to-text pair, sources and targets typed into their boxes, Enter
// from any control, and a settings file of an older set-up read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <optional>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "dbadmin/ui/DBaseTransferAdvanceFrm.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "support/DbTestSupport.h"
#include "support/FormControls.h"
#include "support/ParadoxFixture.h"

namespace vyr {
namespace {

using test::FormControl;

// The tests build tables and small files, operate the form by control name and compare the texts
// in its list boxes, which show the fields of the source, those of the target and the pairs made
// between them. Sources reach the form through an alias, typing, the file picker or a settings
// file. Modal boxes block the click that opens them, so timers answer them from inside their event
// loop. Text typed into an edit is checked only after the focus has moved on.
class DBaseTransferAdvanceFrmTest : public test::MainDatabaseTest {
 protected:
  void MakeTable(const std::string& name, const std::vector<FieldDef>& fields) {
    TableDef def;
    def.Name = name;
    def.Fields = fields;
    db->CreateTable(def);
  }
  // The size stays 0 for kinds that have no length, such as a date.
  static FieldDef Field(const char* name, FieldKind kind, int size = 0) {
    FieldDef field;
    field.Name = name;
    field.Kind = kind;
    field.Size = size;
    return field;
  }
  std::string Csv(const std::string& name, const std::string& header) {
    const std::string path = Folder() + name;
    // Binary mode keeps the CRLF line ends as written. The single data row is the same for every
    // header, so the second column always holds Acme.
    std::ofstream(ToFsPath(path), std::ios::binary) << header << "\r\n\"A1\",\"Acme\"\r\n";
    return path;
  }
  static std::vector<std::string> Entries(const QWidget& form, const char* list) {
    std::vector<std::string> entries;
    const QListWidget* box = FormControl<QListWidget>(form, list);
    // A missing list gives an empty result instead of a crash, and the comparison in the test then
    // fails.
    for (int i = 0; box != nullptr && i < box->count(); ++i)
      entries.push_back(box->item(i)->text().toStdString());
    return entries;
  }
  static void Select(QWidget& form, const char* list, const QString& prefix) {
    QListWidget* box = FormControl<QListWidget>(form, list);
    // The loop does not stop at a match, so the last entry with the prefix is selected, and
    // without a match the selection stays. Callers include the bracket in the prefix so that a
    // longer field name does not match.
    for (int i = 0; i < box->count(); ++i)
      if (box->item(i)->text().startsWith(prefix)) box->setCurrentRow(i);
  }
  // Answers the date-pattern box each time it comes up: the text, or a
  // cancel; counts how often it was asked.
  void AnswerDateBoxes(QTimer& timer, std::optional<QString> answer) {
    // The count starts again for each call, so every case can expect its own number.
    asked = 0;
    QObject::connect(&timer, &QTimer::timeout, [this, answer] {
      // The box runs its own event loop inside the click, and the timer fires there. Ticks that
      // come before a box is open do nothing.
      auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      EXPECT_EQ(box->windowTitle(), "請輸入目的欄位的日期格式");
      // The default pattern is already filled in, and the same pattern is expected in the pair
      // after a cancel.
      EXPECT_EQ(box->textValue(), "yyyy/mm/dd");
      ++asked;
      if (answer) {
        box->setTextValue(*answer);
        box->accept();
      } else {
        box->reject();
      }
    });
    timer.start(5);
  }
  // Moves the focus into a control of the shown form, as a click does.
  static void Focus(QWidget* control) {
    // A control gets the focus only in an active window, so the window is activated and waited for
    // first.
    if (!control->window()->isActiveWindow()) {
      control->window()->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(control->window()));
    }
    control->setFocus(Qt::MouseFocusReason);
    // Pending events are handled before returning, so what the form does when the focus moves has
    // happened by the time the caller checks.
    QApplication::processEvents();
  }
  static void Type(QLineEdit* edit, const std::string& text) {
    Focus(edit);
    // With everything selected, the first key replaces the old text instead of adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(text));
  }
  int asked = 0;
};

TEST_F(DBaseTransferAdvanceFrmTest, AliasesOfReadableDriversAreOfferedInNameOrder) {
  DatabaseParams local;
  local.Folder = Folder() + "other/";
  DatabaseParams outside;
  outside.Engine = DatabaseParams::EngineKind::Odbc;
  outside.Host = "127.0.0.1";
  // Zeta is registered before Alpha, so the expected order cannot come from the order of
  // registration.
  RegisterDatabase("Zeta", local);
  RegisterDatabase("Alpha", local);
  RegisterDatabase("Outside", outside);
  // The names are collected here because the form is gone by the time they are compared.
  std::vector<std::string> offered;
  {
    TDBaseTransferAdvanceFrm form;
    const QComboBox* aliases = FormControl<QComboBox>(form, "AliasCBox");
    for (int i = 0; i < aliases->count(); ++i) offered.push_back(aliases->itemText(i).toStdString());
  }
  // The aliases are removed before the comparison, so a failure does not leave them to later
  // tests.
  UnregisterDatabase("Zeta");
  UnregisterDatabase("Alpha");
  UnregisterDatabase("Outside");
  // The list starts with an empty entry for no alias. The ODBC alias is left out.
  EXPECT_EQ(offered, (std::vector<std::string>{"", "Alpha", "VYR", "Zeta"}));
}

// A date field paired with a text field takes a pattern, asked once per
// pair by hand and by the automatic pairing; a cancelled box gives the
// default.
TEST_F(DBaseTransferAdvanceFrmTest, ADateToTextPairAsksItsPatternByHandAndAutomatically) {
  MakeTable("Invoice", {Field("Code", FieldKind::String, 10), Field("InvDate", FieldKind::Date)});
  MakeTable("Target", {Field("Code", FieldKind::String, 10), Field("InvDate", FieldKind::String, 10)});
  struct Case {
    const char* button;
    std::optional<QString> answer;
    std::vector<std::string> pairs;
  };
  // A case without an answer cancels the box. The first two pair only the selected fields, the
  // last two pair both fields at once.
  const std::vector<Case> cases = {
      {"OneSelectSBtn", QString("ee/mm/dd"), {"InvDate-->InvDate[ee/mm/dd]"}},
      {"OneSelectSBtn", std::nullopt, {"InvDate-->InvDate[yyyy/mm/dd]"}},
      {"SelectAllSBtn", QString("ee.mm.dd"), {"Code-->Code", "InvDate-->InvDate[ee.mm.dd]"}},
      {"SelectAllSBtn", std::nullopt, {"Code-->Code", "InvDate-->InvDate[yyyy/mm/dd]"}},
  };
  for (const Case& c : cases) {
    // Each case gets a new form, so the pairs of the previous case cannot show up in its list.
    TDBaseTransferAdvanceFrm form;
    QComboBox* aliases = FormControl<QComboBox>(form, "AliasCBox");
    const int alias = aliases->findText("VYR");
    // Index 0 is the empty entry and -1 means not found, so a usable alias lies above 0.
    ASSERT_GT(alias, 0);
    aliases->setCurrentIndex(alias);
    // Setting the index in code does not emit activated, which Qt sends only for a user's choice,
    // so the test emits it itself.
    emit aliases->activated(alias);
    QComboBox* source = FormControl<QComboBox>(form, "SrcCBox");
    const int table = source->findText("Invoice");
    ASSERT_GE(table, 0) << "the alias's tables are offered";
    source->setCurrentIndex(table);
    emit source->activated(table);
    ASSERT_EQ(Entries(form, "SrcLBox").size(), 2u);
    form.SetTarget("Target");
    Select(form, "SrcLBox", "InvDate (");
    Select(form, "ObjLBox", "InvDate (");
    QTimer timer;
    AnswerDateBoxes(timer, c.answer);
    FormControl<QPushButton>(form, c.button)->click();
    // SelectAllSBtn makes two pairs but asks only once, because Code goes from text to text.
    EXPECT_EQ(asked, 1) << c.button;
    EXPECT_EQ(Entries(form, "OKLBox"), c.pairs) << c.button;
  }
}

// A second spreadsheet typed over the first is read in its place, keeping
// the pairs whose column is still there; a target typed meanwhile is not
// listed, the target picked with the button is.
TEST_F(DBaseTransferAdvanceFrmTest, TypedSourcesAreReadAndATargetTypedOverASpreadsheetIsNot) {
  MakeTable("Target", {Field("Code", FieldKind::String, 10), Field("Name", FieldKind::String, 20)});
  // Client is column 2 in both files, while column 1 changes from Code to No. That decides which
  // pair survives the second file.
  const std::string first = Csv("first.csv", "\"Code\",\"Client\"");
  const std::string second = Csv("second.csv", "\"No\",\"Client\"");
  TDBaseTransferAdvanceFrm form;
  form.show();
  QLineEdit* source = FormControl<QComboBox>(form, "SrcCBox")->lineEdit();
  QLineEdit* target = FormControl<QLineEdit>(form, "ObjEdit");
  auto* sourceFields = FormControl<QListWidget>(form, "SrcLBox");
  Type(source, first);
  // Moving the focus to the list ends the typing, and the form then reads the file.
  Focus(sourceFields);
  EXPECT_EQ(Entries(form, "SrcLBox"), (std::vector<std::string>{"Code(1)", "Client(2)"}));

  Type(target, "Target");
  Focus(sourceFields);
  EXPECT_TRUE(Entries(form, "ObjLBox").empty()) << "a spreadsheet source keeps the target unlisted";
  QTimer pick;
  QObject::connect(&pick, &QTimer::timeout, [&pick] {
    QWidget* picker = QApplication::activeModalWidget();
    // The timer keeps running until the table picker is the active modal window.
    if (picker == nullptr || picker->objectName() != "TSelectTableFrm") return;
    // The timer is stopped before the picker is operated, so the steps below run once.
    pick.stop();
    auto* names = picker->findChild<QListWidget*>("DataListBox");
    const QList<QListWidgetItem*> found = names->findItems("Target", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    names->setCurrentItem(found.front());
    picker->findChild<QPushButton*>("OKBtn")->click();
  });
  // The timer has to run before the click, because click() does not return until the picker
  // closes.
  pick.start(5);
  FormControl<QPushButton>(form, "ObjSBtn")->click();
  ASSERT_EQ(Entries(form, "ObjLBox").size(), 2u);

  // The two lists write their entries differently: a spreadsheet column is Code(1), without a
  // blank, and a table field has a blank before the bracket.
  for (const auto& [from, to] : {std::pair{"Code(", "Code ("}, std::pair{"Client(", "Name ("}}) {
    Select(form, "SrcLBox", from);
    Select(form, "ObjLBox", to);
    FormControl<QPushButton>(form, "OneSelectSBtn")->click();
  }
  ASSERT_EQ(Entries(form, "OKLBox"), (std::vector<std::string>{"Code(1)-->Code", "Client(2)-->Name"}));
  Type(source, second);
  Focus(sourceFields);
  EXPECT_EQ(Entries(form, "SrcLBox"), (std::vector<std::string>{"No(1)", "Client(2)"}));
  // Code(1) is no longer a column and its pair goes. Client(2) is still there and keeps its pair.
  EXPECT_EQ(Entries(form, "OKLBox"), (std::vector<std::string>{"Client(2)-->Name"}));
  form.hide();
}

// The table-file picker starts in the database folder, later at the file
// the source box names; a file picked ends the alias's source.
TEST_F(DBaseTransferAdvanceFrmTest, TheTableFilePickerStartsAtThePresentSource) {
  MakeTable("Invoice", {Field("Code", FieldKind::String, 10)});
  std::filesystem::create_directories(ToFsPath(Folder() + "files"));
  const std::string parts = Folder() + "files/Parts.DB";
  // One alpha field of length 4 is listed as No (4.A).
  test::WriteParadoxTable(parts, {{"No", pxfAlpha, 4}}, {});
  // This local list hides the fixture's counter of the same name and keeps every request for the
  // checks at the end.
  std::vector<OpenDialogRequest> asked;
  std::string answer = parts;
  // The hook refers to answer itself, not a copy, so clearing that string later turns the next
  // reply into a cancel.
  InstallOpenDialog([&](const OpenDialogRequest& request) {
    asked.push_back(request);
    return OpenDialogAnswer(answer);
  });
  TDBaseTransferAdvanceFrm form;
  QComboBox* aliases = FormControl<QComboBox>(form, "AliasCBox");
  aliases->setCurrentIndex(aliases->findText("VYR"));
  emit aliases->activated(aliases->currentIndex());
  QComboBox* source = FormControl<QComboBox>(form, "SrcCBox");
  // The alias must offer tables first, or the empty list after the pick would prove nothing.
  ASSERT_GT(source->count(), 0);
  FormControl<QPushButton>(form, "SrcSBtn")->click();
  EXPECT_EQ(aliases->currentText(), "");
  EXPECT_EQ(source->count(), 0) << "the alias's tables are no longer offered";
  EXPECT_EQ(source->currentText().toStdString(), parts);
  EXPECT_EQ(Entries(form, "SrcLBox"), (std::vector<std::string>{"No (4.A)"}));
  answer.clear();
  FormControl<QPushButton>(form, "SrcSBtn")->click();
  // The hook refers to local variables of this test, so it is taken out before they go.
  InstallOpenDialog(nullptr);
  ASSERT_EQ(asked.size(), 2u);
  // With an alias as source the box names no file, so the picker starts in the database folder
  // without a file name.
  EXPECT_EQ(asked[0].InitialFolder, Global.DatabasePath);
  EXPECT_EQ(asked[0].FileName, "");
  // The second request splits the path in the source box into its folder and Parts.DB.
  EXPECT_EQ(asked[1].InitialFolder, Folder() + "files/");
  EXPECT_EQ(asked[1].FileName, "Parts.DB");
  EXPECT_NE(asked[1].Filter.find("|*.DB|"), std::string::npos);
  EXPECT_EQ(Entries(form, "SrcLBox"), (std::vector<std::string>{"No (4.A)"}))
      << "a cancelled pick changes nothing";
}

TEST_F(DBaseTransferAdvanceFrmTest, EnterFromAnyControlStartsTheRun) {
  TDBaseTransferAdvanceFrm form;
  form.show();
  // The controls are of different kinds: a list, an edit, a button and others. Each could handle
  // Enter in its own way.
  for (const char* name : {"SrcLBox", "EmptyCBox", "ObjEdit", "SaveSettingSBtn", "AliasCBox"}) {
    auto* control = FormControl<QWidget>(form, name);
    Focus(control);
    const std::size_t before = ui->Texts().size();
    QTest::keyClick(control, Qt::Key_Return);
    // Exactly one more message shows that Enter started the run once. No fields are paired, so the
    // run ends with that message.
    ASSERT_EQ(ui->Texts().size(), before + 1) << name;
    EXPECT_EQ(ui->Texts().back(), "必須先選取要轉換的欄位。") << name;
  }
  form.hide();
}

// An older file: an alias no longer there, a target named by the path of a
// table file, a switch in another letter case, key pairs of a set-up without
// key mode, and pairs of fields the source no longer has, all restored as
// written.
TEST_F(DBaseTransferAdvanceFrmTest, ASettingsFileRestoresItsPairsAsWritten) {
  MakeTable("Target", {Field("Code", FieldKind::String, 10), Field("Name", FieldKind::String, 20)});
  const std::string csv = Csv("list.csv", "\"Code\",\"Client\"");
  const std::string settings = Folder() + "old.txt";
  // Client(2) is paired with +-> and Gone(7) with -->, so the test also shows that the arrow is
  // kept as written.
  std::ofstream(ToFsPath(settings), std::ios::binary)
      << "[ToDBaseSetting]\r\nAliasName=Gone\r\nSourceDBase=" << csv
      << "\r\nObjectDBase=C:\\VYR\\DB\\Target.DB\r\nSourceIsCSV=Yes\r\naddbykey=Yes\r\nEmptyDBase="
         "No\r\nAddNewKey=Yes\r\n"
         "SourceKey=Stale (4.A)\r\nKeyMap=Code(1)-->Code\r\nSourceField=Stale (4.A)\r\n"
         "FieldMap=Client(2)+->Name\r\nFieldMap=Gone(7)-->Nowhere\r\n";
  TDBaseTransferAdvanceFrm form;
  QComboBox* aliases = FormControl<QComboBox>(form, "AliasCBox");
  // An alias is chosen before loading, so the checks below show that the file replaces a present
  // choice and does not merely fill an empty form.
  aliases->setCurrentIndex(aliases->findText("VYR"));
  emit aliases->activated(aliases->currentIndex());
  ASSERT_GT(FormControl<QComboBox>(form, "SrcCBox")->count(), 0);
  ASSERT_TRUE(form.LoadSettingsFile(settings));
  EXPECT_EQ(aliases->currentText(), "");
  EXPECT_EQ(FormControl<QComboBox>(form, "SrcCBox")->count(), 0) << "no table of the alias chosen before";
  EXPECT_EQ(FormControl<QComboBox>(form, "SrcCBox")->currentText().toStdString(), csv);
  // The list comes from the header of the CSV file, not from the Stale field that the settings
  // name.
  EXPECT_EQ(Entries(form, "SrcLBox"), (std::vector<std::string>{"Code(1)", "Client(2)"}));
  EXPECT_EQ(Entries(form, "KeySrcLBox"), Entries(form, "SrcLBox"));
  EXPECT_EQ(Entries(form, "ObjLBox").size(), 2u);
  // Key mode stays off, yet the key pair is still restored into its list.
  EXPECT_FALSE(FormControl<QCheckBox>(form, "UsageKeyCBox")->isChecked());
  EXPECT_TRUE(FormControl<QCheckBox>(form, "AddNewCBtn")->isChecked());
  EXPECT_EQ(Entries(form, "KeyOKLBox"), (std::vector<std::string>{"Code(1)-->Code"}));
  EXPECT_EQ(Entries(form, "OKLBox"), (std::vector<std::string>{"Client(2)+->Name", "Gone(7)-->Nowhere"}));
  // The target kept as a table file's path names the table of that name.
  form.OKBtnClick();
  // The run completes although one pair names a column and a field that do not exist.
  EXPECT_EQ(ui->Texts().back(), "執行完畢。");
  Table target("Target");
  target.Open();
  // The CSV file has one data row, so one record is added, and Client, its second column, brings
  // Acme into Name.
  ASSERT_EQ(target.RecordCount(), 1);
  EXPECT_EQ(target.FieldByName("Name").AsString(), "Acme");
}

}  // namespace
}  // namespace vyr
