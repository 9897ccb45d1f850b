/*
 * Lays out the about box once in the constructor and fills in what can change each time it is
 * shown. FormShow takes the version date, database line and logo from AboutInfo and
 * ProductPictures, so changes to Global or ProgramFile appear at the next showing. A mouse press
 * on the product panel or the agent panel arrives through eventFilter and swaps one for the other.
 */
#include "shell/about/ui/AboutFrm.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/files/ReadWriteLog.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "shell/about/AboutInfo.h"
#include "shell/about/ui/ProductPictures.h"

namespace vyr {

namespace {

// Sets the background through the palette. Without autoFillBackground a child widget would let its
// parent's background show through.
void Paint(QWidget* widget, int colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, PlatformColour(colour));
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

QLabel* IconLabel(QWidget* parent, const char* name) {
  auto* icon = new QLabel(parent);
  icon->setObjectName(name);
  icon->setFixedSize(32, 32);
  return icon;
}

}  // namespace

// Builds every widget, then installs the event filters, then prepares and colours the form. The
// caption, database line and logo stay unset until FormShow, which lets a caller set ProgramFile
// after construction.
TAboutFrm::TAboutFrm(QWidget* owner) : QDialog(owner), ProgramFile(ExecutableFile()) {
  setObjectName("AboutFrm");
  resize(612, 493);

  auto* layout = new QVBoxLayout(this);
  logoPanel_ = new QFrame(this);
  logoPanel_->setObjectName("LogoPanel");
  auto* logoLayout = new QHBoxLayout(logoPanel_);
  logoImage_ = new QLabel(logoPanel_);
  logoImage_->setObjectName("LogoImage");
  logoImage_->setFixedSize(533, 401);
  logoImage_->setAlignment(Qt::AlignCenter);
  logoImage_->setScaledContents(true);
  logoLayout->addWidget(logoImage_, 0, Qt::AlignCenter);
  layout->addWidget(logoPanel_);

  auto* infoRow = new QHBoxLayout;
  bigPanel_ = new QFrame(this);
  bigPanel_->setObjectName("BigPanel");
  auto* bigLayout = new QHBoxLayout(bigPanel_);
  vyrIcon_ = IconLabel(bigPanel_, "VYRIcon");
  vyrIcon_->setPixmap(ProgramIconPixmap());
  // vyrIcon_ is in this list too, so FormShow can hide the whole list and then show the one icon
  // it wants.
  productIcons_ = {vyrIcon_, IconLabel(bigPanel_, "JRWIcon")};
  for (QLabel* icon : productIcons_) bigLayout->addWidget(icon);
  auto* lines = new QVBoxLayout;
  const std::string title = Global.ProductTitle.empty() ? std::string("VYR") : Global.ProductTitle;
  for (const QString& text : {QtFromBig5(title), Caption("報關作業系統"),
                              Caption("版本 ") + QString(VYR_VERSION), Caption("Linux 版")}) {
    auto* line = new QLabel(text, bigPanel_);
    // The count is taken before the label is added, so the four labels are named InfoLabel1 to
    // InfoLabel4.
    line->setObjectName(QString("InfoLabel%1").arg(lines->count() + 1));
    lines->addWidget(line);
  }
  databaseLine_ = new QLabel(bigPanel_);
  databaseLine_->setObjectName("DatabaseLabel");
  lines->addWidget(databaseLine_);
  bigLayout->addLayout(lines, 1);
  infoRow->addWidget(bigPanel_, 1);

  agentPanel_ = new QFrame(this);
  agentPanel_->setObjectName("AgentPanel");
  auto* agentLayout = new QHBoxLayout(agentPanel_);
  smallImage_ = IconLabel(agentPanel_, "SmallImage");
  agentLayout->addWidget(smallImage_);
  auto* agentLine = new QLabel(Caption("本系統由經銷商提供服務"), agentPanel_);
  agentLine->setObjectName("AgentLabel");
  agentLayout->addWidget(agentLine, 1);
  // Starts hidden because it shares the row with bigPanel_, and only one of the two is visible at
  // a time.
  agentPanel_->hide();
  infoRow->addWidget(agentPanel_, 1);

  auto* okPanel = new QFrame(this);
  okPanel->setObjectName("OKPanel");
  auto* okLayout = new QHBoxLayout(okPanel);
  auto* okButton = new QPushButton(Caption("離 開"), okPanel);
  okButton->setObjectName("OKSBtn");
  // Buttons in a QDialog are auto-default unless told otherwise; turned off, Enter does not press
  // this one and close the box.
  okButton->setAutoDefault(false);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  okLayout->addWidget(okButton);
  infoRow->addWidget(okPanel);
  layout->addLayout(infoRow);

  // The labels cover much of their panels, so each child is watched as well as the panel itself.
  // This has to follow the creation of the children: a label added later would not be watched.
  for (QWidget* panel : {bigPanel_, agentPanel_}) {
    panel->installEventFilter(this);
    for (QWidget* child : panel->findChildren<QWidget*>()) child->installEventFilter(this);
  }

  PrepareForm(this, false);
  Paint(this, Global.SysBackColor);
  Paint(logoPanel_, Global.SysPanelColor);
  Paint(okPanel, Global.SysPanelColor);
}

void TAboutFrm::showEvent(QShowEvent* event) {
  // Runs on every show event, including the one Qt sends when a minimised window is restored, so
  // FormShow must stand being repeated.
  FormShow();
  QDialog::showEvent(event);
}

void TAboutFrm::FormShow() {
  const std::string date = AboutVersionDate(ProgramFileStamp(ProgramFile), ProgramVersionDate());
  setWindowTitle(QtFromBig5(AboutCaption(Global.ProductTitle, Global.DatabaseMode == 1, date)));
  databaseLine_->setText(QtFromBig5(AboutDatabaseLine()));
  // Hiding all first leaves vyrIcon_ as the one visible icon, whatever was shown before.
  for (QLabel* icon : productIcons_) icon->hide();
  vyrIcon_->show();
  smallImage_->setPixmap(vyrIcon_->pixmap());
  LoadPictureInto(logoImage_, AboutLogoFile(Global.ProgramPath, Global.LogoName));
}

// Alt+X closes the box like the button does. The modifiers must be exactly Alt, so Alt+Shift+X
// goes on to QDialog, as does Escape, which rejects the dialog.
void TAboutFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_X && event->modifiers() == Qt::AltModifier) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Finds the panel a press belongs to by ancestry, so a press on a label counts as one on its
// panel. Returning true consumes the press; all other events go to QDialog.
bool TAboutFrm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == bigPanel_ || bigPanel_->isAncestorOf(widget)) {
      BigPanelClick();
      return true;
    }
    if (widget == agentPanel_ || agentPanel_->isAncestorOf(widget)) {
      AgentPanelClick();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TAboutFrm::BigPanelClick() {
  bigPanel_->hide();
  agentPanel_->show();
}

void TAboutFrm::AgentPanelClick() {
  agentPanel_->hide();
  bigPanel_->show();
}

}  // namespace vyr
