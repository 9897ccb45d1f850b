#include "edi/singlewindow/portal/ManifestQuery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "edi/singlewindow/HeaderFileFakes.h"
#include "edi/singlewindow/portal/PortalFixture.h"
#include "formats/datafile/WorkTables.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "shell/settings/SettingsAccess.h"
#include "support/ScopedHooks.h"

namespace vyr::test {
namespace {

using namespace literals;

constexpr int kBLField = 16006, kDateField = 16028, kSignField = 16060, kUnitField = 16066;

TEST(ManifestRulesTest, BillNumberBySaveMode) {
  const std::tuple<int, const char*, const char*> cases[] = {
      {1, "ABC1234XXXX", "ABC1234XXXX"},
      {2, "ABC1234XXXX", ""},
      {3, "ABC1234XXXX", "ABC1234"},
      {2, "ABC1234", "ABC1234"},
      {2, "XXX", "XXX"},
      {3, "XX", "XX"},
      {3, "XXXX", ""},
  };
  for (const auto& [mode, number, stored] : cases)
    EXPECT_EQ(BLNoToStore(mode, number), stored) << mode << number;
}

TEST(ManifestRulesTest, ImportDateMaskByYearAndContainerMerge) {
  std::string data;
  EXPECT_TRUE(ImportDateEntryText("2010/12/31", data));
  EXPECT_EQ(data, "^_  ^_  ^_\r\n99  12  31");
  EXPECT_TRUE(ImportDateEntryText("*115/01/05*", data));
  EXPECT_EQ(data, "^__  ^_  ^_\r\n115  01  05");
  EXPECT_TRUE(ImportDateEntryText("2011/01/01", data));
  EXPECT_EQ(data, "^__  ^_  ^_\r\n100  01  01");
  EXPECT_FALSE(ImportDateEntryText("soon", data));

  std::vector<std::string> lines = {"ABCU1234567 SEAL 778"};
  MergeContainerLines(lines, {"ABCU1234567", "DEFU7654321", "DEFU7654321"});
  EXPECT_EQ(lines, (std::vector<std::string>{"ABCU1234567 SEAL 778", "DEFU7654321"}));
}

TEST(ManifestRulesTest, ContainerPagesKeepPortalOrder) {
  std::vector<std::string> containers;
  const PortalTable first{"container_grid", {{"序號", "貨櫃"}, {"1", "AAAU1111111"}, {"2", "BBBU2222222"}}};
  EXPECT_TRUE(ReadContainerPage(first, containers));
  // The same page read again adds nothing; a row out of sequence is passed over.
  EXPECT_FALSE(ReadContainerPage(first, containers));
  const PortalTable next{"container_grid", {{"h"}, {"5", "EEEU5555555"}, {"3", "CCCU3333333"}, {"4", ""}}};
  EXPECT_TRUE(ReadContainerPage(next, containers));
  EXPECT_EQ(containers, (std::vector<std::string>{"AAAU1111111", "BBBU2222222", "CCCU3333333"}));
}

// The answer block of the manifest page, with its container pager.
std::string ManifestPage(const std::string& bl, int total, const std::vector<std::string>& containers,
                         int first = 1) {
  std::string html =
      "<html><body><div id='queryResult1'><table><tr><td>主提單</td><td id='mawb'>" + bl +
      "</td></tr><tr><td id='hawb'>H-77</td><td id='importDate'>115/12/08</td></tr></table>"
      "<span id='vslSign'>9VAB</span><span id='packUnit'>CTN</span><span id='packDesc'>紙箱</span>"
      "<span id='shipName'>EVER GIVEN</span><span id='voyagNo'>0123E</span><span id='imoNo'>9811000</span>"
      "<span id='mawbStorWareCd'>2AB01</span></div><table "
      "id='container_grid'><tr><th>序</th><th>櫃號</th></tr>";
  for (std::size_t i = 0; i < containers.size(); ++i)
    html +=
        "<tr><td>" + std::to_string(first + static_cast<int>(i)) + "</td><td>" + containers[i] + "</td></tr>";
  html += "</table><div id='container_grid_pager'><div class='ui-paging-info'>檢視 共 " +
          std::to_string(total) + " 條</div></div></body></html>";
  return html;
}

class ManifestQueryTest : public PortalTest {
 protected:
  void SetUp() override {
    PortalTest::SetUp();
    Global.FileManager = true;
    Global.Roles.EY[88] = kBLField;
    Global.Roles.EY[37] = kDateField;
    Global.Roles.EY[95] = kSignField;
    Global.Roles.EZ[4] = kUnitField;
    Global.WorkDataPath = Folder() + "Data/";
    Global.WorkReceiverPath = Folder() + "Receiver/";
    for (const std::string& folder : {Global.WorkDataPath, Global.WorkReceiverPath})
      std::filesystem::create_directories(ToFsPath(folder));
    FindDatabase(Global.WorkDataPath)->CreateTable(datafile::EntryDefinition());
    InstallHeaderFileFakes(hooks, files);
    target = WriteFile("M1.DBD");
    files[target] = {{16070, "ABCU1234567 SEAL 778\r\n"}, {10001, "kept"}};
    Table rows("FileMgr");
    rows.Open();
    rows.Append();
    rows.FieldByName("FilePath").SetAsString(Folder());
    rows.FieldByName("FileName").SetAsString("M1");
    rows.FieldByName("OPName").SetAsString("ANN");
    rows.Post();
    Table places("VYR43");
    places.Open();
    places.Append();
    places.FieldByName("Code").SetAsString("2AB01");
    places.FieldByName("CName").SetAsString("台北倉"_b5);
    places.Post();
  }
  void TearDown() override {
    hooks.Reset();
    server.reset();
    PortalTest::TearDown();
  }
  ManifestQueryRecord Query(const std::string& bl) {
    const std::string page = PagePath("GB326", {{"vslRegNo", "REG9"}, {"mftNo", "MF01"}});
    Serve({{page, ManifestPage(bl, 3, {"ABCU1234567", "DEFU7654321"})},
           {page + "&page=2", ManifestPage(bl, 3, {"GHIU0000001"}, 3)}});
    ManifestQueryRecord record;
    record.TargetFile = target;
    record.RegCode = "REG9";
    record.Manifest = "MF01";
    EXPECT_TRUE(RunManifestQuery(record));
    return record;
  }
  std::string Registry(const char* column) {
    return Column("Select `" + std::string(column) + "` From `FileMgr` Where `FileName` = 'M1'", column);
  }

