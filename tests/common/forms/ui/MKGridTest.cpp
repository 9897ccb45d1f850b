#include "common/forms/ui/MKGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QPalette>
#include <QTest>
#include <QWheelEvent>

#include "common/forms/ui/MKGridEditor.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

#include "support/Big5Samples.h"

namespace vyr {
namespace {

using test::kZhong;
const std::string kWen = "\xA4\xE5";  // 文

// A work table of numbered lines: No, a ten-byte Text and the Mark that
// keeps a line from being merged into.
class MKGridTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    table = std::make_unique<Table>("Lines", Folder());
    table->Definition.Name = "Lines";
    table->Definition.Field("No", FieldKind::Integer)
        .Field("Text", FieldKind::String, 10)
        .Field("Mark", FieldKind::String, 5);
    table->CreateTable();
    table->Open();
  }
  void TearDown() override {
    grid.reset();
    table.reset();
    ProgramTest::TearDown();
  }

  void AddLines(const std::vector<std::pair<std::string, std::string>>& lines) {
    int no = 1;
    for (const auto& [text, mark] : lines) {
      table->Append();
      table->FieldByName("No").SetAsInteger(no++);
      table->FieldByName("Text").SetAsString(text);
      table->FieldByName("Mark").SetAsString(mark);
      table->Post();
    }
    table->First();
  }

  void ShowGrid() {
    grid = std::make_unique<TMKGrid>();
    grid->resize(400, 300);
    grid->SetDataSet(table.get());
    grid->show();
  }

  // Opens the in-place editor on the Text cell of the current record with
  // the caret at a byte position.
  TMKGridEditor* EditText(std::size_t caret) {
    grid->SetSelectedIndex(1);
    grid->edit(grid->currentIndex());
    TMKGridEditor* editor = grid->InplaceEditor();
    EXPECT_NE(editor, nullptr);
    if (!editor) return nullptr;
    CellEdit state;
    state.Text = editor->Big5Text();
    state.Caret = caret;
    editor->SetState(state);
    return editor;
  }

  static void Type(QWidget* widget, const std::string& big5) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromStdU16String(Big5ToUtf16(big5)));
    QApplication::sendEvent(widget, &press);
  }

  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    const int recNo = table->RecNo();
    if (table->State() != DataSetState::Browse) table->Post();
    for (table->First(); !table->Eof(); table->Next()) texts.push_back(table->FieldByName("Text").AsString());
    table->SetRecNo(recNo);
    return texts;
  }

  std::unique_ptr<Table> table;
  std::unique_ptr<TMKGrid> grid;
};

TEST_F(MKGridTest, OverwriteReplacesAWholeChineseCharacter) {
  AddLines({{"a" + kZhong + "b", ""}});
  ShowGrid();
  TMKGridEditor* editor = EditText(1);
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_X, Qt::NoModifier);
  EXPECT_EQ(editor->Big5Text(), "axb");
  EXPECT_EQ(editor->State().Caret, 2u);
  Type(editor, kWen);  // a Chinese character over one byte
  EXPECT_EQ(editor->Big5Text(), "ax" + kWen);
  // A character from the input method replaces a whole character as well.
  editor->SetState(CellEdit{"ax" + kWen, 2, 2, 0});
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromStdU16String(Big5ToUtf16(kZhong)));
  QApplication::sendEvent(editor, &commit);
  EXPECT_EQ(editor->Big5Text(), "ax" + kZhong);
  Type(editor, kWen);
  EXPECT_EQ(editor->Big5Text(), "ax" + kZhong + kWen);
  EXPECT_EQ(table->State(), DataSetState::Edit);
  EXPECT_EQ(table->FieldByName("Text").AsString(), "ax" + kZhong + kWen);

  // In insert mode nothing is replaced, and a full cell takes no more.
  QTest::keyClick(grid.get(), Qt::Key_Insert);
  EXPECT_TRUE(grid->EditMode());
  editor->SetState(CellEdit{"ax" + kWen, 2, 2, 0});
  QTest::keyClick(editor, Qt::Key_Y);
  EXPECT_EQ(editor->Big5Text(), "axy" + kWen);
  editor->SetState(CellEdit{"abcdefghij", 3, 3, 0});
  QTest::keyClick(editor, Qt::Key_Y);
  EXPECT_EQ(editor->Big5Text(), "abcdefghij");
}

