// The export-format field editor offscreen: the option boxes, the captions
// that follow the attribute, start positions, inserting and the warning of a
// record start without a type.
#include "exchange/export/ui/ExpXPrintFrm.h"
#include "exchange/export/ui/ExportAppEditFrm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "exchange/export/ExportFormatText.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/interaction/UiPort.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr::test {
namespace {

// Drives the editor over three rows of format FMT, which SetUp puts in the ExpApp table at SEQ 10,
// 20 and 30. The constructor takes the format's code, its name and its option string; rows and
// boxes are filled when the form is shown, and tests that need no window call FormShow instead.
// Edits stay in the boxes until the row is posted, by a button, by moving to another row or by
// leaving the form. The tests of such edits therefore read the result back with
// ReadExportFieldRows and not from the widgets alone.
class ExportAppEditFrmTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateTable(*TableCatalogue().Find("ExpMsg"));
    db->CreateTable(*TableCatalogue().Find("ExpApp"));
    Table fields("ExpApp");
    fields.Open();
    // The lengths 4, 6, 3 and the lone s in the middle decide the start positions and captions
    // checked further down.
    for (const auto& [seq, length, attribute] :
         std::vector<std::tuple<int, int, std::string>>{{10, 4, "A"}, {20, 6, "s"}, {30, 3, "A"}})
      AppendRow(fields, {{"Code", Variant("FMT")},
                         {"RecName", Variant("A")},
                         {"SEQ", Variant(seq)},
                         {"CName", Variant("F" + std::to_string(seq))},
                         {"Length", Variant(length)},
                         {"Attribute", Variant(attribute)},
                         {"Dec", Variant(-1)}});
  }
  template <class T>
  T* Child(QWidget& form, const char* name) {
    T* child = form.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
};

TEST_F(ExportAppEditFrmTest, ShowingReadsTheFormatAndTheCodeEditMovesARow) {
  TExportAppEditFrm form("FMT", "Invoice", "TABText");
  form.show();
  auto* grid = Child<QTableWidget>(form, "DBGrid1");
  EXPECT_EQ(grid->rowCount(), 3);
  EXPECT_TRUE(Child<QCheckBox>(form, "TABCheck")->isChecked());
  auto* code = Child<QLineEdit>(form, "CodeEdit");
  EXPECT_EQ(code->text(), "FMT");
  // Rows count from 0, so this is the row of SEQ 30, named F30.
  form.SelectRow(2);
  // Typed text goes in at the cursor, so the old code has to go first.
  code->clear();
  QTest::keyClicks(code, "OTH");
  QTest::mouseClick(Child<QPushButton>(form, "PostBtn"), Qt::LeftButton);
  // Posting a changed code moves the row to that format, and the grid, which keeps showing FMT,
  // loses it.
  EXPECT_EQ(ReadExportFieldRows("FMT").size(), 2u);
  ASSERT_EQ(ReadExportFieldRows("OTH").size(), 1u);
  EXPECT_EQ(ReadExportFieldRows("OTH")[0].CName, "F30");
  EXPECT_EQ(grid->rowCount(), 2);
}

TEST_F(ExportAppEditFrmTest, SeparatorBoxesExcludeEachOtherAndUtf8StandsAlone) {
  // One option string can hold a separator choice and the encoding together; the character in the
  // brackets goes to the edit beside the box.
  TExportAppEditFrm form("FMT", "Invoice", "Separator(;),UTF-8");
  form.FormShow();
  auto* tab = Child<QCheckBox>(form, "TABCheck");
  auto* csv = Child<QCheckBox>(form, "CSVCheck");
  auto* separator = Child<QCheckBox>(form, "SeparatorCheck");
  auto* utf8 = Child<QCheckBox>(form, "UTF8Check");
  EXPECT_TRUE(separator->isChecked());
  EXPECT_TRUE(utf8->isChecked());
  EXPECT_EQ(Child<QLineEdit>(form, "SeparatorEdit")->text(), ";");
  // A real click runs the handlers, so the separator box that was ticked is cleared for the new
  // one. UTF-8 is an encoding, not a separator, and stays.
  QTest::mouseClick(csv, Qt::LeftButton);
  EXPECT_TRUE(csv->isChecked());
  EXPECT_FALSE(separator->isChecked());
  EXPECT_TRUE(utf8->isChecked());
  QTest::mouseClick(tab, Qt::LeftButton);
  EXPECT_FALSE(csv->isChecked());
  QTest::mouseClick(tab, Qt::LeftButton);  // clearing a box changes nothing else
  EXPECT_FALSE(tab->isChecked());
  EXPECT_TRUE(utf8->isChecked());
  // After the last click no separator is chosen at all, which the form accepts as a state of its
  // own.
  const ExportOptionBoxes boxes = form.OptionBoxes();
  EXPECT_FALSE(boxes.Tab || boxes.Csv || boxes.Separator || boxes.Trim);
}

