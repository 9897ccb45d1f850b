/*
 * Drives the list windows through their widgets, as a user would, and checks the lines, cells and
 * messages that result. Where a formula opens a window modally, the clicks are queued with
 * OnNextWindow first; Eval then blocks until the window closes and returns the lines. The other
 * cases build a window from an EntryWindowRequest and work on it directly, without a modal loop.
 * Messages land in the scripted ui, so their count tells whether a step was refused or passed
 * quietly.
 */
#include "editors/entry/dialogs/lists/ui/ListWindows.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/WorkTables.h"
#include "common/forms/GridEditing.h"
#include "common/ui/QtOpenDialog.h"
#include "editors/entry/FormulaFixture.h"
#include "editors/entry/dialogs/lists/ui/ListWindowFrms.h"
#include "editors/entry/ui/EntryInputFrm.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "refdata/ui/DBaseAddFrm.h"
#include "support/ScriptedUiPort.h"

namespace vyr {
namespace {

using namespace literals;
using Lines = std::vector<std::string>;

// Adds the entry's input windows and a set of widget helpers to the formula fixture, from which
// Eval, Put, Data, db and ui are reached.
class ListWindowsTest : public test::FormulaFixture {
 protected:
  void SetUp() override {
    FormulaFixture::SetUp();
    InstallEntryInputWindows();
  }
  void TearDown() override {
    // The hooks are not members of the fixture and would outlive it, so both are emptied before
    // the base is torn down.
    InstallHook(&EntryWindowHooks::InputWindow, {});
    InstallHook(&EntryWindowHooks::PickBlockName, {});
    FormulaFixture::TearDown();
  }
  // Must be called before the step that opens the window, because a modal window blocks its
  // caller. The zero timer fires inside the window's own event loop and hands the dialog to act.
  // If no dialog is modal at that moment act is skipped without a failure, so callers check
  // something that act has set or caused.
  static void OnNextWindow(std::function<void(QDialog&)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
      if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) act(*modal);
    });
  }
  // The button is found by its object name and must exist, as the pointer is used unchecked. A
  // disabled button ignores the click.
  static void Click(QDialog& window, const char* button) { window.findChild<QPushButton*>(button)->click(); }
  static std::string Pad(const std::string& text, std::size_t width) {
    return text + std::string(width - text.size(), ' ');
  }
  // Types text into the cell's editor and leaves the cell, as a user does.
  static void TypeInCell(QTableWidget* grid, int row, int column, const char* text) {
    grid->setCurrentCell(row, column);
    // A cell without an item cannot be edited, so an empty one is made first.
    if (grid->item(row, column) == nullptr) grid->setItem(row, column, new QTableWidgetItem);
    grid->editItem(grid->item(row, column));
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(row, column)));
    // A fatal assertion leaves this helper but not the test that called it; the checks after the
    // call still run.
    ASSERT_NE(editor, nullptr);
    editor->setText(QString::fromUtf8(text));
    // Moving the current cell is what commits the editor's text and triggers the window's check.
    // The target is column 1 when column 0 was edited, otherwise column 0, so the cell really
    // changes.
    grid->setCurrentCell(row, column == 0 ? 1 : 0);
  }
  // Gives the text in Big5, so Chinese text must be compared with Big5 literals. A cell with no
  // item reads as empty.
  static std::string CellText(QTableWidget* grid, int row, int column) {
    return grid->item(row, column) ? Big5FromQt(grid->item(row, column)->text()) : std::string();
  }
  // Opens the picker of the cell's ellipsis button and acts in it.
  static void PickIn(QTableWidget* grid, int row, int column, std::function<void(QDialog&)> act) {
    grid->setCurrentCell(row, column);
    grid->editItem(grid->item(row, column));
    auto* ellipsis = grid->findChild<QAbstractButton*>("EllipsisBtn");
    ASSERT_NE(ellipsis, nullptr);
    ellipsis->click();
    // Queued after the click, unlike the other uses of OnNextWindow: the click returns before the
    // picker is up, and the picker opens while the events below are processed. Queued earlier, the
    // action could run with no picker there and be lost.
    OnNextWindow(std::move(act));
    // Returns after the picker has closed, so act may capture the caller's locals by reference.
    QApplication::processEvents();
  }
  // A code table of the main database with the codes given.
  void CodeTable(const char* name, const std::vector<const char*>& codes) {
    TableDef def;
    def.Name = name;
    def.Field("Code", FieldKind::String, 4).Field("Note", FieldKind::String, 20);
    db->CreateTable(def);
    Table rows(name, "");
    rows.Open();
    for (const char* code : codes) test::AppendRow(rows, {{"Code", code}, {"Note", "x"}});
  }
};