TEST_F(MKGridTest, TypingIntoAFullWrappedFieldFlowsOnIntoANewRow) {
  // The second line is marked, so the moved word goes into a new row before it.
  AddLines({{"abcd efghi", ""}, {"xy", "M"}});
  ShowGrid();
  grid->WordWrap = {"Text"};
  grid->WrapChecker = "Mark";
  TMKGridEditor* editor = EditText(10);
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_J);

  EXPECT_EQ(Texts(), (std::vector<std::string>{"abcd ", "efghij", "xy"}));
  EXPECT_EQ(table->RecNo(), 2);
  ASSERT_NE(grid->InplaceEditor(), nullptr);
  EXPECT_EQ(grid->InplaceEditor()->Big5Text(), "efghij");
  EXPECT_EQ(grid->InplaceEditor()->State().Caret, 6u);
  EXPECT_EQ(grid->currentIndex().row(), 1);

  // Typing goes on in the new row; a field not in WordWrap never flows.
  QTest::keyClick(grid->InplaceEditor(), Qt::Key_K);
  EXPECT_EQ(grid->InplaceEditor()->Big5Text(), "efghijk");
  grid->WordWrap.clear();
  grid->InplaceEditor()->SetState(CellEdit{"efghijklmn", 10, 10, 0});
  QTest::keyClick(grid->InplaceEditor(), Qt::Key_O);
  EXPECT_EQ(grid->InplaceEditor()->Big5Text(), "efghijklmn");
}

TEST_F(MKGridTest, TabInTheLastCellAppendsARecord) {
  AddLines({{"one", ""}, {"two", ""}});
  ShowGrid();
  grid->SetFixedCol(1);
  table->Last();
  grid->DataChanged();
  grid->SetSelectedIndex(2);
  QTest::keyClick(grid.get(), Qt::Key_Tab);
  EXPECT_EQ(table->State(), DataSetState::Insert);
  EXPECT_EQ(grid->currentIndex().row(), 2);
  EXPECT_EQ(grid->SelectedIndex(), 1);  // the first scrollable column

  // Tab inside a record moves one column on; Shift+Tab from the first
  // scrollable column goes to the last column of the record before.
  QTest::keyClick(grid.get(), Qt::Key_Tab);
  EXPECT_EQ(grid->SelectedIndex(), 2);
  QTest::keyClick(grid.get(), Qt::Key_Backtab, Qt::ShiftModifier);
  QTest::keyClick(grid.get(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(table->RecNo(), 2);
  EXPECT_EQ(grid->SelectedIndex(), 2);
  EXPECT_EQ(table->RecordCount(), 3);  // the appended record was posted on leaving it
}

TEST_F(MKGridTest, CtrlZSwapsTheCellWithItsEarlierText) {
  AddLines({{"abc", ""}});
  ShowGrid();
  TMKGridEditor* editor = EditText(0);
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_X);
  EXPECT_EQ(editor->Big5Text(), "xbc");
  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor->Big5Text(), "abc");
  EXPECT_EQ(editor->selectedText(), QStringLiteral("abc"));
  EXPECT_EQ(table->FieldByName("Text").AsString(), "abc");
  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor->Big5Text(), "xbc");
  EXPECT_EQ(table->FieldByName("Text").AsString(), "xbc");
}

TEST_F(MKGridTest, EachWheelMessageMovesOneRecord) {
  AddLines({{"one", ""}, {"two", ""}, {"three", ""}});
  ShowGrid();
  auto wheel = [&](int delta) {
    const QPointF at(50, 50);
    QWheelEvent event(at, grid->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &event);
  };
  wheel(-240);  // two steps down: still one record
  EXPECT_EQ(table->RecNo(), 2);
  EXPECT_EQ(grid->currentIndex().row(), 1);
  wheel(-120);
  wheel(-120);  // the last record stays
  EXPECT_EQ(table->RecNo(), 3);
  wheel(360);
  EXPECT_EQ(table->RecNo(), 2);
  wheel(0);
  EXPECT_EQ(table->RecNo(), 2);
}

