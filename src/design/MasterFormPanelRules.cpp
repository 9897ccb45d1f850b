/*
 * Turns the one-letter print modes of a form, a placed field and a placed entry into yes or no
 * answers for the editor's pages. The body mode picks the position boxes, and the field's own mode
 * adds the text or picture boxes independently.
 */
#include "design/MasterFormPanelRules.h"

namespace vyr {

namespace {

// The length test comes first: an empty code has no letter to look up, and "37" must not pass as
// "3". Case counts.
bool PanelCodeIsOneOf(const std::string& code, const char* codes) {
  return code.size() == 1 && std::string(codes).find(code[0]) != std::string::npos;
}

}  // namespace

bool IsDeclarationPrintMode(const std::string& bodyPrintMode) {
  return PanelCodeIsOneOf(bodyPrintMode, "379DEF");
}

FormFieldPanels BodyPanelRule(const std::string& bodyPrintMode, const std::string& fieldAttribute) {
  FormFieldPanels panels;
  const bool declaration = IsDeclarationPrintMode(bodyPrintMode);
  panels.PrintLines = declaration;
  if (declaration || bodyPrintMode == "2") {
    panels.LinesAndColumns = true;
  } else if (bodyPrintMode == "4") {
    panels.Part = true;
  } else if (PanelCodeIsOneOf(bodyPrintMode, "58A")) {
    panels.SingleVPos = true;
    panels.PrintHeight = bodyPrintMode == "8";
  }
  panels.FixedText = fieldAttribute == "F";
  panels.Picture = fieldAttribute == "G";
  return panels;
}

bool FormEntryMovesBehindBody(const std::string& attribute) {
  return PanelCodeIsOneOf(attribute, "AaPpQqRr");
}

}  // namespace vyr
