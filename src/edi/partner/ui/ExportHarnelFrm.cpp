/*
 * Asks for a folder and a file name and hands both, with the open data file, to ExportManifest.
 * The constructor builds the widgets and then calls FormCreate, which proposes the default folder
 * and name; the user may change either before exporting. Export and preview share one handler: for
 * a preview it passes along a callback that shows the written text and reports whether the user
 * confirmed it. Texts are Big5 in the program and QString in the widgets, so they are converted at
 * each crossing.
 */
#include "edi/partner/ui/ExportHarnelFrm.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

#include "common/Global.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/etrade/transport/XmlView.h"
#include "edi/etrade/ui/AccountsFrm.h"
#include "edi/partner/ShippingManifest.h"
#include "platform/system/Clock.h"
#include "platform/text/render/QtText.h"

namespace vyr {

TExportHarnelFrm::TExportHarnelFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("ExportHarnelFrm");
  setWindowTitle(Caption("匯出Harnel SO 資料檔"));
  auto* layout = new QVBoxLayout(this);
  auto* rows = new QGridLayout;
  rows->addWidget(new QLabel(Caption("匯出檔資料夾"), this), 0, 0);
  ExportDirEdit = new QLineEdit(this);
  ExportDirEdit->setObjectName("ExportDirEdit");
  rows->addWidget(ExportDirEdit, 0, 1);
  TextSrcSBtn = new QToolButton(this);
  TextSrcSBtn->setObjectName("TextSrcSBtn");
  TextSrcSBtn->setText("...");
  TextSrcSBtn->setToolTip(Caption("選擇匯出檔資料夾"));
  rows->addWidget(TextSrcSBtn, 0, 2);
  rows->addWidget(new QLabel(Caption("匯出檔案名稱"), this), 1, 0);
  ExportTextEdit = new QLineEdit(this);
  ExportTextEdit->setObjectName("ExportTextEdit");
  rows->addWidget(ExportTextEdit, 1, 1);
  SetAccountIDPSWSBtn = new QToolButton(this);
  SetAccountIDPSWSBtn->setObjectName("SetAccountIDPSWSBtn");
  SetAccountIDPSWSBtn->setText(Caption("帳號"));
  SetAccountIDPSWSBtn->setToolTip(Caption("設定 FTP 帳號及密碼"));
  rows->addWidget(SetAccountIDPSWSBtn, 1, 2);
  layout->addLayout(rows);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ExportBitBtn = CaptionButton(this, "ExportBitBtn", "匯 出(&O)", false);
  PreviewBitBtn = CaptionButton(this, "PreviewBitBtn", "預 覽(&V)", false);
  ExitBitBtn = CaptionButton(this, "ExitBitBtn", "離 開(&X)", false);
  buttons->addWidget(ExportBitBtn);
  buttons->addWidget(PreviewBitBtn);
  buttons->addWidget(ExitBitBtn);
  layout->addLayout(buttons);
  // Both buttons run the same export; the flag only decides whether a viewer is passed along.
  connect(ExportBitBtn, &QPushButton::clicked, this, [this] { ExportBitBtnClick(false); });
  connect(PreviewBitBtn, &QPushButton::clicked, this, [this] { ExportBitBtnClick(true); });
  connect(ExitBitBtn, &QPushButton::clicked, this, [this] { ExitBitBtnClick(); });
  connect(TextSrcSBtn, &QToolButton::clicked, this, [this] { TextSrcSBtnClick(); });
  connect(SetAccountIDPSWSBtn, &QToolButton::clicked, this, [this] { SetAccountIDPSWSBtnClick(); });
  resize(560, 150);
  // Has to come last, because it writes into the edits created above.
  FormCreate();
}

void TExportHarnelFrm::FormCreate() {
  ExportDirEdit->setText(QtFromBig5(DefaultManifestFolder()));
  std::string name;
  // Opening the source or deriving the name may throw. The name then stays empty and the dialog
  // still opens, with an empty name edit.
  try {
    name = DefaultManifestName(*OpenManifestSource(Global.WorkDataPath), Now());
  } catch (const std::exception&) {
    // Without the data file's header the user names the file.
  }
  ExportTextEdit->setText(QtFromBig5(name));
}

void TExportHarnelFrm::ExportBitBtnClick(bool preview) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string caption = Big5FromQt(windowTitle());
  // Stays empty for a plain export. For a preview it receives a callback that gets the file and
  // whether errors were found, and returns the user's answer to ExportManifest.
  ManifestPreview viewer;
  if (preview)
    viewer = [caption](const std::string& file, bool hasErrors) {
      XmlViewRequest request;
      request.File = file;
      // With errors the text can only be looked at.
      request.ViewOnly = hasErrors;
      request.Caption = caption;
      request.FolderLabel = Utf8ToBig5("匯出檔資料夾：");
      request.NameLabel = Utf8ToBig5("匯出檔案名稱：");
      request.HideEditorButtons = true;
      // The wait cursor is lifted while the viewer waits for the user and set again afterwards.
      // Override cursors form a stack, so each restore needs its own set; without the second set
      // the restore at the end of the handler would have nothing to take off.
      QApplication::restoreOverrideCursor();
      const bool confirmed = ShowXMLFile(request);
      QApplication::setOverrideCursor(Qt::WaitCursor);
      return confirmed;
    };
  const std::string dataFile = AddPathBackslash(Global.OpenDataFolder) + Global.OpenDataName;
  // Folder and name are read from the edits at this point, so what the user typed over the
  // proposals counts.
  ExportManifest(Global.WorkDataPath, dataFile, Big5FromQt(ExportDirEdit->text()),
                 Big5FromQt(ExportTextEdit->text()), viewer);
  QApplication::restoreOverrideCursor();
}

void TExportHarnelFrm::ExitBitBtnClick() { close(); }

// The account form opens over this one: hiding a modal form would end it.
void TExportHarnelFrm::SetAccountIDPSWSBtnClick() {
  TSetXUVCFTPIDFrm form(this);
  // The account form is run only when OpenVANAccounts reports success; otherwise it is dropped
  // without being shown.
  if (form.OpenVANAccounts("L")) form.exec();
}

// Picks a folder by way of a save dialog. The proposed file name is merely a hint telling the user
// to press save once inside the folder; of the answer only the folder part is kept.
void TExportHarnelFrm::TextSrcSBtnClick() {
  SaveDialogRequest request;
  request.Title = Utf8ToBig5("選擇資料夾");
  request.FileName = Utf8ToBig5("選擇資料夾後直接按存檔");
  request.Filter = Utf8ToBig5("文字檔|*.TXT|所有檔案|*.*");
  request.InitialFolder = Big5FromQt(ExportDirEdit->text());
  // Nothing is written under the chosen name, so a question about overwriting would be pointless.
  request.PromptOverwrite = false;
  const std::string chosen = ShowSaveDialog(request);
  // An empty answer leaves the folder edit as it was.
  if (!chosen.empty()) ExportDirEdit->setText(QtFromBig5(FolderOfPath(chosen)));
}

}  // namespace vyr
