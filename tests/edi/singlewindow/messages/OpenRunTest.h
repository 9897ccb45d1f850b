// A run on a test folder whose Entry and item body (F1 the item marks, then
// F2 ... F<columns>) are open for writing, and the lines it wrote.
#pragma once

#include <string>
#include <vector>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "edi/singlewindow/messages/DXWorkSet.h"
#include "platform/text/TextCodec.h"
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

  // The message lines written so far (UTF-8); the run's list is emptied.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (const std::string& line : run.XmlMessageLines) lines.push_back(Big5ToUtf8(line));
    run.XmlMessageLines.clear();
    return lines;
  }

  DXWorkSet run{""};
};

}  // namespace vyr::test
