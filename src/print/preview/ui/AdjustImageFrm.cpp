/*
 * Changes the file and size of one picture on the preview's page. Typed sizes, step buttons and a
 * new file all end in SetSize, which writes to the page, refreshes the edits and tells the
 * preview, so a change takes effect at once and does not wait for OK. startWidth_ and startHeight_
 * are the base for proportional sizing and for the restore button, and are read anew after a new
 * file is loaded. currentFile_ is the last name that loaded, to which the edit returns after a
 * failure.
 */
#include "print/preview/ui/AdjustImageFrm.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/printing/render/PictureImages.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "print/preview/PreviewEditing.h"
#include "print/preview/ui/AdjustViewForm.h"
#include "print/printing/ui/PrintDlgForm.h"

namespace vyr {

using namespace vyr::literals;

namespace {

QLineEdit* NamedEdit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

QToolButton* StepButton(const char* name, const QString& text, const QString& hint, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(text);
  button->setToolTip(hint);
  return button;
}

// The page's file names are Big5, so a typed name has to be converted before it is compared or
// stored.
std::string Big5Text(const QLineEdit* edit) { return Utf8ToBig5(edit->text().toStdString()); }

}  // namespace

// Each entry is a description and its pattern, parted by "|". The two literals are joined before
// the _b5 suffix applies, so it covers the whole filter.
std::string PreviewPictureFilter() {
  return "Bitmaps (*.bmp)|*.bmp|Jpg [*.jpg]|*.jpg|Tiff [*.tif]|*.tif|"
         "所有圖檔 [*.bmp;*.jpg;*.tif]|*.bmp;*.jpg;*.tif"_b5;
}

// The slot is kept, not a pointer to the picture. Each use looks the picture up in the page again,
// which still works when the Pictures vector moves its elements. The index is not checked, so it
// must be valid from the start.
TAdjustImageFrm::TAdjustImageFrm(TAdjustViewForm& preview, int slot)
    : QDialog(&preview), preview_(preview), slot_(slot) {
  setObjectName(QStringLiteral("AdjustImageFrm"));
  setWindowTitle(QStringLiteral("變更圖檔"));
  // Not modal, so the preview still takes input while the form is open; slot_ must go on naming
  // the same picture meanwhile.
  setModal(false);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("圖檔"), this), 0, 0);
  PictureEdit = NamedEdit("PictureEdit", this);
  grid->addWidget(PictureEdit, 0, 1, 1, 4);
  auto* file = StepButton("PictureSBtn", QStringLiteral("..."), QStringLiteral("圖檔"), this);
  grid->addWidget(file, 0, 5);
  AdjustCBox = new QCheckBox(QStringLiteral("等比例調整大小"), this);
  AdjustCBox->setObjectName(QStringLiteral("AdjustCBox"));
  AdjustCBox->setChecked(true);
  grid->addWidget(AdjustCBox, 1, 0, 1, 3);
  WidthEdit = NamedEdit("WidthEdit", this);
  HeightEdit = NamedEdit("HeightEdit", this);
  WSizeEdit = NamedEdit("WSizeEdit", this);
  HSizeEdit = NamedEdit("HSizeEdit", this);
  // The step fields only start at 10. Their text is read at each click on a step button, so the
  // user may change it.
  WSizeEdit->setText(QStringLiteral("10"));
  HSizeEdit->setText(QStringLiteral("10"));
  WSizeEdit->setToolTip(QStringLiteral(" 微量調整的值"));
  HSizeEdit->setToolTip(QStringLiteral(" 微量調整的值"));
  OrgWidthLabel = new QLabel(this);
  OrgWidthLabel->setObjectName(QStringLiteral("OrgWidthLabel"));
  OrgHeightLabel = new QLabel(this);
  OrgHeightLabel->setObjectName(QStringLiteral("OrgHeightLabel"));
  grid->addWidget(new QLabel(QStringLiteral("寬度"), this), 2, 0);
  grid->addWidget(WidthEdit, 2, 1);
  auto* smallWidth =
      StepButton("SmallWidthSBtn", QStringLiteral("<<"), QStringLiteral(" 微量減小寬度"), this);
  auto* largeWidth = StepButton("LargeWidth", QStringLiteral(">>"), QStringLiteral(" 微量增大寬度"), this);
  grid->addWidget(smallWidth, 2, 2);
  grid->addWidget(WSizeEdit, 2, 3);
  grid->addWidget(largeWidth, 2, 4);
  grid->addWidget(new QLabel(QStringLiteral("原寬度"), this), 2, 5);
  grid->addWidget(OrgWidthLabel, 2, 6);
  grid->addWidget(new QLabel(QStringLiteral("高度"), this), 3, 0);
  grid->addWidget(HeightEdit, 3, 1);
  auto* smallHeight =
      StepButton("SmallHeightSBtn", QStringLiteral("<<"), QStringLiteral(" 微量減小高度"), this);
  auto* largeHeight =
      StepButton("LargeHeightSBtn", QStringLiteral(">>"), QStringLiteral(" 微量增大高度"), this);
  grid->addWidget(smallHeight, 3, 2);
  grid->addWidget(HSizeEdit, 3, 3);
  grid->addWidget(largeHeight, 3, 4);
  grid->addWidget(new QLabel(QStringLiteral("原高度"), this), 3, 5);
  grid->addWidget(OrgHeightLabel, 3, 6);
  ErrorPanel = new QLabel(QStringLiteral("圖檔不存在！"), this);
  ErrorPanel->setObjectName(QStringLiteral("ErrorPanel"));
  ErrorPanel->setStyleSheet(QStringLiteral("color: white; background: red;"));
  ErrorPanel->hide();
  grid->addWidget(ErrorPanel, 4, 0, 1, 3);
  auto* original = NamedButton("OrgSizeBtn", QStringLiteral("復 原"), this);
  original->setToolTip(QStringLiteral("回復至原來圖檔的大小"));
  auto* close = NamedButton("CloseBtn", QStringLiteral("確 定(&O)"), this);
  auto* cancel = NamedButton("CancelBtn", QStringLiteral("取 消(&X)"), this);
  grid->addWidget(original, 5, 0);
  grid->addWidget(close, 5, 4);
  grid->addWidget(cancel, 5, 5);

  // A size edit applies its text only when the user changed it since
  // entering the edit.
  for (QLineEdit* edit : {WidthEdit, HeightEdit}) edit->installEventFilter(this);
  // editingFinished comes on Enter and again on leaving the edit. Noting the text after applying
  // it makes the second signal find no change, so the size is not applied twice.
  connect(WidthEdit, &QLineEdit::editingFinished, this, [this] {
    if (WidthEdit->text() != enteredText_) ApplyWidthEdit();
    enteredText_ = WidthEdit->text();
  });
  connect(HeightEdit, &QLineEdit::editingFinished, this, [this] {
    if (HeightEdit->text() != enteredText_) ApplyHeightEdit();
    enteredText_ = HeightEdit->text();
  });
  connect(smallWidth, &QToolButton::clicked, this, [this] { StepWidth(false); });
  connect(largeWidth, &QToolButton::clicked, this, [this] { StepWidth(true); });
  connect(smallHeight, &QToolButton::clicked, this, [this] { StepHeight(false); });
  connect(largeHeight, &QToolButton::clicked, this, [this] { StepHeight(true); });
  connect(original, &QPushButton::clicked, this, [this] { OrgSizeBtnClick(); });
  // OK only hides the form, as sizes and files go to the page when they are entered.
  connect(close, &QPushButton::clicked, this, &QDialog::hide);
  connect(cancel, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  // Leaving the edit with the name unchanged must not load the picture again, since loading also
  // sets the size to the file's own.
  connect(PictureEdit, &QLineEdit::editingFinished, this, [this] {
    if (Big5Text(PictureEdit) != currentFile_) ReplacePictureFile(Big5Text(PictureEdit));
  });
  connect(file, &QToolButton::clicked, this, [this] { PictureSBtnClick(); });
  // A QLabel has no clicked signal, so a press on the error panel is caught in eventFilter.
  ErrorPanel->installEventFilter(this);
  // Both begin as the name on the page; startFile_ then stays, while currentFile_ follows each
  // file that loads.
  startFile_ = currentFile_ = preview_.Page().Pictures[slot_].FileName;
  PictureEdit->setText(QtFromBig5(currentFile_));
  ReadStartSize();
  PrepareForm(this);
}

