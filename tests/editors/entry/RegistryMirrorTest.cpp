/*
 * Checks how entry texts reach other records: the open data file's row in the FileMgr registry,
 * and a record whose columns are filled by the pattern in their names. It also covers the warning
 * about a declaration number registered for another file, and the upper-casing of code entries.
 * The tests set the global roles and the open file's folder and name first, then call one function
 * and read the table back. The roles decide which entry number feeds which column, so they must be
 * in place before the call.
 */
#include "editors/entry/RegistryMirror.h"

#include <gtest/gtest.h>

#include <fstream>

#include "editors/entry/FormulaFixture.h"
#include "editors/entry/RecordFilling.h"
#include "platform/db/Catalogue.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;
using test::FormulaFixture;

class RegistryMirrorTest : public FormulaFixture {
 protected:
  void SetUp() override {
    FormulaFixture::SetUp();
    db->CreateTable(*TableCatalogue().Find("FileMgr"));
  }
  void Register(const std::string& folder, const std::string& name, const std::string& appNo,
                const std::string& customer = {}) {
    Table rows("FileMgr");
    rows.Open();
    test::AppendRow(rows, {{"FilePath", folder},
                           {"FileName", name},
                           {"AppNo", appNo},
                           {"OPName", "Mary"},
                           {"Customer", customer}});
  }
  std::string RegistryCustomer() {
    Table rows("FileMgr");
    rows.Open();
    return rows.Locate("FileName", {"A"}) ? rows.FieldByName("Customer").AsString() : "<none>";
  }
};

TEST_F(RegistryMirrorTest, ReusedDeclarationNumbersWarnUnlessTheFileIsTheOpenOne) {
  std::filesystem::create_directories(ToFsPath(Folder() + "one/"));
  const std::string open = WriteFile("one/A.DBD", "data");
  Global.OpenDataFolder = Folder() + "one/";
  Global.OpenDataName = "A.DBD";
  // The same file reached through another folder path: same name, same time.
  std::filesystem::create_directories(ToFsPath(Folder() + "link"));
  // A hard link shares the file itself, so both paths show the same modification time; a copy
  // could carry its own.
  std::filesystem::create_hard_link(ToFsPath(open), ToFsPath(Folder() + "link/A.DBD"));
  Register(Folder() + "link/", "A", "AA  BB12345678");
  // The registry holds the number with two blanks after its first two characters, and the number
  // passed without them must still find it.
  CheckDeclNoReused("AABB12345678");
  EXPECT_TRUE(ui->Messages().empty()) << (ui->Messages().empty() ? "" : ui->Texts()[0]);
  // This row names a file that is not the open one, so it alone causes the warning. The registry
  // name has no extension; the message shows it with .DBD.
  Register("/elsewhere/", "B", "AA  BB12345678");
  CheckDeclNoReused("AABB12345678");
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("/elsewhere/B.DBD"), std::string::npos) << ui->Texts()[0];
  CheckDeclNoReused("AABB1234");
  EXPECT_EQ(ui->Messages().size(), 1u) << "only a full number is looked up";
}

TEST_F(RegistryMirrorTest, TheCustomerIsWrittenBackUnlessSwitchedOff) {
  Global.FileManager = true;
  Global.Roles.EY[93] = 10093;
  Global.OpenDataFolder = Folder();
  Global.OpenDataName = "A.DBD";
  Register(Folder(), "A", "", "未定"_b5);
  Table entry("Entry", Global.WorkDataPath);
  entry.Open();
  std::string name;
  // With the switch on, the name still comes back through the last argument, but the registry
  // keeps its old customer. Switched off, the same call replaces even a customer that is already
  // filled in.
  Global.Settings.Switches["NoCustWriteBack"] = true;
  MirrorEntryToRegistry(entry, 10093, {"ACME"}, name);
  EXPECT_EQ(name, "ACME");
  EXPECT_EQ(RegistryCustomer(), "未定"_b5);
  Global.Settings.Switches["NoCustWriteBack"] = false;
  MirrorEntryToRegistry(entry, 10093, {"ACME"}, name);
  EXPECT_EQ(RegistryCustomer(), "ACME");
}

TEST_F(RegistryMirrorTest, CodeEntriesAreUpperCasedBig5Safely) {
  Global.Roles.EY[0] = 10500;
  // 電 is B9 71: its trail byte is "q" and stays so.
  std::vector<std::string> lines{" usd 電"_b5, "second"};
  // Raising each byte by itself would turn the trail byte 71 into 51 and so change the character.
  // The leading blank goes as well.
  UpperCaseCodeEntry(10500, lines);
  EXPECT_EQ(lines[0], "USD 電"_b5);
  std::vector<std::string> other{"usd"};
  // 10501 is not the entry held by the role, so its text stays in lower case.
  UpperCaseCodeEntry(10501, other);
  EXPECT_EQ(other[0], "usd");
}

