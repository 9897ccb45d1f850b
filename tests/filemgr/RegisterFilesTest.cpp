/*
 * Checks how a data file gets its row in FileMgr and how the header of a new file is stamped. The
 * registry tests run on both engines and go through Register, which opens the table and calls
 * AddFileToFileMgr, then read back the row, the row count and the messages shown. The stamp test
 * works on an Entry table in a folder of its own and moves the test clock between stamps.
 * Operator, import or export type and switches come from Global, so a test has to set them before
 * the call that uses them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/HeaderWorkFolder.h"
#include "filemgr/RegisterFiles.h"
#include "filemgr/RegistryDbTest.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/Big5Samples.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;
using test::EngineName;

class RegisterFilesDbTest : public test::RegistryDbTest {
 protected:
  void SetUp() override {
    RegistryDbTest::SetUp();
    // Registering takes these values over into the new row: OPName as it is, IEType as it is, and
    // SeaAir as A when SeaEdition is false.
    Global.OPName = "ANN";
    Global.IEType = "E";
    Global.SeaEdition = false;
  }
  // Posts a row directly, past the checks of AddFileToFileMgr, and under another operator than the
  // one set in SetUp.
  void AddRow(const std::string& folder, const std::string& name) {
    Table table("FileMgr");
    table.Open();
    table.Append();
    table.FieldByName("FilePath").SetAsString(folder);
    table.FieldByName("FileName").SetAsString(name);
    table.FieldByName("OPName").SetAsString("BEN");
    table.Post();
  }
  int RowCount() {
    Query q("");
    q.SetSQL("Select Count(*) as `CNT` From `FileMgr`");
    q.Open();
    return static_cast<int>(q.FieldByName("CNT").AsInteger());
  }
  bool Register(const std::string& path, const std::string& customer) {
    Table rows("FileMgr");
    rows.Open();
    return AddFileToFileMgr(rows, path, customer);
  }
};

TEST_P(RegisterFilesDbTest, AddsARowOnceWhateverTheCapitals) {
  // A real data file with a long Big5 folder and a lower-case name.
  std::string folder = Folder();
  while (folder.size() < 200) folder += test::kXuKe + "Dir/";
  std::filesystem::create_directories(ToFsPath(folder));
  const std::string path = folder + "case1.dbd";
  // WriteFile wants a path relative to Folder(), so the leading part is cut off again.
  WriteFile(path.substr(Folder().size()));
  std::filesystem::last_write_time(
      ToFsPath(path), std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 40));

  // The outer blanks have to go before the cut to the column width; otherwise the two leading ones
  // would use up two of the 8 bytes. XY is what falls off the end.
  ASSERT_TRUE(Register(path, "  " + test::kXuKe + test::kGongNeng + "XY "));
  ASSERT_EQ(RowCount(), 1);
  Table rows("FileMgr");
  rows.Open();
  EXPECT_EQ(rows.FieldByName("FilePath").AsString(), folder);
  EXPECT_EQ(rows.FieldByName("FileName").AsString(), "case1");
  EXPECT_EQ(rows.FieldByName("OPName").AsString(), "ANN");
  EXPECT_EQ(rows.FieldByName("IEType").AsString(), "E");
  EXPECT_EQ(rows.FieldByName("SeaAir").AsString(), "A");
  // Cut to the column's 8 bytes on a character boundary.
  EXPECT_EQ(rows.FieldByName("Customer").AsString(), test::kXuKe + test::kGongNeng);
  // Created on the file's own date, 40 days back, not today.
  EXPECT_LT(rows.FieldByName("CreateDate").AsDateTime(), Today() - 30);
  rows.Close();

  // Other capitals of the folder and name find the row.
  std::string upper = folder;
  // Changes Dir to dir and leaves other letters alone. Capitalising the whole string would be
  // wrong, since the second byte of a Big5 character can itself be a letter's code.
  for (char& c : upper)
    if (c == 'D') c = 'd';
  // An existing row counts as success: the result is true, no second row appears and no message is
  // shown.
  EXPECT_TRUE(Register(upper + "CASE1.DBD", ""));
  EXPECT_EQ(RowCount(), 1);
  EXPECT_TRUE(ui->Messages().empty());

  // A file that is not there is created today for the undecided customer.
  ASSERT_TRUE(Register("/data/gone.DBD", ""));
  Query gone("");
  gone.SetSQL("Select * From `FileMgr` Where `FileName` = 'gone'");
  gone.Open();
  EXPECT_EQ(gone.FieldByName("Customer").AsString(), "未定"_b5);
  EXPECT_EQ(gone.FieldByName("CreateDate").AsDateTime(), Today());
}

TEST_P(RegisterFilesDbTest, WidthsAreTheColumnsOwn) {
  // The first case fills both columns exactly and must pass; the others go one byte over, first in
  // the folder, then in the name.
  const struct {
    std::size_t folder, name;
    bool ok;
  } cases[] = {{kRegistryFolderWidth, kRegistryNameWidth, true},
               {kRegistryFolderWidth + 1, 5, false},
               {10, kRegistryNameWidth + 1, false}};
  for (const auto& c : cases) {
    // Both slashes count towards the folder width, hence the 2 taken off. The extension does not
    // count towards the name, as the first case shows.
    const std::string folder = "/" + std::string(c.folder - 2, 'f') + "/";
    const std::string name(c.name, 'n');
    const std::size_t shown = ui->Messages().size();
    EXPECT_EQ(Register(folder + name + ".DBD", "C"), c.ok) << c.folder << " " << c.name;
    EXPECT_EQ(ui->Messages().size(), shown + (c.ok ? 0 : 1));
  }
  // Only the case that fits leaves a row, so a refused file must not be half registered. The last
  // message comes from the name that is one byte too long.
  EXPECT_EQ(RowCount(), 1);
  EXPECT_NE(ui->Messages().back().Text.find("檔案名稱超長"), std::string::npos);
}

TEST_P(RegisterFilesDbTest, DuplicateNamesAreListedWhenAsked) {
  // The two names differ only in capitals and hold a quote, so the search must ignore case and get
  // the quote through its SQL intact.
  AddRow("/a/", "O'X");
  AddRow("/b/", "o'x");
  Global.Settings.Switches["CheckNewFileExists"] = false;
  // With the switch off nothing is looked up or shown, and the second argument comes back as the
  // answer.
  EXPECT_TRUE(ConfirmDuplicateFileName("/c/o'X.DBD", true));
  EXPECT_FALSE(ConfirmDuplicateFileName("/c/o'X.DBD", false));
  EXPECT_TRUE(ui->Messages().empty());

  Global.Settings.Switches["CheckNewFileExists"] = true;
  EXPECT_TRUE(ConfirmDuplicateFileName("/c/FREE.DBD", true));
  EXPECT_TRUE(ui->Messages().empty());
  ui->Answer(mrNo);
  EXPECT_FALSE(ConfirmDuplicateFileName("/c/o'X.DBD", true));
  ASSERT_EQ(ui->Messages().size(), 1u);
  const std::string& text = ui->Messages()[0].Text;
  // The heading shows the name in capitals, while the rows found are listed as they are stored,
  // with folder and extension.
  EXPECT_NE(text.find("[O'X]"), std::string::npos);
  EXPECT_NE(text.find("/a/O'X.DBD"), std::string::npos);
  EXPECT_NE(text.find("/b/o'x.DBD"), std::string::npos);
  ui->Answer(mrYes);
  EXPECT_TRUE(ConfirmDuplicateFileName("/c/o'X.DBD", true));
}

INSTANTIATE_TEST_SUITE_P(Engines, RegisterFilesDbTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

class CreateStampTest : public test::MainDatabaseTest {};

TEST_F(CreateStampTest, StampsTheTimeOperatorAndOrderDateByYear) {
  const std::string work = test::MakeHeaderWorkFolder(Folder());
  *Global.Roles.NumberRole("EZ76") = 20076;
  Global.OPName = "ANN";
  Table entry("Entry", work);
  entry.Open();
  const auto data = [&](int no) {
    return entry.FindKey({Variant(static_cast<std::int64_t>(no))}) ? entry.FieldByName("Data").AsString()
                                                                   : std::string("<none>");
  };

  // Without adding, an empty header gets nothing.
  clock->Set(EncodeDate(2010, 12, 31) + EncodeTime(23, 59, 58, 0));
  // This must run before the adding stamp below: once the rows exist, a stamp without adding
  // writes too.
  EXPECT_FALSE(StampEntryCreateInfo(entry, false));
  EXPECT_EQ(data(10980), "<none>");
  EXPECT_EQ(data(20076), "<none>");

  EXPECT_TRUE(StampEntryCreateInfo(entry, true));
  EXPECT_EQ(data(10980), "2010/12/31 23:59:58");
  EXPECT_EQ(data(10981), "ANN");
  // The year counts from 1911, so 2010 gives 99. The marker line above spans the width of the
  // parts: two characters for 99, three for the 100 of 2011 further down.
  EXPECT_EQ(data(20076), "^_  ^_  ^_\r\n99  12  31");

  // The rows are there now: a later stamp rewrites them.
  clock->Set(EncodeDate(2011, 1, 3) + EncodeTime(8, 5, 0, 0));
  Global.OPName = "BEN";
  EXPECT_TRUE(StampEntryCreateInfo(entry, false));
  EXPECT_EQ(data(10980), "2011/01/03 08:05:00");
  EXPECT_EQ(data(10981), "BEN");
  EXPECT_EQ(data(20076), "^__  ^_  ^_\r\n100  01  03");
}

}  // namespace
}  // namespace vyr
