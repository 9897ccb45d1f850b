// One import declaration entered as a broker enters it on a new database,
// through the program's own windows: the login, the starter import master
// form, a new data file, the header typed in the header editor's input,
// three items typed into new rows of the line-item editor, the sum with its
// totals and duties, a fourth item added below the totals and summed again,
// the preview written as a PDF, F5 without and with the
// message's layout, the file registry's row, and the file reopened after it
// was closed; the program runs from a read-only folder and writes nothing
// there.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/Global.h"
#include "edi/flat/FlatConversion.h"
#include "edi/flat/LayoutText.h"
#include "mainwindow/ui/DeclarationRoadSteps.h"
#include "platform/interaction/ui/QtUiPort.h"
#include "platform/system/FileSystem.h"

namespace vyr {
namespace {

using Texts = std::vector<std::string>;

// The items' tariff codes as the field exit writes them.
const Texts kRoadTariffCodes{"8207.70.00.00-6", "7318.16.00.00-5", "7318.22.00.00-7"};
// The same after the fourth item, screws under the code of the nuts.
const Texts kRoadTariffCodesWithScrews{"8207.70.00.00-6", "7318.16.00.00-5", "7318.22.00.00-7",
                                       "7318.16.00.00-5"};

class MainRoadTest : public test::DeclarationRoadTest {
 protected:
  void SetUp() override {
    DeclarationRoadTest::SetUp();
    // Installed as a firm installs it: the program folder read only.
    UseReadOnlyProgramFolder();
  }

  // P, the first printable form previewed, and the preview's output button
  // answered in its save dialog with a PDF file of that path.
  void PreviewAsPdf(TVYRFrm& window, const std::string& pdf) {
    OnModal("PrintForm", [this, pdf](QWidget& dialog) {
      auto* forms = dialog.findChild<QTableWidget*>("FormDBGrid");
      ASSERT_GT(forms->rowCount(), 0);
      forms->selectRow(0);
      OnModal("AdjustViewForm", [pdf](QWidget& view) {
        QTimer::singleShot(0, [pdf] {
          auto* save = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
          ASSERT_NE(save, nullptr);
          for (const QString& filter : save->nameFilters())
            if (filter.contains(QStringLiteral("pdf"), Qt::CaseInsensitive)) save->selectNameFilter(filter);
          save->selectFile(QString::fromStdString(pdf));
          static_cast<QDialog*>(save)->accept();
        });
        QTest::mouseClick(view.findChild<QToolButton*>("OutTextSBtn"), Qt::LeftButton);
        view.close();
      });
      QTest::mouseClick(dialog.findChild<QPushButton*>("PreviewSBtn"), Qt::LeftButton);
      dialog.close();
    });
    QTest::mouseClick(window.findChild<QToolButton*>("P_Btn"), Qt::LeftButton);
  }
  // A column of the stored total block (the rows marked T), in order.
  static Texts TotalRows(int fieldNo) {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    Texts values;
    for (item.First(); !item.Eof(); item.Next())
      if (Trim(item.FieldByName("F1").AsString()) == "T")
        values.push_back(Big5ToUtf8(Trim(item.FieldByName("F" + std::to_string(fieldNo)).AsString())));
    return values;
  }
};

// The program's own message boxes, answered as a broker answers them on a
// desktop: its default button is pressed. What they said is kept.
class AnsweredMessageBoxes {
 public:
  AnsweredMessageBoxes() {
    InstallUiPort(std::make_shared<QtUiPort>());
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      said_.push_back(box->text().toStdString());
      QAbstractButton* button = box->defaultButton();
      if (button == nullptr && !box->buttons().isEmpty()) button = box->buttons().front();
      if (button != nullptr) button->click();
    });
    timer_.start(0);
  }
  ~AnsweredMessageBoxes() { timer_.stop(); }
  const Texts& Said() const { return said_; }

 private:
  QTimer timer_;
  Texts said_;
};

