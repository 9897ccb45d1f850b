// TCustomProjectNoFrm ("Kestrane之客戶案號"): the seven header entries of one
// customer's case in one dialog.
#pragma once

#include <QDialog>

#include <array>
#include <string>

#include "editors/entry/dialogs/EditorTools.h"

class QLineEdit;
class QPlainTextEdit;

namespace vyr {

class DataSet;

class TCustomProjectNoFrm : public QDialog {
 public:
  // entry: the open data file's Entry, read now and written on OK.
  TCustomProjectNoFrm(DataSet& entry, QWidget* parent = nullptr);

  // OK: every box written back to its entry, a changed case number also
  // into the registry; the caller shows the entries again.
  void OKBtnClick();

 private:
  DataSet& entry_;
  std::string caseNumberRead_;
  std::array<QLineEdit*, kCaseNumberEntries.size()> edits_{};
  QPlainTextEdit* descriptionMemo_ = nullptr;
};

}  // namespace vyr