TEST_F(ExportAppEditFrmTest, CaptionsAndStartPositionsFollowTheRow) {
  TExportAppEditFrm form("FMT", "Invoice", "");
  form.FormShow();
  auto* start = Child<QLabel>(form, "RecSPOSLabel");
  auto* lineLabel = Child<QLabel>(form, "LineNoLabel");
  auto* widthLabel = Child<QLabel>(form, "WidthLabel");
  form.SelectRow(1);
  // The row before it starts at 1 and is 4 long, so this one starts at 5.
  EXPECT_EQ(start->text(), "開始位置：5");
  EXPECT_TRUE(lineLabel->isHidden());
  EXPECT_EQ(widthLabel->text(), "最小長度");
  form.SelectRow(2);
  // Adding lengths alone would give 11 (1 + 4 + 6). The count starts again at 1 after the row with
  // the attribute s.
  EXPECT_EQ(start->text(), "開始位置：1");
  EXPECT_FALSE(lineLabel->isHidden());
  EXPECT_EQ(lineLabel->text(), "資料行數");
  auto* attribute = Child<QComboBox>(form, "AttributeBox");
  // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so the
  // next line emits it to make the captions follow.
  attribute->setCurrentIndex(CodeEntryIndex(ExportAttributeEntries(), 'M'));
  emit attribute->activated(attribute->currentIndex());
  // The same label changes its meaning with the attribute: 資料行數 for A, 最小長度 for M, and hidden for
  // s.
  EXPECT_EQ(lineLabel->text(), "最小長度");
  EXPECT_EQ(Child<QLabel>(form, "StartPosLabel")->text(), "比較位置");
}

TEST_F(ExportAppEditFrmTest, InsertedRecordStartWithoutTypeWarnsAndIsSaved) {
  TExportAppEditFrm form("FMT", "Invoice", "");
  form.FormShow();
  form.SelectRow(0);
  form.InsertRow();
  // The new row goes ahead of the selected one: 5 is free and sorts before 10.
  EXPECT_EQ(Child<QLineEdit>(form, "SEQEdit")->text(), "5");
  EXPECT_EQ(Child<QLineEdit>(form, "RecNameEdit")->text(), "A");
  Child<QLineEdit>(form, "CNameEdit")->setText("Items");
  Child<QComboBox>(form, "AttributeBox")->setCurrentIndex(CodeEntryIndex(ExportAttributeEntries(), 'R'));
  form.PostRow();
  // The warning does not stop the post: the row is in the table afterwards, first by its SEQ of 5.
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "必須定義項次類別。");
  EXPECT_EQ(ui->Messages()[0].DialogType, mtWarning);
  const std::vector<ExportFieldRow> rows = ReadExportFieldRows("FMT");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].Seq, 5);
  EXPECT_EQ(rows[0].Attribute, 'R');
}

