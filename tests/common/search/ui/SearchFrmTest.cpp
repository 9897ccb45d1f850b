/*
 * Drives the search form through its own widgets, against a four-row "Firms" table that the
 * fixture builds anew for each test. The tests find controls by object name, set or click them,
 * and read the outcome from the grid, the labels and the form's Session, which carries the
 * starting key in and the chosen values out. A form needs its database name, table and key field
 * before PrepareSearch, and OpenSearchQuery or a search then fills the grid. Flags in Global and
 * the two installed hooks stand for the user's rights and for the dialogs the form would open.
 */
#include "common/search/ui/SearchFrm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "common/search/SearchResults.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace vyr::literals;

class SearchFrmTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    test::MainDatabaseTest::SetUp();
    TableDef def{"Firms", {}, {}};
    def.Field("Code", FieldKind::String, 8, true)
        .Field("CName", FieldKind::String, 60)
        .Field("Qty", FieldKind::Integer)
        .Field("Active", FieldKind::Boolean)
        .Field("Remark", FieldKind::Memo)
        .PrimaryKey("Code");
    db->CreateTable(def);
    Table table("Firms");
    table.Open();
    const char* names[] = {"許氏", "ab", "abc", "xyz"};
    // The rows become A1 to A4 with Qty 10, 20, 30 and 40, Active true for A1 and A3, and "memo 1"
    // to "memo 4". The row counts and values expected below are derived from these.
    for (int i = 0; i < 4; ++i) {
      table.Append();
      table.FieldByName("Code").SetAsString("A" + std::to_string(i + 1));
      // The literals are UTF-8 while the program keeps its text in Big5, so the name is converted
      // before it is stored. It matters only for the first name, as ASCII is the same in both.
      table.FieldByName("CName").SetAsString(Utf8ToBig5(names[i]));
      table.FieldByName("Qty").SetAsInteger((i + 1) * 10);
      table.FieldByName("Active").SetAsBoolean(i % 2 == 0);
      table.FieldByName("Remark").SetAsString("memo " + std::to_string(i + 1));
      table.Post();
    }
    form = std::make_unique<TSearchFrm>();
    form->Session.DBName = "";
    form->SetTableName("Firms");
    form->SetKeyField("CName");
    form->PrepareSearch("", "CName", 0);
  }
  void TearDown() override {
    // The form goes first, while the database it was opened on still exists. The memo hook is
    // cleared because a test's hook captures that test's local variables by reference and must not
    // outlive them.
    form.reset();
    InstallSearchMemoViewHook(nullptr);
    test::MainDatabaseTest::TearDown();
  }

  // Looks a child widget up by object name and type. ASSERT_NE cannot be used in a function that
  // returns a value, so an unknown name is reported here and a null pointer is handed back;
  // callers dereference it directly and rely on the name being right.
  template <typename W>
  W* Control(const char* name) {
    W* widget = form->findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  TMKGrid* Grid() { return Control<TMKGrid>("SearchMKGrid"); }
  int Rows() { return Grid()->model()->rowCount(); }
  std::string Cell(int row, int column) {
    return Grid()->model()->index(row, column).data().toString().toStdString();
  }
  void SetCurrentCell(int row, int column) { Grid()->setCurrentIndex(Grid()->model()->index(row, column)); }

  std::unique_ptr<TSearchFrm> form;
};