// USD 4,405.00 at 32 is NT$140,960: the items' values 80,000, 39,360 and
// 21,600; duty 5%, 10% and 7.5% of them; business tax 5% of value and duty;
// the trade-promotion fee of 0.04% (NT$56) is under NT$100 and not charged.
// The fourth item, USD 200 at 10%, adds NT$6,400, duty 640 and business tax
// 352.
TEST_F(MainRoadTest, AnImportDeclarationTypedSummedPrintedCheckedAndReopened) {
  const std::string file = DataFolder() + "A1150001.DBD";
  TVYRFrm window;
  StartADeclaration(window, file);
  if (HasFatalFailure()) return;

  // U: the header typed in the header editor, left for the main menu.
  bool headerTyped = false;
  OnModal("EditEntryFrm", [this, &headerTyped](QWidget& editor) {
    for (const auto& [entryNo, text] :
         {std::pair{10000, "32"}, {10012, "USD"}, {10016, "CIF"}, {16230, "USD4405"}}) {
      TypeHeaderValue(editor, entryNo, text);
      if (HasFatalFailure()) break;
    }
    headerTyped = !HasFatalFailure();
    static_cast<TEditEntryFrm&>(editor).ExitSBtnClick();
  });
  QTest::keyClick(&window, Qt::Key_U);
  QTest::keyClick(&window, Qt::Key_Return);
  ASSERT_TRUE(headerTyped);
  EXPECT_EQ(Header(10000), "32");
  EXPECT_EQ(Header(16230), "USD4405");

  // I: three items typed into new rows; each amount follows on field exit.
  bool itemsTyped = false;
  OnModal("EditBodyFrm", [this, &itemsTyped](QWidget& editor) {
    auto& form = static_cast<TEditBodyFrm&>(editor);
    auto* grid = form.findChild<TMKGrid*>("DataMKGrid");
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    const char* const rows[][6] = {{"1", "BOLTS", "82077000006", "100", "25", "5%"},
                                   {"2", "NUTS", "7318160000", "30", "41", "10%"},
                                   {"3", "WASHERS", "7318220000", "15", "45", "7.5%"}};
    const char* const amounts[] = {"2,500.00", "1,230.00", "675.00"};
    const char* const quantities[] = {"100PCS", "30PCS", "15PCS"};
    for (std::size_t i = 0; i < 3; ++i) {
      const auto* row = rows[i];
      TypeItem(
          *grid,
          {{"F1", row[0]}, {"F4", row[1]}, {"F9", row[2]}, {"F5", row[3]}, {"F6", row[4]}, {"F36", row[5]}});
      if (HasFatalFailure()) return;
      const auto cell = [&form](const char* field) {
        return Big5ToUtf8(Trim(form.Tables().Body()->FieldByName(field).AsString()));
      };
      EXPECT_EQ(cell("F7"), amounts[i]) << i;
      EXPECT_EQ(cell("F9"), kRoadTariffCodes[i]) << i;
      EXPECT_EQ(cell("F5"), quantities[i]) << i;
      // Tab past the last column stores the row and starts the next.
      grid->SetSelectedIndex(static_cast<int>(grid->Columns().size()) - 1);
      if (grid->InplaceEditor() == nullptr) grid->edit(grid->currentIndex());
      QTest::keyClick(grid->window()->focusWidget(), Qt::Key_Tab);
    }
    form.findChild<QAction*>("DoSumTotal")->trigger();
    itemsTyped = true;
    form.ExitSBtnClick();
  });
  QTest::keyClick(&window, Qt::Key_I);
  QTest::keyClick(&window, Qt::Key_Return);
  ASSERT_TRUE(itemsTyped);

  EXPECT_EQ(Column(9), kRoadTariffCodes);
  EXPECT_EQ(Column(7), (Texts{"2,500.00", "1,230.00", "675.00"}));
  EXPECT_EQ(Column(44), (Texts{"80,000", "39,360", "21,600"}));
  EXPECT_EQ(Column(43), (Texts{"4,000", "3,936", "1,620"}));
  EXPECT_EQ(Column(19), (Texts{"84,000", "43,296", "23,220"}));
  EXPECT_EQ(Column(81), (Texts{"4,200", "2,165", "1,161"}));
  const std::pair<int, const char*> header[] = {
      {10500, "145PCS"},  {10511, "USD4,405.00"}, {16101, "USD4,405.00"}, {16102, "140,960"},
      {16103, "140,960"}, {16104, "9,556"},       {16105, "150,516"},     {16106, "7,526"},
      {16107, ""},        {16076, "17,082"}};
  for (const auto& [entryNo, value] : header) EXPECT_EQ(Header(entryNo), value) << entryNo;

  // A fourth item on the invoice: its total typed in the header, the item
  // in a row started below the totals (Ctrl+End, Down). The second sum
  // keeps the item's values and sums it with the others.
  bool invoiceRetyped = false;
  OnModal("EditEntryFrm", [&invoiceRetyped](QWidget& editor) {
    TypeHeaderValue(editor, 16230, "USD4605");
    invoiceRetyped = true;
    static_cast<TEditEntryFrm&>(editor).ExitSBtnClick();
  });
  QTest::keyClick(&window, Qt::Key_U);
  QTest::keyClick(&window, Qt::Key_Return);
  ASSERT_TRUE(invoiceRetyped);
  bool itemAdded = false;
  OnModal("EditBodyFrm", [this, &itemAdded](QWidget& editor) {
    auto& form = static_cast<TEditBodyFrm&>(editor);
    auto* grid = form.findChild<TMKGrid*>("DataMKGrid");
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_Down);
    DataSet& body = *form.Tables().Body();
    ASSERT_EQ(Trim(body.FieldByName("F1").AsString()), "");
    TypeItem(*grid, {{"F4", "SCREWS"}, {"F9", "7318160000"}, {"F5", "10"}, {"F6", "20"}, {"F36", "10%"}});
    if (HasFatalFailure()) return;
    EXPECT_EQ(Trim(body.FieldByName("F1").AsString()), "N");
    EXPECT_EQ(Big5ToUtf8(Trim(body.FieldByName("F7").AsString())), "200.00");
    form.findChild<QAction*>("DoSumTotal")->trigger();
    itemAdded = true;
    form.ExitSBtnClick();
  });
  QTest::keyClick(&window, Qt::Key_I);
  QTest::keyClick(&window, Qt::Key_Return);
  ASSERT_TRUE(itemAdded);
  EXPECT_EQ(Column(1), (Texts{"1", "2", "3", "4"}));
  EXPECT_EQ(Column(4), (Texts{"BOLTS", "NUTS", "WASHERS", "SCREWS"}));
  EXPECT_EQ(Column(9), kRoadTariffCodesWithScrews);
  EXPECT_EQ(Column(5), (Texts{"100PCS", "30PCS", "15PCS", "10PCS"}));
  EXPECT_EQ(Column(7), (Texts{"2,500.00", "1,230.00", "675.00", "200.00"}));
  EXPECT_EQ(Column(44), (Texts{"80,000", "39,360", "21,600", "6,400"}));
  EXPECT_EQ(Column(43), (Texts{"4,000", "3,936", "1,620", "640"}));
  const std::pair<int, const char*> summedAgain[] = {
      {10500, "155PCS"},  {10511, "USD4,605.00"}, {16101, "USD4,605.00"}, {16102, "147,360"},
      {16103, "147,360"}, {16104, "10,196"},      {16105, "157,556"},     {16106, "7,878"},
      {16107, ""},        {16076, "18,074"}};
  for (const auto& [entryNo, value] : summedAgain) EXPECT_EQ(Header(entryNo), value) << entryNo;

  // The preview written as a PDF shows the amounts with their decimals and
  // the whole tariff code.
  const std::string pdf = Folder() + "A1150001.pdf";
  PreviewAsPdf(window, pdf);
  const QString printed = PdfText(pdf);
  ASSERT_FALSE(printed.isEmpty()) << "no PDF at " << pdf;
  for (const char* text : {"8207.70.00.00-6", "7318.22.00.00-7", "2,500.00", "675.00"})
    EXPECT_TRUE(printed.contains(QString::fromUtf8(text))) << text << "\n" << printed.toStdString();

  // F5 before the message's layout exists: the check says so, and nothing
  // is written or counted.
  int saveDialogs = 0;
  InstallSaveDialog([this, &saveDialogs](const SaveDialogRequest& request) {
    ++saveDialogs;
    return Folder() + request.FileName;
  });
  const std::string code =
      PickCheckMessageCode(Global.AirMode, Global.Settings.On("AirEDIAMode"), "I", Global.IEType);
  const std::string records = Folder() + "A1150001." + code.substr(1, 3);
  QString memo = CheckWithF5(window);
  EXPECT_TRUE(memo.contains(QString::fromStdString("沒有 [" + code + "] 訊息的 EDI 轉換格式")))
      << memo.toStdString();
  EXPECT_EQ(saveDialogs, 0);
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(records)));
  EXPECT_EQ(RegistryRow("A1150001"), std::pair(DataFolder(), 0));

  // With a layout of the currency and the rate: checked, and the record
  // line saved under the file's name and counted.
  const LayoutImport imported = ImportLayoutText(
      {"::TYPE::EDI", "::Name::" + code, "::Title::IMPORT", "::Remark::EDIApp",
       "::Body::", code + "  ,01,    10,\"Start\",\"\",     2,X,HD    , ,      ,      ,      ,     2, ,",
       code + "  ,01,    20,\"Currency\",\"\",     3,A,      ,E, 10012,      ,      ,      , ,",
       code + "  ,01,    30,\"Rate\",\"\",     6,A,      ,E, 10000,      ,      ,      , ,",
       code + "  ,01,    40,\"End\",\"\",     0,E,      , ,      ,      ,      ,      , ,", "::End::"},
      false);
  ASSERT_EQ(imported.Rows, 4);
  memo = CheckWithF5(window);
  EXPECT_EQ(saveDialogs, 1) << memo.toStdString();
  EXPECT_EQ(FileBytes(ToFsPath(records)), "HDUSD32    \r\n");
  EXPECT_EQ(RegistryRow("A1150001"), std::pair(DataFolder(), 1));

  // Closed and opened again from the recent files: the sum's values stay.
  Trigger(window, "MenuSaveData");
  Trigger(window, "MenuCloseFile");
  EXPECT_TRUE(window.State().DataNameLabel.empty());
  ASSERT_EQ(window.State().RecentFiles, std::vector<std::string>{file});
  Trigger(window, "RecentFile1");
  EXPECT_EQ(window.State().DataNameLabel, "A1150001");
  EXPECT_EQ(Header(16076), "18,074");
  EXPECT_EQ(Column(9), kRoadTariffCodesWithScrews);
  window.close();
  EXPECT_EQ(programFolder_->Changes(), std::vector<std::string>{}) << "the program folder is only read";
}

