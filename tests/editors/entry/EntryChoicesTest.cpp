#include "editors/entry/EntryChoices.h"

#include <gtest/gtest.h>

#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

TEST(EntryChoicesTest, TheEntryListTakesTheFormsHeightLessItsSteps) {
  for (const auto& [form, top] :
       {std::pair{300, 176}, {301, 145}, {500, 344}, {501, 249}, {600, 348}, {601, 317}})
    EXPECT_EQ(RightTopPanelHeight(form), top) << form;
}

class EntryChoiceDialogTest : public test::ProgramTest {};

TEST_F(EntryChoiceDialogTest, OkDecidesBetweenListJumpAndSearch) {
  using D = EntryChoiceDialog;
  struct Case {
    D Dialog;
    std::string Jump, Search;
    bool Next;
    int StartCode;
    bool Closes;
    int Code;
    std::string Text;
  };
  const Case cases[] = {
      // A jump text wins over a search text unless "search next" is ticked.
      {D::SortAndSearch, "12", "ABC", false, 4, true, 4, "12"},
      {D::SortAndSearch, "12", "ABC", true, 4, true, -2, "ABC"},
      {D::SortAndSearch, "", "ABC", false, 4, true, -1, "ABC"},
      // "Search next" closes even without a text.
      {D::SortAndSearch, "", "", true, 4, true, -2, ""},
      {D::SearchData, "", "", true, 4, true, -2, ""},
      // Nothing typed: the combined and the search dialog stay open.
      {D::SortAndSearch, "  ", " ", false, 4, false, 4, ""},
      {D::SearchData, "", "", false, 4, false, 4, ""},
      // The list dialog keeps the code its buttons chose, a jump at start.
      {D::Switch, "", "", false, 4, true, 4, ""},
      {D::Switch, "", "", false, 2, true, 2, ""},
      {D::Switch, "貨主"_b5, "", false, 2, true, 4, "貨主"_b5},
  };
  for (const Case& c : cases) {
    const std::size_t shown = ui->Messages().size();
    EntryChoice choice{c.StartCode, {}};
    EXPECT_EQ(DecideEntryChoiceOk(c.Dialog, c.Jump, c.Search, c.Next, choice), c.Closes)
        << c.Jump << c.Search;
    EXPECT_EQ(choice.Code, c.Code) << c.Jump << "|" << c.Search;
    EXPECT_EQ(choice.Text, c.Text);
    EXPECT_EQ(ui->Messages().size(), shown + (c.Closes ? 0u : 1u));
  }
}

}  // namespace
}  // namespace vyr
