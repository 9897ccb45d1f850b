/*
 * Runs formula lines marked //E<...> through the real input windows and compares the lines that
 * come back with what was typed or clicked there. The windows are modal, so a test first queues
 * its action with OnNextWindow and then makes the call that opens the window; that call returns
 * once the window has closed. The actions find grids and buttons by object name. Results are read
 * from the returned lines, and in some tests also from header entries, Global or the messages
 * collected in ui. The block picker is reached through its installed hook instead of a formula
 * line.
 */
#include "editors/entry/ui/EntryInputFrm.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

#include "editors/entry/ContainerRows.h"
#include "editors/entry/FormulaFixture.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {
namespace {

using namespace literals;

class EntryInputFrmTest : public test::FormulaFixture {
 protected:
  void SetUp() override {
    FormulaFixture::SetUp();
    InstallEntryInputWindows();
  }
  void TearDown() override {
    // The installed hooks are not part of the fixture object, so they are emptied here; otherwise
    // a later test in the same program could still open these windows.
    InstallHook(&EntryWindowHooks::InputWindow, {});
    InstallHook(&EntryWindowHooks::PickBlockName, {});
    FormulaFixture::TearDown();
  }
  // Runs act on the next modal window once it is shown.
  static void OnNextWindow(std::function<void(QDialog&)> act) {
    // The timer fires in the event loop of the window opened next. If no dialog is modal by then,
    // act is skipped without a failure, so a test needs a check outside act to notice a window
    // that did not open.
    QTimer::singleShot(0, [act = std::move(act)] {
      if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) act(*modal);
    });
  }
  static void Click(QDialog& window, const char* button) { window.findChild<QPushButton*>(button)->click(); }
};

TEST_F(EntryInputFrmTest, TheContainerGridGivesTheListLines) {
  // Points the role at entry 10801, where Y is expected after the save. The container numbers are
  // expected in entry 10939, one to a line.
  Global.Roles.EZ[1] = 10801;
  std::string opened;
  int shownRows = -1;
  OnNextWindow([&](QDialog& window) {
    opened = window.objectName().toStdString();
    auto* grid = window.findChild<QTableWidget*>("ContainerMKGrid");
    shownRows = grid->rowCount();
    EXPECT_FALSE(window.findChild<QPushButton*>("ReturnBtn")->isVisible());
    window.findChild<QAbstractButton*>("NavInsert")->click();
    grid->item(1, 0)->setText("ABCU1234565");
    grid->item(1, 1)->setText("45G1");
    grid->item(1, static_cast<int>(ContainerColumn::By))->setText("2");
    Click(window, "OKBtn");
  });
  // The row added second is expected first, ABCU1234565 before TGHU0000003, so the returned lines
  // do not follow the grid's row order.
  EXPECT_EQ(Eval("//E<貨櫃>TGHU0000003  22G1 1"_b5),
            (std::vector<std::string>{"ABCU1234565  45G1 2 ", "TGHU0000003  22G1 1 "}));
  EXPECT_EQ(opened, "TContainerFrm");
  EXPECT_EQ(shownRows, 1);
  EXPECT_EQ(Data(10801), "Y");
  EXPECT_EQ(Data(10939), "ABCU1234565\r\nTGHU0000003");
}

TEST_F(EntryInputFrmTest, TheInvoiceGridRefusesADuplicateAndCancelKeepsTheLine) {
  OnNextWindow([this](QDialog& window) {
    auto* grid = window.findChild<QTableWidget*>("EDIAppDBGrid");
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), "A-1");
    grid->item(1, 0)->setText("A-1");
    // A-1 now stands in both rows: this OK is refused with a message and the window stays open, so
    // the number can be changed and OK pressed again.
    Click(window, "OKBtn");
    EXPECT_TRUE(window.isVisible());
    grid->item(1, 0)->setText("A-3");
    Click(window, "OKBtn");
  });
  // The text behind the marker is itself the first data line, so two invoices go in, B-2 and then
  // A-1; the grid lists A-1 first.
  std::vector<std::string> lines{"//E<發票>B-2          20"_b5, "A-1          10"};
  RunEntryFormularLine(0, 0, lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"A-1          10          ", "A-3          20          "}));
  EXPECT_EQ(ui->Texts(), (std::vector<std::string>{"發票號碼重複 !"}));

  // Cancel returns the text without its marker and without the trailing blanks that OK adds to a
  // line.
  OnNextWindow([](QDialog& window) { Click(window, "CancelBtn"); });
  EXPECT_EQ(Eval("//E<發票>INV-9"_b5), (std::vector<std::string>{"INV-9"}));
}

