// The table-rows-to-header-fields window driven by its controls: field pairs
// typed into the grid, checked and stored by its navigator, the settings kept
// on leaving, and OK without a source table.
#include "dbadmin/ui/DBase2DBDFrm.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/WorkFolders.h"
#include "dbadmin/fill/TableToHeaderFields.h"
#include "filemgr/DataFileBytes.h"
#include "filemgr/HeaderWorkFolder.h"
#include "platform/db/Catalogue.h"
#include "support/DbTestSupport.h"
#include "support/DbaseFixture.h"
#include "support/FormControls.h"
#include "support/ScopedHooks.h"

namespace vyr::test {
namespace {

// The tests drive the window through its grid and navigator and compare what the grid shows with
// what ReadHeaderFillPairs and ReadHeaderFillSettings return from storage. A pair lives only in
// the grid until it is posted, so typing and storing are checked as separate steps. The last test
// follows a pair through a whole run, from the source row to the entry in the data file, and reads
// that file back through a work folder of its own.
class DBase2DBDFrmTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    // The tables come from the catalogue's own definitions, after the base SetUp has made the
    // database available.
    db->CreateTable(*TableCatalogue().Find("FileMgr"));
    db->CreateTable(*TableCatalogue().Find("DBaseDBD"));
  }
  static void Type(QTableWidget* grid, int row, const std::string& seq, const std::string& field,
                   const std::string& entry) {
    // The grid owns each new item and deletes the one it replaces, so a pointer taken from item()
    // is no longer valid after Type. Filling the cells posts nothing by itself.
    grid->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(seq)));
    grid->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(field)));
    grid->setItem(row, 2, new QTableWidgetItem(QString::fromStdString(entry)));
  }
  static std::vector<int> StoredSeqs() {
    std::vector<int> seqs;
    // This reads the stored pairs, so a row that was typed but refused or not yet posted does not
    // appear here.
    for (const HeaderFillPair& pair : ReadHeaderFillPairs()) seqs.push_back(pair.Seq);
    return seqs;
  }
};

