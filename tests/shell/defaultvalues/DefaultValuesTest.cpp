// Restoring data files to the master form's defaults: the firm references,
// the list per import/export type, which columns and entries come back, the
// list's own rules in its form, and a batch stopped by the user.
#include "shell/defaultvalues/DefaultValues.h"

#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/MKGridEditor.h"
#include "formats/datafile/WorkTables.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "shell/defaultvalues/ui/SetDefaultValueFrm.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr::test {
namespace {

using namespace vyr::literals;

// SetUp puts this number into Global.Roles.EZ[16], which makes entry 10 the one whose text names
// the firm for company references. It lies outside entries 5 to 9, which the restore test fills,
// so writing the firm code disturbs none of them.
constexpr int kFirmEntry = 10;

// Gives each test a main database with three firms and the value map table, plus a master folder
// and a work folder with their own tables. The helpers write to whichever folder they are given,
// except AddDefault, which is tied to the master folder, and Entry, which reads the work folder.
class DefaultValuesTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    TableDef firms{"Company", {}, {}};
    firms.Field("Code", FieldKind::String, 10).Field("Name", FieldKind::String, 40);
    db->CreateTable(firms);
    // The order of the rows matters: A comes first and is the fallback, B has an empty name, and C
    // is a named firm that isn't the first, so a real match can be told from the fallback.
    AddRow("Company", "", {{"Code", "A"}, {"Name", "First Firm"}});
    AddRow("Company", "", {{"Code", "B"}, {"Name", ""}});
    AddRow("Company", "", {{"Code", "C"}, {"Name", "Third Firm"}});
    ASSERT_TRUE(EnsureValueMapTable());
    // Both paths must be set before the tables are made in them, and AddDefault and Entry read the
    // same globals later.
    Global.WorkMainPath = Made("master/");
    Global.WorkDataPath = Made("work/");
    ASSERT_TRUE(CreateDBTTables(Global.WorkMainPath));
    ASSERT_TRUE(datafile::MakeWorkTables(Global.WorkDataPath, false, true));
    Global.Roles.EZ[16] = kFirmEntry;
  }
  // The name is appended to Folder() as it stands and returned that way, so callers pass the
  // trailing slash themselves.
  std::string Made(const std::string& name) {
    std::filesystem::create_directories(ToFsPath(Folder() + name));
    return Folder() + name;
  }
  // An empty folder reaches the main database, where Company and the value map live; otherwise the
  // row goes into the table of that folder.
  void AddRow(const std::string& table, const std::string& folder,
              const std::vector<std::pair<const char*, Variant>>& values) {
    Table rows(table, folder);
    rows.Open();
    rows.Append();
    for (const auto& [field, value] : values) rows.FieldByName(field).SetValue(value);
    rows.Post();
  }
  void AddField(const std::string& folder, const char* table, const char* type, int no, int length,
                int decimal, bool hide) {
    AddRow(table, folder,
           {{"Type", type}, {"FieldNo", no}, {"UnitLength", length}, {"Decimal", decimal}, {"Hide", hide}});
  }
  void AddDefault(int entryNo, const char* mode, const std::string& formula) {
    AddRow("CB21", Global.WorkMainPath,
           {{"EntryNo", entryNo}, {"FormularMode", mode}, {"Formular", formula}});
  }
  // Moves the cursor of the table passed in and returns that same table, so later reads through it
  // see the located row until the next search.
  Table& Field(Table& fields, const char* type, int no) {
    EXPECT_TRUE(fields.Locate("Type;FieldNo", {Variant(type), Variant(no)})) << type << no;
    return fields;
  }
  std::string Entry(int entryNo) { return ReadEntryFieldIn(Global.WorkDataPath, entryNo); }
};

