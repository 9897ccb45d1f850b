// The maintenance hub offscreen: the index, the rights over the tables it
// opens, the rows a user of a VAN account sees, registering a new table, and
// the data pane's picture, date and tariff-code cells and workbook export.
#include "dbadmin/ui/DatabaseFrm.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/db/FieldChecks.h"
#include "common/forms/ui/MKGrid.h"
#include "common/text/CodeTexts.h"
#include "common/text/Wording.h"
#include "dbadmin/FieldReplace.h"
#include "dbadmin/ui/NewDBaseFrm.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace vyr::literals;

// Works the hub through its own buttons, grids and tables, then checks the outcome in its widgets
// or through a second Table on the same database. SetUp leaves four index entries and the tables
// behind three of them; a test that needs other entries changes DBIndex before it constructs the
// hub. The rights in Global are likewise set before construction. Selecting an entry moves the
// index cursor, and the hub answers by opening the table in its data pane or by giving a reason in
// the message strip. Message boxes are collected in ui, so tests count its texts before and after
// a step.
class DatabaseFrmTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WorkDataPath = Folder();
    Global.VANID = "V1";
    Global.GoodsHasVanId = true;  // as the start-up finds it
    db->CreateTable(*TableCatalogue().Find("DBIndex"));
    // The field order matters: tests address the data grid by column number, so Code is 0, Name is
    // 1 and VANID is 2.
    TableDef goods;
    goods.Name = "Goods";
    goods.Field("Code", FieldKind::String, 10, true)
        .Field("Name", FieldKind::String, 20)
        .Field("VANID", FieldKind::String, 5);
    goods.PrimaryKey("Code");
    db->CreateTable(goods);
    TableDef company;
    company.Name = "Company";
    company.Field("Code", FieldKind::String, 5, true).PrimaryKey("Code");
    db->CreateTable(company);
    TableDef users;
    users.Name = "VYRPSW";
    users.Field("ID", FieldKind::String, 10, true).PrimaryKey("ID");
    db->CreateTable(users);
    Table rows("Goods");
    rows.Open();
    // One row belongs to the current account V1 and one to V2, so a filter by account shows A1
    // alone while a supervisor counts two.
    for (const auto& [code, van] :
         std::vector<std::pair<std::string, std::string>>{{"A1", "V1"}, {"B2", "V2"}}) {
      rows.Append();
      rows.FieldByName("Code").SetAsString(code);
      rows.FieldByName("Name").SetAsString("Item " + code);
      rows.FieldByName("VANID").SetAsString(van);
      rows.Post();
    }
    Table index("DBIndex");
    index.Open();
    int seq = 0;
    // The order fixes the row numbers the tests pass to Select: 0 opens, 1 needs a supervisor, 2
    // is refused to everyone, and 3 has no table behind it.
    for (const char* path : {"Goods.DB", "Company.DB", "[VYR]VYRPSW", "Missing.DB"}) {
      index.Append();
      // The addition happens before the value is passed, so the entries get 10, 20, 30 and 40.
      // Tests that append an entry use 50 to make it the fifth.
      index.FieldByName("SEQ").SetAsInteger(seq += 10);
      index.FieldByName("FilePath").SetAsString(path);
      index.FieldByName("Description").SetAsString(std::string("Table ") + path);
      index.Post();
    }
  }
  // Selects the index row (0-based) and returns the message strip's text.
  std::string Select(TDatabaseFrm& hub, int row) {
    // Record numbers start at 1, hence the shift. The move itself makes the hub open the entry, so
    // the strip can be read straight afterwards.
    hub.IndexTable().SetRecNo(row + 1);
    // The strip is compared in Big5, which is why the expected texts carry the _b5 suffix; the
    // texts collected in ui are compared as UTF-8 instead.
    return Big5FromQt(hub.MessagePanel->text());
  }
};