// Walks one form through string, number, boolean and memo fields in turn. The steps build on each
// other: each title click changes the search field that the following checks rely on.
TEST_F(SearchFrmTest, TheFieldsKindChoosesThePanelAndTitlesChangeTheField) {
  form->OpenSearchQuery();
  EXPECT_FALSE(Control<QWidget>("StrPanel")->isHidden());
  EXPECT_TRUE(Control<QWidget>("ValuePanel")->isHidden());
  EXPECT_EQ(Control<QLabel>("SearchStrLabel")->text().toStdString(), "以 [CName] 搜尋");
  EXPECT_EQ(form->windowTitle().toStdString(), "以 [CName] 欄位的內容搜尋 (Firms)");
  ASSERT_EQ(Rows(), 4);
  EXPECT_EQ(Grid()->model()->headerData(0, Qt::Horizontal).toString().toStdString(), "CName");
  // The local mode counts the place of the current row; the shared mode
  // keeps the count of the result.
  EXPECT_EQ(Control<QLabel>("CountPanel")->text().toStdString(), "1/4");
  // With 1 the label gives the whole count and keeps it when the current cell moves to the third
  // row, where the local mode would show a place such as 3/4. The value is set to 2 before the
  // remaining steps.
  Global.DatabaseMode = 1;
  form->OpenSearchQuery();
  SetCurrentCell(2, 0);
  EXPECT_EQ(Control<QLabel>("CountPanel")->text().toStdString(), "共 4 筆");
  Global.DatabaseMode = 2;

  // A click on the Qty title makes it the search field; the rows stay.
  Grid()->horizontalHeader()->sectionClicked(2);
  // The search field CName leads the grid and Code follows it, so section 2 is Qty. Only the panel
  // and Session change; nothing is searched yet, hence still four rows.
  EXPECT_EQ(form->Session.KeyField, "Qty");
  EXPECT_TRUE(Control<QWidget>("StrPanel")->isHidden());
  EXPECT_FALSE(Control<QWidget>("ValuePanel")->isHidden());
  EXPECT_EQ(Control<QLabel>("TitleLabel")->text().toStdString(), "搜尋數值規則");
  EXPECT_EQ(Rows(), 4);

  // A lone second value moves into the first place when searching.
  Control<QLineEdit>("Value2Edit")->setText("20");
  Control<QComboBox>("ValueOP2CBox")->setCurrentIndex(5);  // 小於等於
  QTest::mouseClick(Control<QPushButton>("SearchBBtn"), Qt::LeftButton);
  EXPECT_EQ(Control<QLineEdit>("Value1Edit")->text().toStdString(), "20");
  EXPECT_EQ(Control<QComboBox>("ValueOP1CBox")->currentIndex(), 5);
  EXPECT_TRUE(Control<QLineEdit>("Value2Edit")->text().isEmpty());
  // The moved condition reads Qty at most 20, which A1 with 10 and A2 with 20 meet.
  EXPECT_EQ(Rows(), 2);

  Grid()->horizontalHeader()->sectionClicked(3);
  EXPECT_FALSE(Control<QWidget>("BoolPanel")->isHidden());
  Grid()->horizontalHeader()->sectionClicked(4);  // the memo's placeholder column
  EXPECT_EQ(form->Session.KeyField, "Remark");
  EXPECT_FALSE(Control<QWidget>("StrPanel")->isHidden());
  // A memo is searched as text and so shares the string panel, but without the choice of case.
  EXPECT_TRUE(Control<QCheckBox>("CaseCBox")->isHidden());
}

// With no table to read, the field's kind is unknown, so no panel is shown, while the label and
// window title still take their names from what the caller set.
TEST_F(SearchFrmTest, ATableThatCannotBeOpenedStillNamesItsField) {
  TSearchFrm missing;
  missing.Session.DBName = "";
  missing.SetTableName("NoSuchTable");
  missing.SetKeyField("Code");
  missing.PrepareSearch("", "Code", 0);
  // Stops the test when the count is wrong, since the next line indexes the first message.
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].DialogType, mtError);
  EXPECT_EQ(missing.findChild<QLabel*>("SearchStrLabel")->text().toStdString(), "以 [Code] 搜尋");
  EXPECT_EQ(missing.windowTitle().toStdString(), "以 [Code] 欄位的內容搜尋 (NoSuchTable)");
  for (const char* panel : {"StrPanel", "ValuePanel", "BoolPanel"})
    EXPECT_TRUE(missing.findChild<QWidget*>(panel)->isHidden()) << panel;
}