TEST_F(RegistryMirrorTest, RecordFieldsAreFilledByTheirNames) {
  TableDef def;
  def.Name = "FileXRep";
  def.Field("E16004", FieldKind::String, 20)
      .Field("E15676I2", FieldKind::String, 20)
      .Field("E15676S3W5", FieldKind::String, 20)
      .Field("E15676", FieldKind::Memo)
      .Field("I12I1", FieldKind::String, 20)
      .Field("I5I", FieldKind::Float)
      .Field("X5", FieldKind::String, 20)
      .Field("E10001", FieldKind::Float)
      .Field("E10002", FieldKind::Integer)
      .Field("Other", FieldKind::String, 20)
      .Field("LastTime", FieldKind::DateTime);
  db->CreateTable(def);
  Put(16004, "AA  BB12345678");
  // The first line is a print mask and is not counted as text: I2 gives SECOND, and the whole memo
  // starts at FIRST LINE.
  Put(15676, "^^^^^\r\nFIRST LINE\r\nSECOND\r\n");
  // Numeric columns take the number out of the text: 12.5% becomes 0.125, and 7.6 PCS is rounded
  // to 8 for an integer column.
  Put(10001, "12.5%");
  Put(10002, "7.6 PCS");
  ItemRow("1", {{"F12", "ROW1"}, {"F5", "1,234.5"}});
  ItemRow("", {{"F12", "ROW2"}});
  Table record("FileXRep");
  record.Open();
  record.Append();
  // Set before the fill to show that a column whose name follows no pattern keeps its value.
  record.FieldByName("Other").SetAsString("kept");
  FillRecordFromDBD(record, Global.WorkDataPath, false);
  record.Post();
  EXPECT_EQ(record.FieldByName("E16004").AsString(), "AA  BB12345678");
  EXPECT_EQ(record.FieldByName("E15676I2").AsString(), "SECOND");
  // S3W5 takes five characters from the third, counted from 1: FIRST LINE gives "RST L", inner
  // blank included.
  EXPECT_EQ(record.FieldByName("E15676S3W5").AsString(), "RST L");
  EXPECT_EQ(record.FieldByName("E15676").AsString(), "FIRST LINE\r\nSECOND");
  EXPECT_EQ(record.FieldByName("I12I1").AsString(), "ROW1");
  // I5I reads F5 of the first item row, and the thousands comma is dropped before conversion.
  EXPECT_DOUBLE_EQ(record.FieldByName("I5I").AsFloat(), 1234.5);
  EXPECT_TRUE(record.FieldByName("X5").IsNull());
  EXPECT_DOUBLE_EQ(record.FieldByName("E10001").AsFloat(), 0.125);
  EXPECT_EQ(record.FieldByName("E10002").AsInteger(), 8);
  EXPECT_EQ(record.FieldByName("Other").AsString(), "kept");
  EXPECT_DOUBLE_EQ(record.FieldByName("LastTime").AsDateTime(), test::kTestNow);
}

TEST_F(RegistryMirrorTest, NumbersDatesCountsVesselAndBusinessNameReachTheirColumns) {
  auto& roles = Global.Roles;
  roles.EY[39] = 10039;
  roles.EY[23] = 10023;
  roles.EY[42] = 10042;
  roles.EY[43] = 10043;
  roles.EY[95] = 10095;
  roles.EY[93] = 10093;
  roles.EZ[44] = 10044;
  Global.FileManager = true;
  Global.OpenDataFolder = Folder();
  Global.OpenDataName = "A.DBD";
  Register(Folder(), "A", "");
  // Both entries have a second line, to show that only the first is copied to the registry or
  // replaced.
  Put(10095, "VSL01\r\nsecond");
  Put(10093, "OLD\r\nkept");
  Table entry("Entry", Global.WorkDataPath);
  entry.Open();
  std::string name;
  auto column = [](const char* name) {
    Table rows("FileMgr");
    rows.Open();
    return rows.Locate("FileName", {"A"}) ? rows.FieldByName(name).AsString() : "<none>";
  };
  // A number under its mode line, the second line left blank.
  MirrorEntryToRegistry(entry, 10039, {"AA", "", "BB12345678"}, name);
  // The blanks are put in after the second character, which gives the form the registry stores.
  EXPECT_EQ(column("AppNo"), "BB  12345678");
  // A date under a print mask stands in the second line.
  MirrorEntryToRegistry(entry, 10023, {"^_^_^_", "115/12/13"}, name);
  // The year counts from 1911, so 115 becomes 2026.
  EXPECT_EQ(column("AppDate"), "2026/12/13");
  MirrorEntryToRegistry(entry, 10042, {"12 CTNS"}, name);
  // Only the count is kept; the unit CTNS is left out.
  EXPECT_EQ(column("TotalQTY"), "12");
  // The vessel entry mirrors the vessel code entry's first line.
  MirrorEntryToRegistry(entry, 10043, {"EVER GIVEN"}, name);
  EXPECT_EQ(column("VCode"), "VSL01");
  // The business name becomes the short name's first line and, when asked, the customer.
  ui->Answer(mrYes);
  MirrorEntryToRegistry(entry, 10044, {"ACME CO"}, name);
  EXPECT_EQ(Data(10093), "ACME CO\r\nkept\r\n");
  EXPECT_EQ(column("Customer"), "ACME CO");
}

}  // namespace
}  // namespace vyr