TEST_F(DatabaseFrmTest, APlainUserBrowsesHisRowsAndIsKeptFromCompanyAndUsers) {
  Global.Supervisor = false;
  Global.CanDBase = false;
  TDatabaseFrm hub;
  hub.show();
  ASSERT_TRUE(hub.IndexTable().Active());
  EXPECT_EQ(hub.IndexTable().RecordCount(), 4);
  EXPECT_FALSE(hub.NewDBSBtn->isEnabled());
  EXPECT_FALSE(hub.ExportSBtn->isEnabled());
  EXPECT_FALSE(hub.CompanyBtn->isEnabled());

  EXPECT_EQ(Select(hub, 0), "");
  ASSERT_TRUE(hub.DataTable().Active());
  EXPECT_FALSE(hub.DataEditable());
  EXPECT_EQ(hub.DataTable().RecordCount(), 1) << "only the rows of his VAN account";
  // A1 is the row stored with VANID V1, the account set in SetUp.
  EXPECT_EQ(hub.DataTable().FieldByName("Code").AsString(), "A1");
  EXPECT_FALSE(hub.DBDataMKGrid->Columns()[2].Visible) << "no VANID column";

  EXPECT_EQ(Select(hub, 1), "必須是最高管理員才有開啟的權限。"_b5);
  // Goods was open until this selection, so a refusal must also close the table shown before it,
  // not just leave the new one unopened.
  EXPECT_FALSE(hub.DataTable().Active());
  EXPECT_EQ(Select(hub, 2), "VYRPSW 是系統資料庫，不可開啟。"_b5);
  EXPECT_FALSE(hub.DataTable().Active());
  // The field selector is emptied along with the data, so it offers no columns of a table that is
  // no longer open.
  EXPECT_EQ(hub.FieldCLBox->count(), 0);
  // The strip names the full path the hub looked for: the database folder followed by the index
  // entry's own text.
  EXPECT_EQ(Select(hub, 3), "["_b5 + Global.DatabasePath + "Missing.DB] 檔案不存在 !"_b5);
}

TEST_F(DatabaseFrmTest, ASupervisorEditsEveryRowAndTheCompanyButNeverTheUsers) {
  Global.Supervisor = true;
  TDatabaseFrm hub;
  hub.show();
  EXPECT_TRUE(hub.NewDBSBtn->isEnabled());
  EXPECT_TRUE(hub.ExportSBtn->isEnabled());
  Select(hub, 0);
  ASSERT_TRUE(hub.DataEditable());
  EXPECT_EQ(hub.DataTable().RecordCount(), 2);
  EXPECT_TRUE(hub.DBDataMKGrid->Columns()[2].Visible);
  Table& goods = hub.DataTable();
  // The last row is B2, which belongs to account V2, so this edit shows that a supervisor may
  // change rows outside the account in Global.VANID.
  goods.Last();
  goods.Edit();
  goods.FieldByName("Name").SetAsString("Changed");
  goods.Post();
  EXPECT_EQ(Select(hub, 1), "");
  EXPECT_TRUE(hub.DataTable().Active()) << "the company opens for a supervisor";
  EXPECT_EQ(Select(hub, 2), "VYRPSW 是系統資料庫，不可開啟。"_b5);

  // A second Table reads the row back from the database, so the check doesn't rest on what the
  // hub's own data set holds.
  Table check("Goods");
  check.Open();
  ASSERT_TRUE(check.Locate("Code", {Variant(std::string("B2"))}));
  EXPECT_EQ(check.FieldByName("Name").AsString(), "Changed");
}

TEST_F(DatabaseFrmTest, TheFieldSelectorHidesColumns) {
  Global.Supervisor = true;
  TDatabaseFrm hub;
  hub.show();
  Select(hub, 0);
  ASSERT_EQ(hub.FieldCLBox->count(), 3);
  // Selector items and grid columns share their numbering, so unchecking item 1 has to hide the
  // Name column and leave Code alone.
  hub.FieldCLBox->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(hub.DBDataMKGrid->Columns()[1].Visible);
  EXPECT_TRUE(hub.DBDataMKGrid->Columns()[0].Visible);
}

