/*
 * Checks that the update form shows one row for each item of the choices it is given, and that
 * ReadTicks writes the ticks back into that same object, which must therefore outlive the form.
 */
#include "shell/update/ui/SelectDownloadFileFrm.h"

#include <gtest/gtest.h>

#include <QListWidget>

#include "support/TestServices.h"

namespace vyr {
namespace {

class SelectDownloadFileFrmTest : public test::ProgramTest {};

TEST_F(SelectDownloadFileFrmTest, TicksFollowTheListAndComeBackAfterOk) {
  UpdateChoices choices;
  choices.Items.resize(3);
  choices.Items[0].NeedsUpdate = true;
  choices.Items[0].Selectable = true;
  choices.Items[1].Selectable = true;
  choices.Items[2].NeedsUpdate = false;  // cannot be installed: greyed out
  TSelectDownloadFileFrm form(choices, "host");
  QListWidget* list = form.CheckLBox();
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
  EXPECT_FALSE(list->item(2)->flags() & Qt::ItemIsEnabled);

  list->item(1)->setCheckState(Qt::Checked);
  // Item 0 started as needing the update, so the false expected below can only come from the ticks
  // being written back.
  list->item(0)->setCheckState(Qt::Unchecked);
  form.ReadTicks();
  EXPECT_FALSE(choices.Items[0].NeedsUpdate);
  EXPECT_TRUE(choices.Items[1].NeedsUpdate);
}

}  // namespace
}  // namespace vyr
