/*
 * Tests how registry rows are found and loaded into the main work file slot, how edit rights and
 * caption marks follow from the program state, how text and shade colours are worked out, and how
 * text files are read by lines. Inputs are mostly set as fields of the shared Global, the function
 * is called, and the test then reads the result, Global again, or the messages recorded by ui.
 * Later steps of a test often build on the state left by earlier ones, so their order matters. The
 * row tests run once for each database engine.
 */
#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/datafile/EditRights.h"
#include "common/datafile/WorkFileSlots.h"
#include "common/files/RetryLineReaders.h"
#include "common/forms/ColorShades.h"
#include "common/registry/RegistryRowLocation.h"
#include "common/tables/RegistryTables.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;
using test::EngineName;

// The two rows agree in folder and file name and differ in OPName, so a search by name alone is
// ambiguous while one by user is not. Customer is built from the operator, CANN or CBOB, which
// shows whose row was read.
class RegistryRowLocationTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so without this check the lines
    // below would go on to use db in a skipped test.
    if (IsSkipped()) return;
    db->CreateCataloguedTables();
    Table table("FileMgr");
    table.Open();
    for (const char* op : {"ANN", "BOB"}) {
      table.Append();
      table.FieldByName("FilePath").SetAsString("/Data/Imp/");
      table.FieldByName("FileName").SetAsString("A");
      table.FieldByName("OPName").SetAsString(op);
      table.FieldByName("Customer").SetAsString(std::string("C") + op);
      table.Post();
    }
  }
};

TEST_P(RegistryRowLocationTest, FindsTheRowDespiteCapitalsAndMovedFolders) {
  Table rows("FileMgr");
  rows.Open();
  // The stored row is "/Data/Imp/" and "A": capitals in the folder do not count, and the ".dbd"
  // ending is dropped before the names are compared.
  EXPECT_TRUE(LocateFileMgrRow(rows, "/DATA/IMP/", "A.dbd", false));
  EXPECT_EQ(rows.FieldByName("FilePath").AsString(), "/Data/Imp/");
  EXPECT_TRUE(LocateFileMgrRowOfUser(rows, "/data/imp/", "a.DBD", "BOB"));
  EXPECT_EQ(rows.FieldByName("OPName").AsString(), "BOB");
  EXPECT_FALSE(LocateFileMgrRowOfUser(rows, "/data/imp/", "A", "CAT"));
  // Two rows carry the name, so another folder does not find it.
  EXPECT_FALSE(LocateFileMgrRow(rows, "/moved/", "A", true));
}

TEST_P(RegistryRowLocationTest, MainSlotFromTheRegistryRow) {
  Global.OpenDataFolder = "/Data/Imp/";
  Global.OpenDataName = "A.DBD";
  Global.OPName = "ANN";
  Global.WorkFormNo = 11205;
  // Folder, name and operator in Global pick the registry row; ANN's row gives CANN although BOB
  // has a row for the same file. The form number is taken from Global.WorkFormNo.
  LoadMainWorkFileInfo();
  const TDBDInfo& slot = Global.WorkFileSlots[0];
  EXPECT_EQ(slot.Name, "A");
  EXPECT_EQ(slot.Customer, "CANN");
  EXPECT_EQ(slot.FormNo, 11205);
  EXPECT_FALSE(slot.ReadOnlySetting);

  // No row exists for B, so the customer comes from the command line, and once that is empty too
  // the slot shows 未定.
  Global.OpenDataName = "B.DBD";
  Global.CommandLine.Customer = "AUTO";
  LoadMainWorkFileInfo();
  EXPECT_EQ(Global.WorkFileSlots[0].Customer, "AUTO");
  Global.CommandLine.Customer.clear();
  LoadMainWorkFileInfo();
  EXPECT_EQ(Global.WorkFileSlots[0].Customer, "未定"_b5);
}

INSTANTIATE_TEST_SUITE_P(Engines, RegistryRowLocationTest, ::testing::Values("SQLite", "MariaDB"),
                         EngineName);

class EditRightsTest : public test::ProgramTest {};