// Two outcomes are kept apart. A well-formed reference to an existing field gives a firm's text:
// code Z matches no row and B matches one with an empty name, so both end at row A, "First Firm".
// A text that can't be resolved, such as one without the closing bracket, comes back unchanged.
TEST_F(DefaultValuesTest, FirmReferencesTakeTheNamedFirmOrElseTheFirst) {
  Table firms("Company");
  firms.Open();
  const struct {
    const char* Text;
    const char* Firm;
    const char* Expected;
  } cases[] = {
      {"//D<COMPANY.Name>", "C", "Third Firm"},
      {"//d<company.Name>", "C", "Third Firm"},
      {"//D<COMPANY.Name>", "Z", "First Firm"},  // no such firm
      {"//D<COMPANY.Name>", "B", "First Firm"},  // its field is empty
      {"//D<COMPANY.Name>", "", "First Firm"},
      {"//D<COMPANY.Fax>", "C", "//D<COMPANY.Fax>"},  // no such field
      {"//D<COMPANY.Name", "C", "//D<COMPANY.Name"},
      {"//DTODAY", "C", "//DTODAY"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResolveFirmReference(c.Text, c.Firm, firms), c.Expected) << c.Text << " " << c.Firm;
}

TEST_F(DefaultValuesTest, GridTextsGiveOnlyTheKnownCodes) {
  // Codes are accepted with or without angle brackets and in lower case; a text outside the known
  // set gives an empty code instead of an error.
  const std::pair<std::string, std::string> types[] = {{"<Item>", "I"}, {"i", "I"}, {"<PAKG>", "P"},
                                                       {"E", "E"},      {"s", "S"}, {"<濃縮表>"_b5, "S"},
                                                       {"X", ""},       {"T", ""},  {"<Body>", ""}};
  for (const auto& [text, code] : types) EXPECT_EQ(ValueMapTypeCode(text), code) << text;
  EXPECT_EQ(ValueMapTypeText("Q"), "錯誤"_b5);
  EXPECT_EQ(ValueMapIETypeCode("出口"_b5), "E");
  EXPECT_EQ(ValueMapIETypeCode("T"), "");
}

TEST_F(DefaultValuesTest, ListedFieldsAndEntriesComeBackAsTheMasterFormHasThem) {
  const std::string& master = Global.WorkMainPath;
  const std::string& work = Global.WorkDataPath;
  AddField(master, "CB22", "I", 12, 10, 2, true);
  AddField(master, "CB22", "P", 12, 8, 3, true);
  AddField(master, "CB22", "I", 13, 9, 1, true);
  AddField(work, "CB22D", "I", 12, 5, 0, false);
  AddField(work, "CB22D", "P", 12, 4, 0, false);
  AddField(work, "CB22D", "I", 13, 7, 0, false);
  AddDefault(5, "I", "DEFAULT5");
  AddDefault(6, "S", "DEFAULT6");
  AddDefault(7, "E", "DEFAULT7");
  AddDefault(8, "X", "DEFAULT8");
  AddDefault(9, "I", "//D<COMPANY.Name>");
  Table entries("Entry", work);
  entries.Open();
  WriteEntryField(entries, 5, "   ");
  WriteEntryField(entries, 6, "KEEP");
  // No firm has the code Z, so the reference in entry 9 must fall back to "First Firm".
  WriteEntryField(entries, kFirmEntry, "Z");
  entries.Close();
  const std::vector<ValueMapItem> list = {{"I", 12}, {"P", 12}, {"E", 5}, {"E", 6},
                                          {"E", 7},  {"E", 8},  {"E", 9}};

  // With no option set, lengths and the Hide flag are copied, but decimals and entries that
  // already hold text stay.
  ApplyDefaultValues(work, master, list, {});
  Table fields("CB22D", work);
  fields.Open();
  EXPECT_EQ(Field(fields, "I", 12).FieldByName("UnitLength").AsInteger(), 10);
  // This read and the next use the I 12 row that Field located just above.
  EXPECT_TRUE(fields.FieldByName("Hide").AsBoolean());
  EXPECT_EQ(fields.FieldByName("Decimal").AsInteger(), 0) << "decimals only when ticked";
  EXPECT_EQ(Field(fields, "P", 12).FieldByName("UnitLength").AsInteger(), 8);
  EXPECT_EQ(Field(fields, "I", 13).FieldByName("UnitLength").AsInteger(), 7) << "not listed";
  fields.Close();
  EXPECT_EQ(Entry(5), "DEFAULT5") << "blanks count as empty";
  EXPECT_EQ(Entry(6), "KEEP");
  EXPECT_EQ(Entry(7), "");
  EXPECT_EQ(Entry(8), "");
  EXPECT_EQ(Entry(9), "First Firm");

  // With both options on, the same list also brings the decimals, 0 to 2, and replaces the text
  // KEEP.
  ApplyDefaultValues(work, master, list, {true, true});
  fields.Open();
  EXPECT_EQ(Field(fields, "I", 12).FieldByName("Decimal").AsInteger(), 2);
  EXPECT_EQ(Entry(6), "DEFAULT6");
  EXPECT_EQ(Entry(7), "") << "modes E and X are never restored";
}

TEST_F(DefaultValuesTest, TheFormListsInsertsAndChecksOneImportExportTypeOnly) {
  AddRow(kValueMapTable, "", {{"IEType", "I"}, {"Type", "I"}, {"No", 12}});
  AddRow(kValueMapTable, "", {{"IEType", "E"}, {"Type", "E"}, {"No", 5}});
  // Set before the form is built, so that its list holds the one E row of the two added above.
  Global.IEType = "E";
  TSetDefaultValueFrm form;
  ASSERT_TRUE(form.ListOpen());
  EXPECT_EQ(form.Rows().RecordCount(), 1);
  form.Rows().Insert();
  EXPECT_EQ(form.Rows().FieldByName("IEType").AsString(), "E");
  // No is still unset, so the post is refused with the first message; the row stays pending and
  // can be corrected.
  form.Rows().FieldByName("Type").SetAsString("I");
  EXPECT_FALSE(form.PostPending());
  // Type E with number 5 repeats the key of the row already stored for E, which brings the second
  // message.
  form.Rows().FieldByName("Type").SetAsString("E");
  form.Rows().FieldByName("No").SetAsInteger(5);
  EXPECT_FALSE(form.PostPending());
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_EQ(ui->Messages()[0].Text, "類別 及 項次/欄位號碼 必須輸入 !");
  EXPECT_EQ(ui->Messages()[1].Text, "主鍵值重複 !\r\n\r\n資料庫已經有這筆資料了。");
  form.Rows().FieldByName("No").SetAsInteger(7);
  EXPECT_TRUE(form.PostPending());
  const std::vector<ValueMapItem> exports = ReadValueMap("E");
  ASSERT_EQ(exports.size(), 2u);
  EXPECT_EQ(ReadValueMap("I").size(), 1u);
}

TEST_F(DefaultValuesTest, TheOKButtonNeedsAnOpenDataFile) {
  TSetDefaultValueFrm form;
  form.OKBtnClick();
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "資料檔尚未載入 !");
}

