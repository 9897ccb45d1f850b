#include "editors/body/AutoSave.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "editors/BodyFixture.h"
#include "platform/interaction/UiPort.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class AutoSaveTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkFileSlots[0].Modified = true;
    Global.WorkFileSlots[0].ReadOnlySetting = false;
    Global.CanUpdate = true;
    Global.WorkFileSaved = false;
    steps.RunSum = [this] { ++sums; };
    steps.ConfirmSum = [] { return true; };
  }
  void Written(bool ok) {
    hooks.Install(&DataFileHooks::WriteDBDFile,
                  [this, ok](const std::string&, const std::string&, bool, bool, bool, bool, bool, bool) {
                    ++writes;
                    return ok;
                  });
  }

  test::ScopedHooks hooks;
  AutoSaveSteps steps;
  int sums = 0;
  int writes = 0;
};

TEST_F(AutoSaveTest, AFailedSaveKeepsTheEditsMarkedAsChanged) {
  Written(false);
  ui->Answer(mrYes);
  ui->Answer(mrOk);
  EXPECT_EQ(AdvanceAutoSave(true, 0, true, steps), AutoSaveResult::Failed);
  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  EXPECT_FALSE(Global.WorkFileSaved);
  EXPECT_EQ(ui->Messages().size(), 2u);

  Written(true);
  ui->Answer(mrYes);
  EXPECT_EQ(AdvanceAutoSave(true, 0, true, steps), AutoSaveResult::Saved);
  EXPECT_EQ(sums, 2);
  EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
  EXPECT_TRUE(Global.WorkFileSaved);
}

TEST_F(AutoSaveTest, OffOrDeclinedSavesNothing) {
  Written(true);
  EXPECT_EQ(AdvanceAutoSave(false, 0, true, steps), AutoSaveResult::Off);
  EXPECT_EQ(AdvanceAutoSave(true, 1, true, steps), AutoSaveResult::Off);
  ui->Answer(mrNo);
  EXPECT_EQ(AdvanceAutoSave(true, 0, true, steps), AutoSaveResult::Declined);
  EXPECT_EQ(writes, 0);
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
}

}  // namespace
}  // namespace vyr