TEST_F(MKGridTest, PageDownShowsTheNextPageWithTheCurrentRecordInItsMiddle) {
  std::vector<std::pair<std::string, std::string>> lines(40, {"line", ""});
  AddLines(lines);
  ShowGrid();
  const int shown = grid->VisibleRowCount();
  ASSERT_GT(shown, 2);
  QTest::keyClick(grid.get(), Qt::Key_PageDown);
  EXPECT_EQ(grid->TopRow(), shown + 1);
  EXPECT_GT(table->RecNo(), shown + 1);
  EXPECT_LE(table->RecNo(), 2 * shown);
  for (int i = 0; i < 10; ++i) QTest::keyClick(grid.get(), Qt::Key_PageDown);
  EXPECT_EQ(table->RecNo(), 40);
}

TEST_F(MKGridTest, FixedColumnsStayAndTheirClicksChooseTheRecord) {
  AddLines({{"one", ""}, {"two", ""}});
  ShowGrid();
  grid->SetFixedCol(1);
  int downs = 0;
  int fixedClicked = -1;
  grid->OnMouseDown = [&](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { ++downs; };
  grid->OnFixedClick = [&](int dataCol, const TMKGridColumn&) { fixedClicked = dataCol; };

  QWidget* indicator = grid->verticalHeader()->viewport();
  QTest::mouseClick(indicator, Qt::LeftButton, {},
                    QPoint(indicator->width() / 2, grid->rowViewportPosition(1) + 3));
  EXPECT_EQ(table->RecNo(), 2);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(fixedClicked, -1);  // the indicator is not a fixed data column
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    grid->visualRect(grid->model()->index(0, 0)).center());
  EXPECT_EQ(table->RecNo(), 1);
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(fixedClicked, 0);

  // Scrolling hides the scrollable columns before LeftCol; the fixed one stays.
  grid->SetLeftCol(3);
  EXPECT_EQ(grid->LeftCol(), 3);
  EXPECT_TRUE(grid->isColumnHidden(1));
  EXPECT_FALSE(grid->isColumnHidden(0));
  EXPECT_EQ(grid->columnViewportPosition(0), 0);
  EXPECT_EQ(grid->columnViewportPosition(2), grid->columnWidth(0));
  // Ctrl+Left goes back to the first scrollable column.
  grid->SetSelectedIndex(2);
  QTest::keyClick(grid.get(), Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(grid->SelectedIndex(), 1);
  EXPECT_EQ(grid->LeftCol(), 2);
}

TEST_F(MKGridTest, TypingIntoAnEmptyTableStartsItsFirstRecord) {
  ShowGrid();
  grid->setFocus();
  QTest::keyClick(grid.get(), Qt::Key_7);
  ASSERT_EQ(table->State(), DataSetState::Insert);
  ASSERT_NE(grid->InplaceEditor(), nullptr);
  QTest::keyClick(grid->InplaceEditor(), Qt::Key_Tab);
  QTest::keyClick(grid->InplaceEditor(), Qt::Key_B);
  QTest::keyClick(grid->InplaceEditor(), Qt::Key_Down);  // stores it and starts the next
  EXPECT_EQ(table->RecordCount(), 1);
  EXPECT_EQ(table->FieldTextAt(0, table->FieldByName("Text").Index()), "b");
  table->First();
  EXPECT_EQ(table->FieldByName("No").AsInteger(), 7);
}

TEST_F(MKGridTest, DownOnTheLastRecordAppendsOneAndAnUntouchedOneStays) {
  AddLines({{"one", ""}, {"two", ""}});
  ShowGrid();
  table->Last();
  grid->DataChanged();
  grid->SetSelectedIndex(1);
  QTest::keyClick(grid.get(), Qt::Key_Down);
  EXPECT_EQ(table->State(), DataSetState::Insert);
  EXPECT_EQ(grid->currentIndex().row(), 2);
  EXPECT_EQ(grid->SelectedIndex(), 1);
  // Nothing typed: neither Down nor Tab at the end stores a blank record.
  QTest::keyClick(grid.get(), Qt::Key_Down);
  grid->SetSelectedIndex(2);
  QTest::keyClick(grid.get(), Qt::Key_Tab);
  EXPECT_EQ(table->State(), DataSetState::Insert);
  EXPECT_EQ(table->RecordCount(), 2);
  EXPECT_EQ(grid->model()->rowCount(), 3);
  // Up leaves it, and it goes.
  QTest::keyClick(grid.get(), Qt::Key_Up);
  EXPECT_EQ(table->State(), DataSetState::Browse);
  EXPECT_EQ(table->RecordCount(), 2);
  EXPECT_EQ(table->RecNo(), 2);
  EXPECT_EQ(grid->model()->rowCount(), 2);
  EXPECT_EQ(grid->currentIndex().row(), 1);

  // A record typed into is stored by Down, which appends the next one.
  QTest::keyClick(grid.get(), Qt::Key_Down);
  table->FieldByName("Text").SetAsString("three");
  QTest::keyClick(grid.get(), Qt::Key_Down);
  EXPECT_EQ(table->RecordCount(), 3);
  EXPECT_EQ(table->State(), DataSetState::Insert);
  EXPECT_EQ(grid->currentIndex().row(), 3);
  EXPECT_EQ(table->FieldTextAt(2, table->FieldByName("Text").Index()), "three");
}

TEST_F(MKGridTest, IndicatorClicksChooseRecordsInMultiSelectMode) {
  AddLines({{"one", ""}, {"two", ""}, {"three", ""}});
  ShowGrid();
  grid->MultiSelect = true;
  QWidget* indicator = grid->verticalHeader()->viewport();
  auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
    QTest::mouseClick(indicator, Qt::LeftButton, modifiers,
                      QPoint(indicator->width() / 2, grid->rowViewportPosition(row) + 3));
  };
  click(0, {});
  click(2, Qt::ControlModifier);
  ASSERT_EQ(grid->SelectedRows().size(), 2u);
  const QColor highlight = QApplication::palette().color(QPalette::Highlight);
  EXPECT_EQ(grid->model()->index(2, 1).data(Qt::BackgroundRole).value<QColor>(), highlight);
  EXPECT_FALSE(grid->model()->index(1, 1).data(Qt::BackgroundRole).isValid());
  table->GotoBookmark(grid->SelectedRows()[1]);
  EXPECT_EQ(table->RecNo(), 3);

  click(0, Qt::ControlModifier);  // Ctrl on a chosen record takes it out
  ASSERT_EQ(grid->SelectedRows().size(), 1u);
  click(1, {});  // a plain click chooses only its record
  ASSERT_EQ(grid->SelectedRows().size(), 1u);
  table->GotoBookmark(grid->SelectedRows()[0]);
  EXPECT_EQ(table->RecNo(), 2);

  grid->MultiSelect = false;
  click(0, Qt::ControlModifier);
  EXPECT_EQ(grid->SelectedRows().size(), 1u);
}