TEST_F(DatabaseFrmTest, TheDataPaneShowsPicturesAndTakesDatesAndCodesTheirWay) {
  Global.Supervisor = true;
  Global.UserImagePath = Folder() + "Images/";
  QImage logo(40, 20, QImage::Format_RGB32);
  logo.fill(Qt::red);
  std::filesystem::create_directories(ToFsPath(Global.UserImagePath));
  ASSERT_TRUE(logo.save(QtFromBig5(Global.UserImagePath + "logo.bmp"), "BMP"));
  // The stamp lies beside the Images folder rather than in it, so it can't be stored by its bare
  // name as logo.bmp is.
  const std::string stamp = Folder() + "stamp.bmp";
  ASSERT_TRUE(logo.save(QtFromBig5(stamp), "BMP"));
  // One folder deeper the name no longer fits the column, whatever the
  // length of the test folder.
  std::filesystem::create_directories(ToFsPath(Folder() + "scans/"));
  const std::string deeper = Folder() + "scans/stamp.bmp";
  ASSERT_TRUE(logo.save(QtFromBig5(deeper), "BMP"));
  // The picture column is made exactly as long as the stamp path. That path just fits, while the
  // one with "scans/" in it is six characters too long.
  TableDef def;
  def.Name = "Marks";
  def.Field("Code", FieldKind::String, 5, true)
      .Field("Day", FieldKind::Date)
      .Field("C.C. Code", FieldKind::String, 20)
      .Field("ImageFileName", FieldKind::String, static_cast<int>(stamp.size()))
      .PrimaryKey("Code");
  db->CreateTable(def);
  Table marks("Marks");
  marks.Open();
  marks.Append();
  marks.FieldByName("Code").SetAsString("M1");
  marks.FieldByName("ImageFileName").SetAsString("logo.bmp");
  marks.Post();
  marks.Close();
  Table index("DBIndex");
  index.Open();
  index.Append();
  // With 50 this entry sorts after the four from SetUp, so Select reaches it as row 4.
  index.FieldByName("SEQ").SetAsInteger(50);
  index.FieldByName("FilePath").SetAsString("Marks");
  index.Post();
  index.Close();

  TDatabaseFrm hub;
  hub.show();
  EXPECT_FALSE(hub.ImagePanel->isVisible()) << "Goods has no picture";
  EXPECT_EQ(Select(hub, 4), "");
  ASSERT_TRUE(hub.DataTable().Active());
  EXPECT_TRUE(hub.ImagePanel->isVisible());
  QApplication::processEvents();  // the panel takes its size
  EXPECT_FALSE(hub.DBaseImage->pixmap().isNull()) << "the stored name found in the image folder";

  TMKGridModel* model = hub.DBDataMKGrid->GridModel();
  // Setting the model's edit role takes the same text a user would type. The year counts from
  // 1911, so 115 is stored as 2026.
  ASSERT_TRUE(model->setData(model->index(0, 1), QStringLiteral("115/03/05"), Qt::EditRole));
  // The digits are typed plain, and the field must end up with whatever FormatCCCCode makes of
  // them.
  ASSERT_TRUE(model->setData(model->index(0, 2), QStringLiteral("8471300000"), Qt::EditRole));
  hub.DataTable().Post();
  EXPECT_DOUBLE_EQ(hub.DataTable().FieldByName("Day").AsDateTime(), EncodeDate(2026, 3, 5));
  EXPECT_EQ(hub.DataTable().FieldByName("C.C. Code").AsString(), FormatCCCCode("8471300000"));

  InstallOpenDialog([&](const OpenDialogRequest&) { return OpenDialogAnswer(stamp); });
  QTest::mouseDClick(hub.DBaseImage, Qt::LeftButton);
  InstallOpenDialog(nullptr);
  // Choosing a picture changes the field but leaves the row in edit, so it is posted here to make
  // the stamp path the stored value. The refused choice below must leave that value as it is.
  hub.DataTable().Post();
  EXPECT_EQ(hub.DataTable().FieldByName("ImageFileName").AsString(), stamp)
      << "outside the folder: its full path";
  // A path longer than the column is refused, never cut.
  InstallOpenDialog([&](const OpenDialogRequest&) { return OpenDialogAnswer(deeper); });
  QTest::mouseDClick(hub.DBaseImage, Qt::LeftButton);
  InstallOpenDialog(nullptr);
  ASSERT_FALSE(ui->Texts().empty());
  // Finding the text at position 0 makes this a test of how the message begins; what follows the
  // wording is left open. The path is turned into UTF-8 to match the collected texts.
  EXPECT_EQ(ui->Texts().back().rfind("圖檔名稱 [" + Big5ToUtf8(deeper) + "] 超過欄位長度 ", 0), 0u)
      << ui->Texts().back();
  EXPECT_EQ(hub.DataTable().FieldByName("ImageFileName").AsString(), stamp);

  const std::string workbook = Folder() + "marks.xlsx";
  ASSERT_TRUE(hub.ExportTable(workbook, TDatabaseFrm::ExportKind::WorkbookAll));
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(workbook)));
}