TEST_F(ExportAppEditFrmTest, NewFormatCanBeExportedOnlyOnceItHasARow) {
  TExportAppEditFrm form("NEW", "Fresh", "");
  form.FormShow();
  auto* exportButton = Child<QPushButton>(form, "ExportBtn");
  EXPECT_FALSE(exportButton->isEnabled());
  form.InsertRow();
  // With no row to count from, the numbering starts at 10.
  EXPECT_EQ(Child<QLineEdit>(form, "SEQEdit")->text(), "10");
  Child<QLineEdit>(form, "CNameEdit")->setText("First");
  form.PostRow();
  EXPECT_TRUE(exportButton->isEnabled());
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(ExportAppEditFrmTest, ImportMovesTheEditorToTheFormatRead) {
  const std::string file = Folder() + "OTHER.TXT";
  // The header lines give the code, the options and the remark. The line after ::Body:: is one
  // row, its columns split by commas and padded with blanks: code OTHER, SEQ 10, name Only, length
  // 2, attribute A.
  ASSERT_TRUE(
      WriteFileAtomically(file,
                          "::Type::Text\r\n::Name::OTHER\r\n::CSVText::Yes\r\n::Remark::Other one\r\n"
                          "::Body::\r\nOTHER ,  ,    10,Only                            ,     2,A,        ,"
                          " ,      ,      , ,      ,      ,      \r\n::End::\r\n")
          .Ok);
  ScopedHooks hooks;
  // Answers the file dialog with the file just written, so the import runs without waiting for a
  // user.
  hooks.Install(&ExportFormatTextHooks::ChooseOpenFile, [&](const OpenDialogRequest&) {
    return OpenDialogAnswer{file, 1};
  });
  TExportAppEditFrm form("FMT", "Invoice", "");
  form.FormShow();
  QTest::mouseClick(Child<QPushButton>(form, "ImportBtn"), Qt::LeftButton);
  // The form was opened for FMT; from here its title, rows and boxes belong to OTHER.
  EXPECT_EQ(form.windowTitle(), "OTHER Other one");
  auto* grid = Child<QTableWidget>(form, "DBGrid1");
  ASSERT_EQ(grid->rowCount(), 1);
  // Column 3 holds the field's name.
  EXPECT_EQ(grid->item(0, 3)->text(), "Only");
  EXPECT_TRUE(Child<QCheckBox>(form, "CSVCheck")->isChecked());
}

TEST_F(ExportAppEditFrmTest, NavigatorMovesAndInsertsPastTheLastRow) {
  TExportAppEditFrm form("FMT", "Invoice", "");
  form.FormShow();
  auto* seq = Child<QLineEdit>(form, "SEQEdit");
  QTest::mouseClick(Child<QPushButton>(form, "LastBtn"), Qt::LeftButton);
  EXPECT_EQ(seq->text(), "30");
  QTest::mouseClick(Child<QPushButton>(form, "PriorBtn"), Qt::LeftButton);
  EXPECT_EQ(seq->text(), "20");
  QTest::mouseClick(Child<QPushButton>(form, "FirstBtn"), Qt::LeftButton);
  // Prior on the first row has nowhere to go and leaves the row as it is. Next on the last row
  // differs: it starts a new one.
  QTest::mouseClick(Child<QPushButton>(form, "PriorBtn"), Qt::LeftButton);
  EXPECT_EQ(seq->text(), "10");
  QTest::mouseClick(Child<QPushButton>(form, "LastBtn"), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>(form, "NextBtn"), Qt::LeftButton);
  // The last SEQ plus 10: 30 gives 40.
  EXPECT_EQ(seq->text(), "40");
  EXPECT_EQ(Child<QLineEdit>(form, "RecNameEdit")->text(), "A");
  Child<QLineEdit>(form, "CNameEdit")->setText("Tail");
  // Moving off the new row posts it.
  QTest::mouseClick(Child<QPushButton>(form, "FirstBtn"), Qt::LeftButton);
  EXPECT_EQ(seq->text(), "10");
  const std::vector<ExportFieldRow> rows = ReadExportFieldRows("FMT");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[3].Seq, 40);
  EXPECT_EQ(rows[3].CName, "Tail");
}

TEST_F(ExportAppEditFrmTest, LeavingAnEditedRowPostsIt) {
  TExportAppEditFrm form("FMT", "Invoice", "");
  form.FormShow();
  auto* name = Child<QLineEdit>(form, "CNameEdit");
  // Clears the box and then sends keys, which QLineEdit reports as textEdited; setText would not
  // send that signal.
  const auto retype = [&](const char* text) {
    name->clear();
    QTest::keyClicks(name, text);
  };
  retype("Moved");
  // Three ways off a row follow, one for each row: the Next button, another cell of the grid, and
  // the exit button.
  QTest::mouseClick(Child<QPushButton>(form, "NextBtn"), Qt::LeftButton);
  EXPECT_EQ(name->text(), "F20");
  retype("Clicked");
  Child<QTableWidget>(form, "DBGrid1")->setCurrentCell(2, 0);
  EXPECT_EQ(name->text(), "F30");
  retype("Closed");
  QTest::mouseClick(Child<QPushButton>(form, "CloseBtn"), Qt::LeftButton);
  const std::vector<ExportFieldRow> rows = ReadExportFieldRows("FMT");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].CName, "Moved");
  EXPECT_EQ(rows[1].CName, "Clicked");
  EXPECT_EQ(rows[2].CName, "Closed");
  EXPECT_EQ(rows[1].Attribute, 's');  // the other boxes are written back unchanged
}

