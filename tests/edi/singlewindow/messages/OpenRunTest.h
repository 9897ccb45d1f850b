// A run on a test folder whose Entry and item body (F1 the item marks, then
// F2 ... F<columns>) are open for writing.
#pragma once

#include <string>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "edi/singlewindow/messages/DXWorkSet.h"
#include "support/TestServices.h"

namespace vyr::test {

class OpenRunTest : public ProgramTest {
 protected:
  void OpenRun(int columns, int width) {
    Global.WorkMainPath = Folder();
    Global.Roles.IV[0] = "F1";
    run.Folder = Folder();
    CreateEntry(Folder());
    TableDef def;
    def.Name = "Item";
    for (int i = 1; i <= columns; ++i) def.Field("F" + std::to_string(i), FieldKind::String, width);
    CreateWorkTable(Folder(), def);
    ASSERT_TRUE(OpenDXDataTables(run, DXBodyKind::Item, false));
  }

  DXWorkSet run{""};
};

}  // namespace vyr::test
