/*
 * Formats and reads back the lines of a field list, where the number at the head of the line
 * identifies the column, and builds the form's caption.
 */
#include "editors/bodytools/JumpFieldList.h"

#include <cstdio>
#include <exception>

#include "common/Global.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

std::string JumpFieldLine(const std::string& fieldName, const std::string& title) {
  const std::string digits = fieldName.size() > 1 ? fieldName.substr(1) : std::string();
  char number[16];
  // "F12" becomes " 12. " and the title. The fixed width matters: the number is read back from the
  // first three characters, which holds for numbers up to 999.
  std::snprintf(number, sizeof number, "%3d", TextToIntDef(digits, 0));
  return number + std::string(". ") + title;
}

int JumpFieldNumber(const std::string& line) { return TextToIntDef(Trim(line.substr(0, 3)), 0); }

std::string JumpFormLabel(int formNo) {
  std::string label = LocalizeWording("表單名稱："_b5);
  try {
    Table cb20("CB20", Global.WorkMainPath);
    cb20.SetOpenMode(OpenMode::ReadOnly);
    cb20.Open();
    if (!cb20.Locate("FormNo", {Variant(formNo)})) return label;
    label += cb20.FieldByName("FormDesc").AsString();
    // The length tested includes the caption but not the name, so the result may pass 36.
    if (label.size() < 36) label += "[" + cb20.FieldByName("FormName").AsString() + "]";
  } catch (const std::exception&) {
  }
  return label;
}

}  // namespace vyr
