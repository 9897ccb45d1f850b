// The exchange-rate and fee dialogs over the starter import work folder and
// a main database of rates, reached through the hooks the program installs.
#include "editors/entry/dialogs/ui/DeclarationDialogForms.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <tuple>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/declaration/ValueFieldAccess.h"
#include "editors/StarterWork.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/entry/dialogs/RateTables.h"
#include "editors/entry/dialogs/ui/ExtraValueFrm.h"
#include "editors/entry/dialogs/ui/SetCurrencyFrm.h"
#include "platform/db/Catalogue.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "shell/declparams/DeclParamHooks.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

class DeclarationDialogFormsTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    for (const char* name : {"Currency", "CurrPool"}) db->CreateTable(*TableCatalogue().Find(name));
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    Global.DataIEType = "I";
    // The starter form keeps no entry for the fee details: one is given.
    Global.Roles.EZ[42] = 16042;
    InstallDeclarationDialogForms();
  }
  void TearDown() override {
    InstallHook(&BodyToolHooks::OpenRateDatabase, {});
    InstallHook(&DeclParamHooks::ExtraValueDialog, {});
    MainDatabaseTest::TearDown();
  }
  static void WhenShown(const char* name, std::function<void(QWidget&)> fill) {
    QTimer::singleShot(0, [name, fill] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      ASSERT_EQ(dialog->objectName(), name);
      fill(*dialog);
    });
  }
};

// The declaration parameters dialog's fee button: the lines come in, a row
// is added in the grid, Enter writes the details and the plus total.
TEST_F(DeclarationDialogFormsTest, TheFeeButtonEditsTheLinesThroughTheInstalledDialog) {
  WhenShown("ExtraValueFrm", [](QWidget& dialog) {
    auto* grid = dialog.findChild<QTableWidget*>("ExtraValueDBGrid");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("PACKING"));
    dialog.findChild<QAbstractButton*>("NavInsert")->click();
    grid->item(1, 0)->setText("+");
    // Longer than its 30 columns: the description is cut to them.
    grid->item(1, 1)->setText(QStringLiteral("handling charges at the second port"));
    grid->item(1, 2)->setText("20");
    // Enter in the cell still being typed saves.
    QWidget* cell = grid->indexWidget(grid->model()->index(1, 0));
    ASSERT_NE(cell, nullptr);
    QTest::keyClick(cell, Qt::Key_Return);
  });
  EXPECT_TRUE(RunExtraValueDialog({"+ PACKING" + std::string(24, ' ') + "30"}, 0));
  EXPECT_EQ(ReadWorkEntryField(ValueRole("EY25")), "50");
  std::vector<std::string> lines;
  ReadWorkEntryLines(ValueRole("EZ42"), lines, true);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "+ HANDLING CHARGES AT THE SECOND 20" + std::string(13, ' '));

  // Cancel leaves the header as it was.
  WhenShown("ExtraValueFrm", [](QWidget& dialog) { dialog.findChild<QPushButton*>("CancelBtn")->click(); });
  EXPECT_FALSE(RunExtraValueDialog({}, 0));
  EXPECT_EQ(ReadWorkEntryField(ValueRole("EY25")), "50");
}

// A read-only data file shows its fees but saves nothing, whichever way
// the dialog is told to.
TEST_F(DeclarationDialogFormsTest, AReadOnlyFileKeepsItsFees) {
  Global.DataFileReadOnly = true;
  WriteWorkEntryField(ValueRole("EY25"), "7");
  TExtraValueFrm form({"+ PACKING" + std::string(24, ' ') + "30"}, 0, true);
  EXPECT_FALSE(form.findChild<QPushButton*>("OKBtn")->isEnabled());
  EXPECT_FALSE(form.findChild<QPushButton*>("ReturnBtn")->isEnabled());
  form.SaveAndClose(1);
  EXPECT_EQ(ReadWorkEntryField(ValueRole("EY25")), "7");
}

