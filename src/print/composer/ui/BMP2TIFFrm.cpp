/*
 * Converts a folder of pictures in the chosen direction and lists the folders and files as the run
 * reaches them. The run stays inside OkBtnClick on the GUI thread, so its callbacks let waiting
 * events through themselves; that is how a click on the abort button sets aborted_, which Stop
 * then reports. Meanwhile the stacked layout shows the abort button in place of the other two.
 */
#include "print/composer/ui/BMP2TIFFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "print/composer/PictureFolderConversion.h"
#include "print/composer/render/QtBmpPictures.h"

namespace vyr {

using namespace literals;

TBMP2TIFFrm::TBMP2TIFFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TBMP2TIFFrm");
  setWindowTitle(Caption("轉換黑白 BMP圖檔成 TIF 圖檔"));
  resize(560, 460);
  auto* layout = new QVBoxLayout(this);
  auto* source = new QHBoxLayout;
  source->addWidget(new QLabel(Caption("來源圖庫資料夾"), this));
  UserImagePathEdit = new QLineEdit(this);
  UserImagePathEdit->setObjectName("UserImagePathEdit");
  source->addWidget(UserImagePathEdit, 1);
  ImagePathSBtn = new QToolButton(this);
  ImagePathSBtn->setObjectName("ImagePathSBtn");
  ImagePathSBtn->setText(QStringLiteral("..."));
  ImagePathSBtn->setToolTip(Caption("選擇圖庫資料夾"));
  source->addWidget(ImagePathSBtn);
  layout->addLayout(source);

  // The two radio buttons exclude each other because they share the dialog as parent; Qt needs no
  // button group for that.
  auto* choices = new QHBoxLayout;
  BMP2TIFRBtn = new QRadioButton(Caption("BMP 至 TIF"), this);
  BMP2TIFRBtn->setObjectName("BMP2TIFRBtn");
  BMP2TIFRBtn->setToolTip(Caption("轉換 BMP 圖檔至 TIF 圖檔"));
  BMP2TIFRBtn->setChecked(true);
  TIF2BMPRBtn = new QRadioButton(Caption("TIF 至 BMP"), this);
  TIF2BMPRBtn->setObjectName("TIF2BMPRBtn");
  TIF2BMPRBtn->setToolTip(Caption("轉換 TIF 圖檔至 BMP 圖檔"));
  IncludeSubdirCBox = new QCheckBox(Caption("包含所有子資料夾"), this);
  IncludeSubdirCBox->setObjectName("IncludeSubdirCBox");
  IncludeSubdirCBox->setChecked(true);
  // Starts unticked, so the source pictures are kept unless the user asks for their deletion.
  DeleteBMPCBox = new QCheckBox(Caption("刪除轉換完成的原始圖檔"), this);
  DeleteBMPCBox->setObjectName("DeleteBMPCBox");
  for (QWidget* choice :
       std::initializer_list<QWidget*>{BMP2TIFRBtn, TIF2BMPRBtn, IncludeSubdirCBox, DeleteBMPCBox})
    choices->addWidget(choice);
  layout->addLayout(choices);

  DirMemo = new QPlainTextEdit(this);
  DirMemo->setObjectName("DirMemo");
  DirMemo->setReadOnly(true);
  FileMemo = new QPlainTextEdit(this);
  FileMemo->setObjectName("FileMemo");
  FileMemo->setReadOnly(true);
  layout->addWidget(DirMemo, 1);
  layout->addWidget(FileMemo, 2);

  // The abort button lies over the two others while converting.
  auto* buttons = new QWidget(this);
  auto* pair = new QHBoxLayout(buttons);
  pair->setContentsMargins(0, 0, 0, 0);
  OkBtn = CaptionButton(this, "OkBtn", "確 定 (&O)");
  Button2 = CaptionButton(this, "Button2", "離 開 (&X)");
  pair->addStretch(1);
  pair->addWidget(OkBtn);
  pair->addWidget(Button2);
  AbortBtn = CaptionButton(this, "AbortBtn", "中     止");
  // The first widget added becomes the visible page. OkBtnClick returns to the pair by index 0, so
  // the pair must stay first.
  buttonStack_ = new QStackedLayout;
  buttonStack_->addWidget(buttons);
  buttonStack_->addWidget(AbortBtn);
  layout->addLayout(buttonStack_);

  connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(AbortBtn, &QPushButton::clicked, this, [this] { AbortBtnClick(); });
  connect(ImagePathSBtn, &QToolButton::clicked, this, [this] { ImagePathSBtnClick(); });
  // The stored path is only the starting value; a folder typed or chosen here is not written back
  // to Global.
  UserImagePathEdit->setText(QtFromBig5(Global.UserImagePath));
  PrepareForm(this);
}

// A save dialog serves as folder picker: its file name is only a prompt, and FolderOfPath cuts the
// name off the answer. An empty answer leaves the edit as it was.
void TBMP2TIFFrm::ImagePathSBtnClick() {
  SaveDialogRequest request;
  request.Title = "選擇資料夾"_b5;
  request.Filter = LocalizeWording(BMP2TIFRBtn->isChecked() ? "圖檔資料夾 (*.BMP)|*.BMP"_b5
                                                            : "圖檔資料夾 (*.TIF)|*.TIF"_b5);
  request.InitialFolder = Big5FromQt(UserImagePathEdit->text());
  request.FileName = "選擇資料夾後直接按存檔"_b5;
  // No file is written under the chosen name, so a question about overwriting would make no sense.
  request.PromptOverwrite = false;
  const std::string chosen = ShowSaveDialog(request);
  if (!chosen.empty()) UserImagePathEdit->setText(QtFromBig5(FolderOfPath(chosen)));
}

void TBMP2TIFFrm::OkBtnClick() {
  const std::string folder = Big5FromQt(UserImagePathEdit->text());
  // Tested before the cursor and the buttons change, so this early return has nothing to restore.
  if (folder.empty() || !FolderExists(folder)) {
    ShowMessageBox("所輸入的資料夾不存在 !"_b5, mtError, mbOK, 0);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Without this reset, a run after an aborted one would be told to stop at the first call of
  // Stop.
  aborted_ = false;
  buttonStack_->setCurrentWidget(AbortBtn);
  DirMemo->clear();
  FileMemo->clear();
  // The options are copied once. The radio buttons and check boxes stay enabled during the run,
  // but clicking them then does not alter it.
  PictureFolderOptions options;
  options.ToTif = BMP2TIFRBtn->isChecked();
  options.IncludeSubfolders = IncludeSubdirCBox->isChecked();
  options.DeleteSources = DeleteBMPCBox->isChecked();
  PictureFolderEvents events;
  // Processing events here also repaints the lists, which otherwise would not be drawn until the
  // handler returns.
  events.FolderEntered = [this](const std::string& entered) {
    DirMemo->appendPlainText(QtFromBig5(entered));
    QApplication::processEvents();
  };
  events.FileLine = [this](const std::string& line) { FileMemo->appendPlainText(QtFromBig5(line)); };
  events.Stop = [this] {
    // Events go first: a waiting click must reach AbortBtnClick before aborted_ is read, or the
    // stop would come one call later.
    QApplication::processEvents();
    return aborted_;
  };
  const int converted = ConvertPictureFolder(folder, options, QtBmpPictureFiles(), events);
  DirMemo->appendPlainText(QtFromBig5(PictureConversionSummary(converted)));
  buttonStack_->setCurrentIndex(0);
  // Qt stacks override cursors, so this one call matches the one set at the start.
  QApplication::restoreOverrideCursor();
}

}  // namespace vyr