// The navigator's moves, post and cancel on the invoice rows; a number
// typed twice is refused as the row is left, and the cursor stays on it.
TEST_F(EntryInputFrmTest, TheInvoiceNavigatorPostsCancelsAndKeepsTheCursorOnADuplicate) {
  OnNextWindow([this](QDialog& window) {
    auto* grid = window.findChild<QTableWidget*>("EDIAppDBGrid");
    auto* label = window.findChild<QLabel*>("RecordLabel");
    const auto press = [&window](const char* move) { window.findChild<QAbstractButton*>(move)->click(); };
    ASSERT_NE(window.findChild<QWidget*>("EDIAppDBNavigator"), nullptr);
    press("NavLast");
    EXPECT_EQ(label->text(), "3/3");
    press("NavInsert");
    // The row being inserted is not counted until it is posted; cancel removes it and three rows
    // remain.
    EXPECT_EQ(label->text(), "New/3");
    press("NavCancel");
    EXPECT_EQ(grid->rowCount(), 3);
    // A changed row goes back as it was on cancel, and stays changed on post.
    press("NavFirst");
    grid->item(0, 1)->setText("99");
    press("NavCancel");
    EXPECT_EQ(grid->item(0, 1)->text(), "10");
    grid->item(0, 1)->setText("11");
    // Post makes 11 the row's kept value, so the cancel that follows has nothing to take back.
    // Before, cancel turned 99 into 10 again.
    press("NavPost");
    press("NavCancel");
    EXPECT_EQ(grid->item(0, 1)->text(), "11");
    // The second row takes the first one's number: leaving it is refused.
    press("NavNext");
    grid->item(1, 0)->setText("A-1");
    press("NavNext");
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(ui->Texts(), (std::vector<std::string>{"發票號碼重複 !"}));
    grid->item(1, 0)->setText("A-2");
    press("NavNext");
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(label->text(), "3/3");
    Click(window, "OKBtn");
  });
  std::vector<std::string> lines{"//E<發票>A-1          10"_b5, "B-2          20", "C-3          30"};
  RunEntryFormularLine(0, 0, lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"A-1          11          ", "A-2          20          ",
                                             "C-3          30          "}));
}

// The window's keys come before a cell being typed: Enter saves with the
// typed amount, Esc leaves the lines as they were.
TEST_F(EntryInputFrmTest, EnterAndEscInATypedInvoiceCellReachTheWindow) {
  // Trailing blanks tell the two outcomes apart: Enter rewrites the line in padded columns, Esc
  // gives it back as it came in.
  for (const auto& [key, saved] :
       {std::pair{Qt::Key_Return, "A-1          77          "}, {Qt::Key_Escape, "A-1          10"}}) {
    // The key is copied under its own name because a C++17 lambda cannot capture a structured
    // binding directly.
    OnNextWindow([key = key](QDialog& window) {
      window.activateWindow();
      // The cell's editor gets the keyboard focus only in an active window, and focusWidget()
      // below depends on that.
      ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
      auto* grid = window.findChild<QTableWidget*>("EDIAppDBGrid");
      grid->setCurrentCell(0, 1);
      grid->editItem(grid->item(0, 1));
      QWidget* cell = QApplication::focusWidget();
      ASSERT_NE(cell, grid);
      QTest::keyClicks(cell, "77");
      QTest::keyClick(cell, key);
      // Closes the window if the key did not, so that a failure shows in the lines instead of
      // blocking the run.
      if (window.isVisible()) window.reject();
    });
    std::vector<std::string> lines{"//E<發票>A-1          10"_b5};
    RunEntryFormularLine(0, 0, lines);
    EXPECT_EQ(lines, std::vector<std::string>{saved}) << key;
  }
}