namespace vyr {
namespace {

// The save command: a failed write keeps the slot changed and unsaved and
// says nothing of success; a good one from a control tells the file's name;
// an unchanged or read-only file asks nothing and writes nothing.
TEST_F(AutoSaveTest, SaveCommandClearsTheChangedMarkOnlyAfterAWrite) {
  Global.WorkFileSlots[0].Name = "A0001";
  // The hourglass shows while each write runs, not over the questions.
  std::string busy;
  steps.ShowBusy = [&busy](bool on) { busy += on ? "+" : "-"; };
  Written(false);
  ui->Answer(mrYes);
  EXPECT_EQ(SaveClick(0, false, true, steps, true), AutoSaveResult::Failed);
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  EXPECT_FALSE(Global.WorkFileSaved);
  EXPECT_EQ(sums, 1);
  ASSERT_EQ(ui->Texts().size(), 2u);
  EXPECT_EQ(ui->Texts().back(), "資料檔儲存失敗，修改的資料仍保留在工作區中。");

  Written(true);
  ui->Answer(mrYes);
  EXPECT_EQ(SaveClick(0, false, false, steps, true), AutoSaveResult::Saved);
  EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
  EXPECT_TRUE(Global.WorkFileSaved);
  EXPECT_EQ(ui->Texts().back(), "A0001 已正確存檔。");
  EXPECT_EQ(sums, 1) << "no sum when none is needed";
  EXPECT_EQ(busy, "+-+-");

  const std::size_t shown = ui->Messages().size();
  EXPECT_EQ(SaveClick(0, false, true, steps, true), AutoSaveResult::Off);
  Global.WorkFileSlots[0].Modified = true;
  EXPECT_EQ(SaveClick(0, true, true, steps, true), AutoSaveResult::Off);
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(ui->Messages().size(), shown);
}

// Rows that hold nothing but an item number at the body's end are named
// before the save: No writes nothing and keeps the edits, Yes saves.
TEST_F(AutoSaveTest, TheSaveNamesTheRowsItWillDropAndAsksFirst) {
  Global.WorkDataPath = Folder();
  Global.WorkFileSlots[0].Name = "A0001";
  test::SmallWorkTables tables = test::CreateSmallWorkTables(Folder(), "Item", 6);
  for (const std::vector<std::string>& row :
       std::vector<std::vector<std::string>>{{"1", "bolts"}, {"2"}, {""}, {"3"}}) {
    tables.body->Append();
    for (std::size_t i = 0; i < row.size(); ++i) tables.body->Fields(static_cast<int>(i)).SetAsString(row[i]);
    tables.body->Post();
  }
  tables.body->Close();
  Written(true);
  ui->Answer(mrYes);
  ui->Answer(mrNo);
  EXPECT_EQ(SaveClick(0, false, false, steps, true), AutoSaveResult::Failed);
  EXPECT_EQ(writes, 0);
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  ASSERT_EQ(ui->Texts().size(), 2u) << "no failure is reported for a save the user stopped";
  EXPECT_EQ(ui->Texts().back(),
            "下列各行除了項次以外沒有其他資料，存檔時不會保留：\r\n\r\n"
            "Item 第 2 行，項次 2\r\nItem 第 4 行，項次 3\r\n\r\n仍要存檔嗎 ?");

  ui->Answer(mrYes);
  ui->Answer(mrYes);
  EXPECT_EQ(SaveClick(0, false, false, steps, false), AutoSaveResult::Saved);
  EXPECT_EQ(writes, 1);
  EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
}

// Before a tool: Cancel stays, No abandons, Yes writes a changed file; a
// failed write keeps the tool closed and the edits marked.
TEST_F(AutoSaveTest, SavingBeforeAToolOpensItOnlyAfterAGoodWrite) {
  struct Case {
    int answer;
    bool written;
    AutoSaveResult result;
    bool modifiedAfter;
  } cases[] = {{mrCancel, true, AutoSaveResult::Off, true},
               {mrNo, true, AutoSaveResult::Declined, true},
               {mrYes, false, AutoSaveResult::Failed, true},
               {mrYes, true, AutoSaveResult::Saved, false}};
  for (const Case& c : cases) {
    Global.WorkFileSlots[0].Modified = true;
    Written(c.written);
    ui->Answer(c.answer);
    if (!c.written) ui->Answer(mrOk);
    EXPECT_EQ(SaveBeforeTool(0, false, "EditBody.DoLogicalCheckClick", steps), c.result) << c.answer;
    EXPECT_EQ(Global.WorkFileSlots[0].Modified, c.modifiedAfter) << c.answer;
  }
  EXPECT_EQ(SaveBeforeTool(0, false, "EditBody.DoLogicalCheckClick", steps), AutoSaveResult::Saved)
      << "unchanged: nothing asked";
}

// Abandoning asks about each changed slot; Cancel at the second question
// reloads none; after a No at the save prompt a single changed slot is
// reloaded without a question.
// Each of the editor's saves names its command to the data-file writer.
TEST_F(AutoSaveTest, EachSaveNamesItsCommandToTheWriter) {
  std::string tag;
  hooks.Install(&DataFileHooks::WriteDBDFile,
                [&tag](const std::string&, const std::string&, bool, bool, bool, bool, bool, bool) {
                  tag = Global.SaveOriginTag;
                  return true;
                });
  struct Case {
    std::string expected;
    bool asks;
    std::function<void()> save;
  };
  const std::vector<Case> cases = {
      {"EditBody.AdvanceAutoSave", true, [this] { AdvanceAutoSave(true, 0, false, steps); }},
      {"EditBody.SaveClick", true, [this] { SaveClick(0, false, false, steps, false); }},
      {"EditBody.CloseBodyEdit", false, [this] { CloseBodyEdit(0, false, false, steps); }},
      {"EditBody.eTradeSenderClick", false,
       [] { SaveWithoutAsking(0, false, "EditBody.eTradeSenderClick"); }},
      {"EditBody.DoLogicalCheckClick", true,
       [this] { SaveBeforeTool(0, false, "EditBody.DoLogicalCheckClick", steps); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Global.WorkFileSlots[0].Modified = true;
    tag.clear();
    if (c.asks) ui->Answer(mrYes);
    c.save();
    EXPECT_EQ(tag, c.expected);
  }
}

TEST_F(AutoSaveTest, AbandoningAsksPerChangedSlot) {
  const auto AbandonChangedSlots = [](bool asked) {
    std::vector<int> taken = ChooseSlotsToAbandon(asked).value_or(std::vector<int>{});
    ReloadAbandonedSlots(taken);
    return taken;
  };
  std::vector<std::string> reloaded;
  hooks.Install(&DataFileHooks::MakeWorkTables, [](const std::string&, bool, bool) { return true; });
  hooks.Install(&DataFileHooks::ReadDBDToFolder,
                [&reloaded](const std::string& path, const std::string&, bool, bool) {
                  reloaded.push_back(path);
                  return true;
                });
  for (const int slot : {0, 3}) {
    auto& info = Global.WorkFileSlots[static_cast<std::size_t>(slot)];
    info.Modified = true;
    info.Folder = Folder();
    info.Name = "F" + std::to_string(slot);
    info.WorkFolder = Folder() + "w" + std::to_string(slot) + "/";
  }
  ui->Answer(mrYes);
  ui->Answer(mrCancel);
  EXPECT_TRUE(AbandonChangedSlots(true).empty());
  EXPECT_EQ(ui->Messages().size(), 2u);
  EXPECT_TRUE(reloaded.empty());
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);

  ui->Answer(mrNo);
  ui->Answer(mrYes);
  EXPECT_EQ(AbandonChangedSlots(true), std::vector<int>{3});
  EXPECT_EQ(reloaded, std::vector<std::string>{Folder() + "F3.DBD"});
  EXPECT_FALSE(Global.WorkFileSlots[3].Modified);

  const std::size_t asked = ui->Messages().size();
  EXPECT_EQ(AbandonChangedSlots(false), std::vector<int>{0});
  EXPECT_EQ(ui->Messages().size(), asked);
  EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
}

// Leaving for the header editor saves the slot: nothing for an unchanged
// or read-only file, the edits kept when the write fails.
TEST_F(AutoSaveTest, LeavingTheItemsSavesTheSlotOnlyWhenChanged) {
  struct Case {
    const char* name;
    bool modified, readOnly, writes;
    bool result, modifiedAfter;
    int written;
  } cases[] = {
      {"unchanged", false, false, true, true, false, 0},
      {"read-only", true, true, true, true, false, 0},
      {"failed write", true, false, false, false, true, 1},
      {"written", true, false, true, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writes = 0;
    Global.WorkFileSaved = false;
    Global.WorkFileSlots[0].Modified = c.modified;
    Written(c.writes);
    if (!c.writes) ui->Answer(mrOk);
    EXPECT_EQ(CloseBodyEdit(0, c.readOnly, false, steps), c.result);
    EXPECT_EQ(Global.WorkFileSlots[0].Modified, c.modifiedAfter);
    EXPECT_EQ(writes, c.written);
    EXPECT_EQ(Global.WorkFileSaved, c.written == 1 && c.result);
  }
}

// Closing saves every changed slot: the sum is agreed once and runs for
// the slot shown; a read-only slot is not written but counts as changed no
// longer; a failed write keeps only its own slot changed.
TEST_F(AutoSaveTest, ClosingSavesEveryChangedSlot) {
  for (const int slot : {0, 2, 4}) {
    auto& info = Global.WorkFileSlots[static_cast<std::size_t>(slot)];
    info.Modified = true;
    info.ReadOnlySetting = slot == 4;
    info.Folder = Folder();
    info.Name = "F" + std::to_string(slot);
    info.WorkFolder = Folder() + "w" + std::to_string(slot) + "/";
  }
  int asked = 0;
  steps.ConfirmSum = [&asked] { return ++asked > 0; };
  std::vector<std::string> paths;
  bool failSlot2 = true;
  hooks.Install(&DataFileHooks::WriteDBDFile,
                [&](const std::string&, const std::string& path, bool, bool, bool, bool, bool, bool) {
                  paths.push_back(path);
                  return !(failSlot2 && path.find("F2.DBD") != std::string::npos);
                });
  ui->Answer(mrOk);  // the failure of slot 2
  EXPECT_FALSE(SaveAllChangedSlots(2, true, steps));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(sums, 1);
  EXPECT_EQ(paths.size(), 2u);
  EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
  EXPECT_TRUE(Global.WorkFileSlots[2].Modified);
  EXPECT_FALSE(Global.WorkFileSlots[4].Modified);

  failSlot2 = false;
  EXPECT_TRUE(SaveAllChangedSlots(0, true, steps));
  EXPECT_EQ(sums, 1) << "the slot shown was saved already";
  EXPECT_FALSE(Global.WorkFileSlots[2].Modified);
  EXPECT_EQ(paths.size(), 3u);
}

}  // namespace
}  // namespace vyr