TEST_F(EditRightsTest, SentDataQuestionIsAskedOnce) {
  Global.CanUpdate = Global.CanEDI = true;
  Global.LockedByEDI = true;
  // A single answer is queued for two calls. The second call has to take its result from
  // Global.SentDataAnswer, which is why the message count stays at 1.
  ui->Answer(mrNo);
  EXPECT_FALSE(ConfirmEditOfSentData());
  EXPECT_EQ(Global.SentDataAnswer, mrNo);
  EXPECT_FALSE(ConfirmEditOfSentData());
  EXPECT_EQ(ui->Messages().size(), 1u);
  EXPECT_FALSE(Global.MayChangeData);

  // Without the EDI right the user is told and may not change it.
  Global.SentDataAnswer = -1;
  Global.CanEDI = false;
  EXPECT_FALSE(ConfirmEditOfSentData());
  EXPECT_EQ(ui->Texts().back(), "這筆資料已作過 EDI 通關傳輸，\r\n限有 EDI 權限者才可更改資料 !");
}

TEST_F(EditRightsTest, LockOfAnotherUserBlocksAllButTheSupervisor) {
  Global.CanUpdate = true;
  Global.OPName = "ANN";
  Global.LockedByUser = true;
  Global.DataLoginUser = "BOB";
  // ANN meets a lock held by BOB, so the right is refused and the message names the holder. The
  // supervisor flag set further down overrules the same lock without any other change.
  EXPECT_FALSE(CheckModifyRight());
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Texts()[0],
            "此檔案已被 [BOB] 鎖住，\r\n只有其本人及具有 [最高管理員]\r\n權限者，才可再更改資料 !\r\n\r\n"
            "目前您沒有修改資料的權限 !\r\n本次所作的任何修改將不被儲存。");
  EXPECT_FALSE(ConfirmEditOfSentData());
  Global.Supervisor = true;
  EXPECT_TRUE(CheckModifyRight());
  EXPECT_TRUE(ConfirmEditOfSentData());
}

TEST_F(EditRightsTest, CaptionMarks) {
  std::string caption;
  Global.CanUpdate = true;
  // The result tells whether a read-only mark was added. The caption is rebuilt from the title on
  // each call, so marks from earlier calls do not pile up.
  EXPECT_TRUE(ShowFileStateInCaption(caption, "Edit"));
  EXPECT_EQ(caption, "Edit (沒有開檔) <設定唯讀>"_b5);
  Global.WorkFileSlots[0].Folder = "/d/";
  Global.WorkFileSlots[0].Name = "A";
  Global.WorkFileSlots[0].ReadOnlySetting = false;
  EXPECT_FALSE(ShowFileStateInCaption(caption, "Edit"));
  EXPECT_EQ(caption, "Edit (/d/A.DBD)");
  Global.DataFileReadOnly = true;
  EXPECT_TRUE(ShowFileStateInCaption(caption, "Edit"));
  EXPECT_EQ(caption, "Edit (/d/A.DBD) <資料檔唯讀>"_b5);
  // DataFileReadOnly is still true here, so this also shows that the missing right takes
  // precedence over the read-only data file when one mark is chosen.
  Global.CanUpdate = false;
  EXPECT_TRUE(ShowFileStateInCaption(caption, "Edit"));
  EXPECT_EQ(caption, "Edit (/d/A.DBD) <沒有修改的權限>"_b5);
  // The editors' slot emptied (as at start-up) is read-only again.
  Global.CanUpdate = true;
  Global.DataFileReadOnly = false;
  ClearWorkFileSlot(0);
  EXPECT_TRUE(ShowFileStateInCaption(caption, "Edit"));
  EXPECT_EQ(caption, "Edit (沒有開檔) <設定唯讀>"_b5);
}

TEST_F(EditRightsTest, ClearedSlotKeepsItsWorkFolder) {
  // A reference, so the expectations after the clearing look at the slot in Global itself and not
  // at a copy.
  TDBDInfo& slot = Global.WorkFileSlots[3];
  slot.Name = "X";
  slot.WorkFolder = "/work/Data3/";
  slot.ReadOnlySetting = false;
  slot.SavedTexts[5] = "kept";
  ClearWorkFileSlot(3);
  EXPECT_EQ(slot.Name, "");
  EXPECT_EQ(slot.WorkFolder, "/work/Data3/");
  EXPECT_EQ(slot.SavedTexts[5], "kept");
  EXPECT_TRUE(slot.ReadOnlySetting);
  EXPECT_EQ(slot.FormNo, 11200);
  // Nothing is checked after this call; the test needs it merely to return.
  ClearWorkFileSlot(11);
}

