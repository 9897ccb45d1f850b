/*
 * Shows the start-up logo on a frameless form. ShowSplashForm builds it, takes the application
 * icon from its hidden label, loads the logo, centres the form and hands it to the caller, whose
 * unique_ptr ends it.
 */
#include "shell/about/ui/FormSplash.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "common/Global.h"
#include "shell/about/AboutInfo.h"
#include "shell/about/ui/ProductPictures.h"

namespace vyr {

namespace {

// A dark green.
constexpr int kSplashColour = 3565110;

}  // namespace

TFormSplash::TFormSplash(QWidget* owner) : QDialog(owner, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("FormSplash");
  resize(533, 401);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, PlatformColour(kSplashColour));
  setPalette(palette);
  setAutoFillBackground(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  imageBox_ = new QLabel(this);
  imageBox_->setObjectName("ImageBox");
  imageBox_->setAlignment(Qt::AlignCenter);
  layout->addWidget(imageBox_);
  vyrImage_ = new QLabel(this);
  vyrImage_->setObjectName("VYRImage");
  vyrImage_->setFixedSize(32, 32);
  vyrImage_->setPixmap(ProgramIconPixmap());
  // Never shown here; the label only carries the icon pixmap that ShowSplashForm reads.
  vyrImage_->hide();
}

std::unique_ptr<TFormSplash> ShowSplashForm() {
  auto splash = std::make_unique<TFormSplash>();
  QApplication::setWindowIcon(QIcon(splash->VYRImage()->pixmap()));
  LoadPictureInto(splash->ImageBox(), AboutLogoFile(Global.ProgramPath, Global.LogoName));
  // On a 1920 x 1040 area at 0,0 the 533 x 401 form moves to 693,319.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    splash->move(screen->availableGeometry().center() - splash->rect().center());
  splash->show();
  // Lets the form be painted now, before the caller goes on with work that handles no events.
  QApplication::processEvents();
  return splash;
}

}  // namespace vyr
