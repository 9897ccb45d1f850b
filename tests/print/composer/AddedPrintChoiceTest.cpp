/*
 * Checks how a stored print selection turns into switches and back, and how it reaches a data
 * file. Stored builds lines in the layout ApplySavedAddedPrint reads, a mode line and then one
 * line a choice; that call returns the result and the outdated flag and sets the switches in the
 * array it is given. AddedPrintLines goes the other way. The second test writes a file from the
 * work folder, edits the folder, saves the choice and reads both places again.
 */
#include "print/composer/AddedPrintChoice.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "formats/datafile/DataFileReader.h"
#include "platform/text/TextCodec.h"
#include "print/composer/ComposerFixture.h"

namespace vyr {
namespace {

using namespace literals;

// The stored lines of a selection: the mode line and each choice's state.
std::vector<std::string> Stored(const std::string& mode, const std::string& states) {
  std::vector<std::string> lines{"直接列印："_b5 + mode};
  // The nth letter belongs to the nth choice text, so states may be shorter than the choice list
  // but not longer.
  for (std::size_t n = 0; n < states.size(); ++n)
    lines.push_back(AddedPrintChoiceTexts()[n] + "："_b5 + states[n]);
  return lines;
}

TEST(AddedPrintChoiceTest, AStoredSelectionDecidesWhetherToAskAndWhatPrints) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int result;
    bool outdated;
    AddedPrintChecks checks;  // from all-off
  };
  std::vector<std::string> oldBrand = Stored("Y", "NNNNNNNNNNNNNN");
  oldBrand[3] = "貨品名稱加印牌名："_b5 + "Y";
  // Result 1 goes with Y and a full list, 2 with asking, -1 with X. Switches are filled even when
  // the result is 2: N still sets the second one. X leaves all of them off although every state is
  // Y.
  const Case cases[] = {
      {"nothing stored", {}, 2, false, {}},
      {"another first line", {"列印"_b5}, 2, false, {}},
      {"Y with every choice",
       Stored("Y", "YNNYNNNNNNNNGN"),
       1,
       false,
       {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0}},
      {"N asks again", Stored("N", "NYNNNNNNNNNNNN"), 2, false, {0, 1}},
      {"Y with a choice less", Stored("Y", "YNNNNNNNNNNNN"), 2, true, {1}},
      {"X keeps the form's own", Stored("X", "YYYYYYYYYYYYYY"), -1, false, {}},
      {"the old brand label", oldBrand, 1, false, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    AddedPrintChecks checks{};
    const SavedAddedPrint saved = ApplySavedAddedPrint(c.lines, checks);
    EXPECT_EQ(saved.Result, c.result) << c.what;
    EXPECT_EQ(saved.Outdated, c.outdated) << c.what;
    EXPECT_EQ(checks, c.checks) << c.what;
  }
  // A line naming no choice asks again too.
  std::vector<std::string> unknown = Stored("Y", "NNNNNNNNNNNNNN");
  // The list keeps its fifteen lines, so the unknown label alone makes it outdated.
  unknown[5] = "已經不用的項目：Y"_b5;
  AddedPrintChecks checks{};
  EXPECT_TRUE(ApplySavedAddedPrint(unknown, checks).Outdated);
  // What is written reads back the same.
  const AddedPrintChecks written{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, kSwitchGrey, 1};
  const std::vector<std::string> lines = AddedPrintLines('Y', written);
  // One mode line and fourteen choices; lines[13] is therefore checks[12], where kSwitchGrey is
  // written as G.
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], "直接列印：Y"_b5);
  EXPECT_EQ(lines[13], "其他申報事項加印保稅廠商資料：G"_b5);
  // Cleared so that the comparison sees only what this read sets.
  checks = {};
  EXPECT_EQ(ApplySavedAddedPrint(lines, checks).Result, 1);
  EXPECT_EQ(checks, written);
}

class AddedPrintSaveTest : public test::ComposerTest {};

// Saving the choice saves the work data into the data file at once, also
// where the file holds another declaration number.
TEST_F(AddedPrintSaveTest, TheChoiceIsSavedWithTheWorkDataIntoTheDataFile) {
  PutEntry(work, test::kDeclNoEntry, "AA  BC12345678");
  PutEntry(work, 10001, "saved text");
  const std::string path = Folder() + "decl.DBD";
  ASSERT_TRUE(WriteDataFile(work, path));
  // From here folder and file differ, so "edited text" can reach the file only through the save
  // below.
  PutEntry(work, test::kDeclNoEntry, "AA  BC87654321");
  PutEntry(work, 10001, "edited text");
  const std::vector<std::string> lines = AddedPrintLines('N', {1});
  SaveAddedPrintChoice(work, path, lines);
  const auto stored = [](const std::string& folder) {
    std::vector<std::string> read;
    ReadEntryLinesIn(folder, kAddedPrintEntry, read, true);
    return read;
  };
  EXPECT_EQ(stored(work), lines);

  const std::string reread = NewWorkingSet("reread");
  ASSERT_TRUE(datafile::ReadDBDFile(path, reread, false, false));
  EXPECT_EQ(stored(reread), lines);
  EXPECT_EQ(EntryText(reread, 10001), "edited text");
  EXPECT_EQ(Global.SaveOriginTag, "SelAddPr.SaveSetting");
}

}  // namespace
}  // namespace vyr
