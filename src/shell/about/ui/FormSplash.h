// The splash form the program start shows while the main window is created.
#pragma once

#include <QDialog>

#include <memory>

class QLabel;

namespace vyr {

class TFormSplash : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSplash(QWidget* owner = nullptr);

  QLabel* ImageBox() const { return imageBox_; }
  QLabel* VYRImage() const { return vyrImage_; }

 private:
  QLabel* imageBox_ = nullptr;
  QLabel* vyrImage_ = nullptr;
};

// The program start's use of the splash form: the application icon from
// VYRImage, the logo (AboutLogoFile) in ImageBox, shown until the caller
// frees it once the main window exists.
std::unique_ptr<TFormSplash> ShowSplashForm();

}  // namespace vyr
