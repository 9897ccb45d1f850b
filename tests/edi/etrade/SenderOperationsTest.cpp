#include "edi/etrade/SenderOperations.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/Global.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

class SenderOperationsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The settings file of the test lives in its own folder.
    Global.WindowsPath = Folder();
    Global.WorkDataPath = "/work/main/";
    Global.OpenDataPath = "/files/MAIN.DBD";
    Global.OpenDataFolder = "/files/";
    Global.OpenDataName = "MAIN.DBD";
    Global.OpenDataBareName = "MAIN";
    Global.CurrentSlot = 0;
    Global.WorkFileSlots[0].Folder = "/files/";
    Global.WorkFileSlots[0].Name = "MAIN";
  }
  void ExpectStateAsFound() {
    EXPECT_EQ(Global.WorkDataPath, "/work/main/");
    EXPECT_EQ(Global.OpenDataPath, "/files/MAIN.DBD");
    EXPECT_EQ(Global.OpenDataBareName, "MAIN");
    EXPECT_EQ(Global.WorkFileSlots[0].Folder, "/files/");
    EXPECT_EQ(Global.WorkFileSlots[0].Name, "MAIN");
  }
  ScopedHooks hooks;
};

TEST_F(SenderOperationsTest, CheckDataFileUsesTheCallersFileAndPutsTheStateBack) {
  hooks.Install(&ETradeCheckHooks::CheckKind, [](const std::string& kind, CheckMemo& memo, KindParameters&) {
    EXPECT_EQ(kind, "A601");
    EXPECT_EQ(Global.WorkDataPath, "/work/split/");
    EXPECT_EQ(Global.OpenDataPath, "/files/SPLIT1.DBD");
    EXPECT_EQ(Global.WorkFileSlots[0].Name, "SPLIT1");
    memo.Field = {"X601", "Name", "E1", 1};
    memo.AddCheckLine(false, "warn", -1, "v");
    return true;
  });
  bool warnings = false;
  std::vector<std::string> lines = {"earlier"};
  EXPECT_TRUE(CheckDataFile("/work/split/", "/files/SPLIT1.DBD", warnings, lines));
  EXPECT_TRUE(warnings);
  EXPECT_EQ(lines.size(), 4u);
  ExpectStateAsFound();
  // A check that fails half-way leaves the state as found too.
  hooks.Install(&ETradeCheckHooks::CheckKind, [](const std::string&, CheckMemo&, KindParameters&) -> bool {
    throw std::runtime_error("broken");
  });
  EXPECT_THROW(CheckDataFile("/work/split/", "/files/SPLIT2.DBD", warnings, lines), std::runtime_error);
  ExpectStateAsFound();
}

TEST_F(SenderOperationsTest, SendX601DataFileWithoutExportFolderProducesNothing) {
  EXPECT_FALSE(SendX601DataFile("/work/split/", "/files/SPLIT1.DBD", "Own", "00"));
  ExpectStateAsFound();
}

TEST(KindBoxesTest, BoxesFollowTypeSettingsAndTables) {
  KindBoxInputs inputs;
  inputs.IEType = "I";
  auto boxes = ComputeKindBoxes(inputs);
  EXPECT_TRUE(boxes["A201CBox"].Enabled);
  EXPECT_FALSE(boxes["A302CBox"].Enabled);
  EXPECT_FALSE(boxes["A401CBox"].Visible);
  EXPECT_FALSE(boxes["A601CBox"].Visible);
  EXPECT_FALSE(boxes["A501CBox"].Visible);
  EXPECT_FALSE(boxes["SeaCargoCBox"].Visible);
  inputs.HasX502Base = true;
  EXPECT_TRUE(ComputeKindBoxes(inputs)["A501CBox"].Visible);
  // X601 takes the place of the tax-exemption box.
  inputs.HasX602Base = true;
  boxes = ComputeKindBoxes(inputs);
  EXPECT_TRUE(boxes["A601CBox"].Visible);
  EXPECT_FALSE(boxes["A501CBox"].Visible);
  inputs.IEType = "E";
  inputs.HasGTMIDPSW = true;
  inputs.Settings.DoSVTPolicy = true;
  boxes = ComputeKindBoxes(inputs);
  EXPECT_TRUE(boxes["A401CBox"].Visible && boxes["A401CBox"].Enabled);
  EXPECT_TRUE(boxes["A302CBox"].Visible);
  EXPECT_FALSE(boxes["GTMCBox"].Visible || boxes["GTMCBox"].Enabled);
  EXPECT_TRUE(boxes["SVTPolicyCBox"].Visible);
  EXPECT_FALSE(boxes["A601CBox"].Visible);
}

// The last checked box in the fixed order gives the default kind; a default
// kind whose box is left out falls back to the certificate, and a box opens
// checked only when the user could check it.
TEST(KindBoxesTest, DefaultKindFollowsTheLastCheckedBox) {
  EXPECT_EQ(DefaultKindNumber({}), 0);
  EXPECT_EQ(DefaultKindNumber({"A401CBox", "A101CBox"}), 8);
  EXPECT_EQ(DefaultKindNumber({"GTMCBox", "HVMRPolicyCBox"}), 14);
  EXPECT_EQ(DefaultKindNumber({"A601CBox", "SeaCargoCBox"}), 13);
  KindBoxInputs exportFile;
  exportFile.IEType = "E";
  KindBoxInputs importFile;
  importFile.IEType = "I";
  importFile.HasX502Base = true;
  const struct {
    int Number;
    const KindBoxInputs* Inputs;
    const char* Box;
  } cases[] = {
      {13, &exportFile, "A401CBox"},  // no Dorvel format: the certificate
      {14, &exportFile, "A401CBox"},  // no GTM accounts
      {13, &importFile, ""},          // the certificate is not offered for an import file
      {5, &importFile, "A204CBox"},  {9, &importFile, "A501CBox"}, {10, &importFile, ""},
      {19, &exportFile, ""},         {3, &exportFile, ""},         {0, &exportFile, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DefaultKindBox(c.Number, *c.Inputs, ComputeKindBoxes(*c.Inputs)), c.Box) << c.Number;
}

}  // namespace
}  // namespace vyr::test
