// Where the partner exchanges, the customer imports and the database export
// put their files when the settings name no folder: under the user's data
// folder, never the program folder; the VAN client that keeps the login
// beside itself is not looked for there at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "edi/etrade/transport/TymCommLink.h"
#include "edi/partner/PartnerMessage.h"
#include "edi/partner/SOFileSending.h"
#include "edi/partner/ShippingInstructionExport.h"
#include "edi/partner/ShippingManifest.h"
#include "edi/partner/WQEDIExport.h"
#include "exchange/dbexport/DbExportChoices.h"
#include "exchange/import/customers/BrevanImport.h"
#include "exchange/import/customers/PlenImport.h"
#include "platform/system/FileSystem.h"
#include "session/StartupSwitches.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

class UserFolderDefaultsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.ProgramPath = Folder() + "program/";
    Global.DefaultDataPath = Folder() + "data/";
    WriteFile("VYR.INI", "[System]\r\n");
  }
};

TEST_F(UserFolderDefaultsTest, FoldersNotSetAreUnderTheUsersDataFolder) {
  const std::string data = Global.DefaultDataPath;
  const std::pair<const char*, std::string> folders[] = {
      {"WQ EDI 214", ReadWQEDIFolder(214)},
      {"95A", ReadShippingInstructionFolder(SI95AKind())},
      {"304", ReadShippingInstructionFolder(EDI304Kind(0))},
      {"manifest", DefaultManifestFolder()},
      {"SO", SOFolder(*FindSOForwarder("Quenmar"))},
      {"VrundSender", MessageFilePath("VRD", 0)},
      {"Plen data", exchange::LoadPlenSettings().DataFolder},
      {"Plen source", exchange::LoadPlenSettings().XmlFile},
      {"Brevan data", exchange::LoadBrevanSettings().DataFolder},
      {"Brevan source", exchange::LoadBrevanSettings().SourceFolder},
      {"export target", ShownFileTargetName("OUT.CSV")},
  };
  for (const auto& [what, folder] : folders) EXPECT_EQ(folder.rfind(data, 0), 0u) << what << ": " << folder;
  EXPECT_EQ(ReadWQEDIFolder(214), data + "EDI214");
  EXPECT_EQ(SOFolder(*FindSOForwarder("Velkor")), data + "Velkor/");
  // The SO menus show when the user's SO folder is there.
  SetForwarderFolderSwitches();
  EXPECT_FALSE(Global.HasQuenmarFolder);
  std::filesystem::create_directories(ToFsPath(data + "Quenmar"));
  SetForwarderFolderSwitches();
  EXPECT_TRUE(Global.HasQuenmarFolder);
  // The TradeVan client lives in the user's own folder, never the program's.
  EXPECT_EQ(TymCommClientFolder(), AddPathBackslash(UserDataFolder()) + "VanClient/");
  EXPECT_EQ(TymCommProgram(), AddPathBackslash(UserDataFolder()) + "VanClient/TYMCOMM.EXE");
}

// The format editor shows a bare file target where the export writes it and
// keeps it bare when the text shown is left as it was.
TEST_F(UserFolderDefaultsTest, ABareExportTargetIsShownInTheDataFolderAndKeptBare) {
  const std::string data = Global.DefaultDataPath;
  EXPECT_EQ(ShownFileTargetName("OUT.CSV"), data + "OUT.CSV");
  EXPECT_EQ(ShownFileTargetName("/srv/out/OUT.CSV"), "/srv/out/OUT.CSV");
  EXPECT_EQ(ShownFileTargetName(""), "");
  EXPECT_EQ(StoredFileTargetName(data + "OUT.CSV", "OUT.CSV"), "OUT.CSV");
  EXPECT_EQ(StoredFileTargetName(data + "NEW.CSV", "OUT.CSV"), data + "NEW.CSV");
  EXPECT_EQ(StoredFileTargetName("/srv/OUT.CSV", "/srv/OUT.CSV"), "/srv/OUT.CSV");
}

}  // namespace
}  // namespace vyr::test
