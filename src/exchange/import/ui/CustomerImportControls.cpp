/*
 * Provides window parts built on standard dialogs and buttons; neither function keeps any state of
 * its own.
 */
#include "exchange/import/ui/CustomerImportControls.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/text/Wording.h"
#include "exchange/import/ui/ImportControls.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

void AddOkCloseButtons(QDialog* form, QVBoxLayout* layout, const std::function<void()>& ok) {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* okButton = NamedImportControl(new QPushButton(QString::fromUtf8("確 定(&O)"), form), "OkBtn");
  auto* close = NamedImportControl(new QPushButton(QString::fromUtf8("離 開(&X)"), form), "CloseBtn");
  buttons->addWidget(okButton);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  // The connection stores its own copy of ok, so the caller's function object may go away, but
  // whatever it captures must live as long as the form.
  QObject::connect(okButton, &QPushButton::clicked, form, ok);
  QObject::connect(close, &QPushButton::clicked, form, &QDialog::reject);
}

void PickFolderIntoEdit(QLineEdit* edit, const std::string& filter) {
  SaveDialogRequest request;
  request.Title = LocalizeWording("選擇資料夾"_b5);
  // The save dialog wants a file name, so a hint is filled in as one and the user can press save
  // at once in the folder wanted.
  request.FileName = LocalizeWording("選擇資料夾後直接按存檔"_b5);
  request.Filter = LocalizeWording(filter);
  request.InitialFolder = Trim(Big5FromQt(edit->text()));
  // Nothing is written under the chosen name, so a question about overwriting would mislead.
  request.PromptOverwrite = false;
  const std::string chosen = ShowSaveDialog(request);
  // An empty answer keeps the edit's text; otherwise the file name is cut off and the folder
  // stays.
  if (!chosen.empty()) edit->setText(QtFromBig5(FolderOfPath(chosen)));
}

}  // namespace vyr
