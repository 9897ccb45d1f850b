// The in-place editor of the editors' data grid: a line edit whose text,
// caret and selection are read and set as Big5 bytes, so that the grid's
// editing rules work on the bytes the field stores.
#pragma once

#include <QLineEdit>

#include <string>

#include "common/forms/GridEditing.h"

namespace vyr {

class TMKGridEditor : public QLineEdit {
  Q_OBJECT

 public:
  explicit TMKGridEditor(QWidget* parent = nullptr);

  std::string Big5Text() const;
  // Caret and selection in bytes of the Big5 text.
  CellEdit State() const;
  void SetState(const CellEdit& edit);
  void SetBig5Text(const std::string& text);
  // Selects the bytes from start (a character boundary) on.
  void SelectBytes(std::size_t start, std::size_t length);
};

}  // namespace vyr
