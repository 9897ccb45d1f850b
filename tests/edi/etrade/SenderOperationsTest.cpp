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
  hooks.Install(&ETradeCheckHooks::CheckKind, [](const std::string& kind, CheckMemo& memo) {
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
  hooks.Install(&ETradeCheckHooks::CheckKind,
                [](const std::string&, CheckMemo&) -> bool { throw std::runtime_error("broken"); });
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
  EXPECT_TRUE(boxes["GTMCBox"].Visible);
  EXPECT_TRUE(boxes["SVTPolicyCBox"].Visible);
  EXPECT_FALSE(boxes["A601CBox"].Visible);
}

}  // namespace
}  // namespace vyr::test
