// The program's main window.
#pragma once

#include <QMainWindow>

namespace vyr {

class TVYRFrm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TVYRFrm(QWidget* parent = nullptr);
};

}  // namespace vyr