TEST_F(EntryInputFrmTest, YesSavesAndClearsTheEditorsWindowMarker) {
  FormulaEditorState editor;
  editor.AutoWindow = true;
  const std::pair<const char*, const char*> kinds[] = {{"//E<發票>", "X-1          5"},
                                                       {"//E<檢驗標識>", "1 113 AB  00000001 00000099"}};
  for (const auto& [kind, line] : kinds) {
    OnNextWindow([](QDialog& window) {
      auto* back = window.findChild<QPushButton*>("ReturnBtn");
      // Visible here, where an editor state with AutoWindow set is handed in; the container test
      // expects the same button hidden.
      EXPECT_TRUE(back->isVisible());
      back->click();
    });
    std::vector<std::string> lines{Utf8ToBig5(kind) + line};
    RunEntryFormularLine(0, 0, lines, &editor);
    EXPECT_FALSE(editor.AutoWindow) << kind;
    EXPECT_EQ(Trim(lines.at(0)), line) << kind;
    // ReturnBtn has cleared the marker, so it is set again for the next kind of window.
    editor.AutoWindow = true;
  }
}

TEST_F(EntryInputFrmTest, InsuranceDocumentsAreFetchedAgainAndKeepTheSplitCode) {
  Global.Roles.EZ[47] = 10547;
  // Of the two words in this entry, INV778 alone becomes a document, listed under the code INV.
  Put(10547, "AB1 INV778");
  Global.SeaCargoSplitCode = ",";
  OnNextWindow([this](QDialog& first) {
    EXPECT_EQ(first.windowTitle(), QString::fromUtf8("電子保單相關文件"));
    EXPECT_EQ(first.findChild<QTableWidget*>("AdditionalDOCMKGrid")->height(), 236);
    EXPECT_EQ(first.findChild<QLineEdit*>("CodeEdit")->text(), ",");
    first.findChild<QTableWidget*>("AdditionalDOCMKGrid")->item(0, 1)->setText("x");
    first.findChild<QLineEdit*>("CodeEdit")->setText(";");
    // Queued from inside the first action: set any earlier, it would fire while the first window
    // is still the modal one.
    OnNextWindow([](QDialog& second) {
      auto* grid = second.findChild<QTableWidget*>("AdditionalDOCMKGrid");
      EXPECT_EQ(grid->item(0, 0)->text(), "INV");
      EXPECT_EQ(grid->item(0, 1)->text(), "INV778");
      Click(second, "OKBtn");
    });
    // Fetching again drops the x typed in the grid and reads INV778 from the entry anew, while the
    // split code typed in CodeEdit survives into Global.
    Click(first, "ReGetDataBtn");
  });
  EXPECT_EQ(Eval("//E<電子保單文件>"_b5), (std::vector<std::string>{"INV INV778" + std::string(19, ' ')}));
  EXPECT_EQ(Global.SeaCargoSplitCode, ";");
}

TEST_F(EntryInputFrmTest, TheBlockPickerFiltersAndGivesThePickedName) {
  Block("GOODS", "A");
  Block("XGOODSY", "B");
  Block("GOLD", "C");
  using Names = std::vector<std::string>;
  auto names = [](const std::string& filter) {
    Names listed;
    for (const auto& [name, note] : ListedBlocks(filter)) listed.push_back(name);
    return listed;
  };
  // In the table's order, by name.
  EXPECT_EQ(names(""), (Names{"GOLD", "GOODS", "XGOODSY"}));
  // A plain filter matches from the start of the name, so GO leaves out XGOODSY. A leading %
  // allows any text before it: %OOD finds GOODS and XGOODSY, but not GOLD.
  EXPECT_EQ(names("GO"), (Names{"GOLD", "GOODS"}));
  EXPECT_EQ(names("%OOD"), (Names{"GOODS", "XGOODSY"}));

  const auto& pick = InstalledEntryWindowHooks().PickBlockName;
  // The name goes in as the filter and comes out as the choice. GO lists GOLD and GOODS, so row 1
  // is GOODS.
  std::string name = "GO";
  OnNextWindow([](QDialog& window) {
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("選擇區塊名稱"));
    window.findChild<QTableWidget*>("BlockStringGrid")->selectRow(1);
    Click(window, "OkBtn");
  });
  EXPECT_TRUE(pick(name));
  EXPECT_EQ(name, "GOODS");
  OnNextWindow([](QDialog& window) { window.close(); });
  EXPECT_FALSE(pick(name));
  // Closing the window also empties the name, so a caller that needs the old value after a false
  // result must keep its own copy.
  EXPECT_EQ(name, "");
}

}  // namespace
}  // namespace vyr