// After a first sum the broker goes down from the total block's last row
// and types the next item; Tab leaves the cursor on 金額, the amount just
// computed, and Alt+A sums while that cell is still open. The sum's message
// box takes the focus from the cell, and the amount stays on its own item:
// the total block holds only its rules and totals, as saved and as printed.
TEST_F(MainRoadTest, TheCellOpenWhenTheSumStartsStaysOnItsOwnItem) {
  TVYRFrm window;
  StartADeclaration(window, DataFolder() + "A1150001.DBD");
  if (HasFatalFailure()) return;
  Texts said;
  bool typed = false;
  OnModal("EditBodyFrm", [this, &said, &typed](QWidget& editor) {
    auto& form = static_cast<TEditBodyFrm&>(editor);
    auto* grid = form.findChild<TMKGrid*>("DataMKGrid");
    ASSERT_NE(grid, nullptr);
    AnsweredMessageBoxes boxes;
    // The editor is the active window, as on a desktop, where the keys and
    // the focus go; a message box closed leaves no window active offscreen.
    const auto activate = [&form] {
      form.activateWindow();
      QApplication::processEvents();
    };
    activate();
    grid->setFocus();
    TypeItem(*grid, {{"F1", "1"}, {"F4", "BOLTS"}, {"F9", "82077000006"}, {"F5", "10"}, {"F6", "5"}});
    if (HasFatalFailure()) return;
    QTest::keyClick(grid->window()->focusWidget(), Qt::Key_A, Qt::AltModifier);
    activate();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(grid->window()->focusWidget(), Qt::Key_Down);
    TypeItem(*grid, {{"F1", "2"}, {"F4", "NUTS"}, {"F9", "7318160000"}, {"F5", "2"}, {"F6", "5"}});
    if (HasFatalFailure()) return;
    // The cursor on the computed amount, its cell open.
    ASSERT_NE(grid->InplaceEditor(), nullptr);
    EXPECT_EQ(grid->Columns()[static_cast<std::size_t>(grid->SelectedIndex())].FieldName, "F7");
    EXPECT_EQ(grid->InplaceEditor()->text().trimmed().toStdString(), "10.00");
    QTest::keyClick(grid->window()->focusWidget(), Qt::Key_A, Qt::AltModifier);
    activate();
    QTest::keyClick(grid->window()->focusWidget(), Qt::Key_S, Qt::ControlModifier);
    said = boxes.Said();
    typed = true;
    form.ExitSBtnClick();
  });
  QTest::keyClick(&window, Qt::Key_I);
  QTest::keyClick(&window, Qt::Key_Return);
  InstallUiPort(ui);
  ASSERT_TRUE(typed);
  // Both sums told the broker the invoice total was still missing.
  int sums = 0;
  for (const std::string& text : said)
    if (text.find("發票總金額與商品明細總金額不相等") != std::string::npos) ++sums;
  EXPECT_EQ(sums, 2);

  EXPECT_EQ(Column(4), (Texts{"BOLTS", "NUTS"}));
  EXPECT_EQ(Column(7), (Texts{"50.00", "10.00"}));
  const Texts totals = TotalRows(7);
  ASSERT_EQ(totals.size(), 3u);
  EXPECT_EQ(totals[0].find_first_not_of('-'), std::string::npos) << totals[0];
  EXPECT_EQ(totals[1], "60.00");
  EXPECT_EQ(totals[2].find_first_not_of('v'), std::string::npos) << totals[2];
  EXPECT_EQ(TotalRows(5)[1], "12PCS");

  // Printed, the amount 10.00 stands once: on its item, not under the total.
  const std::string pdf = Folder() + "A1150001.pdf";
  PreviewAsPdf(window, pdf);
  const QString printed = PdfText(pdf);
  ASSERT_FALSE(printed.isEmpty()) << "no PDF at " << pdf;
  EXPECT_EQ(printed.count(QStringLiteral("10.00")), 1) << printed.toStdString();
  EXPECT_TRUE(printed.contains(QStringLiteral("60.00"))) << printed.toStdString();
  window.close();
}

}  // namespace
}  // namespace vyr