// In the cells as in the indicator: a click chooses its record alone, Ctrl
// adds or takes one out, Shift reaches from the last record chosen, and
// Ctrl with Shift adds that reach to the records chosen.
TEST_F(MKGridTest, CellClicksChooseRecordsWithCtrlAndShiftInMultiSelectMode) {
  AddLines({{"one", ""}, {"two", ""}, {"three", ""}, {"four", ""}, {"five", ""}});
  ShowGrid();
  grid->MultiSelect = true;
  QWidget* cells = grid->viewport();
  auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
    QTest::mouseClick(cells, Qt::LeftButton, modifiers,
                      QPoint(grid->columnViewportPosition(1) + 5, grid->rowViewportPosition(row) + 3));
  };
  auto chosen = [&] {
    std::vector<int> records;
    for (const std::string& mark : grid->SelectedRows()) {
      table->GotoBookmark(mark);
      records.push_back(table->RecNo());
    }
    return records;
  };
  const struct {
    int Row;
    Qt::KeyboardModifiers Modifiers;
    std::vector<int> Records;
  } steps[] = {
      {1, {}, {2}},
      {3, Qt::ControlModifier, {2, 4}},
      {1, Qt::ControlModifier, {4}},
      {0, {}, {1}},
      {2, Qt::ShiftModifier, {1, 2, 3}},
      {4, Qt::ShiftModifier | Qt::ControlModifier, {1, 2, 3, 4, 5}},
      {3, {}, {4}},
      {1, Qt::ShiftModifier, {2, 3, 4}},
  };
  for (const auto& step : steps) {
    click(step.Row, step.Modifiers);
    // The cursor is on the record clicked.
    EXPECT_EQ(table->RecNo(), step.Row + 1);
    EXPECT_EQ(chosen(), step.Records) << "row " << step.Row;
  }
}

