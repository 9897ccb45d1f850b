// The line-item editor opened and shown as the active window with the
// focus in its grid, so that the keys of its commands reach it.
#pragma once

#include <gtest/gtest.h>

#include <QTest>

#include "common/forms/ui/MKGrid.h"
#include "editors/body/ui/EditBodyFrm.h"

namespace vyr::test {

// The grid, or null (with a failure) when the editor cannot open.
inline TMKGrid* OpenActiveEditor(TEditBodyFrm& form) {
  if (!form.LoadLayoutTables()) {
    ADD_FAILURE() << "the editor's tables do not open";
    return nullptr;
  }
  form.show();
  form.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
  auto* grid = form.findChild<TMKGrid*>("DataMKGrid");
  grid->setFocus();
  return grid;
}

}  // namespace vyr::test
