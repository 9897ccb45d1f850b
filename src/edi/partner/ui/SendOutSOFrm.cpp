/*
 * Shows the files waiting in one forwarder's folder and lets the user produce, delete and send
 * them. The constructor settles forwarder_, which the other methods dereference to find the
 * folder, the title and the options. The list is a copy of the folder's contents: ListFiles
 * refills it on the first show, after files were produced or deleted, and after an incomplete
 * sending. Sending takes the names from the list, while deleting takes only the selected ones.
 * File names are Big5 in the program and are converted on their way into and out of the list.
 */
#include "edi/partner/ui/SendOutSOFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/partner/SOFileSending.h"

namespace vyr {

using namespace literals;

TSendOutSOFrm::TSendOutSOFrm(const std::string& forwarder, QWidget* parent)
    : QDialog(parent), forwarder_(FindSOForwarder(forwarder)) {
  // An unknown name falls back to this forwarder. The pointer is used without further tests from
  // here on, so the name must stay one that FindSOForwarder knows.
  if (!forwarder_) forwarder_ = FindSOForwarder("Quenmar");
  setObjectName("SendOutSOFrm");
  setWindowTitle(Caption("傳送 SO 相關檔案"));
  auto* layout = new QVBoxLayout(this);
  TitleLabel = new QLabel(this);
  TitleLabel->setObjectName("TitleLabel");
  layout->addWidget(TitleLabel);
  auto* middle = new QHBoxLayout;
  FileListBox = new QListWidget(this);
  FileListBox->setObjectName("FileListBox");
  // Several rows must be selectable, or SelectAllSBtnClick would have no effect and
  // DeleteOneSBtnClick could never get more than one file.
  FileListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
  middle->addWidget(FileListBox, 1);
  auto* tools = new QVBoxLayout;
  DeleteOneSBtn = new QToolButton(this);
  DeleteOneSBtn->setObjectName("DeleteOneSBtn");
  DeleteOneSBtn->setText("X");
  DeleteOneSBtn->setToolTip(Caption("刪除選取的檔案"));
  SelectAllSBtn = new QToolButton(this);
  SelectAllSBtn->setObjectName("SelectAllSBtn");
  SelectAllSBtn->setText("*");
  SelectAllSBtn->setToolTip(Caption("全選"));
  tools->addWidget(SelectAllSBtn);
  tools->addWidget(DeleteOneSBtn);
  tools->addStretch(1);
  middle->addLayout(tools);
  layout->addLayout(middle, 1);

  VOZPanel = new QWidget(this);
  VOZPanel->setObjectName("VOZPanel");
  auto* extras = new QGridLayout(VOZPanel);
  InvoiceCBox = new QCheckBox("IV", VOZPanel);
  InvoiceCBox->setObjectName("InvoiceCBox");
  InvoiceCBox->setToolTip(Caption("附加 Invoice 的 PDF 檔"));
  InvoiceEdit = new QLineEdit(VOZPanel);
  InvoiceEdit->setObjectName("InvoiceEdit");
  InvoiceEdit->setToolTip(Caption("Invoice 的表單名稱"));
  PackageCBox = new QCheckBox("PAKG", VOZPanel);
  PackageCBox->setObjectName("PackageCBox");
  PackageCBox->setToolTip(Caption("附加 PAKG 的 PDF 檔"));
  PackageEdit = new QLineEdit(VOZPanel);
  PackageEdit->setObjectName("PackageEdit");
  PackageEdit->setToolTip(Caption("PAKG 的表單名稱"));
  extras->addWidget(InvoiceCBox, 0, 0);
  extras->addWidget(InvoiceEdit, 0, 1);
  extras->addWidget(PackageCBox, 1, 0);
  extras->addWidget(PackageEdit, 1, 1);
  layout->addWidget(VOZPanel);

  auto* buttons = new QHBoxLayout;
  ExportDataFileBtn = CaptionButton(this, "ExportDataFileBtn", "產生 XML/PDF 檔", false);
  OkBtn = CaptionButton(this, "OkBtn", "傳 送(&O)", false);
  CancelBtn = CaptionButton(this, "CancelBtn", "取 消(&X)", false);
  buttons->addWidget(ExportDataFileBtn);
  buttons->addStretch(1);
  buttons->addWidget(OkBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);

  connect(ExportDataFileBtn, &QPushButton::clicked, this, [this] { ExportDataFileBtnClick(); });
  connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  connect(DeleteOneSBtn, &QToolButton::clicked, this, [this] { DeleteOneSBtnClick(); });
  connect(SelectAllSBtn, &QToolButton::clicked, this, [this] { SelectAllSBtnClick(); });
  resize(480, 360);
}

void TSendOutSOFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show fills the window; later ones would overwrite form names the user has
  // typed.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TSendOutSOFrm::FormShow() {
  TitleLabel->setText(QtFromBig5(LocalizeWording(forwarder_->TitlePrefix + SOFolder(*forwarder_))));
  // Only a forwarder with Velkor set gets the invoice and package options. For others the panel is
  // hidden, its boxes stay unchecked and its edits empty, and ExportDataFileBtnClick passes them
  // on like that.
  VOZPanel->setVisible(forwarder_->Velkor);
  if (forwarder_->Velkor) {
    InvoiceEdit->setText(QtFromBig5(Global.Settings.Text("QJVInvoiceForm")));
    PackageEdit->setText(QtFromBig5(Global.Settings.Text("QJVPackageForm")));
  }
  ListFiles();
}