// The line-item editor's F2: the grid opens on the data file's currency,
// letters find a code, OK writes the currency and its rate.
TEST_F(DeclarationDialogFormsTest, TheRateWindowPicksACurrencyForTheDataFile) {
  Global.CanDBase = true;
  StoreRatePeriods(ReadRatePeriods(
      {"title", "EUR 115 12 2 33.1 33.4", "EUA 115 12 2 1 1.1", "USD 115 12 2 30 30.2"}, RateFileKind::Text));
  WriteWorkEntryField(ValueRole("EY00"), "USD");
  WriteWorkEntryField(ValueRole("EY23"), "115/12/13");
  ASSERT_TRUE(InstalledBodyToolHooks().OpenRateDatabase);
  WhenShown("SetCurrencyFrm", [](QWidget& dialog) {
    auto& form = static_cast<TSetCurrencyFrm&>(dialog);
    EXPECT_EQ(form.CurrentCurrency(), "USD");
    EXPECT_TRUE(form.findChild<QLabel*>("NoRatesLabel")->isHidden()) << "USD has its rates";
    EXPECT_TRUE(form.findChild<QPushButton*>("ImportBtn")->isEnabled());
    // Three periods are too few for a chart.
    EXPECT_FALSE(form.findChild<QPushButton*>("ShowGraphicSBtn")->isEnabled());
    auto* grid = form.findChild<QTableWidget*>("CurrencyDBGrid");
    QTest::keyClicks(grid, "EUR");
    EXPECT_EQ(form.CurrentCurrency(), "EUR");
    // A code found ends the search: the next letter starts a new one.
    QTest::keyClicks(grid, "U");
    EXPECT_EQ(form.CurrentCurrency(), "USD");
    QTest::keyClicks(grid, "EUR");
    form.findChild<QPushButton*>("OKBtn")->click();
  });
  InstalledBodyToolHooks().OpenRateDatabase();
  EXPECT_EQ(ReadWorkEntryField(ValueRole("EY00")), "EUR");
  EXPECT_EQ(ReadWorkEntryField(ValueRole("EY01")), "33.4");
}

// The rate window opens on the data file's currency; a file without one
// leaves the first currency current, not USD.
TEST_F(DeclarationDialogFormsTest, TheRateWindowOpensOnTheFilesCurrencyOrTheFirst) {
  StoreRatePeriods(ReadRatePeriods(
      {"title", "EUR 115 12 2 33.1 33.4", "EUA 115 12 2 1 1.1", "USD 115 12 2 30 30.2"}, RateFileKind::Text));
  for (const auto& [fileCurrency, shown] :
       {std::pair{"EUR", "EUR"}, std::pair{"USD", "USD"}, std::pair{"", "EUA"}}) {
    SCOPED_TRACE(fileCurrency);
    WriteWorkEntryField(ValueRole("EY00"), fileCurrency);
    TSetCurrencyFrm form;
    EXPECT_EQ(form.CurrentCurrency(), shown);
    const auto* grid = form.findChild<QTableWidget*>("CurrencyDBGrid");
    ASSERT_GE(grid->currentRow(), 0);
    EXPECT_EQ(grid->item(grid->currentRow(), 0)->text().toStdString(), shown);
  }
}

// Alt with an arrow moves between the lists and the fields wherever the
// focus is, a rate grid that could move its own cursor included.
TEST_F(DeclarationDialogFormsTest, AltArrowsMoveBetweenTheRateWindowsParts) {
  Global.CanDBase = true;
  StoreRatePeriods(
      ReadRatePeriods({"title", "USD 115 12 1 30 30.2", "USD 115 12 2 30 30.2"}, RateFileKind::Text));
  TSetCurrencyFrm form;
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  auto* currencies = form.findChild<QTableWidget*>("CurrencyDBGrid");
  auto* periods = form.findChild<QTableWidget*>("CurrencyPoolDBGrid");
  auto* code = form.findChild<QLineEdit*>("CurrencyEdit");
  periods->setCurrentCell(1, 2);
  const std::tuple<QWidget*, Qt::Key, QWidget*> moves[] = {
      {currencies, Qt::Key_Down, periods}, {periods, Qt::Key_Left, currencies},
      {periods, Qt::Key_Up, code},         {code, Qt::Key_Down, periods},
      {periods, Qt::Key_Right, code},      {code, Qt::Key_Left, currencies}};
  for (const auto& [from, key, to] : moves) {
    from->setFocus();
    QTest::keyClick(from, key, Qt::AltModifier);
    EXPECT_TRUE(to->hasFocus()) << from->objectName().toStdString() << " " << key;
  }
  // The rate grid's own cursor stayed where it was.
  EXPECT_EQ(periods->currentRow(), 1);
  EXPECT_EQ(periods->currentColumn(), 2);
}

