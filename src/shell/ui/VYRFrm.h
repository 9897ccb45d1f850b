// The program's main window.
#pragma once

#include <QMainWindow>

namespace vyr {

class TVYRFrm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TVYRFrm(QWidget* parent = nullptr);

 protected:
  // The first activation brings the database up to date before anything
  // else runs; when that fails the program ends.
  void showEvent(QShowEvent* event) override;

 private:
  bool activated_ = false;
};

}  // namespace vyr
