/*
 * Tests the work that follows a save: the export of the file to the database and the row in the
 * FileXRep report table. Hooks replace the export itself, the choice by export formats and the
 * filling of a record, so a test sees only whether an export was called and with what. The switch
 * FI58 in the master form's code table and the loaded formats are the two ways to decide. The save
 * itself runs through WriteDBDFile as in the program.
 */
#include "formats/datasave/SaveExports.h"

#include "SaveFixture.h"
#include "common/db/ExportDBaseFormats.h"
#include "formats/datasave/DataFileSave.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

class SaveExportsTest : public test::SaveFixture {
 protected:
  // The base set-up runs first, because the hooks and the work folder used here come from it.
  void SetUp() override {
    SaveFixture::SetUp();
    hooks.Install(&DataSaveServices::AutoExportDataFile,
                  [this](const std::string& folder, const std::string& path, bool headerOnly) {
                    // Folder, target and the header-only mark are joined into one string, so a
                    // single comparison checks all three.
                    exports.push_back(folder + ">" + path + (headerOnly ? " header" : ""));
                  });
    hooks.Install(&DataSaveServices::ExportFormatsSelectSave,
                  [this](const std::string& appType) { return appType == formatsType; });
    // Fills only AppNo, taken from the work folder's declaration number, so a value in that column
    // can be traced to the data file.
    hooks.Install(&DataSaveServices::FillRecordFromDBD, [](DataSet& record, const std::string& folder, bool) {
      record.FieldByName("AppNo").SetAsString(ReadEntryFieldIn(folder, test::kDeclNoEntry));
    });
    // FI58 in the master form's code table, and the declaration type "G1".
    Global.WorkMainPath = Folder() + "main/";
    std::filesystem::create_directories(ToFsPath(Global.WorkMainPath));
    TableDef codes;
    codes.Name = "CB2F0";
    codes.Field("Code", FieldKind::String, 4)
        .Field("FieldNo", FieldKind::Integer)
        .Field("DoIt", FieldKind::Boolean);
    FindDatabase(Global.WorkMainPath)->CreateTable(codes);
    WriteEntryFieldIn(work, test::kDeclTypeEntry, "G1");
  }
  // Keeps a single FI58 row and rewrites it for each case; a second row would leave open which one
  // counts. The number goes into FieldNo, while Code holds the name FI58.
  void SetFI58(int code, bool on) {
    Table fi58("CB2F0", Global.WorkMainPath);
    fi58.Open();
    if (fi58.IsEmpty()) {
      fi58.Append();
      fi58.FieldByName("Code").SetAsString("FI58");
    } else {
      fi58.Edit();
    }
    fi58.FieldByName("FieldNo").SetAsInteger(code);
    fi58.FieldByName("DoIt").SetAsBoolean(on);
    fi58.Post();
  }
  // Failure boxes stay off, and the three flags are those that decide on an export.
  bool Save(bool runHooks, bool bySwitch, bool noAuto) {
    return datasave::WriteDBDFile(work, data + "A.DBD", runHooks, false, bySwitch, noAuto, false, false);
  }

  std::vector<std::string> exports;
  std::string formatsType = "G1";
};

TEST_F(SaveExportsTest, ExportToTheDatabaseFollowsTheSwitchOrTheFormats) {
  struct Case {
    int FI58;
    bool On, RunHooks, BySwitch, NoAuto;
    std::string FormatsType;
    bool Exported;
  };
  // 101 modulo 100 is 1 and exports like code 1. With BySwitch set the formats have no say, so
  // code 2 or a switch that is off exports nothing even for G1. Without it they decide alone.
  const Case cases[] = {
      {101, true, true, true, false, "", true},     // FI58 code 1 (modulo 100)
      {3, true, true, true, false, "", true},       // code 3: database and FileXRep
      {2, true, true, true, false, "G1", false},    // code 2: FileXRep only
      {1, false, true, true, false, "G1", false},   // switch off: the formats are not asked
      {0, false, true, false, false, "G1", true},   // the formats choose this declaration type
      {0, false, true, false, false, "G5", false},  // ... or not
      {0, false, true, false, true, "G1", false},   // automatic exports suppressed
      {1, true, false, true, false, "G1", false},   // no after-save work
  };
  for (const Case& c : cases) {
    SetFI58(c.FI58, c.On);
    formatsType = c.FormatsType;
    exports.clear();
    ASSERT_TRUE(Save(c.RunHooks, c.BySwitch, c.NoAuto));
    // Exactly one call or none: the check also catches an export that runs twice. ASSERT guards
    // the index below.
    ASSERT_EQ(exports.size(), c.Exported ? 1u : 0u) << c.FI58 << c.BySwitch << c.FormatsType << c.NoAuto;
    if (c.Exported) {
      EXPECT_EQ(exports[0], work + ">" + data + "A.DBD");
    }
  }
}