// One kind of list: the command that opens it, the line it starts from, the object names of its
// window and grid, and the lines OK should give.
struct KindCase {
  const char* Command;
  std::string Line;
  const char* Form;
  const char* Grid;
  // Left empty for the quota list, whose two lines are checked one by one instead.
  Lines Saved;
};

// Each kind opens its own window on the entry's lines; OK writes the rows
// back in the kind's columns, Cancel leaves the lines as they were.
TEST_F(ListWindowsTest, EachKindOpensItsOwnWindowAndOkWritesItsLines) {
  const std::string docLine = "01 A1 DOC-1";
  // Laid out as the window writes it, so that it comes back unchanged: 41 characters of text
  // columns, the quantity right-aligned in 14, the unit, the amount right-aligned in 17 and a
  // blank note of 20.
  const std::string quota = "SEA" + Pad("A1", 5) + Pad("CAT", 11) + Pad("APP", 22) + std::string(12, ' ') +
                            "12PCS " + std::string(15, ' ') + "50 " + Pad("", 20);
  // The saved lines differ from the input where the window pads or moves a column. LOT-1 is filled
  // up to 20 characters and DOC to 30, while "A 2" gains a caret line and its 2 moves to position
  // 7.
  const std::vector<KindCase> cases = {
      {"//E<檢驗標識>",
       "1 113 AB  00000001 00000099 ",
       "TExaminationFrm",
       "ExaminationMKGrid",
       {"1 113 AB  00000001 00000099 "}},
      {"//E<出貨標識>",
       "115/03/05 LOT-1",
       "TShippingIDFrm",
       "ShippingIDMKGrid",
       {"115/03/05 " + Pad("LOT-1", 20)}},
      {"//E<X201檢附文件>", "AB DOC", "TAdditionalDOCFrm", "AdditionalDOCMKGrid", {"AB " + Pad("DOC", 30)}},
      {"//E<聯別份數>", "A 2", "TDOCCopyNoFrm", "DOCCopyNoDBGrid", {"^     ^", "A     2   "}},
      {"//E<產證報單號碼>",
       "AA  1234567890    1",
       "TDeclarationNoFrm",
       "DeclarationNoMKGrid",
       {"AA  1234567890    1"}},
      {"//E<NX201 檢附文件>", docLine, "TDXAdditionalDOCFrm", "AdditionalDOCDBGrid", {docLine}},
      {"//E<紡拓會配額>", quota, "TTaiwanEPFrm", "ExtraValue1DBGrid", {}},
  };
  for (const KindCase& c : cases) {
    std::string opened;
    // Stays -1 if the window never opens or has no grid of that name, so the row check below fails
    // in both cases.
    int rows = -1;
    OnNextWindow([&](QDialog& window) {
      opened = window.objectName().toStdString();
      auto* grid = window.findChild<QTableWidget*>(c.Grid);
      rows = grid ? grid->rowCount() : -1;
      // The row is removed before Cancel so that there is a change to throw away; the line must
      // still come back from Eval.
      if (grid) grid->removeRow(0);
      Click(window, "CancelBtn");
    });
    EXPECT_EQ(Eval(Utf8ToBig5(c.Command) + c.Line), Lines{c.Line}) << c.Command;
    EXPECT_EQ(opened, c.Form) << c.Command;
    EXPECT_EQ(rows, 1) << c.Command;

    // The second round opens the window anew on the same line and changes nothing, so differences
    // come from the way OK writes the columns.
    OnNextWindow([](QDialog& window) { Click(window, "OKBtn"); });
    const Lines saved = Eval(Utf8ToBig5(c.Command) + c.Line);
    if (c.Saved.empty()) {
      // The quota list gains its caret line in front of the row.
      ASSERT_EQ(saved.size(), 2u);
      EXPECT_EQ(saved[0].substr(0, 4), "^  ^");
      EXPECT_EQ(saved[1], c.Line);
    } else {
      EXPECT_EQ(saved, c.Saved) << c.Command;
    }
  }
}