  ScopedHooks hooks;
  std::map<std::string, HeaderRows> files;
  std::string target;
};

// A data file that is not open is read, changed and saved; its registry row
// takes the bill, call sign, voyage and storage name.
TEST_F(ManifestQueryTest, StoresIntoAFileThatIsNotOpen) {
  const ManifestQueryRecord record = Query("EGLV1234XXXX");
  EXPECT_EQ(record.MasterBLNo, "EGLV1234XXXX");
  EXPECT_EQ(record.PackDesc, "紙箱"_b5);
  EXPECT_EQ(record.Containers, (std::vector<std::string>{"ABCU1234567", "DEFU7654321", "GHIU0000001"}));
  ASSERT_TRUE(StoreManifest(record, {3, true, true}));
  HeaderRows& rows = files[target];
  EXPECT_EQ(rows[16005], "REG9");
  EXPECT_EQ(rows[kBLField], "EGLV1234");
  EXPECT_EQ(rows[kDateField], "^__  ^_  ^_\r\n115  12  08");
  EXPECT_EQ(rows[kSignField], "9VAB");
  EXPECT_EQ(rows[kUnitField], "CTN");
  EXPECT_EQ(rows[16082], "紙箱"_b5);
  EXPECT_EQ(rows[16008], "H-77");
  EXPECT_EQ(rows[16054], "EVER GIVEN");
  EXPECT_EQ(rows[16056], "0123E");
  EXPECT_EQ(rows[16055], "9811000");
  EXPECT_EQ(rows[16030], "2AB01");
  EXPECT_EQ(rows[16070], "ABCU1234567 SEAL 778\r\nDEFU7654321\r\nGHIU0000001\r\n");
  EXPECT_EQ(rows[10001], "kept");
  EXPECT_EQ(Registry("MAWBNo"), "EGLV1234");
  EXPECT_EQ(Registry("VCode"), "9VAB");
  EXPECT_EQ(Registry("Flights"), "0123E");
  EXPECT_EQ(Registry("Stock"), "台北倉"_b5);
  // The open tables of another file are untouched.
  EXPECT_TRUE(ReadEntryFieldIn(Global.WorkDataPath, 16005).empty());
  EXPECT_TRUE(ui->Messages().empty());
}

// The open file takes the answer in the tables the editor holds, beside the
// user's unsaved edit; both boxes cleared store neither the containers nor
// the advanced values and switch the settings off.
TEST_F(ManifestQueryTest, StoresIntoTheOpenFileBesideUnsavedEdits) {
  Global.CurrentSlot = 0;
  Global.WorkFileSlots[0].Folder = Folder();
  Global.WorkFileSlots[0].Name = "M1";
  Global.OpenDataFolder = Folder();
  Global.OpenDataName = "M1.DBD";
  WriteEntryFieldIn(Global.WorkDataPath, 10001, "typed, not saved");
  SetSettingNumberOf("GetMFTGetMode", 1);
  SetSettingSwitchOf("GetMFTAdvance", true);
  SetSettingNumberOf("GetMFTSaveMode", 3);
  const ManifestQueryRecord record = Query("EGLV1234XXXX");
  ASSERT_TRUE(StoreManifest(record, {2, false, false}));
  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 10001), "typed, not saved");
  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, kSignField), "9VAB");
  HeaderRows& saved = files[target];
  EXPECT_EQ(saved[10001], "typed, not saved");
  EXPECT_EQ(saved.count(kBLField), 0u);
  EXPECT_EQ(saved.count(16054), 0u);
  EXPECT_EQ(saved.count(16070), 0u);
  EXPECT_EQ(Registry("MAWBNo"), "");
  EXPECT_EQ(static_cast<int>(SettingNumberOf("GetMFTSaveMode")), 2);
  EXPECT_EQ(static_cast<int>(SettingNumberOf("GetMFTGetMode")), 0);
  EXPECT_FALSE(SettingSwitchOf("GetMFTAdvance"));
}

TEST_F(ManifestQueryTest, PageWithoutTheAnswerAndUnreadableFileWriteNothing) {
  const std::string page = PagePath("GB326", {{"vslRegNo", "REG9"}, {"mftNo", "MF01"}});
  Serve({{page, "<html><body><div id='app'></div></body></html>"}});
  ManifestQueryRecord record;
  record.TargetFile = target;
  record.RegCode = "REG9";
  record.Manifest = "MF01";
  EXPECT_FALSE(RunManifestQuery(record));
  EXPECT_NE(ui->Texts().back().find("沒有艙單查詢結果"), std::string::npos);

  // Without the registration or manifest number nothing is asked.
  record.Manifest.clear();
  EXPECT_FALSE(RunManifestQuery(record));
  EXPECT_EQ(server->Requests().size(), 1u);

  record.MasterBLNo = "BL1";
  record.TargetFile = Folder() + "Gone.DBD";
  EXPECT_FALSE(StoreManifest(record, {1, false, false}));
  EXPECT_EQ(files.count(record.TargetFile), 0u);
  EXPECT_EQ(Registry("MAWBNo"), "");
}

}  // namespace
}  // namespace vyr::test