TEST_F(SaveExportsTest, FileXRepRowTakesTheRegistryColumnsAndTheFilesValues) {
  DatabaseParams params;
  params.Folder = Global.DatabasePath;
  RegisterDatabase("VYR", params);
  auto db = FindDatabase("");
  db->CreateCataloguedTables();
  // An older database's report table, narrower than the catalogue's.
  db->DeleteTable("FileXRep");
  TableDef report;
  report.Name = "FileXRep";
  // The table has no OPName column although the registry row does, so the copy may only take
  // columns that both tables know.
  report.Field("FilePath", FieldKind::String, 120)
      .Field("FileName", FieldKind::String, 60)
      .Field("Customer", FieldKind::String, 30)
      .Field("AppNo", FieldKind::String, 20);
  db->CreateTable(report);
  Table registry("FileMgr");
  registry.Open();
  registry.Append();
  registry.FieldByName("FilePath").SetAsString(data);
  // The registry keeps the name without its extension, so A belongs to A.DBD.
  registry.FieldByName("FileName").SetAsString("A");
  registry.FieldByName("OPName").SetAsString("ANN");
  registry.FieldByName("Customer").SetAsString("ACME");
  registry.Post();
  registry.Close();

  Global.AutoSaveToDBase = true;
  ASSERT_TRUE(Save(true, false, false));
  Table rows("FileXRep");
  rows.Open();
  ASSERT_EQ(rows.RecordCount(), 1);
  EXPECT_EQ(rows.FieldByName("FilePath").AsString(), data);
  EXPECT_EQ(rows.FieldByName("FileName").AsString(), "A");
  // ACME can only come from the registry row, while AppNo on the next line comes from the work
  // folder through the fill hook.
  EXPECT_EQ(rows.FieldByName("Customer").AsString(), "ACME");
  EXPECT_EQ(rows.FieldByName("AppNo").AsString(), "AA  1234567890");
}

TEST_F(SaveExportsTest, LoadedFormatsDecideByOperatorTypeAndTheLastApplyingFormat) {
  using namespace vyr::literals;
  InstallHook(&DataSaveServices::ExportFormatsSelectSave, {});  // back to the loaded formats' decision
  Global.OPName = "ANN";
  // The declaration is an import, so the case with an import format applies to it and the one with
  // an export format does not.
  Global.DataIEType = "I";
  const auto format = [](bool automatic, std::string user, std::string ie, std::string filter) {
    TExportDBaseEntry entry;
    entry.DBAuto = automatic;
    entry.LoginUser = std::move(user);
    entry.ExportIE = std::move(ie);
    entry.ByAppType = std::move(filter);
    return entry;
  };
  struct Case {
    std::vector<TExportDBaseEntry> Headers;
    std::vector<TExportDBaseEntry> Bodies;
    bool Exported;
  };
  const std::string all = "全部"_b5;
  // Headers are judged first, then bodies, and the last format that applies to ANN and to imports
  // decides. A G5 header says no, but the unfiltered body after it says yes; an open header
  // followed by a G9 body ends in no.
  const Case cases[] = {
      {{format(true, all, all, "G1 G2")}, {}, true},
      {{format(true, all, all, "")}, {}, true},         // no filter: every type
      {{format(true, all, all, "G5")}, {}, false},      // another type
      {{format(false, all, all, "")}, {}, false},       // not automatic
      {{format(true, "BOB", all, "")}, {}, false},      // another operator's
      {{format(true, all, "出口"_b5, "")}, {}, false},  // export formats only
      {{format(true, all, all, "G5")}, {{format(true, "ANN", "進口"_b5, "")}}, true},  // the last decides
      {{format(true, all, all, "")}, {{format(true, all, all, "G9")}}, false},
      {{}, {}, false},
  };
  for (const Case& c : cases) {
    Global.ExportDBaseEntries = c.Headers;
    // The number of entries is kept apart from the list, here and for the bodies, so both must be
    // set together.
    Global.ExportDBaseEntryCount = static_cast<int>(c.Headers.size());
    Global.ExportDBaseBodies.clear();
    for (const TExportDBaseEntry& body : c.Bodies) {
      TExportDBaseBody item;
      // Assigns only the entry part of the body; the members a body has beyond that keep their
      // defaults.
      static_cast<TExportDBaseEntry&>(item) = body;
      Global.ExportDBaseBodies.push_back(item);
    }
    Global.ExportDBaseBodyCount = static_cast<int>(c.Bodies.size());
    exports.clear();
    ASSERT_TRUE(Save(true, false, false));
    // The pointer difference prints the index of the failing case, since the cases have no names.
    EXPECT_EQ(exports.size(), c.Exported ? 1u : 0u) << &c - cases;
  }
}

}  // namespace
}  // namespace vyr