TEST_F(ExportAppEditFrmTest, EscapeAndTheTitleBarPostTheRowBeingTyped) {
  // Every way out of the editor posts the row, as the exit button does.
  for (const bool byEscape : {true, false}) {
    // A new form is made each round. The two rounds type different text, so a value left from the
    // first cannot pass for the second.
    TExportAppEditFrm form("FMT", "Invoice", "");
    form.show();
    auto* name = Child<QLineEdit>(form, "CNameEdit");
    name->clear();
    QTest::keyClicks(name, byEscape ? "ByEscape" : "ByTitleBar");
    // Escape arrives as a key event and the title bar as a close event, so both paths have to
    // post.
    if (byEscape)
      QTest::keyClick(&form, Qt::Key_Escape);
    else
      form.close();
    EXPECT_FALSE(form.isVisible());
    // at(0) throws when no row came back, where a plain index would read past the end.
    EXPECT_EQ(ReadExportFieldRows("FMT").at(0).CName, byEscape ? "ByEscape" : "ByTitleBar");
  }
}

TEST_F(ExportAppEditFrmTest, NarrowAndWideScreensPlaceTheUtf8Box) {
  TExportAppEditFrm form("FMT", "Invoice", "");
  auto* tab = Child<QCheckBox>(form, "TABCheck");
  auto* utf8 = Child<QCheckBox>(form, "UTF8Check");
  auto* csv = Child<QCheckBox>(form, "CSVCheck");
  // Gives the row and column of a box in the grid of OptionPanel. The cast holds as long as that
  // panel's layout is a QGridLayout.
  const auto cell = [&](QWidget* box) {
    auto* grid = static_cast<QGridLayout*>(Child<QWidget>(form, "OptionPanel")->layout());
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(box), &row, &column, &rowSpan, &columnSpan);
    return std::pair{row, column};
  };
  form.ApplyScreenLayout(1024);
  EXPECT_EQ(form.width(), 900);
  // A wide screen keeps these boxes on one row, with UTF-8 ahead of CSV.
  EXPECT_EQ(cell(utf8), (std::pair{0, 1}));
  EXPECT_EQ(cell(csv), (std::pair{0, 2}));
  // Taken before the narrow layout is applied, as the last check compares the two.
  const int wideTop = Child<QWidget>(form, "OptionPanel")->layout()->contentsMargins().top();
  form.ApplyScreenLayout(800);
  EXPECT_EQ(cell(tab), (std::pair{0, 0}));
  // On the narrow screen CSV closes up to column 1 and UTF-8 drops to a second row; the top margin
  // gives up 4 pixels.
  EXPECT_EQ(cell(csv), (std::pair{0, 1}));
  EXPECT_EQ(cell(utf8).first, 1);
  EXPECT_EQ(Child<QWidget>(form, "OptionPanel")->layout()->contentsMargins().top(), wideTop - 4);
}

TEST_F(ExportAppEditFrmTest, ListingFollowsThePaperSetting) {
  // Set before the listing is made, since the listing takes its page size from this setting.
  Global.PaperSize = "Letter";
  TExpXPrintFrm listing(ReadExportFormatHeading("FMT"));
  EXPECT_EQ(listing.FormReport().Page.Paper, PaperKind::Letter);
  // The date looked for at the end is 13 December 2026: the ROC year is the Gregorian year less
  // 1911, so 2026 gives 115. The page texts are Big5, hence the conversion there.
  const ReportDocument document = listing.PrepareDocument();
  ASSERT_FALSE(document.Pages.empty());
  std::vector<std::string> texts;
  for (const PageItem& item : document.Pages[0].Items) texts.push_back(item.Text);
  // A 10 joins the record name and the SEQ, F30 is a field name. The check asks that they are
  // printed, not where.
  for (const char* expected : {"A 10", "A 20", "F30"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  // Dated as the program shows dates, the ROC year first.
  EXPECT_NE(std::find(texts.begin(), texts.end(), Utf8ToBig5("日期：115/12/13")), texts.end());
}

}  // namespace
}  // namespace vyr::test