TEST(ColorShadesTest, Shades) {
  // Red sits in the lowest byte and blue in the highest, so rgb(255, 0, 0) is 0x0000FF.
  auto rgb = [](int r, int g, int b) { return static_cast<std::uint32_t>(r + 256 * g + 65536 * b); };
  EXPECT_EQ(ShadeColor(rgb(255, 255, 255), 40), rgb(215, 215, 215));
  // The shift is the same for all three channels and stops where the first one reaches its limit:
  // red 10 allows 10 instead of 40, giving 0, 90, 190. Upwards, red 250 leaves room for 5, giving
  // 255, 15, 15.
  EXPECT_EQ(ShadeColor(rgb(10, 100, 200), 40), rgb(0, 90, 190));
  EXPECT_EQ(ShadeColor(rgb(250, 10, 10), -40), rgb(255, 15, 15));
  // Here the other channels make up for the one that runs out: red 30 is 10 short of 40, so green
  // and blue lose 50 each. With no shortfall, as in the grey below, each loses 40.
  EXPECT_EQ(DarkenColor(rgb(30, 100, 200), 40), rgb(0, 50, 150));
  EXPECT_EQ(DarkenColor(rgb(100, 100, 100), 40), rgb(60, 60, 60));
}

TEST(ColorShadesTest, TextTakesBlackOrWhiteWhereTheChosenColourCannotBeRead) {
  EXPECT_NEAR(ContrastRatio(0x000000, 0xFFFFFF), 21.0, 0.01);
  EXPECT_NEAR(ContrastRatio(0x123456, 0x123456), 1.0, 1e-9);
  struct Case {
    std::uint32_t background, preferred, shown;
  };
  // A preferred colour stays if it reaches a contrast of 4.5 to 1, otherwise black or white
  // replaces it. White on 0x94AC40 reaches about 2.8 and black about 7.5, so black is shown. Blue
  // is the high byte, which makes 0x800000 navy.
  for (const Case& c : {Case{0xFFFFFF, 0xFFFFFF, 0x000000},     // white on white
                        Case{0x94AC40, 0xFFFFFF, 0x000000},     // the highlight's default colours
                        Case{0x800000, 0xFFFFFF, 0xFFFFFF},     // white on navy stays
                        Case{0xB0D020, 0x000000, 0x000000},     // black on the buttons' green stays
                        Case{0x202020, 0x303030, 0xFFFFFF}}) {  // grey on near black
    EXPECT_EQ(ReadableTextColor(c.background, c.preferred), c.shown) << std::hex << c.background;
    EXPECT_GE(ContrastRatio(c.background, ReadableTextColor(c.background, c.preferred)), 4.5);
  }
  // Each channel is averaged: 0xFE and 0x00 give 0x7F.
  EXPECT_EQ(BlendColor(0x000000, 0xFEFEFE), 0x7F7F7F);
}

class RetryLineReadersTest : public test::ProgramTest {};

TEST_F(RetryLineReadersTest, LineRules) {
  // The text mixes CR LF, a lone CR, an empty line and a last line without an ending, the points
  // where the two readers differ.
  const std::string file = WriteFile("reply.txt", "one\r\ntwo\rx\n\nlast");
  std::vector<std::string> lines{"old"};
  ASSERT_TRUE(LoadTerminatedLinesRetry(file, lines));
  // A line counts here once its LF has arrived, so "last" is left out; the CR before an LF goes, a
  // lone CR stays. The other reader keeps "last" and drops the lone CR, giving "twox".
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two\rx", ""}));
  ASSERT_TRUE(LoadTextLinesRetry(file, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "twox", "", "last"}));
  lines = {"old"};
  // On failure the caller's lines stay as they were, and a missing file is reported at once: the
  // clock counts no waits.
  EXPECT_FALSE(LoadTextLinesRetry(Folder() + "missing.txt", lines));
  EXPECT_EQ(lines, std::vector<std::string>{"old"});
  EXPECT_EQ(clock->Waits, 0);
}

TEST_F(RetryLineReadersTest, ForceRenameFile) {
  const std::string file = WriteFile("a.txt", "x");
  ForceRenameFile(file, Folder() + "b.txt");
  std::vector<std::string> lines;
  EXPECT_TRUE(LoadTextLinesRetry(Folder() + "b.txt", lines));
  EXPECT_FALSE(LoadTextLinesRetry(file, lines));
}

}  // namespace
}  // namespace vyr
