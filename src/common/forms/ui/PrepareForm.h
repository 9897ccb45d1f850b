// Prepares a form before it is shown: the user's colour scheme, the display
// font, the text Booleans of bound check boxes in the shared mode, the
// mainland wording, and for report forms the stored report layouts.
#pragma once

class QWidget;

namespace vyr {

struct Report;

// A form that prints through the report engine hands its report to
// PrepareForm, which prepares it with the form (title, stored layouts of
// table RepSpec under the form's objectName, fonts and wording).
class ReportFormHost {
 public:
  virtual ~ReportFormHost() = default;
  virtual Report& FormReport() = 0;
};

// Nearly every form passes all three switches on; forms that colour
// themselves pass colourise off. A check box bound to a data field carries
// the dynamic property "DataField"; in the shared mode it gets the
// properties "ValueChecked" = "True;T" and "ValueUnchecked" = "False;F".
void PrepareForm(QWidget* form, bool colourise = true, bool colourPanels = true, bool setFonts = true);
// The same for a part of a prepared form made after it (the part and what
// it holds), as PrepareForm would have prepared it with the form.
void PrepareFormPart(QWidget* part, bool colourise = true, bool colourPanels = true, bool setFonts = true);

// Paints a hint or wait panel in the hint colour of the settings
// (SysHintColor).
void PaintHintPanel(QWidget* panel);

// Prepares, when it is first shown, each form of the program (a dialog or
// main window whose class is one of the program's T... forms) that its
// constructor did not prepare, with every switch on; colours and fonts the
// form gave its controls itself stay. Installed once on the application.
void InstallFormPreparation();
// True once the window was prepared, by its constructor or when first shown.
bool IsPreparedForm(const QWidget* window);

}  // namespace vyr