TEST_F(DatabaseFrmTest, ANewTableOnAnEmptyIndexIsRegisteredAndOpened) {
  Global.Supervisor = true;
  // The index is emptied before the hub is constructed, so the hub starts with no entry to select.
  Query empty;
  empty.SetSQL("Delete From `DBIndex`");
  empty.ExecSQL();
  TDatabaseFrm hub;
  hub.show();
  EXPECT_EQ(hub.IndexTable().RecordCount(), 0);
  EXPECT_FALSE(hub.DataTable().Active());
  // The empty list says how it fills, until it holds a table.
  auto* hint = hub.findChild<QLabel*>("EmptyIndexLabel");
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(hint->isHidden());
  // The click on the new-table button doesn't return while the modal form is open. The timer is
  // therefore started first and fires inside the form's own event loop, where it fills in one key
  // field and presses OK.
  QTimer filler;
  filler.setSingleShot(true);
  QObject::connect(&filler, &QTimer::timeout, [] {
    auto* form = qobject_cast<TNewDBaseFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    Table& rows = form->Rows();
    rows.Append();
    rows.FieldByName("FieldName").SetAsString("Code");
    rows.FieldByName("Type").SetAsString("A");
    rows.FieldByName("Size").SetAsInteger(8);
    rows.FieldByName("Key").SetAsBoolean(true);
    rows.Post();
    form->DBaseEdit->setText(QStringLiteral("Prices"));
    form->OKBtnClick();
  });
  filler.start(0);
  QTest::mouseClick(hub.NewDBSBtn, Qt::LeftButton);
  // By now the form has closed and the click has returned, so the entry must already be in the
  // index.
  ASSERT_EQ(hub.IndexTable().RecordCount(), 1);
  EXPECT_EQ(hub.IndexTable().FieldByName("FilePath").AsString(), "Prices.DB") << "by its name alone";
  // With no earlier entry to follow, numbering starts at 10.
  EXPECT_EQ(hub.IndexTable().FieldByName("SEQ").AsInteger(), 10);
  EXPECT_TRUE(hub.DataTable().Active()) << "the new entry opens";
  // The index keeps the .DB extension, but the name in use is the bare table name.
  EXPECT_EQ(hub.TableNameInUse(), "Prices");
  EXPECT_TRUE(hint->isHidden());
}

// The find answers its input box with the text given.
void FindEntry(TDatabaseFrm& hub, const QString& text) {
  // The click below blocks inside the input box, so the answer has to come from a timer. It ticks
  // every 10 ms until the box is the active modal window, and is stopped before accepting so that
  // it answers once.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&answer, text] {
    auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (input == nullptr) return;
    answer.stop();
    input->setTextValue(text);
    input->accept();
  });
  answer.start(10);
  QTest::mouseClick(hub.FindSBtn, Qt::LeftButton);
}

TEST_F(DatabaseFrmTest, FindRunsOnFromTheEntryAfterTheSelectedOne) {
  Global.Supervisor = true;
  {
    Table index("DBIndex");
    index.Open();
    index.Append();
    index.FieldByName("SEQ").SetAsInteger(50);
    // This entry names the Goods table by full path and in lower case, so it can be found just by
    // comparing names without folder, extension or case.
    index.FieldByName("FilePath").SetAsString(Global.DatabasePath + "goods.db");
    index.Post();
  }
  TDatabaseFrm hub;
  hub.show();
  // The search starts at row 2 of five. Rows 3 and 4 don't match, so the first find has to run on
  // to row 5, and the next one from there has to wrap round to row 1.
  Select(hub, 1);
  struct Case {
    const char* typed;
    int row;  // 1-based, after the find
    bool told;
  };
  // From Company: the second Goods entry (a path, in lower case), then the
  // first again from the top; a name nobody has leaves the selection alone.
  for (const Case& c :
       {Case{"/elsewhere/GOODS.DBF", 5, false}, Case{"Goods", 1, false}, Case{"Nothing", 1, true}}) {
    const std::size_t before = ui->Texts().size();
    FindEntry(hub, QString::fromLatin1(c.typed));
    EXPECT_EQ(hub.IndexTable().RecNo(), c.row) << c.typed;
    EXPECT_EQ(ui->Texts().size() - before, c.told ? 1u : 0u) << c.typed;
    EXPECT_TRUE(hub.DataTable().Active()) << c.typed;
    // The name in use keeps the spelling of the entry, which tells the two Goods entries apart
    // although both lead to the same table.
    EXPECT_EQ(hub.TableNameInUse(), c.row == 1 ? "Goods" : "goods") << c.typed;
  }
  EXPECT_EQ(ui->Texts().back(), "沒有找到 Nothing 資料庫 !");
}

