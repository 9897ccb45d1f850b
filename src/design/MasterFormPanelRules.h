// Which boxes of the master-form editor's pages a row needs: the panels of a
// placed field by the form's body print mode and the field's print mode, and
// the shift behind the body of a placed entry.
#pragma once

#include <string>

namespace vyr {

// The declaration modes print the body the way customs forms lay it out.
bool IsDeclarationPrintMode(const std::string& bodyPrintMode);

struct FormFieldPanels {
  bool PrintLines = false;       // "報單欄位列印多行"
  bool LinesAndColumns = false;  // VLine and HField
  bool Part = false;             // "列印性質"
  bool SingleVPos = false;       // VPos of one item
  bool PrintHeight = false;      // with SingleVPos, in lines
  bool FixedText = false;        // FixField and Condition
  bool Picture = false;          // ImageWidth and ImageHeight
};

// The panels of the 欄位 page for a form of that body print mode and a field
// of that print mode (Attribute).
FormFieldPanels BodyPanelRule(const std::string& bodyPrintMode, const std::string& fieldAttribute);

// True for the print modes of a placed entry that move over-long text behind
// the body, the only ones that use its HOffset.
bool FormEntryMovesBehindBody(const std::string& attribute);

}  // namespace vyr
