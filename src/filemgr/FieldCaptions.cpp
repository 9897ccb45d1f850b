/*
 * Both lookups scan FieldTitleTable in order and compare names exactly, including case.
 */
#include "filemgr/FieldCaptions.h"

#include "common/text/Wording.h"

namespace vyr {

const TTitleName* FindFileMgrFieldCaption(const std::string& name) {
  const TTitleName* found = nullptr;
  // No early exit, so a later duplicate replaces an earlier one.
  for (const TTitleName& row : FieldTitleTable())
    if (name == row.Field) found = &row;
  return found;
}

std::string FileMgrFieldCaptionText(const std::string& name) {
  for (const TTitleName& row : FieldTitleTable())
    if (name == row.Field) return LocalizeWording(row.Caption);
  return name;
}

}  // namespace vyr