TEST_F(DatabaseFrmTest, TheMainlandIndexIsRewordedOnceWhenTheUserAgrees) {
  Global.Supervisor = true;
  Global.LocaleCountryCode = "86";
  {
    Table index("DBIndex");
    // Sorting by SEQ makes the entry numbered 10 the current record on opening, both here and when
    // the result is read back.
    index.SetIndexFieldNames("SEQ");
    index.Open();
    index.Edit();
    index.FieldByName("Description").SetAsString("公司資料"_b5);
    index.FieldByName("FieldName").SetAsString("資料庫::Code"_b5);
    index.Post();
  }
  // Opens and closes the hub once, then returns how many messages appeared and the first entry's
  // FieldName. An answer of 0 queues nothing, for a run in which no question is expected.
  const auto opened = [this](int answer) {
    const std::size_t before = ui->Texts().size();
    // The answer is queued before the hub exists, because the question comes up while it opens.
    if (answer != 0) ui->Answer(answer);
    {
      TDatabaseFrm hub;
      hub.show();
    }
    Table index("DBIndex");
    index.SetIndexFieldNames("SEQ");
    index.Open();
    return std::make_pair(ui->Texts().size() - before, index.FieldByName("FieldName").AsString());
  };
  EXPECT_EQ(opened(mrNo), std::make_pair(std::size_t{1}, "資料庫::Code"_b5)) << "No leaves the index";
  EXPECT_NE(ui->Texts().back().find("DBIndex"), std::string::npos) << "the question, in mainland wording";
  // The question comes again after No, since the wording was left unconverted; Yes then stores the
  // localized text.
  EXPECT_EQ(opened(mrYes), std::make_pair(std::size_t{1}, LocalizeWording("資料庫::Code"_b5)));
  EXPECT_EQ(opened(0).first, 0u) << "a converted index is not offered again";
}

TEST_F(DatabaseFrmTest, AnIndexRowNamingNoOrAMissingTableIsToldAndSaved) {
  Global.Supervisor = true;
  TDatabaseFrm hub;
  hub.show();
  struct Case {
    const char* filePath;
    const char* told;  // "" for nothing
    bool saved;
  };
  // The cases rewrite the same first entry in turn. A missing table is told but still saved, an
  // empty name is told and refused, and a bracketed name is saved without a word even though no
  // such table was created.
  for (const Case& c : {Case{"Goods.DB", "", true}, Case{"Absent.DB", "[Absent.DB] 資料庫不存在 !", true},
                        Case{"", "沒有設定資料庫名稱 !", false}, Case{"[VYR]Nothing", "", true}}) {
    const std::size_t before = ui->Texts().size();
    Table& index = hub.IndexTable();
    index.First();
    index.Edit();
    index.FieldByName("FilePath").SetAsString(c.filePath);
    try {
      // A refused entry comes back as a DbError with the row still in edit. Cancelling then drops
      // the edit so that the next case can start its own.
      index.Post();
    } catch (const DbError&) {
      EXPECT_FALSE(c.saved) << c.filePath;
      EXPECT_EQ(index.State(), DataSetState::Edit) << "kept for the user to finish";
      index.Cancel();
    }
    const std::vector<std::string> texts = ui->Texts();
    ASSERT_EQ(texts.size() - before, c.told[0] == '\0' ? 0u : 1u) << c.filePath;
    if (c.told[0] != '\0') {
      EXPECT_EQ(texts.back(), c.told);
    }
    Table check("DBIndex");
    check.SetIndexFieldNames("SEQ");
    check.Open();
    if (c.saved) {
      EXPECT_EQ(check.FieldByName("FilePath").AsString(), c.filePath) << "saved all the same";
    }
  }
}