TEST_F(ListWindowsTest, DeclarationNumbersAreCheckedOnOk) {
  OnNextWindow([](QDialog& window) {
    auto* grid = window.findChild<QTableWidget*>("DeclarationNoMKGrid");
    window.findChild<QAbstractButton*>("NavInsert")->click();
    // 13 characters without a blank: too short for the 14 of a stored number, and OK leaves the
    // window open.
    grid->item(0, 0)->setText("AB12345678901");
    grid->item(0, 1)->setText("1-2");
    Click(window, "OKBtn");
    EXPECT_TRUE(window.isVisible());
    // Also 13 characters, but with a blank after the prefix. It is accepted and stored with two
    // blanks, which makes 14.
    grid->item(0, 0)->setText("AB 1234567890");
    Click(window, "OKBtn");
  });
  // The items 1-2 become one line each. The number fills positions 1 to 14 and the item is
  // right-aligned in 16 to 19; the second line leaves the number blank.
  EXPECT_EQ(Eval("//E<產證報單號碼>"_b5), (Lines{"AB  1234567890    1", std::string(15, ' ') + "   2"}));
  EXPECT_EQ(ui->Texts(), (Lines{"報單號碼不足 14 碼 !"}));
}

// A row is checked as it is posted: a number of 12 characters takes its
// stored form, a row without items is refused with the cursor on it, an
// empty row goes; a cell takes no more than its column holds.
TEST_F(ListWindowsTest, ADeclarationRowIsCheckedAsItIsPosted) {
  EntryWindowRequest request;
  request.Form = "TDeclarationNoFrm";
  TDeclarationNoFrm window(request, {});
  window.show();
  auto* grid = window.findChild<QTableWidget*>("DeclarationNoMKGrid");
  // Types key by key, unlike TypeInCell, so that the limit on the cell's length takes effect.
  // Returns what the editor kept, or an empty string if there was no editor.
  const auto typed = [grid](int row, int column, const QString& text) {
    grid->setCurrentCell(row, column);
    if (grid->item(row, column) == nullptr) grid->setItem(row, column, new QTableWidgetItem);
    grid->editItem(grid->item(row, column));
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(row, column)));
    EXPECT_NE(editor, nullptr);
    if (editor == nullptr) return QString();
    editor->selectAll();
    QTest::keyClicks(editor, text);
    // Has to be read before the cell is left, since leaving it closes the editor.
    const QString kept = editor->text();
    grid->setCurrentCell(row, column == 0 ? 1 : 0);
    return kept;
  };
  window.findChild<QAbstractButton*>("NavInsert")->click();
  // 16 characters are typed and 14 are kept, so Y and Z are lost.
  EXPECT_EQ(typed(0, 0, "AB 1234567890XYZ"), "AB 1234567890X");
  EXPECT_EQ(typed(0, 0, "AB 1234567890"), "AB 1234567890");
  window.findChild<QAbstractButton*>("NavPost")->click();
  EXPECT_EQ(ui->Texts(), (Lines{"報單項次必須輸入 !"}));
  EXPECT_EQ(grid->currentRow(), 0);
  // The number has already taken its two-blank form although the post was refused for the missing
  // items.
  EXPECT_EQ(CellText(grid, 0, 0), "AB  1234567890");
  // 260 characters are typed and 250 are kept, which is 125 repeats of the pair.
  EXPECT_EQ(typed(0, 1, QString("1,").repeated(130)), QString("1,").repeated(125));
  window.findChild<QAbstractButton*>("NavPost")->click();
  EXPECT_EQ(ui->Texts().size(), 1u);
  window.findChild<QAbstractButton*>("NavInsert")->click();
  ASSERT_EQ(grid->rowCount(), 2);
  window.findChild<QAbstractButton*>("NavPost")->click();
  EXPECT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(ui->Texts().size(), 1u);
}

TEST_F(ListWindowsTest, AnOverlongQuotaQuantityKeepsTheWindowOpen) {
  OnNextWindow([](QDialog& window) {
    auto* grid = window.findChild<QTableWidget*>("ExtraValue1DBGrid");
    window.findChild<QAbstractButton*>("NavInsert")->click();
    // 15 digits for a column of 14. The text goes straight into the item without a cell editor,
    // and OK must still refuse it.
    grid->item(0, 4)->setText("123456789012345");
    Click(window, "OKBtn");
    EXPECT_TRUE(window.isVisible());
    Click(window, "CancelBtn");
  });
  // The command carries no line, and after Cancel that comes back as a single empty line.
  EXPECT_EQ(Eval("//E<紡拓會配額>"_b5), Lines{""});
  EXPECT_EQ(ui->Texts().size(), 1u);
}

