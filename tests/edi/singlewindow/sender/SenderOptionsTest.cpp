#include "edi/singlewindow/sender/SenderOptions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/system/SettingsFiles.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

class SenderOptionsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WindowsPath = Global.ProgramPath = Folder();
    Global.StartupComplete = Global.MainWindowReady = true;
  }
  void TearDown() override {
    UnregisterDatabase("REMOTEX");
    UnregisterDatabase(kRemoteSendRecords);
    ProgramTest::TearDown();
  }
};

// Each option turns over, writing "Yes" and then "No"; TranslateToChinese
// is on until it says "No", the others only when they say "Yes".
TEST_F(SenderOptionsTest, OptionsTurnOverAndAreWritten) {
  const struct {
    const char* Key;
    bool Initially;
  } cases[] = {{"PlugInValidateXML", false},
               {"TranslateToChinese", true},
               {"EDIPreviewXML", false},
               {"ForceSendXML", false}};
  ASSERT_EQ(DXSenderOptions().size(), std::size(cases));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Key);
    EXPECT_EQ(DXSenderOptionOn(c.Key), c.Initially);
    EXPECT_EQ(ToggleDXSenderOption(c.Key), !c.Initially);
    EXPECT_EQ(ReadSystemINI("System", c.Key), c.Initially ? "No" : "Yes");
    EXPECT_EQ(ToggleDXSenderOption(c.Key), c.Initially);
    EXPECT_EQ(ReadSystemINI("System", c.Key), c.Initially ? "Yes" : "No");
    EXPECT_EQ(DXSenderOptionOn(c.Key), c.Initially);
  }
}

// X101 (and X401 unless it goes as NX401) on site "2" sends with the VAN
// accounts, shown for an export file with two of them; the Dorvel proposal
// keeps its own box; the rest use the single-window accounts.
TEST(DXAccountBoxTest, ListByKindSiteAndAccounts) {
  const struct {
    const char* Button;
    bool ExportFile, NX401Export;
    const char* Site;
    int VAN, DX;
    DXAccountList List;
    bool Visible;
  } cases[] = {
      {"X101RBtn", true, false, "2", 2, 3, DXAccountList::VAN, true},
      {"X101RBtn", true, false, "2", 1, 3, DXAccountList::VAN, false},
      {"X101RBtn", false, false, "2", 2, 3, DXAccountList::VAN, false},
      {"X101RBtn", true, false, "1", 2, 3, DXAccountList::SingleWindow, true},
      {"NX101RBtn", true, false, "2", 2, 2, DXAccountList::SingleWindow, true},
      {"NX101RBtn", true, false, "2", 2, 1, DXAccountList::SingleWindow, false},
      {"X401RBtn", true, false, "2", 2, 2, DXAccountList::VAN, true},
      {"X401RBtn", true, true, "2", 2, 2, DXAccountList::SingleWindow, true},
      {"SeaCargoRBtn", true, false, "2", 2, 2, DXAccountList::None, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Button) + " site " + c.Site);
    const DXAccountBox box = ChooseDXAccountBox({c.Button, c.ExportFile, c.NX401Export, c.Site, c.VAN, c.DX});
    EXPECT_EQ(box.List, c.List);
    EXPECT_EQ(box.Visible, c.Visible);
  }
}

// The partner box offers a choice only for the Dorvel proposal with two or
// more accounts; one account is taken unasked.
TEST(DXPartnerBoxTest, ShownForTheDorvelProposalWithAChoice) {
  const struct {
    bool Shown, Checked, LoadingOrder;
    int Accounts;
    bool Visible, SelectFirst;
    const char* Label;
  } cases[] = {
      {true, true, false, 2, true, true, "(保單)"},     {true, true, false, 1, false, true, "(保單)"},
      {true, false, true, 2, false, false, "(裝貨單)"}, {false, true, false, 3, false, false, "(保單)"},
      {true, true, false, 0, false, false, "(保單)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Accounts) + (c.Checked ? " checked" : "") + (c.Shown ? " shown" : ""));
    const DXPartnerBox box = ChooseDXPartnerBox({c.Shown, c.Checked, c.LoadingOrder, c.Accounts});
    EXPECT_EQ(box.Visible, c.Visible);
    EXPECT_EQ(box.SelectFirst, c.SelectFirst);
    EXPECT_EQ(box.Label, Utf8ToBig5(c.Label));
  }
}

// The remote database of the setting takes the send records; an unknown
// one is reported and leaves the records local.
TEST_F(SenderOptionsTest, RemoteSendRecordsConnectOrFallBack) {
  std::filesystem::create_directories(FolderPath() / "remote");
  DatabaseParams params;
  params.Folder = Folder() + "remote/";
  RegisterDatabase("REMOTEX", params);
  ASSERT_TRUE(WriteSystemINI("System", "RemoteTradeBase", "REMOTEX"));
  ASSERT_TRUE(UseRemoteSendRecords());
  EXPECT_TRUE(Global.RemoteSendMode);
  EXPECT_EQ(Global.SendRecordBase, kRemoteSendRecords);
  EXPECT_EQ(ReadSystemINI("System", "LastRemoteTradeBaseTX"), "Yes");
  Query probe(kRemoteSendRecords);
  probe.SetSQL("Create Table `Probe` (`A` Integer)");
  probe.ExecSQL();
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "remote/VYRDATA.DB"));

  UseLocalSendRecords();
  EXPECT_FALSE(Global.RemoteSendMode);
  EXPECT_EQ(Global.SendRecordBase, "");
  EXPECT_FALSE(IsDatabaseAlias(kRemoteSendRecords));
  EXPECT_EQ(ReadSystemINI("System", "LastRemoteTradeBaseTX"), "No");

  ASSERT_TRUE(WriteSystemINI("System", "RemoteTradeBase", "NOPE"));
  EXPECT_FALSE(UseRemoteSendRecords());
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "無法連至 NOPE !");
  EXPECT_FALSE(Global.RemoteSendMode);
  EXPECT_EQ(Global.SendRecordBase, "");
}

}  // namespace
}  // namespace vyr::test
