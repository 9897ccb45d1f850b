// The transfer forms offscreen: a CSV file paired by name into a table and
// the set-up saved and read back; a Paradox file copied into the database
// through the simple form, which hands the new table to the hub.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QRadioButton>

#include <fstream>
#include <memory>

#include "common/Global.h"
#include "dbadmin/ui/DBaseTransferAdvanceFrm.h"
#include "dbadmin/ui/DBaseTransferFrm.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/ParadoxFixture.h"

namespace vyr {
namespace {

// The tests set up a form in code and call its button handlers directly, so no window has to be
// shown. What arrived is then read from the database, and what the user was told from ui->Texts(),
// which keeps the messages in order. Folder(), db and ui come from the base fixture.
class TransferFormsTest : public test::MainDatabaseTest {
 protected:
  // Opens a new cursor on each call, so the count comes from the stored table and not from a
  // form's own list. The table must already exist.
  int Rows(const std::string& table) {
    Table cursor(table);
    cursor.Open();
    return cursor.RecordCount();
  }
  // findChild looks a widget up by object name and gives null when none fits, so the name passed
  // here must be that of a list on the form.
  static int Count(QWidget& form, const char* list) { return form.findChild<QListWidget*>(list)->count(); }
};

TEST_F(TransferFormsTest, CsvIsPairedByNameAndASavedSetUpRunsAgainTheSame) {
  TableDef def;
  def.Name = "Customer";
  def.Field("Code", FieldKind::String, 10)
      .Field("CName", FieldKind::String, 40)
      .Field("Qty", FieldKind::Integer);
  db->CreateTable(def);
  const std::string csv = Folder() + "list.csv";
  // Binary mode keeps each \r\n as written on every platform. The unnamed stream closes at the end
  // of this statement, so the file is complete before SetSource reads it.
  std::ofstream(ToFsPath(csv), std::ios::binary)
      << "\"code\",\"CName\",\"Other\"\r\n\"A1\",\"Acme\",\"x\"\r\n\"B2\",\"Best\",\"y\"\r\n";

  TDBaseTransferAdvanceFrm form;
  form.SetSource(csv);
  form.SetTarget("Customer");
  EXPECT_EQ(Count(form, "SrcLBox"), 3);
  EXPECT_EQ(Count(form, "ObjLBox"), 3);
  form.SelectAllSBtnClick();
  // "code" pairs with Code in spite of its case, and CName with CName. Other has no field in the
  // table and Qty no column in the file, which leaves two pairs out of three on each side.
  EXPECT_EQ(Count(form, "OKLBox"), 2);
  form.OKBtnClick();
  EXPECT_EQ(ui->Texts().back(), "執行完畢。");
  EXPECT_EQ(Rows("Customer"), 2);

  const std::string settings = Folder() + "setup.TXT";
  ASSERT_TRUE(form.SaveSettingsFile(settings));
  // A second form starts without any choice made, so its pairs and its source list can only come
  // from the saved file.
  TDBaseTransferAdvanceFrm again;
  ASSERT_TRUE(again.LoadSettingsFile(settings));
  EXPECT_EQ(Count(again, "OKLBox"), 2);
  EXPECT_EQ(Count(again, "SrcLBox"), 3);
  again.OKBtnClick();
  // The transfer appends: two rows from the first run and two from this one. The table was defined
  // without a key, so the repeated codes do not collide.
  EXPECT_EQ(Rows("Customer"), 4);
}

TEST_F(TransferFormsTest, ParadoxFileArrivesThroughTheSimpleFormAndIsHandedToTheHub) {
  const std::string path = Folder() + "Parts.DB";
  test::WriteParadoxTable(path, {{"No", pxfAlpha, 4}}, {[](pxdoc_t* doc, const std::vector<char*>& f) {
                            std::string no = "P1";
                            PX_put_data_alpha(doc, f[0], 4, no.data());
                          }});
  TDBaseTransferFrm form;
  // Missing.DB is never written. It must cost one message and no table, while Parts.DB still
  // arrives.
  form.AddFiles({path, Folder() + "Missing.DB"});
  form.OKBtnClick();
  EXPECT_EQ(form.CreatedTables, (std::vector<std::string>{"Parts"}));
  EXPECT_EQ(Rows("Parts"), 1);
  EXPECT_EQ(ui->Texts().size(), 1u);  // the missing file
}

TEST_F(TransferFormsTest, ARefusedRowIsCountedAndTheOtherRowsArrive) {
  // Two rows of one key: the table keeps the first and refuses the second.
  const std::string path = Folder() + "Keys.DB";
  // Builds one row writer per key. The pointer is captured by value and points to a string
  // literal, so it stays valid after the outer lambda returns.
  const auto row = [](const char* key) {
    return [key](pxdoc_t* doc, const std::vector<char*>& f) {
      std::string no = key;
      PX_put_data_alpha(doc, f[0], 4, no.data());
    };
  };
  test::WriteParadoxTable(path, {{"No", pxfAlpha, 4}}, {row("K1"), row("K2"), row("K1"), row("K3")}, {}, 1);
  TDBaseTransferFrm form;
  form.AddFiles({path});
  form.OKBtnClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.CreatedTables, (std::vector<std::string>{"Keys"}));
  // Of K1, K2, K1 and K3 the second K1 is refused, which leaves three. The run is still accepted
  // and the table still reported as created.
  EXPECT_EQ(Rows("Keys"), 3);
  ASSERT_EQ(ui->Texts().size(), 1u);
  // rfind with position 0 matches only at the very start, so the message may go on with details
  // that are not fixed here.
  EXPECT_EQ(ui->Texts()[0].rfind("[Keys] 有 1 筆資料未轉入 !", 0), 0u) << ui->Texts()[0];
}

TEST_F(TransferFormsTest, AFileThatCannotBeReadEndsTheServerRunOnlyAndIsToldEitherWay) {
  for (const bool shared : {false, true}) {
    // Both passes share one database, so the flag goes into the names: A0 and B0 first, then A1
    // and B1. Otherwise the second pass would find the table of the first.
    const std::string bad = Folder() + "A" + std::to_string(shared) + ".DB";
    std::ofstream(ToFsPath(bad), std::ios::binary) << "not a table";
    const std::string good = Folder() + "B" + std::to_string(shared) + ".DB";
    test::WriteParadoxTable(good, {{"No", pxfAlpha, 4}}, {[](pxdoc_t* doc, const std::vector<char*>& f) {
                              std::string no = "P1";
                              PX_put_data_alpha(doc, f[0], 4, no.data());
                            }});
    std::unique_ptr<TDBaseTransferFrm> form =
        shared ? std::make_unique<TMySQLTransferFrm>() : std::make_unique<TDBaseTransferFrm>();
    // Messages pile up over both passes, so only the difference counts.
    const std::size_t before = ui->Texts().size();
    // The good file is added first, yet B1 must not exist after the server's run: the order of
    // adding does not decide what arrives before a failure.
    form->AddFiles({good, bad});
    form->OKBtnClick();
    EXPECT_EQ(ui->Texts().size() - before, 1u) << shared;
    EXPECT_EQ(form->result() == QDialog::Accepted, !shared) << "the server's form stays open";
    EXPECT_EQ(db->TableExists("B" + std::to_string(shared)), !shared)
        << "the server's run ends at the file that failed";
  }
}

TEST_F(TransferFormsTest, TheCodeConversionOptionConvertsAndRegistersNothing) {
  const std::string path = Folder() + "Notes.DB";
  test::WriteParadoxTable(path, {{"Text", pxfAlpha, 12}}, {[](pxdoc_t* doc, const std::vector<char*>& f) {
                            std::string text = Utf8ToGb2312("资料");
                            PX_put_data_alpha(doc, f[0], 12, text.data());
                          }});
  TDBaseTransferFrm form;
  auto* toBig5 = form.findChild<QRadioButton*>("ToBIG5RBtn");
  ASSERT_NE(toBig5, nullptr);
  // Qt ignores click() on a disabled button, so the test would otherwise run on with another
  // option.
  ASSERT_TRUE(toBig5->isEnabled());
  toBig5->click();
  form.AddFiles({path});
  form.OKBtnClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(form.CreatedTables.empty()) << "the hub registers only transferred tables";
  Table notes("Notes");
  notes.Open();
  // The simplified text stored as GB2312 comes back as its traditional form in Big5, so the
  // characters are converted and not just their encoding.
  EXPECT_EQ(notes.FieldByName("Text").AsString(), Utf8ToBig5("資料"));
}

}  // namespace
}  // namespace vyr