TEST_F(ListWindowsTest, TheExportSpecialWindowStoresTheSevenEntries) {
  // Points the role at field 10990, where the remark text checked below is written.
  Global.Roles.EY[90] = 10990;
  Put(16084, "3 成"_b5);
  // Stored as a small table under carets: the first column names the entry, the second holds its
  // value. The row "5     1" therefore fills the edit for entry 5 with 1.
  Put(16088, "^     ^\r\n5     1");
  OnNextWindow([](QDialog& window) {
    EXPECT_EQ(window.findChild<QLineEdit*>("E16088_5Edit")->text(), "1");
    EXPECT_EQ(window.findChild<QLineEdit*>("E16084Edit")->text(), "3 成");
    window.findChild<QLineEdit*>("E16086Edit")->setText("y");
    window.findChild<QLineEdit*>("E16088_3Edit")->setText("2");
    Click(window, "OKBtn");
  });
  Eval("//E<出口報單特殊申報>"_b5);
  EXPECT_EQ(Data(16086), "Y");
  EXPECT_EQ(Data(16084), "3 成"_b5);
  // The new entry 3 is placed before 5 although it was typed later, and the caret line stays in
  // front.
  EXPECT_EQ(Data(16088), "^     ^\r\n3     2\r\n5     1");
  EXPECT_EQ(Data(10990), "申請核發報單副本\r\n"_b5);

  OnNextWindow([](QDialog& window) {
    window.findChild<QLineEdit*>("E16086Edit")->setText("N");
    Click(window, "CancelBtn");
  });
  Eval("//E<出口報單特殊申報>"_b5);
  EXPECT_EQ(Data(16086), "Y");
  // The remark is still there once: the cancelled window neither removed it nor added it again.
  EXPECT_EQ(Data(10990), "申請核發報單副本\r\n"_b5);
}

// The picture file is chosen by the ellipsis button of its cell, with the
// row's format offered first; the full path goes into the row.
TEST_F(ListWindowsTest, ThePictureFileOfADocumentIsChosenByItsFormat) {
  const std::string picture = Folder() + "scan.jpg";
  // Gives the dialog a real file to select.
  std::ofstream(picture) << "x";
  EntryWindowRequest request;
  request.Form = "TDXAdditionalDOCFrm";
  request.MessageKind = "NXEDI";
  TDXAdditionalDOCFrm window(request, {});
  auto* grid = window.findChild<QTableWidget*>("AdditionalDOCDBGrid");
  grid->insertRow(0);
  grid->setItem(0, 2, new QTableWidgetItem("jpg"));
  std::string filter;
  // The open dialog is a global hook. It has to be in place before the ellipsis button is used and
  // is taken out again afterwards.
  InstallQtOpenDialog();
  window.show();
  grid->setItem(0, 3, new QTableWidgetItem);
  grid->editItem(grid->item(0, 3));
  auto* ellipsis = grid->findChild<QAbstractButton*>("EllipsisBtn");
  ASSERT_NE(ellipsis, nullptr);
  ellipsis->click();
  // Queued after the click for the same reason as in PickIn: the dialog opens while the events are
  // processed.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "OpenDialog");
    filter = dialog->selectedNameFilter().toStdString();
    dialog->selectFile(QString::fromStdString(picture));
    // QFileDialog makes accept protected while QDialog has it public. The cast allows the call,
    // which still reaches the file dialog's own version because accept is virtual.
    static_cast<QDialog*>(dialog)->accept();
  });
  QCoreApplication::processEvents();
  InstallOpenDialog(nullptr);
  // The row says "jpg" in small letters; the filter offered first is in capitals.
  EXPECT_EQ(filter.substr(0, 5), "*.JPG");
  ASSERT_NE(grid->item(0, 3), nullptr);
  EXPECT_EQ(grid->item(0, 3)->text().toStdString(), picture);
}

// The declaration of the open data file replaces the rows; without its
// number the list is left empty.
TEST_F(ListWindowsTest, GettingTheDataFilesDeclarationReplacesTheRows) {
  Global.Roles.EY[39] = 10039;
  EntryWindowRequest request;
  request.Form = "TDeclarationNoFrm";
  TDeclarationNoFrm window(request, {"AA  1234567890    1"});
  auto* grid = window.findChild<QTableWidget*>("DeclarationNoMKGrid");
  ASSERT_EQ(grid->rowCount(), 1);
  // Called before field 10039 has been filled, so the old row goes and no new one comes.
  window.GetDataFileItems();
  EXPECT_EQ(grid->rowCount(), 0);
  Put(10039, "BB  0987654321");
  window.GetDataFileItems();
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->item(0, 0)->text().toStdString(), "BB  0987654321");
}