// Each pair is checked and stored when it is posted (the navigator's post, a
// move to another row, OK or leaving); the field column offers the source
// table's fields.
TEST_F(DBase2DBDFrmTest, EachPairIsCheckedAndStoredWhenPosted) {
  HeaderFillSettings settings;
  // The source table has no records because only its two fields matter here. The settings are
  // written before the form is made, so that it finds the table when it opens.
  settings.SourceTable = WriteFile("src.dbf", DbfBytes(0x03, {{"NAME", 'C', 8}, {"ADDR", 'C', 8}}, {}));
  WriteHeaderFillSettings(settings);
  TDBase2DBDFrm form;
  form.show();
  auto* grid = FormControl<QTableWidget>(form, "DBDDBGrid");
  auto* navigator = FormControl<QWidget>(form, "DBNavigator");
  auto nav = [navigator](const char* move) {
    QTest::mouseClick(navigator->findChild<QToolButton*>(move), Qt::LeftButton);
  };
  for (const char* move :
       {"NavFirst", "NavPrior", "NavNext", "NavLast", "NavInsert", "NavDelete", "NavPost", "NavCancel"})
    EXPECT_NE(navigator->findChild<QToolButton*>(move), nullptr) << move;
  ASSERT_EQ(grid->rowCount(), 0);
  for (int column : {0, 1})
    EXPECT_GE(grid->columnWidth(column), grid->horizontalHeader()->sectionSizeHint(column))
        << "the heading of column " << column << " is cut";

  nav("NavInsert");
  Type(grid, 0, "10", "NAME", "10001");
  nav("NavPost");
  EXPECT_EQ(StoredSeqs(), std::vector<int>{10});
  // The pick list is looked up only after the cell has gone into editing. Its two entries are the
  // fields of src.dbf.
  grid->editItem(grid->item(0, 1));
  auto* pick = grid->findChild<QComboBox*>("FieldNamePickList");
  ASSERT_NE(pick, nullptr);
  ASSERT_EQ(pick->count(), 2);
  EXPECT_EQ(pick->itemText(1), QStringLiteral("ADDR"));
  nav("NavCancel");

  struct Case {
    const char *seq, *entry, *message;
  };
  // The new row is placed before the current one, so from here the pair with 10 stands in row 1
  // and the row being typed in row 0.
  nav("NavLast");
  nav("NavInsert");
  // The three cases cover a sequence of 0, an entry number of 0, and the sequence 10, which is
  // already stored. A refused row stays current, so the next case types over it.
  for (const Case& refused : {Case{"0", "10002", "序號必須輸入 !"}, Case{"20", "0", "項次號碼必須輸入 !"},
                              Case{"10", "10002", "這筆資料已經存在 !"}}) {
    Type(grid, grid->currentRow(), refused.seq, "ADDR", refused.entry);
    nav("NavPost");
    EXPECT_EQ(ui->Texts().back(), refused.message);
    EXPECT_EQ(StoredSeqs(), std::vector<int>{10}) << refused.message;
    EXPECT_EQ(grid->rowCount(), 2) << "the refused row stays";
  }
  // Moving away posts the row.
  Type(grid, grid->currentRow(), "20", "ADDR", "10002");
  // The number of messages so far is kept here and compared further down, to show that the moves,
  // the restored field and the cancelled row told the user nothing.
  const std::size_t told = ui->Texts().size();
  nav("NavFirst");
  EXPECT_EQ(StoredSeqs(), (std::vector<int>{10, 20}));

  // A new row goes in before the current one.
  const int named = grid->item(0, 0)->text() == QStringLiteral("10") ? 0 : 1;
  // The grid keeps the order of insertion, with 20 in row 0 and 10 in row 1, while StoredSeqs
  // returns them by number as 10, 20.
  EXPECT_EQ(named, 1);
  // A pair whose field is cleared is put back without a word; a new row
  // cancelled goes again.
  grid->setCurrentCell(named, 1);
  // The text is changed inside the existing item, and moving to the other row then triggers the
  // check.
  grid->item(named, 1)->setText(QString());
  nav(named == 0 ? "NavNext" : "NavPrior");
  EXPECT_EQ(grid->item(named, 1)->text(), QStringLiteral("NAME"));
  nav("NavInsert");
  nav("NavCancel");
  EXPECT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(ui->Texts().size(), told);

  grid->setCurrentCell(named, 1);
  // The answer is set before the click because the question comes up while the click is being
  // handled.
  ui->Answer(mrNo);
  nav("NavDelete");
  EXPECT_EQ(ui->Texts().back(), "確定要刪除這筆資料嗎 ?");
  EXPECT_EQ(StoredSeqs(), (std::vector<int>{10, 20})) << "No keeps the pair";
  ui->Answer(mrYes);
  nav("NavDelete");
  // The current cell was in the row with 10, so that pair goes and 20 remains.
  EXPECT_EQ(StoredSeqs(), std::vector<int>{20});
  EXPECT_EQ(grid->rowCount(), 1);

  // Leaving posts the pair being typed.
  nav("NavInsert");
  Type(grid, grid->currentRow(), "30", "NAME", "10003");
  // CancelBtn closes the window but does not discard the row: 30 is stored along with 20.
  QTest::mouseClick(FormControl<QPushButton>(form, "CancelBtn"), Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(StoredSeqs(), (std::vector<int>{20, 30}));
}

TEST_F(DBase2DBDFrmTest, TheSettingsAreKeptOnLeavingAndOKWantsASourceTable) {
  {
    // The inner block destroys the first form before the settings are read, so they can only come
    // from storage, not from its controls.
    TDBase2DBDFrm form;
    form.show();
    FormControl<QRadioButton>(form, "DBDRBtn")->click();
    FormControl<QComboBox>(form, "PathCBox")->setCurrentText(QStringLiteral("/data/files"));
    FormControl<QComboBox>(form, "DBDCBox")->setCurrentText(QStringLiteral("FNAME"));
    // No file of this name is created, so OK tells the user and leaves the window to be closed
    // with CancelBtn.
    FormControl<QLineEdit>(form, "DBaseNameEdit")->setText(QString::fromStdString(Folder() + "none.dbf"));
    QTest::mouseClick(FormControl<QPushButton>(form, "OKBtn"), Qt::LeftButton);
    ASSERT_FALSE(ui->Texts().empty());
    EXPECT_EQ(ui->Texts().back(), "找不到來源資料庫 !");
    QTest::mouseClick(FormControl<QPushButton>(form, "CancelBtn"), Qt::LeftButton);
  }
  const HeaderFillSettings kept = ReadHeaderFillSettings();
  // ByFields mirrors the DBDRBtn choice, which the second form must show again.
  EXPECT_TRUE(kept.ByFields);
  EXPECT_EQ(kept.FolderText, "/data/files");
  EXPECT_EQ(kept.NameText, "FNAME");

  TDBase2DBDFrm again;
  again.show();
  EXPECT_TRUE(FormControl<QRadioButton>(again, "DBDRBtn")->isChecked());
  EXPECT_EQ(FormControl<QComboBox>(again, "PathCBox")->currentText(), QStringLiteral("/data/files"));
}

// OK posts the pair being typed and writes each row's value into the header
// entry of the data file the row names by its folder and name fields.
TEST_F(DBase2DBDFrmTest, OKWritesTheRowsValuesIntoTheNamedDataFiles) {
  MakeDataFileWorkFolders(Folder());
  struct Services {
    // The destructor resets the services even when a failed ASSERT leaves the test early, so later
    // tests do not inherit them.
    ~Services() { ResetDataFileServices(); }
  } services;
  const std::string files = Folder() + "files/";
  std::filesystem::create_directories(ToFsPath(files));
  DataFileBytes file("I");
  // The data file starts with OLD in entry 10050, so reading NEW later proves the entry was
  // overwritten.
  file.Entries({{10050, "OLD"}}).Table("Item.DB", {"F1"}, {{"1"}});
  WriteFile("files/B1.DBD", file.bytes);
  // Each record is a blank deletion flag and two fields of 8 characters, 17 in all. B1 has a data
  // file in the folder and B9 has none.
  const std::string source = WriteFile("rows.dbf", DbfBytes(0x03, {{"NAME", 'C', 8}, {"VAL", 'C', 8}},
                                                            {" B1      NEW     ", " B9      NONE    "}));
  TDBase2DBDFrm form;
  form.show();
  FormControl<QRadioButton>(form, "DBDRBtn")->click();
  FormControl<QLineEdit>(form, "DBaseNameEdit")->setText(QString::fromStdString(source));
  FormControl<QComboBox>(form, "PathCBox")->setCurrentText(QString::fromStdString(files));
  // The file is found from the folder text and the value of the NAME field: B1 leads to
  // files/B1.DBD.
  FormControl<QComboBox>(form, "DBDCBox")->setCurrentText(QStringLiteral("NAME"));
  auto* grid = FormControl<QTableWidget>(form, "DBDDBGrid");
  QTest::mouseClick(FormControl<QWidget>(form, "DBNavigator")->findChild<QToolButton*>("NavInsert"),
                    Qt::LeftButton);
  // The pair sends the value of VAL to entry 10050. It is not posted by hand, so OK has to do that
  // before the run.
  Type(grid, grid->currentRow(), "1", "VAL", "10050");
  ui->Answer(mrYes);  // B1 is not in the registry: written when confirmed
  QTest::mouseClick(FormControl<QPushButton>(form, "OKBtn"), Qt::LeftButton);
  EXPECT_EQ(StoredSeqs(), std::vector<int>{1});
  // Two rows were read and one succeeded. B9 names no existing file, and it does not stop the run.
  EXPECT_EQ(ui->Texts().back(), "執行成完畢 !\r\n\r\n總筆數：2\r\n成功數：1\r\n");
  EXPECT_TRUE(form.isVisible()) << "the window stays for another run";
  const std::string back = Folder() + "back/";
  // The work folder is prepared and its tables are made before the file is read into it, because
  // ReadDBDToFolder needs somewhere to put the entries.
  PrepareWorkFolder(back);
  ASSERT_TRUE(MakeWorkTables(back, true, false));
  ASSERT_TRUE(ReadDBDToFolder(files + "B1.DBD", back, true, false));
  EXPECT_EQ(ReadEntryFieldIn(back, 10050), "NEW");
  EXPECT_EQ(ReadHeaderFillSettings().SourceTable, source) << "the settings are kept after a run";
}

}  // namespace
}  // namespace vyr::test
