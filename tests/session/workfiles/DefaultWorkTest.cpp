#include "session/workfiles/DefaultWork.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/PathOptions.h"
#include "common/system/SettingsFiles.h"
#include "platform/db/Table.h"
#include "platform/db/Variant.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "session/datafile/DataFileLoading.h"
#include "session/workfiles/DataFileCommands.h"
#include "session/workfiles/MasterForms.h"
#include "session/workfiles/WorkFilesFixture.h"

namespace vyr {
namespace {

using namespace literals;

class DefaultWorkTest : public test::WorkFilesTest {};

// The starter import form is named VYRI...: picked in the dialog it switches
// the work to the import profile; named on the command line the profile the
// command line gives stays.
TEST_F(DefaultWorkTest, ImportFormNameSwitchesProfileOnlyFromTheDialog) {
  const std::string form = MasterForm("vyri_sea.dbt");
  std::vector<std::string> requests;
  InstallOpenDialog([&](const OpenDialogRequest& request) {
    requests.push_back(request.InitialFolder + "|" + request.DefaultExtension);
    OpenDialogAnswer answer;
    answer.Path = form;
    return answer;
  });
  MenuLoadTableClick(state);
  EXPECT_EQ(requests, std::vector<std::string>{Folder() + "MasterForms/|.DBT"});
  EXPECT_EQ(Global.IEType, "I");
  EXPECT_EQ(state.TableNameLabel, "vyri_sea");
  EXPECT_EQ(Global.LoadedMasterFormPath, form);
  EXPECT_TRUE(state.Entry("MenuImport").Checked);
  EXPECT_EQ(state.ImportExportLabel, "[進口]"_b5);

  Global.IEType = "E";
  Global.CommandLine.IE = "E";
  Global.CommandLine.DBT = form;
  Global.CommandLine.DBD = DataFile("Cmd.DBD", "E");
  LoadDefaultWork(state, Global.ExportSectionName, true);
  EXPECT_TRUE(state.WorkFromCommandLine);
  EXPECT_EQ(Global.IEType, "E");
  EXPECT_EQ(state.TableNameLabel, "vyri_sea");
  EXPECT_EQ(state.DataNameLabel, "Cmd");
  EXPECT_EQ(state.CurrentButtonName, "B_Btn");
}

TEST_F(DefaultWorkTest, AnUnreadableMasterFormKeepsTheOneBeforeWithItsDataFile) {
  const std::string form = MasterForm("GOOD.DBT");
  ASSERT_TRUE(LoadMasterForm(state, form));
  const std::string open = DataFile("Open.DBD");
  ASSERT_TRUE(LoadOrCreateDataFile(open, false, false, false));
  state.DataNameLabel = "Open";
  const std::string broken = WriteFile("BROKEN.DBT", "not a master form");
  EXPECT_FALSE(LoadMasterForm(state, broken));
  EXPECT_EQ(state.TableNameLabel, "GOOD");
  EXPECT_EQ(Global.MasterFormFile, form);
  EXPECT_EQ(Global.MasterFormName, "GOOD.DBT");
  EXPECT_EQ(Global.OpenDataPath, open);
  EXPECT_TRUE(RequireDataFile(state, true)) << "the next command finds both";
  EXPECT_FALSE(LoadMasterForm(state, Folder() + "MISSING.DBT"));
  EXPECT_EQ(Shown().find("MISSING"), std::string::npos);
  EXPECT_EQ(state.TableNameLabel, "GOOD");

  // Without a form before, the failed one leaves none, and no data file.
  Global.MasterFormFile.clear();
  EXPECT_FALSE(LoadMasterForm(state, broken));
  EXPECT_EQ(state.TableNameLabel, "");
  EXPECT_EQ(Global.OpenDataPath, "");
}

// A data file named on the command line that does not exist: Yes starts and
// saves it, No leaves the master form loaded without a data file.
TEST_F(DefaultWorkTest, MissingCommandLineDataFileIsCreatedOnYes) {
  for (const int answer : {mrYes, mrNo}) {
    SCOPED_TRACE(answer);
    written.clear();
    state = {};
    ClearCurrentDBDFile();
    MasterForm("FORM.DBT");
    Global.CommandLine.IE = "I";
    Global.CommandLine.DBT = "FORM";  // bare: the program folder, ".DBT" added
    const std::string name = "New" + std::to_string(answer);
    Global.CommandLine.DBD = Folder() + name;
    Global.CommandLine.Customer = "ACME";
    ui->Answer(answer);
    LoadDefaultWork(state, Global.ImportSectionName, true);
    EXPECT_EQ(ui->Texts().back(), Folder() + name + ".DBD\r\n找不到這個 DBD 資料檔 !\r\n\r\n建立新檔嗎 ?");
    EXPECT_EQ(state.TableNameLabel, "FORM");
    EXPECT_EQ(Global.IEType, "I");
    if (answer == mrYes) {
      EXPECT_EQ(written, std::vector<std::string>{Folder() + name + ".DBD"});
      EXPECT_EQ(Global.OpenDataPath, Folder() + name + ".DBD");
      EXPECT_EQ(state.DataNameLabel, name);
      // Registered as the load command registers a new file: the user
      // logged in, the customer and today.
      Table registry("FileMgr");
      registry.Open();
      ASSERT_TRUE(registry.Locate("FileName", {Variant(name)}));
      EXPECT_EQ(registry.FieldByName("OPName").AsString(), "ANN");
      EXPECT_EQ(registry.FieldByName("Customer").AsString(), "ACME");
      EXPECT_EQ(registry.FieldByName("IEType").AsString(), "I");
      EXPECT_EQ(registry.FieldByName("CreateDate").AsDateTime(), Today());
    } else {
      EXPECT_TRUE(written.empty());
      EXPECT_EQ(Global.OpenDataPath, "");
      EXPECT_EQ(state.DataNameLabel, "");
      EXPECT_EQ(state.CurrentButtonName, "D_Btn");
    }
  }
}

// The start's command line naming a data file without a folder: it is
// taken, and created, in the user's data folder (the one the settings give,
// else the program's default under the user's data home), never in the
// program folder; a name with a folder goes where it says.
TEST_F(DefaultWorkTest, ABareCommandLineDataFileIsTheUsersNotTheProgramFolders) {
  MasterForm("FORM.DBT");
  const struct {
    std::string SettingsFolder;  // DefaultDataPath of the settings; empty: none
    std::string Named;
    std::string Created;
  } cases[] = {
      {Folder() + "mine/", "Bare", Folder() + "mine/Bare.DBD"},
      {"", "Plain.DBD", UserDataFilesFolder() + "Plain.DBD"},
      {Folder() + "mine/", Folder() + "elsewhere/Named", Folder() + "elsewhere/Named.DBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Named);
    written.clear();
    state = {};
    ClearCurrentDBDFile();
    WriteSystemINI(Global.DefaultSectionName, "DefaultDataPath", c.SettingsFolder, true);
    Global.CommandLine.IE = "I";
    Global.CommandLine.DBT = "FORM";
    Global.CommandLine.DBD = c.Named;
    ui->Answer(mrYes);
    LoadDefaultWork(state, Global.DefaultSectionName, true);
    EXPECT_EQ(ui->Texts().back(), c.Created + "\r\n找不到這個 DBD 資料檔 !\r\n\r\n建立新檔嗎 ?");
    EXPECT_EQ(written, std::vector<std::string>{c.Created});
    EXPECT_EQ(Global.OpenDataPath, c.Created);
    EXPECT_EQ(Global.CurrentDataFolder, FolderOfPath(c.Created));
    EXPECT_EQ(state.TableNameLabel, "FORM") << "the bare master form is the program's own";
  }
}

// A bare master form is found among the master forms; what the command
// line names and the program cannot load is told, and nothing of it loads.
TEST_F(DefaultWorkTest, TheCommandLineSaysWhatItCannotLoad) {
  std::filesystem::create_directories(ToFsPath(StarterMasterFormFolder()));
  MasterForm("MasterForms/STARTER.DBT");
  const struct {
    std::string First, IE, DBT, DBD;
    std::string Told;  // the message's first line; empty: none
    std::string Form;
  } cases[] = {
      {"", "I", "STARTER", "Made", "", "STARTER"},
      {Folder(), "I", "STARTER.DBT", "Made", "", "STARTER"},
      {"A1150009.DBD", "", "", "",
       "命令列的第一個參數 [A1150009.DBD] 不是資料夾 (VYR.INI 所在的資料夾)，已略過 !", ""},
      {"", "", "STARTER.DBT", "",
       "命令列缺少 -IE:進出口別 (I 或 E)、-DBD:資料檔，未載入命令列的主表單檔及資料檔 !", ""},
      {"", "I", "NOSUCH", "Made", "找不到命令列的主表單檔 !\r\n" + Folder() + "MasterForms/NOSUCH.DBT", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.First + "|" + c.DBT);
    state = {};
    ClearCurrentDBDFile();
    std::filesystem::remove(ToFsPath(UserFilesFolder() + "Made.DBD"));
    Global.CommandArg1 = c.First;
    Global.CommandLine.IE = c.IE;
    Global.CommandLine.DBT = c.DBT;
    Global.CommandLine.DBD = c.DBD;
    const std::size_t shown = ui->Texts().size();
    if (c.Form == "STARTER") ui->Answer(mrYes);  // 建立新檔嗎 ?
    LoadDefaultWork(state, Global.DefaultSectionName, true);
    std::string warned;
    for (std::size_t i = shown; i < ui->Texts().size(); ++i)
      if (ui->Texts()[i].find("命令列") != std::string::npos) warned = ui->Texts()[i];
    if (c.Told.empty()) {
      EXPECT_EQ(warned, "");
      EXPECT_EQ(state.DataNameLabel, "Made");
    } else {
      EXPECT_EQ(warned.substr(0, c.Told.size()), c.Told);
      EXPECT_NE(warned.find("vyr -IE:I -DBT:VYRIStarter.DBT -DBD:A1150001.DBD"), std::string::npos) << warned;
    }
    EXPECT_EQ(state.TableNameLabel, c.Form);
  }
}

// While the kind of work is unknown the band says so and neither profile
// entry is ticked.
TEST_F(DefaultWorkTest, AnUnknownKindTicksNeitherProfile) {
  Global.IEType.clear();
  Global.DataIEType.clear();
  ShowIETypeCaptions(state);
  EXPECT_EQ(state.ImportExportLabel, "[不詳]"_b5);
  EXPECT_FALSE(state.Entry("MenuImport").Checked);
  EXPECT_FALSE(state.Entry("MenuExport").Checked);
  Global.IEType = "E";
  Global.DataIEType.clear();
  ShowIETypeCaptions(state);
  EXPECT_TRUE(state.Entry("MenuExport").Checked);
  EXPECT_FALSE(state.Entry("MenuImport").Checked);
}

// Under the import profile an import express file (type Y) keeps its type:
// the band says "不詳", the import profile stays ticked, and a click on the
// band switches to the export profile.
TEST_F(DefaultWorkTest, AnImportExpressFileKeepsTheImportProfileTicked) {
  const std::string form = MasterForm("FORM.DBT");
  const std::string data = DataFile("Express.DBD", "Y");
  WriteSystemINI(Global.ImportSectionName, "IEType", "I", true);
  WriteSystemINI(Global.ImportSectionName, "DefaultTable", form, true);
  WriteSystemINI(Global.ImportSectionName, "DefaultDataName", data, true);
  LoadDefaultWork(state, Global.ImportSectionName, false);
  EXPECT_EQ(Global.DataIEType, "Y");
  EXPECT_EQ(state.ImportExportLabel, "[不詳]"_b5);
  EXPECT_TRUE(state.Entry("MenuImport").Checked);
  EXPECT_FALSE(state.Entry("MenuExport").Checked);
  ImportExportLabelClick(state);
  EXPECT_EQ(Global.IEType, "E");
  EXPECT_TRUE(state.Entry("MenuExport").Checked);
  EXPECT_FALSE(state.Entry("MenuImport").Checked);
}

// Under the export profile an import express file (type Y) counts as export.
TEST_F(DefaultWorkTest, ExportProfileShowsImportExpressFileAsExport) {
  const std::string form = MasterForm("FORM.DBT");
  const std::string data = DataFile("Express.DBD", "Y");
  WriteSystemINI(Global.ExportSectionName, "IEType", "E", true);
  WriteSystemINI(Global.ExportSectionName, "DefaultTable", form, true);
  WriteSystemINI(Global.ExportSectionName, "DefaultDataName", data, true);
  LoadDefaultWork(state, Global.ExportSectionName, false);
  EXPECT_EQ(Global.DataIEType, "E");
  EXPECT_EQ(state.ImportExportLabel, "[出口]"_b5);
  EXPECT_EQ(state.DataNameLabel, "Express");
  EXPECT_FALSE(state.WorkFromCommandLine);
}

TEST_F(DefaultWorkTest, ProfileSwitchKeepsTheWorkOfTheProfileLeft) {
  const std::string exportForm = MasterForm("EXP.DBT");
  const std::string exportData = DataFile("Exp.DBD", "E");
  ASSERT_TRUE(LoadMasterForm(state, exportForm));
  ASSERT_TRUE(LoadOrCreateDataFile(exportData, false, false, false));
  const std::string importForm = MasterForm("IMP.DBT");
  WriteSystemINI(Global.ImportSectionName, "DefaultTable", importForm, true);
  MenuImportClick(state);
  EXPECT_EQ(Global.IEType, "I");
  EXPECT_EQ(state.TableNameLabel, "IMP");
  EXPECT_EQ(state.DataNameLabel, "");
  EXPECT_EQ(Global.OpenDataPath, "");
  EXPECT_EQ(ReadSystemINI(Global.ExportSectionName, "DefaultTable"), exportForm);
  EXPECT_EQ(ReadSystemINI(Global.ExportSectionName, "DefaultDataName"), exportData);
  EXPECT_EQ(state.ImportExportLabel, "[進口]"_b5);
}

// The preconditions of the commands: the first missing piece is named, and
// a missing data file drops the editors' pending switch requests.
TEST_F(DefaultWorkTest, PreconditionsNameWhatIsMissing) {
  struct Case {
    std::string table, data, warning;
    bool answer;
  };
  const Case cases[] = {{"", "", "主表單檔尚未載入 !", false},
                        {"FORM", "", "資料檔尚未載入 !", false},
                        {"FORM", "A", "", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table + "/" + c.data);
    state.TableNameLabel = c.table;
    ClearCurrentDBDFile();
    if (!c.data.empty()) SetCurrentDBDFile(Folder() + c.data + ".DBD");
    Global.EditorSwitchToBody = 2;
    Global.ReportedFieldRef = "F12";
    const std::size_t before = ui->Messages().size();
    EXPECT_EQ(RequireDataFile(state, true), c.answer);
    EXPECT_EQ(ui->Messages().size(), before + (c.warning.empty() ? 0 : 1));
    if (!c.warning.empty()) {
      EXPECT_EQ(ui->Texts().back(), c.warning);
    }
    EXPECT_EQ(Global.EditorSwitchToBody, c.answer ? 2 : -1);
    EXPECT_EQ(Global.ReportedFieldRef, c.answer ? "F12" : "");
  }
}

}  // namespace
}  // namespace vyr