// Enter is the form's key, also in a cell of the list: it runs the restore
// of the open data file, which here finds none.
TEST_F(DefaultValuesTest, EnterInTheListRunsTheRestore) {
  // The list needs a row, or there would be no cell to edit.
  AddRow(kValueMapTable, "", {{"IEType", "E"}, {"Type", "E"}, {"No", 5}});
  Global.IEType = "E";
  TSetDefaultValueFrm form;
  form.show();
  form.FieldDBGrid->SetSelectedIndex(2);
  form.FieldDBGrid->edit(form.FieldDBGrid->currentIndex());
  ASSERT_NE(form.FieldDBGrid->InplaceEditor(), nullptr);
  // The key goes to the cell's editor, not to the form, so the message shows that the editor
  // passes Enter on.
  QTest::keyClick(form.FieldDBGrid->InplaceEditor(), Qt::Key_Return);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "資料檔尚未載入 !");
}

// Each file is read, restored and saved in turn. The cancel arrives while file 3 is being read:
// that file is still saved, and the batch stops before file 4. The failed save of file 2 is only
// reported and doesn't end the run.
TEST_F(DefaultValuesTest, ABatchStoppedAfterTheThirdFileLeavesTheRestAndTheNextRunDoesAll) {
  Global.WorkSourcePath = Made("source/");
  std::vector<std::string> files, saved;
  for (int n = 1; n <= 10; ++n) files.push_back(Folder() + "F" + std::to_string(n) + ".DBD");
  TSetDefaultValueFrm form;
  bool cancelOnce = true;
  ScopedHooks hooks;
  // The real table maker is used because reading is replaced by a stub that fills nothing, and the
  // restore still needs tables to work on.
  hooks.Install(&DataFileHooks::MakeWorkTables,
                [](const std::string& folder, bool headerOnly, bool noBodies) {
                  return datafile::MakeWorkTables(folder, headerOnly, noBodies);
                });
  hooks.Install(&DataFileHooks::ReadDBDToFolder,
                [&](const std::string& path, const std::string&, bool, bool) {
                  // The user presses the cancel button while the third file runs.
                  if (path == files[2] && cancelOnce) form.CancelBtnClick();
                  // Cleared at the third file, so the second run meets no cancel and shows that
                  // the earlier one doesn't carry over.
                  if (path == files[2]) cancelOnce = false;
                  return true;
                });
  hooks.Install(&DataFileHooks::SaveFolderToDBD,
                [&](const std::string&, const std::string& path, bool, bool, bool, bool, bool, bool) {
                  // Recorded before the result is returned, so file 2 appears in the list although
                  // its save reports failure.
                  saved.push_back(path);
                  return path != files[1];
                });
  InstallOpenDialog([&](const OpenDialogRequest& request) {
    EXPECT_TRUE(request.MultiSelect);
    return OpenDialogAnswer(files[0], 1, files);
  });
  form.BatchBtnClick();
  EXPECT_EQ(saved, std::vector<std::string>(files.begin(), files.begin() + 3));
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_EQ(ui->Messages()[0].Text, "這個檔案 [" + files[1] + "] 沒有存檔成功 !\r\n(From SetValue)");
  EXPECT_EQ(ui->Messages()[1].Text, "批次作業由使用者中止。");

  saved.clear();
  form.BatchBtnClick();
  EXPECT_EQ(saved, files);
  // Messages of the first run are still held and file 2 fails again, so only the last one tells
  // how this run ended.
  EXPECT_EQ(ui->Messages().back().Text, "批次作業執行完成。");
  // The installed answer refers to the local file list, so it is removed before that list goes out
  // of scope.
  InstallOpenDialog(nullptr);
}

