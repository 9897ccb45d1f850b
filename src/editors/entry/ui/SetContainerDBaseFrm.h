// The settings window of the container import: the other system's table and
// the names of its fields.
#pragma once

#include <QDialog>

#include <map>
#include <string>

class QLineEdit;

namespace vyr {

class TSetContainerDBaseFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSetContainerDBaseFrm(QWidget* parent = nullptr);

 private:
  void DBasePathSBtnClick();
  void OKBtnClick();

  // The edits by the member of the settings they show ("DBase", "AppNo" ...).
  std::map<std::string, QLineEdit*> edits_;
};

}  // namespace vyr
