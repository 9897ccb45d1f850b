/*
 * Asks for a customer's XML file and a target folder, both preset from the stored settings, and
 * passes them to ImportPlenFile on OK. The two picker buttons only fill the edits, so a path typed
 * by hand and a picked one reach the import by the same route, through OkBtnClick.
 */
#include "exchange/import/ui/ImportPlenFrm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/OpenDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/text/Wording.h"
#include "exchange/import/customers/PlenImport.h"
#include "exchange/import/ui/CustomerImportControls.h"
#include "exchange/import/ui/ImportControls.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

TImportPlenFrm::TImportPlenFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("ImportPlenFrm");
  setWindowTitle(QString::fromUtf8("匯入Plen出口資料"));
  const exchange::PlenSettings settings = exchange::LoadPlenSettings();
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QFormLayout;
  XMLSrcEdit = NamedImportControl(new QLineEdit(QtFromBig5(settings.XmlFile), this), "XMLSrcEdit");
  DBDPathEdit = NamedImportControl(new QLineEdit(QtFromBig5(settings.DataFolder), this), "DBDPathEdit");
  XMLSrcEdit->setMinimumWidth(380);
  auto* fileButton = NamedImportControl(new QToolButton(this), "TextSrcSBtn");
  auto* folderButton = NamedImportControl(new QToolButton(this), "DBDPathSBtn");
  fileButton->setText("...");
  folderButton->setText("...");
  fileButton->setToolTip(QString::fromUtf8("選擇原始文字檔資料夾"));
  folderButton->setToolTip(QString::fromUtf8("選擇 DBD 資料檔資料夾"));
  auto* fileLine = new QHBoxLayout;
  fileLine->addWidget(XMLSrcEdit);
  fileLine->addWidget(fileButton);
  auto* folderLine = new QHBoxLayout;
  folderLine->addWidget(DBDPathEdit);
  folderLine->addWidget(folderButton);
  fields->addRow(QString::fromUtf8("原始 XML 資料檔"), fileLine);
  fields->addRow(QString::fromUtf8("DBD 資料檔資料夾"), folderLine);
  layout->addLayout(fields);
  AddOkCloseButtons(this, layout, [this] { OkBtnClick(); });
  connect(fileButton, &QToolButton::clicked, this, [this] { PickFile(); });
  connect(folderButton, &QToolButton::clicked, this, [this] { PickFolder(); });
  PrepareForm(this);
}

// Hands the edit itself to the shared folder picker, which puts the choice there; nothing is
// stored until OK.
void TImportPlenFrm::PickFolder() {
  PickFolderIntoEdit(DBDPathEdit, "DBD 資料夾(*.DBD)|*.DBD|所有檔案(*.*)|*.*"_b5);
}

// Opens the dialog on the file now in the edit, so picking a neighbouring file takes no browsing.
// An empty answer means the dialog was cancelled, and the text stays.
void TImportPlenFrm::PickFile() {
  const std::string current = Trim(Big5FromQt(XMLSrcEdit->text()));
  OpenDialogRequest request;
  request.Filter = LocalizeWording("XML 檔 (*.XML) |*.XML|所有檔案 (*.*)|*.*"_b5);
  request.InitialFolder = FolderOfPath(current);
  request.FileName = current;
  const std::string chosen = ShowOpenDialog(request).Path;
  if (!chosen.empty()) XMLSrcEdit->setText(QtFromBig5(chosen));
}

// The braces fill PlenSettings by position: the XML file first, the folder second. Both are text,
// so swapping them would still compile and send each path to the wrong use.
void TImportPlenFrm::OkBtnClick() {
  exchange::PlenSettings settings{Trim(Big5FromQt(XMLSrcEdit->text())),
                                  Trim(Big5FromQt(DBDPathEdit->text()))};
  exchange::ImportPlenFile(settings);
  // Shows the folder as it stands in settings after the import, which at least drops blanks typed
  // around it; the XML edit keeps the user's text.
  DBDPathEdit->setText(QtFromBig5(settings.DataFolder));
}

}  // namespace vyr