TEST_F(SearchFrmTest, ChoosingTheSelectedRowOrLeaving) {
  form->Session.KeyValue = "ab";
  form->SetStartValue();  // searches "ab" in part
  // "ab" is contained in "ab" and "abc" but not in the other two names.
  ASSERT_EQ(Rows(), 2);
  SetCurrentCell(1, 0);
  QTest::mouseClick(Control<QPushButton>("OKBBtn"), Qt::LeftButton);
  EXPECT_EQ(form->result(), 1);
  // The key value comes from the search field CName, and the second value from the primary key
  // Code. Row 1 of the result is "abc", stored as A3.
  EXPECT_EQ(form->Session.KeyValue, "abc");
  EXPECT_EQ(form->Session.SecondValue, "A3");
  EXPECT_EQ(form->Session.ReturnFieldCount, 1);
  EXPECT_EQ(form->Session.ReturnFieldValues[0], "A3");

  QTest::mouseClick(Control<QPushButton>("ExitBBtn"), Qt::LeftButton);
  EXPECT_EQ(form->result(), 2);
  // Leaving also empties the key, so the "abc" chosen above cannot be taken for a choice by the
  // caller.
  EXPECT_TRUE(form->Session.KeyValue.empty());
}

// The account condition must apply to the whole Or, not just to its second half. Read as A or (B
// and V1), the search would also return A2; read as (A or B) and V1 it gives A1 and B1 alone.
TEST_F(SearchFrmTest, AnOrSearchKeepsToTheUsersVanAccount) {
  TableDef def{"TWCO", {}, {}};
  def.Field("Code", FieldKind::String, 8, true).Field("VANID", FieldKind::String, 20).PrimaryKey("Code");
  db->CreateTable(def);
  Table table("TWCO");
  table.Open();
  // Each starting letter has one row per account, so a condition lost on either side of the Or
  // shows up as an extra code.
  const char* rows[][2] = {{"A1", "V1"}, {"A2", "V2"}, {"B1", "V1"}, {"B2", "V2"}};
  for (const auto& row : rows) {
    table.Append();
    table.FieldByName("Code").SetAsString(row[0]);
    table.FieldByName("VANID").SetAsString(row[1]);
    table.Post();
  }
  Global.TWCOHasVanId = true;
  Global.VANID = "V1";
  TSearchFrm search;
  search.Session.DBName = "";
  search.SetTableName("TWCO");
  search.SetKeyField("Code");
  search.PrepareSearch("", "Code", 0);
  search.findChild<QRadioButton*>("PerfixRBtn")->setChecked(true);
  search.findChild<QLineEdit*>("Str1Edit")->setText("A");
  search.findChild<QComboBox*>("StrAndCBox")->setCurrentIndex(2);  // 或
  search.findChild<QLineEdit*>("Str2Edit")->setText("B");
  QTest::mouseClick(search.findChild<QPushButton*>("SearchBBtn"), Qt::LeftButton);
  auto* model = search.findChild<TMKGrid*>("SearchMKGrid")->model();
  std::vector<std::string> codes;
  for (int row = 0; row < model->rowCount(); ++row)
    codes.push_back(model->index(row, 0).data().toString().toStdString());
  EXPECT_EQ(codes, (std::vector<std::string>{"A1", "B1"}));
}

TEST_F(SearchFrmTest, OnlyASupervisorSeesAVanIdColumnOfAnyTable) {
  // A table that keeps no rows per VAN account but has the column.
  TableDef def{"MailBook", {}, {}};
  def.Field("Code", FieldKind::String, 8, true)
      .Field("Name", FieldKind::String, 20)
      .Field("VANID", FieldKind::String, 20)
      .PrimaryKey("Code");
  db->CreateTable(def);
  Table table("MailBook");
  table.Open();
  table.Append();
  table.FieldByName("Code").SetAsString("M1");
  table.FieldByName("VANID").SetAsString("V2");
  table.Post();
  // The flag is set before each form is made, and each pass uses a new form, so no columns carry
  // over from the pass before.
  for (const bool supervisor : {false, true}) {
    Global.Supervisor = supervisor;
    TSearchFrm search;
    search.Session.DBName = "";
    search.SetTableName("MailBook");
    search.SetKeyField("Code");
    search.PrepareSearch("", "Code", 0);
    search.OpenSearchQuery();
    auto* model = search.findChild<TMKGrid*>("SearchMKGrid")->model();
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c) titles << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles.contains("VANID"), supervisor) << titles.join(",").toStdString();
    // The row belongs to V2 and is found in both passes: what depends on the supervisor right is
    // the column, not the row.
    EXPECT_EQ(model->rowCount(), 1);
  }
}

