/*
 * Checks two editor settings: the underline switches, which are kept both in Global and as Y or N
 * in the work entries, and the mapping of a stored font name and size to a choice number. The
 * underline test needs a work folder with an Entry table, while the font test only compares return
 * values.
 */
#include "editors/entry/dialogs/EditorTools.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class EditorToolsTest : public test::ProgramTest {};

TEST_F(EditorToolsTest, UnderlineOptionsSetTheSwitchesAndTheirEntries) {
  // The entries are stored under this path, so it is set before the table is made.
  Global.WorkDataPath = Folder() + "data/";
  std::filesystem::create_directories(ToFsPath(Global.WorkDataPath));
  test::CreateEntry(Global.WorkDataPath);
  ASSERT_TRUE(StoreUnderlineOptions({true, false, true}));
  EXPECT_TRUE(Global.BigBPrintUnderline);
  EXPECT_FALSE(Global.PrintUnderLine);
  EXPECT_TRUE(Global.UnderLineKeepPos);
  // The three one-letter entries are joined to compare them at once: true, false, true reads YNY.
  EXPECT_EQ(ReadWorkEntryField(10986) + ReadWorkEntryField(10987) + ReadWorkEntryField(10988), "YNY");
  ASSERT_TRUE(StoreUnderlineOptions({false, false, false}));
  EXPECT_EQ(ReadWorkEntryField(10986) + ReadWorkEntryField(10987) + ReadWorkEntryField(10988), "NNN");
  EXPECT_FALSE(CurrentUnderlineOptions().BigBPrintUnderLine);
}

TEST_F(EditorToolsTest, TheKeptFontSelectsItsChoice) {
  // Name and size must both match a listed choice: 標楷體 at 12 is choice 3, but at 11 it counts as
  // the user's own font. An empty name falls back to choice 0.
  const struct {
    std::string Font;
    int Size;
    int Choice;
  } cases[] = {
      {"", 12, 0},
      {"Fixedsys", 10, 0},
      {"Fixedsys", 14, kOwnFontChoice},
      {"細明體"_b5, 12, 1},
      {"標楷體"_b5, 12, 3},
      {"標楷體"_b5, 11, kOwnFontChoice},
      {"微軟正黑體"_b5, 11, 4},
      {"Arial", 10, kOwnFontChoice},
  };
  for (const auto& c : cases) EXPECT_EQ(StoredEditorFontChoice(c.Font, c.Size), c.Choice) << c.Font << c.Size;
  EXPECT_EQ(OwnEditorFontCaption({"Arial", 10}), "使用Arial,10"_b5);
}

}  // namespace
}  // namespace vyr
