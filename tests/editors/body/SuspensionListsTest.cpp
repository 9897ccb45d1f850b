// The data file's suspension lists: stored lists tick their items, unknown
// keys are dropped, the header entries come from the master form, and the
// dialog writes the lists on OK only.
#include "editors/body/SuspensionLists.h"

#include <gtest/gtest.h>

#include <QListWidget>

#include "common/Global.h"
#include "editors/body/ui/StopFormularFrm.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

// Each test that needs header entries calls WriteEntryTable first, which puts the table in the
// test's own folder.
class SuspensionListsTest : public ProgramTest {
 protected:
  // CB21 of a master form with three entries, two of them with formulas.
  void WriteEntryTable() {
    Table entries("CB21", Folder());
    entries.Definition = TableDef{"CB21", {}, {}};
    entries.Definition.Field("EntryNo", FieldKind::Integer)
        .Field("Formular", FieldKind::String, 80)
        .Field("FormularMode", FieldKind::String, 1);
    entries.CreateTable();
    entries.Open();
    // The empty formula of 10020 tests that such an entry is left out, and the seven digits of
    // 1234567 that a long number is shortened in its key.
    for (const auto& [number, formula, mode] :
         {std::tuple{10016, "#1", "I"}, std::tuple{10020, "", "N"}, std::tuple{1234567, "#5(1,2)", "Q"}}) {
      entries.Append();
      entries.FieldByName("EntryNo").SetAsInteger(number);
      entries.FieldByName("Formular").SetAsString(formula);
      entries.FieldByName("FormularMode").SetAsString(mode);
      entries.Post();
    }
  }
};

TEST_F(SuspensionListsTest, StoredListsRoundTripAndUnknownKeysAreDropped) {
  const std::vector<SuspensionItem> body = BodySuspensionItems();
  // Three of the four keys name items; #99 names none, so it ticks nothing and is missing when the
  // list is written back.
  const std::vector<bool> ticked = TickedFromList(body, "#1,#10,#99,~@");
  EXPECT_EQ(std::count(ticked.begin(), ticked.end(), true), 3);
  EXPECT_EQ(ListFromTicked(body, ticked), "#1,#10,~@");
  EXPECT_EQ(ListFromTicked(body, TickedFromList(body, "")), "");
  // Pieces are compared exactly: a blank makes another key.
  EXPECT_EQ(ListFromTicked(body, TickedFromList(body, " #1,#200")), "#200");

  const std::vector<SuspensionItem> switches = SwitchSuspensionItems();
  EXPECT_EQ(switches.front().Key, "FI01");
  EXPECT_EQ(Big5ToUtf8(switches.front().Text), "FI01 加總時自動分配報單的淨重");
  // The list is written in the order of the items, not of the stored text, so FM50,FI12 comes back
  // as FI12,FM50.
  EXPECT_EQ(ListFromTicked(switches, TickedFromList(switches, "FM50,FI12")), "FI12,FM50");
}

TEST_F(SuspensionListsTest, HeaderEntriesWithFormulasBecomeItemsKeyedByNumber) {
  WriteEntryTable();
  const std::vector<SuspensionItem> entries = EntrySuspensionItems(Folder());
  // An assertion, because the lines below index both entries.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Key, "10016");
  EXPECT_EQ(Big5ToUtf8(entries[0].Text), "10016 #1" + std::string(23, ' ') + " (開啟新檔時執行)");
  EXPECT_EQ(entries[1].Key, "34567");  // the last five digits
  // Mode Q has no description here, so the letter itself stands in the brackets.
  EXPECT_TRUE(entries[1].Text.ends_with(" (Q)"));
  // A folder without the table gives an empty list instead of an error.
  EXPECT_TRUE(EntrySuspensionItems(Folder() + "none/").empty());
}

TEST_F(SuspensionListsTest, TheDialogWritesTheListsOnOkOnly) {
  WriteEntryTable();
  Global.WorkMainPath = Folder();
  Global.SuspendBody = "#1,#10";
  // 99999 matches no row of CB21, so it shows whether a list was rewritten.
  Global.SuspendEntry = "10016,99999";
  Global.SuspendFormular = "";
  {
    TStopFormularFrm form;
    EXPECT_EQ(form.BodyCListBox->item(0)->checkState(), Qt::Checked);
    form.FormularCListBox->item(0)->setCheckState(Qt::Checked);
    form.reject();
  }
  // The unknown 99999 is still there, so cancelling did not even tidy the list.
  EXPECT_EQ(Global.SuspendEntry, "10016,99999");
  EXPECT_EQ(Global.SuspendFormular, "");
  // A new dialog starts from the unchanged lists, so the tick set before the cancel has to be set
  // again.
  TStopFormularFrm form;
  form.BodyCListBox->item(0)->setCheckState(Qt::Unchecked);
  form.FormularCListBox->item(0)->setCheckState(Qt::Checked);
  form.OkBtnClick();
  EXPECT_EQ(Global.SuspendBody, "#10");
  // This box was not touched, yet OK rewrites its list from the ticks and 99999 drops out.
  EXPECT_EQ(Global.SuspendEntry, "10016");
  EXPECT_EQ(Global.SuspendFormular, "FI01");
}

}  // namespace
}  // namespace vyr::test
