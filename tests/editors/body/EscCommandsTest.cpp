/*
 * Drives the mode that follows Esc, one character at a time, and compares the command, the counts
 * and the waiting state. Toggle switches the mode on or off and returns the new state; Character
 * collects digits until a letter or sign settles the command. Each case uses a fresh mode, so no
 * count carries over.
 */
#include "editors/body/EscCommands.h"

#include <gtest/gtest.h>

namespace vyr {
namespace {

// Characters typed after Esc: the command the last one asks for, its count
// and whether the mode still waits.
TEST(EscCommandsTest, CharactersAfterEsc) {
  struct Case {
    const char* typed;
    bool readOnly;
    const char* body;
    EscCommand command;
    // Without digits count is 1 but typedCount 0, so a caller can tell a default from a typed 1.
    // Three digits still wait; a fourth ends the mode with no command.
    int count, typedCount;
    bool pending;
  } cases[] = {
      {"+", false, "I", EscCommand::InsertRows, 1, 0, false},
      {"12+", false, "I", EscCommand::InsertRows, 12, 12, false},
      {"3j", false, "I", EscCommand::CopyLinesAbove, 3, 3, false},
      {"9999", false, "I", EscCommand::None, 1, 0, false},
      {"999", false, "I", EscCommand::None, 1, 0, true},
      {"u", false, "I", EscCommand::DeclQuantities, 1, 0, false},
      {"U", false, "T", EscCommand::DeclQuantities, 1, 0, false},
      {"u", false, "P", EscCommand::None, 1, 0, false},
      {"s", true, "I", EscCommand::None, 1, 0, true},
      {"a", true, "I", EscCommand::FirstRow, 1, 0, false},
      {"h", false, "I", EscCommand::HideColumn, 1, 0, false},
      {"5N", false, "I", EscCommand::GoToRow, 5, 5, false},
      {"\x1b", false, "I", EscCommand::None, 1, 0, true},
      {"?", false, "I", EscCommand::None, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EscPrefixMode mode;
    EXPECT_TRUE(mode.Toggle());
    EscKeyResult result;
    // Only the last character's result is kept; those of the digits before it are overwritten.
    for (const char* key = c.typed; *key != 0; ++key) result = mode.Character(*key, c.readOnly, c.body);
    EXPECT_EQ(result.Command, c.command);
    EXPECT_EQ(result.Count, c.count);
    EXPECT_EQ(result.TypedCount, c.typedCount);
    EXPECT_EQ(mode.Pending, c.pending);
  }
}

// A second Esc ends the mode and forgets the count; nothing runs without it.
TEST(EscCommandsTest, EscTogglesAndForgetsTheCount) {
  EscPrefixMode mode;
  EXPECT_EQ(mode.Character('+', false, "I").Command, EscCommand::None);
  mode.Toggle();
  mode.Character('4', false, "I");
  EXPECT_FALSE(mode.Toggle());
  EXPECT_EQ(mode.Count, 0);
  EXPECT_TRUE(mode.Toggle());
  // The 4 typed before the second Esc is gone, so the count is the default 1.
  EXPECT_EQ(mode.Character('+', false, "I").Count, 1);
}

}  // namespace
}  // namespace vyr