// A record being added has no place among the table's records yet: a click
// on it chooses nothing that would be lost once it is posted.
TEST_F(MKGridTest, ClickingARecordBeingAddedChoosesNoStaleRecord) {
  AddLines({{"one", ""}});
  ShowGrid();
  grid->MultiSelect = true;
  table->Append();
  grid->DataChanged();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    QPoint(grid->columnViewportPosition(1) + 5, grid->rowViewportPosition(1) + 3));
  EXPECT_TRUE(grid->SelectedRows().empty());
  table->FieldByName("Text").SetAsString("two");
  table->Post();
  grid->SelectCurrentRow();
  ASSERT_EQ(grid->SelectedRows().size(), 1u);
  EXPECT_TRUE(table->BookmarkValid(grid->SelectedRows().front()));
}

TEST_F(MKGridTest, ResizingAColumnKeepsLeftColAndRefreshesTheEditor) {
  AddLines({{"one", ""}, {"two", ""}});
  ShowGrid();
  grid->SetFixedCol(1);
  grid->SetLeftCol(3);
  grid->setColumnWidth(0, grid->columnWidth(0) + 20);
  EXPECT_EQ(grid->LeftCol(), 3);
  EXPECT_TRUE(grid->isColumnHidden(1));

  grid->SetLeftCol(2);
  TMKGridEditor* editor = EditText(0);
  ASSERT_NE(editor, nullptr);
  table->Edit();
  table->FieldByName("Text").SetAsString("changed");
  grid->setColumnWidth(2, grid->columnWidth(2) + 10);
  EXPECT_EQ(editor->Big5Text(), "changed");
}

TEST_F(MKGridTest, TheGridFollowsTheCursorWhenItPaints) {
  AddLines({{"one", ""}, {"two", ""}});
  ShowGrid();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
  table->Last();
  table->Append();
  table->FieldByName("Text").SetAsString("three");
  table->Post();
  grid->viewport()->repaint();
  EXPECT_EQ(grid->model()->rowCount(), 3);
  EXPECT_EQ(grid->currentIndex().row(), 2);
  table->First();
  grid->viewport()->repaint();
  EXPECT_EQ(grid->currentIndex().row(), 0);
  EXPECT_EQ(grid->Row(), 1);
}

TEST_F(MKGridTest, APickListEditsInAComboBoxThatKeepsTheTypingRules) {
  AddLines({{"a" + kZhong, ""}, {"two", ""}});
  ShowGrid();
  TMKGridColumn no{"No", "No"};
  TMKGridColumn text{"Text", "Text"};
  text.PickList = {"box", kZhong + kWen};
  grid->SetColumns({no, text});

  TMKGridEditor* editor = EditText(1);
  ASSERT_NE(editor, nullptr);
  auto* combo = qobject_cast<QComboBox*>(editor->parentWidget());
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(1), QString::fromStdU16String(Big5ToUtf16(kZhong + kWen)));
  // Typing still overwrites a whole Chinese character.
  QTest::keyClick(editor, Qt::Key_X);
  EXPECT_EQ(table->FieldByName("Text").AsString(), "ax");
  // A choice from the list is stored like typed text.
  combo->activated(1);
  EXPECT_EQ(table->FieldByName("Text").AsString(), kZhong + kWen);
  // Moving to the next record closes the combo box and posts.
  QTest::keyClick(editor, Qt::Key_Down);
  EXPECT_EQ(table->RecNo(), 2);
  EXPECT_EQ(Texts(), (std::vector<std::string>{kZhong + kWen, "two"}));
  // A column without a list keeps the plain line editor.
  grid->SetSelectedIndex(0);
  grid->edit(grid->currentIndex());
  ASSERT_NE(grid->InplaceEditor(), nullptr);
  EXPECT_EQ(qobject_cast<QComboBox*>(grid->InplaceEditor()->parentWidget()), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(grid->findChildren<QComboBox*>().size(), 0) << "the closed combo box is gone";
}