TEST_F(DatabaseFrmTest, TheDataGridTypesCapitalsWithTheSettingAndTheLabelTellsTheRows) {
  Global.Supervisor = true;
  for (const bool upper : {false, true}) {
    for (const int mode : {0, 1}) {
      // Both settings are in place before each hub is constructed, so all four combinations start
      // from a fresh form.
      Global.UpperCaseOn = upper;
      Global.DatabaseMode = mode;
      TDatabaseFrm hub;
      hub.show();
      Select(hub, 0);
      // Mode 1 tells just the total of 2 rows, while mode 0 tells the position as well, here 1 of
      // 2.
      EXPECT_EQ(Big5FromQt(hub.RecordLabel->text()), mode == 1 ? "(共有 2 筆資料)"_b5 : "(1/2)")
          << "mode " << mode;
      TMKGrid* grid = hub.DBDataMKGrid;
      grid->setFocus();
      grid->SetSelectedIndex(1);
      grid->edit(grid->currentIndex());
      ASSERT_NE(grid->InplaceEditor(), nullptr);
      grid->InplaceEditor()->selectAll();
      // The letters arrive as key presses because the capitals are made while typing; the whole
      // text was selected first, so they replace it.
      QTest::keyClicks(grid->InplaceEditor(), "ab");
      EXPECT_EQ(grid->InplaceEditor()->text(), upper ? QStringLiteral("AB") : QStringLiteral("ab"));
      grid->CloseInplaceEditor();
      // The typed text is dropped before the hub goes, so the stored name stays the same for the
      // next combination.
      hub.DataTable().Cancel();
    }
  }
}

TEST_F(DatabaseFrmTest, TheUserTableChosenForAnEntryIsRefusedAndTheEntryKeepsItsName) {
  Global.Supervisor = true;
  InstallSelectTableDialog([](const std::vector<std::string>&, std::string& chosen) {
    chosen = "VYRPSW";
    return true;
  });
  TDatabaseFrm hub;
  hub.show();
  Select(hub, 0);
  hub.DBIndexDBGrid->OnEditButtonClick(2);
  InstallSelectTableDialog(nullptr);
  EXPECT_EQ(ui->Texts().back(), "VYRPSW 是系統資料庫，不可開啟。");
  Table check("DBIndex");
  check.SetIndexFieldNames("SEQ");
  check.Open();
  // The refusal has to reach the stored entry too: it is read back through a separate Table and
  // must still hold its old name.
  EXPECT_EQ(check.FieldByName("FilePath").AsString(), "Goods.DB");
  EXPECT_EQ(hub.TableNameInUse(), "Goods") << "its table opens again";
}

TEST_F(DatabaseFrmTest, APickedSymbolGoesToTheCaretOfTheCellBeingTyped) {
  Global.Supervisor = true;
  TDatabaseFrm hub;
  hub.show();
  Select(hub, 0);
  TMKGrid* grid = hub.DBDataMKGrid;
  grid->setFocus();
  grid->SetSelectedIndex(1);
  grid->edit(grid->currentIndex());
  ASSERT_NE(grid->InplaceEditor(), nullptr);
  grid->InplaceEditor()->setText("Item A1");
  // Position 4 is right after "Item", so the symbol must split the text there instead of landing
  // at its end.
  grid->InplaceEditor()->setCursorPosition(4);
  hub.WMCharMapText(QStringLiteral("※"));
  EXPECT_EQ(grid->InplaceEditor()->text(), QStringLiteral("Item※ A1"));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("※"));
  // Without a cell being typed in, the field's text takes it at its end.
  grid->CloseInplaceEditor();
  // Cancelling restores the stored "Item A1", so the second symbol is added to that and not to the
  // text from the cell.
  hub.DataTable().Cancel();
  hub.WMCharMapText(QStringLiteral("※"));
  EXPECT_EQ(hub.DataTable().FieldByName("Name").AsString(), "Item A1※"_b5);
}

}  // namespace
}  // namespace vyr::test
