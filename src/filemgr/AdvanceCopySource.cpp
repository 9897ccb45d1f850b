/*
 * Turns the current row of the registry into a full ".DBD" path. It checks in order that a data
 * file is open, that the row names a file and that this file exists; the first check to fail warns
 * and yields an empty string.
 */
#include "filemgr/AdvanceCopySource.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "platform/db/DataSet.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

std::string AdvanceCopySourceOfRow(DataSet& rows) {
  if (Global.OpenDataPath.empty()) {
    ShowMessageBox("必須先載入檔案才可執行 !"_b5, mtWarning, mbOK);
    return {};
  }
  // A closed or empty dataset counts as no name, so no field is read from it.
  const std::string name =
      rows.Active() && !rows.IsEmpty() ? Trim(rows.FieldByName("FileName").AsString()) : "";
  if (name.empty()) {
    ShowMessageBox("必須先選取檔案才可執行 !"_b5, mtWarning, mbOK);
    return {};
  }
  const std::string path = AddPathBackslash(Trim(rows.FieldByName("FilePath").AsString())) + name + ".DBD";
  if (!LocalFileExists(path)) {
    ShowMessageBox("[" + path + "] 檔案不存在 !"_b5, mtWarning, mbOK);
    return {};
  }
  return path;
}

}  // namespace vyr