// The rate grid shows and takes the basic rate; a new period left without
// both dates is refused with its message and kept; a currency without a
// rate on the declaration date leaves the rate empty.
TEST_F(DeclarationDialogFormsTest, TheRateWindowsPeriodsAndAPickWithoutARate) {
  Global.CanDBase = true;
  StoreRatePeriods(
      ReadRatePeriods({"title", "USD 115 12 1 30 30.2", "EUR 115 12 1 33 33.2"}, RateFileKind::Text));
  WriteWorkEntryField(ValueRole("EY00"), "USD");
  WriteWorkEntryField(ValueRole("EY01"), "30.2");
  WriteWorkEntryField(ValueRole("EY23"), "115/11/13");
  TSetCurrencyFrm form;
  form.show();
  auto* periods = form.findChild<QTableWidget*>("CurrencyPoolDBGrid");
  ASSERT_EQ(periods->columnCount(), 5);
  EXPECT_EQ(periods->horizontalHeaderItem(4)->text(), QStringLiteral("基本匯率"));
  periods->item(0, 4)->setText("30.1");
  ASSERT_EQ(ReadCurrencyPeriods("USD").size(), 1u);
  EXPECT_DOUBLE_EQ(ReadCurrencyPeriods("USD")[0].BasicRate, 30.1);
  // A rate file read again leaves the basic rate typed.
  StoreRatePeriods(ReadRatePeriods({"title", "USD 115 12 1 30 30.3"}, RateFileKind::Text));
  EXPECT_DOUBLE_EQ(ReadCurrencyPeriods("USD")[0].BasicRate, 30.1);

  periods->setFocus();
  QTest::keyClick(periods, Qt::Key_Insert);
  ASSERT_EQ(periods->rowCount(), 2);
  periods->item(1, 0)->setText("115/12/11");
  periods->item(1, 2)->setText("31");
  // Leaving the half-typed row, for another row or another currency, is
  // refused; the row stays as typed.
  periods->setCurrentCell(0, 0);
  EXPECT_EQ(periods->currentRow(), 1);
  EXPECT_FALSE(form.SelectCurrency("EUR"));
  EXPECT_EQ(form.CurrentCurrency(), "USD");
  ASSERT_EQ(periods->rowCount(), 2);
  EXPECT_EQ(periods->item(1, 2)->text(), "31");
  EXPECT_EQ(ui->Texts(),
            (std::vector<std::string>{"開始日期及截止日期不可為空白 !", "開始日期及截止日期不可為空白 !"}));
  periods->item(1, 1)->setText("115/12/20");
  EXPECT_EQ(ReadCurrencyPeriods("USD").size(), 2u);

  ASSERT_TRUE(form.SelectCurrency("EUR"));
  form.findChild<QPushButton*>("OKBtn")->click();
  EXPECT_EQ(ReadWorkEntryField(ValueRole("EY00")), "EUR");
  EXPECT_EQ(ReadWorkEntryField(ValueRole("EY01")), "");
}

TEST_F(DeclarationDialogFormsTest, AUserWithoutTheDatabaseRightOnlyPicks) {
  Global.CanDBase = false;
  Global.Supervisor = false;
  StoreRatePeriods(ReadRatePeriods({"title", "USD 115 12 2 30 30.2"}, RateFileKind::Text));
  TSetCurrencyFrm form;
  EXPECT_FALSE(form.findChild<QPushButton*>("ImportBtn")->isEnabled());
  EXPECT_TRUE(form.findChild<QLineEdit*>("CurrencyEdit")->isReadOnly());
  EXPECT_EQ(form.findChild<QTableWidget*>("CurrencyPoolDBGrid")->editTriggers(),
            QAbstractItemView::NoEditTriggers);
}

}  // namespace
}  // namespace vyr