// The status and document-kind pickers list their code tables read only and
// give the code picked; the reasons' picker is captioned by the caller.
TEST_F(ListWindowsTest, TheMarkAndDocumentPickersListTheirCodeTables) {
  EntryWindowRequest request;
  request.Form = "TExaminationFrm";
  TExaminationFrm marks(request, {"1 113 AB  00000001 00000099 "});
  auto* grid = marks.findChild<QTableWidget*>("ExaminationMKGrid");
  // Without its table the status picker says the engine's message, and
  // nothing changes.
  grid->setCurrentCell(0, 0);
  grid->editItem(grid->item(0, 0));
  grid->findChild<QAbstractButton*>("EllipsisBtn")->click();
  // No action is queued here because no picker may open. One that did would hold the test in its
  // modal loop.
  QApplication::processEvents();
  EXPECT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(CellText(grid, 0, 0), "1");

  // The table is made while the window is open, and the same cell can then be picked from: the
  // failure before was not remembered.
  CodeTable("X301_11", {"1", "2"});
  std::string caption;
  PickIn(grid, 0, 0, [&caption](QDialog& picker) {
    caption = picker.windowTitle().toStdString();
    auto* list = picker.findChild<QTableWidget*>("SelectDBGrid");
    EXPECT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Row 1 is the second code, so "2" must replace the "1" in the cell.
    list->setCurrentCell(1, 0);
    Click(picker, "SelectSBtn");
  });
  EXPECT_EQ(caption, "選取檢驗標識");
  EXPECT_EQ(CellText(grid, 0, 0), "2");

  CodeTable("X301_13", {"A1", "B2"});
  request.Form = "TAdditionalDOCFrm";
  request.Code = "X301_13";
  request.Mode = 2;
  request.Width = 20;
  // The second caption is the picker's window title.
  request.Captions = {"申請事由資料"_b5, "選取申請事由"_b5, "申請事由說明"_b5};
  TAdditionalDOCFrm reasons(request, {"A1 FIRST"}, {});
  auto* reasonGrid = reasons.findChild<QTableWidget*>("AdditionalDOCMKGrid");
  PickIn(reasonGrid, 0, 0, [&caption](QDialog& picker) {
    caption = picker.windowTitle().toStdString();
    picker.findChild<QTableWidget*>("SelectDBGrid")->setCurrentCell(1, 0);
    Click(picker, "SelectBtn");
  });
  EXPECT_EQ(caption, "選取申請事由");
  EXPECT_EQ(CellText(reasonGrid, 0, 0), "B2");

  // A document table that cannot be opened is said so; nothing can be picked.
  request.Code = "X601_14";
  // With no captions given the picker falls back to its own title for document kinds.
  request.Captions.clear();
  TAdditionalDOCFrm documents(request, {"A1 FIRST"}, {});
  auto* documentGrid = documents.findChild<QTableWidget*>("AdditionalDOCMKGrid");
  bool selectable = true;
  PickIn(documentGrid, 0, 0, [&](QDialog& picker) {
    caption = picker.windowTitle().toStdString();
    // Unlike the status picker, this one opens even without its table, but with its select button
    // disabled.
    selectable = picker.findChild<QPushButton*>("SelectBtn")->isEnabled();
    Click(picker, "CancelBtn");
  });
  EXPECT_EQ(caption, "選取文件種類");
  EXPECT_FALSE(selectable);
  EXPECT_EQ(ui->Texts().back(), "開啟資料庫 X601_14 失敗 !");
  EXPECT_EQ(CellText(documentGrid, 0, 0), "A1");
}

