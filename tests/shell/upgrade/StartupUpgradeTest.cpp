// The start-up upgrade on an empty database and on an old one, on both
// engines: what the first pass changes, that the next pass changes nothing
// and records its date, and the pass-date rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "UpgradeTestSupport.h"
#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/system/FileSystem.h"
#include "shell/upgrade/RebuildDefinitions.h"
#include "shell/upgrade/StartupUpgrade.h"
#include "shell/upgrade/UpgradeHooks.h"

namespace vyr::test {
namespace {

using K = FieldKind;

bool HasColumn(const std::vector<std::string>& columns, const std::string& name) {
  return std::any_of(columns.begin(), columns.end(),
                     [&](const std::string& column) { return column.rfind(name + " ", 0) == 0; });
}

std::string ColumnText(const std::vector<std::string>& columns, const std::string& name) {
  for (const std::string& column : columns)
    if (column.rfind(name + " ", 0) == 0) return column;
  return {};
}

class StartupUpgradeTest : public UpgradeTest {};

// The catalogue and the upgrade's rules, rebuild structures and new tables
// describe every table alike: a database made from the catalogue passes the
// whole upgrade (rebuilds switched on) without a change or a question, and
// records the pass date at once.
TEST_P(StartupUpgradeTest, EmptyDatabaseIsMadeAndTheUpgradeFindsNothingToChange) {
  WriteSettings("AutoUpgradeTable=Yes\r\n");
  std::filesystem::create_directories(ToFsPath(Folder() + "Repair/"));
  Global.CustomerCodeWidth = 8;
  ASSERT_TRUE(RunStartupUpgrade());
  for (const TableDef& def : TableCatalogue().All()) EXPECT_TRUE(db->TableExists(def.Name)) << def.Name;
  EXPECT_EQ(Rows("Company"), 1);
  EXPECT_TRUE(LocalFileExists(Global.UserImagePath + "VYRLOGO.BMP"));
  EXPECT_EQ(Rows("CCCode"), 0);
  EXPECT_TRUE(Global.HasLoginSNoTable);
  EXPECT_EQ(Setting("LastUpgradeDate"), "20261213" + ModeLetter());
  EXPECT_TRUE(ui->Messages().empty()) << ui->Texts().front();
  const auto first = Schema();
  // Without the pass date the full pass runs again.
  WriteSettings("AutoUpgradeTable=Yes\r\n");
  ASSERT_TRUE(RunStartupUpgrade());
  EXPECT_EQ(Schema(), first);
  EXPECT_EQ(Setting("LastUpgradeDate"), "20261213" + ModeLetter());
  EXPECT_TRUE(ui->Messages().empty()) << ui->Texts().front();
}

// Each rebuild kind of a table the catalogue holds builds the catalogue's
// table (the customer code at the database's width).
TEST_P(StartupUpgradeTest, RebuildStructuresOfCataloguedTablesAreTheCatalogues) {
  int catalogued = 0;
  for (int kind = 0; kind <= 9; ++kind) {
    const TableDef rebuilt = RebuildDefinition(kind, 12);
    const TableDef* def = TableCatalogue().Find(rebuilt.Name);
    if (!def) continue;
    ++catalogued;
    ASSERT_EQ(rebuilt.Fields.size(), def->Fields.size()) << rebuilt.Name;
    for (std::size_t i = 0; i < def->Fields.size(); ++i) {
      const FieldDef& a = rebuilt.Fields[i];
      const FieldDef& b = def->Fields[i];
      const bool customer = (kind == 1 && a.Name == "Customer") || (kind == 4 && a.Name == "Code");
      EXPECT_EQ(a.Name, b.Name);
      EXPECT_EQ(a.Kind, b.Kind) << a.Name;
      EXPECT_EQ(a.Size, customer ? 12 : b.Size) << a.Name;
      EXPECT_EQ(a.Required, b.Required) << a.Name;
    }
    EXPECT_EQ(rebuilt.Indexes.size(), def->Indexes.size()) << rebuilt.Name;
  }
  EXPECT_EQ(catalogued,
            10);  // Company, FileMgr, TWCO, Transfer, Customer, Qty2NetW, SayUnits, Complex, ExpMsg, ExpApp
}

TEST_P(StartupUpgradeTest, ServerTablesAreInnoDB) {
  if (!Shared()) GTEST_SKIP() << "server only";
  ASSERT_TRUE(RunStartupUpgrade());
  db->Conn().Execute("DROP TABLE `XFTPID`");
  db->ForgetSchema();
  ASSERT_TRUE(RunStartupUpgrade());
  ASSERT_TRUE(db->TableExists("XFTPID"));
  auto engines = db->Conn().Prepare(
      "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE() AND engine <> "
      "'InnoDB'");
  ASSERT_TRUE(engines->Step());
  EXPECT_EQ(engines->Column(0).AsInt64(), 0);
}

// An old database: registry columns missing, an archive narrower than the
// registry, tariff codes on the old key, firm tables without their newer
// columns, and (local tables) a company table of the old structure.
class OldDatabaseTest : public UpgradeTest {
 protected:
  void MakeOldDatabase() {
    TableDef company{"Company", {}, {}};
    company.Field("Name", K::String, 60).Field("ShortName", K::String, 12);
    MakeTable(company, {{{"Name", "Alder Customs Brokers"}, {"ShortName", "Alder"}}});
    TableDef registry{"FileMgr", {}, {}};
    registry.Field("FilePath", K::String, 64, true)
        .Field("FileName", K::String, 30, true)
        .Field("OPName", K::String, 8, true)
        .Field("Customer", K::String, 10)
        .Field("InvoiceNo", K::String, 15)
        .PrimaryKey("FilePath;FileName;OPName");
    MakeTable(registry,
              {{{"FilePath", "/data/"}, {"FileName", "A1"}, {"OPName", "anna"}, {"Customer", "C1"}}});
    TableDef archive{"FileBak", {}, {}};
    archive.Field("FilePath", K::String, 64, true)
        .Field("FileName", K::String, 30, true)
        .Field("OPName", K::String, 8, true)
        .Field("InvoiceNo", K::String, 10)
        .PrimaryKey("FilePath;FileName;OPName");
    MakeTable(archive);
    TableDef tariff{"CCCode", {}, {}};
    tariff.Field("CCCode", K::String, 11, true).Field("StartDate", K::Date).Field("QUnit", K::String, 3);
    tariff.PrimaryKey("CCCode");
    MakeTable(tariff, {{{"CCCode", "01012100005"}, {"StartDate", "2020/01/01"}, {"QUnit", "HED"}},
                       {{"CCCode", "01012900008"}, {"StartDate", "2021/05/01"}, {"QUnit", "KGM"}}});
    TableDef firms{"TWCO", {}, {}};
    firms.Field("Code", K::String, 10, true)
        .Field("CName", K::String, 70)
        .Field("BusinessCode", K::String, 8)
        .Field("AppointNo", K::String, 10);
    firms.PrimaryKey("Code");
    MakeTable(firms, {{{"Code", "12345678"}, {"CName", "Birch Trading"}, {"AppointNo", "A-77"}}});
    TableDef foreign{"UNCO", {}, {}};
    foreign.Field("Code", K::String, 10, true).Field("EName", K::String, 70).PrimaryKey("Code");
    MakeTable(foreign, {{{"Code", "US001"}, {"EName", "Cedar Inc"}}});
    // Users with the clear passwords of old, and the logs that copy the
    // registry's folder and name at their old widths.
    TableDef users{"VYRPSW", {}, {}};
    users.Field("ID", K::String, 20, true).Field("Password", K::String, 10).PrimaryKey("ID");
    MakeTable(users, {{{"ID", "anna"}, {"Password", "secret"}}});
    // Conversion tables listed under the clerk's name cut to 8 bytes.
    TableDef transfer{"Transfer", {}, {}};
    transfer.Field("OPName", K::String, 8, true)
        .Field("CName", K::String, 8, true)
        .Field("FilePath", K::String, 64)
        .Field("ExtName", K::String, 12)
        .Field("DataPath", K::String, 64)
        .PrimaryKey("OPName;CName");
    MakeTable(transfer, {{{"OPName", "annabell"}, {"CName", "INV"}, {"FilePath", "/t/inv.dtx"}}});
    TableDef fields{"CB22", {}, {}};
    fields.Field("Type", K::String, 1, true)
        .Field("FieldNo", K::SmallInt, 0, true)
        .Field("Formular", K::String, 80)
        .PrimaryKey("Type;FieldNo");
    MakeTable(fields, {{{"Type", "I"}, {"FieldNo", "4"}, {"Formular", "[A]+[B]"}}});
    // Export formats from before the format groups, with the narrow fixed string.
    TableDef formats{"ExpMsg", {}, {}};
    formats.Field("Code", K::String, 6, true)
        .Field("CName", K::String, 40)
        .Field("FilePath", K::String, 64)
        .Field("FileSpec", K::String, 30)
        .Field("DTXName", K::String, 64)
        .PrimaryKey("Code");
    MakeTable(formats, {{{"Code", "INV"}, {"CName", "Invoice lines"}}});
    TableDef fieldRows{"ExpApp", {}, {}};
    fieldRows.Field("Code", K::String, 6, true)
        .Field("RecName", K::String, 2, true)
        .Field("SEQ", K::SmallInt, 0, true)
        .Field("CName", K::String, 30, true)
        .Field("Length", K::SmallInt)
        .Field("Attribute", K::String, 1)
        .Field("FixString", K::String, 20, true)
        .Field("Type", K::String, 1)
        .Field("FieldNo", K::Integer)
        .Field("LineNo", K::SmallInt)
        .Field("StartPos", K::SmallInt)
        .Field("Width", K::SmallInt)
        .Field("Part", K::String, 1)
        .Field("Dec", K::SmallInt)
        .PrimaryKey("Code;RecName;SEQ;CName");
    MakeTable(fieldRows,
              {{{"Code", "INV"}, {"RecName", "A"}, {"SEQ", "10"}, {"CName", "Head"}, {"FixString", "HDR"}}});
    for (const char* log : {"X000Base", "EDIBase"}) {
      TableDef def{log, {}, {}};
      def.Field("MsgID", K::String, 20)
          .Field("DBDFilePath", K::String, 64)
          .Field("DBDFileName", K::String, 30);
      // The send log's kinds were four characters wide.
      if (std::string(log) == "X000Base") def.Field("XMode", K::String, 4);
      MakeTable(def);
    }
    PutLogo();
  }
};

TEST_P(OldDatabaseTest, FirstPassUpgradesSecondPassRecordsTheDate) {
  MakeOldDatabase();
  WriteSettings("AutoUpgradeTable=Yes\r\n");
  std::filesystem::create_directories(ToFsPath(Folder() + "Repair/"));
  // Local tables: Company, FileMgr and TWCO are rebuilt, UNCO gets columns;
  // the server: TWCO and UNCO get columns.
  AnswerRebuilds(Shared() ? 2 : 4);
  ASSERT_TRUE(RunStartupUpgrade());

  EXPECT_TRUE(HasColumn(Columns("FileMgr"), "FileSize"));
  EXPECT_TRUE(Global.FileMgrHas.FileSize && Global.FileMgrHas.ItemNo);
  // The invoice number, 15 wide in the old registry, has the catalogue's
  // width now, and the archive follows it.
  EXPECT_TRUE(Global.FileMgrHas.InvoiceNo);
  EXPECT_EQ(Global.CustomerCodeWidth, 10);
  EXPECT_EQ(ColumnText(Columns("FileBak"), "InvoiceNo"), "InvoiceNo 0 20");
  EXPECT_EQ(FieldOf("FileMgr", "Customer", "FileName", "A1"), "C1");
  EXPECT_TRUE(HasColumn(Columns("FileBak"), "FileSize"));
  EXPECT_EQ(KeyOf("CCCode"), "CCCode;StartDate");
  EXPECT_EQ(Rows("CCCode"), 2);
  EXPECT_EQ(FieldOf("CCCode", "QUnit", "CCCode", "01012900008"), "KGM");
  EXPECT_EQ(ColumnText(Columns("TWCO"), "AppointNo"), "AppointNo 0 16");
  EXPECT_EQ(ColumnText(Columns("TWCO"), "BusinessCode"), "BusinessCode 0 12");
  for (const char* column : {"BankID", "NX603EDate", "IDNo", "ForSea"})
    EXPECT_TRUE(HasColumn(Columns("TWCO"), column)) << column;
  EXPECT_EQ(FieldOf("TWCO", "AppointNo", "Code", "12345678"), "A-77");
  EXPECT_TRUE(HasColumn(Columns("UNCO"), "AEONo"));
  // Long folders and names fit every column that holds them; password
  // hashes fit the user table.
  for (const char* table : {"FileMgr", "FileBak"}) {
    EXPECT_EQ(ColumnText(Columns(table), "FilePath"), "FilePath 0 255") << table;
    EXPECT_EQ(ColumnText(Columns(table), "FileName"), "FileName 0 100") << table;
  }
  for (const char* table : {"X000Base", "EDIBase"}) {
    EXPECT_EQ(ColumnText(Columns(table), "DBDFilePath"), "DBDFilePath 0 255") << table;
    EXPECT_EQ(ColumnText(Columns(table), "DBDFileName"), "DBDFileName 0 100") << table;
  }
  // The partner words of the send log fit its kind column.
  EXPECT_EQ(ColumnText(Columns("X000Base"), "XMode"), "XMode 0 8");
  EXPECT_EQ(ColumnText(Columns("VYRPSW"), "Password"), "Password 0 128");
  EXPECT_EQ(FieldOf("VYRPSW", "Password", "ID", "anna"), "secret");
  // A conversion table's row keeps its clerk's whole name.
  EXPECT_EQ(ColumnText(Columns("Transfer"), "OPName"), "OPName 0 20");
  EXPECT_EQ(FieldOf("Transfer", "FilePath", "CName", "INV"), "/t/inv.dtx");
  EXPECT_EQ(ColumnText(Columns("CB22"), "Formular"), "Formular 11 0");
  EXPECT_EQ(FieldOf("CB22", "Formular", "Type", "I"), "[A]+[B]");
  EXPECT_EQ(FieldOf("FileMgr", "OPName", "FileName", "A1"), "anna");
  // The export formats get their group, and the wider fixed string stays required.
  EXPECT_EQ(ColumnText(Columns("ExpMsg"), "Kind"), "Kind 0 4");
  EXPECT_EQ(ColumnText(Columns("ExpMsg"), "FilePath"), "FilePath 0 255");
  EXPECT_EQ(ColumnText(Columns("ExpMsg"), "DTXName"), "DTXName 0 255");
  EXPECT_EQ(ColumnText(Columns("ExpApp"), "FixString"), "FixString 0 40");
  EXPECT_EQ(FieldOf("ExpApp", "FixString", "CName", "Head"), "HDR");
  for (const ColumnInfo& column : db->Conn().Columns(db->Describe("ExpApp").Name))
    if (column.Def.Name == "FixString") {
      EXPECT_TRUE(column.Def.Required);
    }
  if (!Shared()) {
    EXPECT_GE(Columns("Company").size(), 42u);
    EXPECT_EQ(ColumnText(Columns("Company"), "Name"), "Name 0 80");
    EXPECT_EQ(FieldOf("Company", "ShortName", "Name", "Alder Customs Brokers"), "Alder");
    auto repair = FindDatabase(Folder() + "Repair/");
    EXPECT_TRUE(repair->TableExists("Company"));
    EXPECT_TRUE(repair->TableExists("FileBak"));
  } else {
    EXPECT_TRUE(HasColumn(Columns("Company"), "AYear"));
  }
  EXPECT_EQ(Setting("LastUpgradeDate"), "");
  const auto first = Schema();

  // The columns the rules left out came from the catalogue after them (UNCO
  // its whole catalogued row), so the next pass asks nothing, changes
  // nothing and records the date; the start after it runs no pass.
  ASSERT_TRUE(RunStartupUpgrade());
  EXPECT_EQ(Schema(), first);
  EXPECT_EQ(Setting("LastUpgradeDate"), "20261213" + ModeLetter());
  const std::size_t asked = ui->Messages().size();
  ASSERT_TRUE(RunStartupUpgrade());
  EXPECT_EQ(ui->Messages().size(), asked);
}

TEST_P(OldDatabaseTest, DecliningARebuildEndsTheStartWithTheTableUntouched) {
  MakeOldDatabase();
  WriteSettings("AutoUpgradeTable=Yes\r\n");
  bool terminated = false;
  InstallTerminateApplication([&] { terminated = true; });
  // The first question: Company on the local tables, TWCO on the server.
  ui->Answer(mrCancel);
  EXPECT_FALSE(RunStartupUpgrade());
  InstallTerminateApplication(nullptr);
  EXPECT_TRUE(terminated);
  EXPECT_EQ(ui->Messages().size(), 1u);
  EXPECT_FALSE(HasColumn(Columns("TWCO"), "BanOf"));
  EXPECT_EQ(Rows("TWCO"), 1);
  EXPECT_EQ(Setting("LastUpgradeDate"), "");
}

TEST_P(OldDatabaseTest, PassDateOfTheOtherEngineCountsAsNone) {
  MakeOldDatabase();
  // Recorded by the local tables: the server runs the pass, the local tables
  // do not; the columns the catalogue has come on both, at every start.
  WriteSettings("LastUpgradeDate=20230620P\r\n");
  ASSERT_TRUE(RunStartupUpgrade());
  EXPECT_TRUE(HasColumn(Columns("UNCO"), "AEONo"));
  EXPECT_EQ(KeyOf("CCCode"), Shared() ? "CCCode;StartDate" : "CCCode");
}

TEST_P(OldDatabaseTest, NoteSettingWithoutItsColumnIsWarnedAbout) {
  MakeOldDatabase();
  WriteSettings("FileMgrNoteDefine3=10,Remarks\r\nLastUpgradeDate=20230620" + ModeLetter() + "\r\n");
  ASSERT_TRUE(RunStartupUpgrade());
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("FileMgrNoteDefine3"), std::string::npos);
  EXPECT_NE(ui->Texts()[0].find("Note3"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Engines, StartupUpgradeTest, ::testing::Values("SQLite", "MariaDB"), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, OldDatabaseTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