void TAdjustImageFrm::PictureSBtnClick() {
  // The file dialog starts in the folder of the picture named, else in the
  // program's image folder.
  OpenDialogRequest request;
  request.Title = "變更圖檔"_b5;
  request.Filter = PreviewPictureFilter();
  const std::string named = Trim(Big5Text(PictureEdit));
  request.InitialFolder = FolderOfPath(named).empty() ? Global.UserImagePath : FolderOfPath(named);
  request.FileName = NameOfPath(named);
  request.FileMustExist = true;
  // The form stays on top of other windows and could cover the file dialog, so it is hidden until
  // that dialog is done.
  hide();
  const std::string chosen = ShowOpenDialog(request).Path;
  // An empty path means that no file was chosen, and the picture stays. Setting the edit's text
  // from code does not raise editingFinished, so the replacement is called directly.
  if (!chosen.empty()) {
    PictureEdit->setText(QtFromBig5(chosen));
    ReplacePictureFile(chosen);
  }
  show();
}

bool TAdjustImageFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ErrorPanel && event->type() == QEvent::MouseButtonPress) {
    ErrorPanel->hide();
    return true;
  }
  // The focus event is only observed and still passed on, as the edit needs it. One enteredText_
  // serves both edits, because the edit being left makes its comparison before the one entered
  // overwrites the text.
  if ((watched == WidthEdit || watched == HeightEdit) && event->type() == QEvent::FocusIn)
    enteredText_ = static_cast<QLineEdit*>(watched)->text();
  return QDialog::eventFilter(watched, event);
}