// A typed manufacturing date is read as the cell is left: one that does not
// read is refused with its message and the cell keeps its date.
TEST_F(ListWindowsTest, AShippingDateIsReadAsItIsTyped) {
  EntryWindowRequest request;
  request.Form = "TShippingIDFrm";
  TShippingIDFrm window(request, {"115/03/05 LOT-1"});
  auto* grid = window.findChild<QTableWidget*>("ShippingIDMKGrid");
  // There is no month 13 and no day 45.
  TypeInCell(grid, 0, 0, "115/13/45");
  EXPECT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(CellText(grid, 0, 0), "115/03/05");
  TypeInCell(grid, 0, 0, "115/04/01");
  EXPECT_EQ(CellText(grid, 0, 0), "115/04/01");
  // Still the one message from the refused date; the good one was taken quietly.
  EXPECT_EQ(ui->Texts().size(), 1u);
  Click(window, "OKBtn");
  EXPECT_EQ(window.result(), kWindowOk);
  EXPECT_EQ(window.Lines(), Lines{"115/04/01 " + Pad("LOT-1", 20)});
}

// A typed quantity or amount is read as a number when its cell is left and
// shown as numbers are; a text that is no number is refused at once.
TEST_F(ListWindowsTest, AQuotaNumberIsReadWhenItsCellIsLeft) {
  EntryWindowRequest request;
  request.Form = "TTaiwanEPFrm";
  TTaiwanEPFrm window(request, {});
  auto* grid = window.findChild<QTableWidget*>("ExtraValue1DBGrid");
  window.findChild<QAbstractButton*>("NavInsert")->click();
  // The order matters, as the cases share one row: "abc" is refused and the cell falls back to the
  // 1234.5 of the case before. A zero amount is shown as an empty cell.
  const struct {
    int Column;
    const char* Typed;
    const char* Shown;
  } cases[] = {{4, "1,234.5", "1234.5"}, {4, "abc", "1234.5"}, {7, "0", ""}, {7, "2,000", "2000"}};
  for (const auto& c : cases) {
    TypeInCell(grid, 0, c.Column, c.Typed);
    EXPECT_EQ(CellText(grid, 0, c.Column), c.Shown) << c.Typed;
  }
  EXPECT_EQ(ui->Texts(), Lines{"'abc' is not a valid floating point value"});
}

// The list grids type in the program's one insert or overwrite mode, which
// Insert switches for all of them.
TEST_F(ListWindowsTest, TheListGridsShareTheInsertMode) {
  EntryWindowRequest request;
  request.Form = "TExaminationFrm";
  TExaminationFrm marks(request, {"1 113 AB  00000001 00000099 "});
  auto* grid = marks.findChild<QTableWidget*>("ExaminationMKGrid");
  marks.show();
  // Types one key at the very start of cell (0, 1) and gives the editor's text. Moving to cell (0,
  // 0) commits it, so the next call starts from the changed text.
  const auto typeAtStart = [grid](const char* key) {
    grid->setCurrentCell(0, 1);
    grid->editItem(grid->item(0, 1));
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(0, 1)));
    if (editor == nullptr) return std::string("<no editor>");
    // Without this a selected text would be replaced by the key, and insert and overwrite would
    // look the same.
    editor->deselect();
    editor->setCursorPosition(0);
    QTest::keyClick(editor, key[0]);
    const std::string text = editor->text().toStdString();
    grid->setCurrentCell(0, 0);
    return text;
  };
  // Set outright, since the mode is shared by the whole program and another test may have left it
  // switched.
  GridInsertMode() = true;
  EXPECT_EQ(typeAtStart("9"), "9113");
  QTest::keyClick(grid, Qt::Key_Insert);
  EXPECT_FALSE(GridInsertMode());
  // The cell now holds 9113. Overwriting replaces the 9, where inserting would have given 89113.
  EXPECT_EQ(typeAtStart("8"), "8113");
  // The mode is the other grids' too.
  request.Form = "TShippingIDFrm";
  TShippingIDFrm shipping(request, {"115/03/05 LOT-1"});
  auto* lots = shipping.findChild<QTableWidget*>("ShippingIDMKGrid");
  shipping.show();
  lots->setCurrentCell(0, 1);
  lots->editItem(lots->item(0, 1));
  auto* editor = qobject_cast<QLineEdit*>(lots->indexWidget(lots->model()->index(0, 1)));
  ASSERT_NE(editor, nullptr);
  editor->deselect();
  editor->setCursorPosition(0);
  QTest::keyClick(editor, 'X');
  // The L is overwritten although this window never switched the mode itself.
  EXPECT_EQ(editor->text().toStdString(), "XOT-1");
  // Here the key goes to the cell's editor, not to the grid, and must switch the mode as well. It
  // also leaves insert mode on for later tests.
  QTest::keyClick(editor, Qt::Key_Insert);
  EXPECT_TRUE(GridInsertMode());
}

}  // namespace
}  // namespace vyr