// Dates and numbers are typed a character at a time: the cell keeps what is
// typed, and the value is stored once the text reads as one.
TEST_F(MKGridTest, DateAndNumberCellsKeepTheirTypingAndStoreTheValue) {
  Table dated("Dated", Folder());
  dated.Definition.Name = "Dated";
  dated.Definition.Field("Day", FieldKind::Date)
      .Field("Weight", FieldKind::Float)
      .Field("Pieces", FieldKind::Integer);
  dated.CreateTable();
  dated.Open();
  grid = std::make_unique<TMKGrid>();
  grid->resize(400, 300);
  grid->SetDataSet(&dated);
  grid->show();
  const struct {
    int Column;
    const char* Typed;
  } cases[] = {{0, "2026/12/16"}, {1, "1.05"}, {2, "-12"}};
  for (const auto& typing : cases) {
    grid->SetSelectedIndex(typing.Column);
    // The first key opens the editor (and the table's first record).
    QTest::keyClick(grid.get(), typing.Typed[0]);
    TMKGridEditor* editor = grid->InplaceEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, typing.Typed + 1);
    EXPECT_EQ(editor->Big5Text(), typing.Typed) << "the cell shows what was typed";
  }
  dated.Post();
  EXPECT_EQ(dated.FieldByName("Day").AsString(), "2026/12/16");
  EXPECT_DOUBLE_EQ(dated.FieldByName("Weight").AsFloat(), 1.05);
  EXPECT_EQ(dated.FieldByName("Pieces").AsInteger(), -12);
  grid.reset();
}

// A form's own storing rule that keeps only whole choices reads the text
// once it is typed in full, not after each letter.
TEST_F(MKGridTest, AChoiceTypedLetterByLetterReachesTheFormsStoringRule) {
  AddLines({{"", ""}});
  ShowGrid();
  grid->GridModel()->StoreText = [](Field& field, const std::string& text) {
    if (field.FieldName() != "Text") return false;
    field.SetAsString(text == "ACME" || text == "BOX" ? text : std::string());
    return true;
  };
  TMKGridEditor* editor = EditText(0);
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "ACME");
  EXPECT_EQ(editor->Big5Text(), "ACME");
  QTest::keyClick(editor, Qt::Key_Down);
  EXPECT_EQ(Texts().front(), "ACME");
}

TEST_F(MKGridTest, TitlesTakeTheirColumnsAlignmentAndColour) {
  AddLines({{"one", ""}});
  ShowGrid();
  TMKGridColumn no{"No", "No"};
  no.TitleColor = QColor(Qt::blue);
  TMKGridColumn text{"Text", "Text"};
  text.TitleAlignment = Qt::AlignLeft;
  text.TitleColor = QColor(Qt::red);
  TMKGridColumn mark{"Mark", "Mark"};
  grid->SetColumns({no, text, mark});
  grid->SetFixedCol(1);
  QAbstractItemModel* model = grid->model();
  const auto title = [&](int section, int role) { return model->headerData(section, Qt::Horizontal, role); };
  EXPECT_EQ(title(1, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  EXPECT_FALSE(title(2, Qt::TextAlignmentRole).isValid());  // the header's own: centred
  EXPECT_EQ(title(1, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_FALSE(title(2, Qt::ForegroundRole).isValid());
  // A fixed column's title stays white whatever its own colour.
  EXPECT_EQ(title(0, Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
}

}  // namespace
}  // namespace vyr