void TSendOutSOFrm::ListFiles() {
  // The list always shows the folder as it is now, also when the last file
  // has gone.
  FileListBox->clear();
  for (const std::string& name : ListSOFiles(*forwarder_)) FileListBox->addItem(QtFromBig5(name));
}

void TSendOutSOFrm::ExportDataFileBtnClick() {
  SOExtraForms extras;
  extras.Invoice = InvoiceCBox->isChecked();
  extras.InvoiceForm = Big5FromQt(InvoiceEdit->text());
  extras.Package = PackageCBox->isChecked();
  extras.PackageForm = Big5FromQt(PackageEdit->text());
  if (ProduceSOFiles(*forwarder_, extras)) ListFiles();
}

// Sends every listed file, whatever is selected. The names are gathered in row order, so the index
// given to the callback is also the row to highlight.
void TSendOutSOFrm::OkBtnClick() {
  std::vector<std::string> names;
  for (int i = 0; i < FileListBox->count(); ++i) names.push_back(Big5FromQt(FileListBox->item(i)->text()));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool sent = SendSOFiles(*forwarder_, names, [this](std::size_t index) {
    FileListBox->setCurrentRow(static_cast<int>(index));
    // The sending runs inside this click handler, so the highlight would not be painted until its
    // end without handling events here.
    QApplication::processEvents();
  });
  // The wait cursor goes before the warning box opens; each setOverrideCursor needs its own
  // restore.
  QApplication::restoreOverrideCursor();
  if (sent) {
    accept();
    return;
  }
  // The folder is read again before the warning, so the user sees what it holds now behind the
  // message.
  ListFiles();
  ShowMessageBox("有些檔案尚未傳送 !"_b5, mtWarning, mbOK);
}

// Asks before each deletion until the user answers yes to all. With three files selected, yes to
// the first and yes to all at the second delete the third unasked. Cancel and no to all both end
// the loop, but files already deleted stay deleted.
void TSendOutSOFrm::DeleteOneSBtnClick() {
  const std::string folder = SOFolder(*forwarder_);
  std::vector<std::string> selected;
  for (QListWidgetItem* item : FileListBox->selectedItems()) selected.push_back(Big5FromQt(item->text()));
  const bool several = selected.size() > 1;
  bool deleted = false;
  bool all = false;
  for (const std::string& name : selected) {
    // The name is appended directly, so SOFolder has to end with a path separator.
    const std::string path = folder + name;
    if (!LocalFileExists(path)) continue;
    if (!all) {
      // The answers for all files are offered only when more than one is selected.
      const std::uint16_t buttons = mbYes | mbNo | mbCancel | (several ? mbYesToAll | mbNoToAll : 0);
      const int answer = ShowMessageBox(name + "\r\n" + "刪除此檔案 ?"_b5, mtConfirmation, buttons);
      if (answer == mrCancel || answer == mrNoToAll) break;
      if (answer == mrNo) continue;
      all = answer == mrYesToAll;
    }
    ForceDeleteFile(path);
    deleted = true;
  }
  if (deleted) ListFiles();
}

void TSendOutSOFrm::SelectAllSBtnClick() { FileListBox->selectAll(); }

void OpenSendOutSO(QWidget* parent, const std::string& forwarder) {
  // The form lives on the stack: exec returns when the window is closed, and the form is destroyed
  // right after.
  TSendOutSOFrm form(forwarder, parent);
  form.exec();
}

}  // namespace vyr
