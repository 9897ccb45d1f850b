// The two grids from which the batch dialogs pick a form: the printable
// forms of the loaded master form and, for a form that draws on a library,
// that library's printable sub-forms.
#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "print/dialogs/PrintableForms.h"
#include "print/dialogs/ui/FormPickingParts.h"

class QTableWidget;

namespace vyr {

class FormPickerGrids : public QWidget {
 public:
  FormPickerGrids(const QString& masterCaption, const QString& subCaption, QWidget* parent);
  ~FormPickerGrids() override;

  // Lists the forms and goes to the form WorkFormNo names.
  void LoadForms();
  // "form", or "form.subform" while the sub-form grid is the source; empty
  // without forms.
  std::string FormReference() const;
  bool SubFormIsSource() const { return CurrentSubForm() != nullptr; }
  // The form under the master cursor (nullptr: none).
  const PrintableForm* CurrentForm() const;
  // The sub-form under the sub-form cursor while that grid is the source
  // (nullptr: none).
  const PrintableForm* CurrentSubForm() const;
  // Stores the master form under the cursor as WorkFormNo and empties the
  // library work folder, as the dialog closes.
  void CloseForms();
  void SetSource(bool subForms);
  // Typing in a grid searches the form names.
  void SearchByKey(bool subGrid, char key);

  // Enter or a double-click in either grid.
  std::function<void()> Activated;

  QTableWidget *FormDBGrid, *SubFormDBGrid;

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;

  FormPickerState picker_;
};

}  // namespace vyr