TEST_F(SearchFrmTest, RightsShowTheEditButtonsAndTheExport) {
  form->Session.ShowEditButtons = 1;
  Global.CanDBase = true;
  // Qt reports a child as visible only while its window is shown. Without this call the check on
  // AddBBtn would fail, and the later one on UpdateBBtn would pass without proving anything.
  form->show();
  EXPECT_TRUE(Control<QPushButton>("AddBBtn")->isVisible());
  EXPECT_FALSE(Control<QPushButton>("ExportBtn")->isEnabled());
  // The rights change while the form is hidden, and showing it again brings them into effect.
  // ShowEditButtons stays 1 throughout, so the loss of CanDBase alone hides the edit buttons.
  form->hide();
  Global.CanDBase = false;
  Global.Supervisor = true;
  form->show();
  EXPECT_FALSE(Control<QPushButton>("UpdateBBtn")->isVisible());
  EXPECT_TRUE(Control<QPushButton>("ExportBtn")->isEnabled());
  form->hide();
}

TEST_F(SearchFrmTest, TheNavigatorsButtonsSayWhereTheyGoInChinese) {
  const std::pair<const char*, const char*> hints[] = {
      {"NavFirst", "第一筆"}, {"NavPrior", "上一筆"}, {"NavNext", "下一筆"}, {"NavLast", "最後一筆"}};
  for (const auto& [name, hint] : hints)
    EXPECT_EQ(Control<QToolButton>(name)->toolTip(), QString::fromUtf8(hint));
}

TEST_F(SearchFrmTest, TheMemoButtonShowsTheRowsMemo) {
  std::string shown;
  InstallSearchMemoViewHook([&](const std::string& text, int) { shown = text; });
  form->OpenSearchQuery();
  // Row 2 is A3 and column 4 is the memo's placeholder. The button is looked for inside the grid
  // once the current cell is there.
  SetCurrentCell(2, 4);
  auto* button = Grid()->findChild<QToolButton*>("MemoEditBtn");
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(shown, "memo 3");
}

// The hook plays the editor: it records the request as the form sent it, then returns another key
// and true for saved. The form must put that key into the search text and search again.
TEST_F(SearchFrmTest, AnEditorsKeyIsSearchedAfterSaving) {
  SearchEditRequest seen;
  InstallSearchRowEditHook([&](SearchEditRequest& request) {
    // Copied before KeyText is changed, so the checks below see the form's own values.
    seen = request;
    request.KeyText = "xyz";
    return true;
  });
  form->OpenSearchQuery();
  SetCurrentCell(1, 0);
  // A text that differs from the editor's key proves that the key replaces whatever the user had
  // typed.
  Control<QLineEdit>("Str1Edit")->setText("typed");
  form->UpdateBBtnClick(false);
  // The hook refers to the local variable seen, and TearDown clears only the memo hook, so this
  // one is removed here.
  InstallSearchRowEditHook(nullptr);
  EXPECT_EQ(seen.Editor, SearchRowEditor::CodeDatabase);
  EXPECT_EQ(seen.KeyFieldName, "Code");
  // The editor is given the primary key of row 1, A2, and not the value "ab" of the search field.
  EXPECT_EQ(seen.KeyText, "A2");
  EXPECT_FALSE(seen.Add);
  EXPECT_EQ(Control<QLineEdit>("Str1Edit")->text().toStdString(), "xyz");
  // One row instead of four shows that the search really ran again with the new key.
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Cell(0, 0), "xyz");
}

}  // namespace
}  // namespace vyr