// The list is made from the catalogue on either engine and its key holds.
class ValueMapEngineTest : public DbEngineTest {};

TEST_P(ValueMapEngineTest, TheListIsCreatedOnEitherEngineAndRefusesADuplicate) {
  ASSERT_TRUE(EnsureValueMapTable());
  ASSERT_TRUE(EnsureValueMapTable()) << "an existing list is kept";
  Global.IEType = "I";
  TSetDefaultValueFrm form;
  ASSERT_TRUE(form.ListOpen());
  for (int i = 0; i < 2; ++i) {
    form.Rows().Append();
    form.Rows().FieldByName("Type").SetAsString("I");
    form.Rows().FieldByName("No").SetAsInteger(12);
    if (i == 0) {
      ASSERT_TRUE(form.PostPending());
    }
  }
  EXPECT_FALSE(form.PostPending());
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "主鍵值重複 !\r\n\r\n資料庫已經有這筆資料了。");
  // Drops the refused row, so the list read next holds just the first one.
  form.Rows().Cancel();
  const std::vector<ValueMapItem> list = ReadValueMap("I");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Type, "I");
  EXPECT_EQ(list[0].No, 12);
}

// Runs the suite once per engine name, with EngineName supplying the label of each run.
INSTANTIATE_TEST_SUITE_P(Engines, ValueMapEngineTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