// Takes the size now on the page as the starting one, so a new size must be on the page before
// this is called.
void TAdjustImageFrm::ReadStartSize() {
  const PagePicture& picture = preview_.Page().Pictures[slot_];
  startWidth_ = picture.Width;
  startHeight_ = picture.Height;
  OrgWidthLabel->setText(QString::number(startWidth_));
  OrgHeightLabel->setText(QString::number(startHeight_));
  WidthEdit->setText(QString::number(startWidth_));
  HeightEdit->setText(QString::number(startHeight_));
}

// The page is written before PictureChanged, so the preview finds the new size there. Setting the
// edits' text does not raise editingFinished, so this does not lead back into itself.
void TAdjustImageFrm::SetSize(int width, int height) {
  PagePicture& picture = preview_.Page().Pictures[slot_];
  picture.Width = width;
  picture.Height = height;
  WidthEdit->setText(QString::number(width));
  HeightEdit->setText(QString::number(height));
  preview_.PictureChanged();
}

void TAdjustImageFrm::ApplyWidthEdit() {
  bool number = false;
  const int width = WidthEdit->text().trimmed().toInt(&number);
  // A text that is not a whole number, or is zero or negative, changes nothing and stays in the
  // edit.
  if (!number || width <= 0) return;
  // The proportion comes from the starting size, not the present one, so rounding does not pile up
  // over repeated changes. A negative height keeps the present one: with the box off, a picture of
  // 200 by 100 given width 300 becomes 300 by 100.
  const int height = AdjustCBox->isChecked() ? KeepAspect(width, startWidth_, startHeight_) : -1;
  SetSize(width, height >= 0 ? height : preview_.Page().Pictures[slot_].Height);
}

void TAdjustImageFrm::ApplyHeightEdit() {
  bool number = false;
  const int height = HeightEdit->text().trimmed().toInt(&number);
  if (!number || height <= 0) return;
  // The starting sizes are passed the other way round here, height first, as the height is given
  // and the width is sought.
  const int width = AdjustCBox->isChecked() ? KeepAspect(height, startHeight_, startWidth_) : -1;
  SetSize(width >= 0 ? width : preview_.Page().Pictures[slot_].Width, height);
}

void TAdjustImageFrm::StepWidth(bool larger) {
  const int width = StepPictureSize(Big5Text(WidthEdit), Big5Text(WSizeEdit), larger);
  if (width <= 0) return;
  // ApplyWidthEdit reads the edit and takes no argument, so the stepped value has to be put there
  // first.
  WidthEdit->setText(QString::number(width));
  ApplyWidthEdit();
}

void TAdjustImageFrm::StepHeight(bool larger) {
  const int height = StepPictureSize(Big5Text(HeightEdit), Big5Text(HSizeEdit), larger);
  if (height <= 0) return;
  // Going through the edit gives a stepped height the same check and the same proportional width
  // as a typed one.
  HeightEdit->setText(QString::number(height));
  ApplyHeightEdit();
}

// This is the size the picture had when the form was made or, after a new file, that file's pixel
// size.
void TAdjustImageFrm::OrgSizeBtnClick() { SetSize(startWidth_, startHeight_); }

bool TAdjustImageFrm::ReplacePictureFile(const std::string& fileName) {
  QImage image;
  // The name is trimmed only for the empty test and is loaded as given. On failure the page stays
  // untouched and the edit goes back to the last name that loaded.
  if (Trim(fileName).empty() || !LoadImageFile(image, fileName, false) || image.isNull()) {
    ErrorPanel->show();
    PictureEdit->setText(QtFromBig5(currentFile_));
    return false;
  }
  PagePicture& picture = preview_.Page().Pictures[slot_];
  picture.FileName = fileName;
  currentFile_ = fileName;
  ErrorPanel->hide();
  // The new picture at its own pixel size, which becomes the starting size.
  SetSize(image.width(), image.height());
  // Has to follow SetSize, since it reads the size back from the page: an image of 640 by 480
  // gives 640 and 480 as the new start. In the other order the old picture's size would remain the
  // base for proportions.
  ReadStartSize();
  return true;
}

void TAdjustImageFrm::CancelBtnClick() {
  if (currentFile_ != startFile_) ReplacePictureFile(startFile_);
  SetSize(startWidth_, startHeight_);
  hide();
}

}  // namespace vyr
