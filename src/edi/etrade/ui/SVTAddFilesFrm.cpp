/*
 * Lets the user extend the list of files to upload with a loading order. The list in the public
 * vector is the real state; the list box is rebuilt from it after a change, so a row number is
 * also an index into the vector. The installed hook passes in the sender's files, appends the
 * remembered ones and, on acceptance, hands the whole vector back. The first two entries are
 * fixed, and the removal handlers protect them by position, so they must stay in front.
 */
#include "edi/etrade/ui/SVTAddFilesFrm.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/PathOptions.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/etrade/SovettAttachments.h"
#include "edi/etrade/TransportHooks.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// The folder the last extra file was chosen from, for the next choice.
std::string& LastAttachedFolder() {
  // The value outlives the form, so a later form in the same program run starts from the same
  // folder.
  static std::string folder;
  return folder;
}

}  // namespace

TSVTAddFilesFrm::TSVTAddFilesFrm(std::string workFolder, const std::vector<std::string>& files,
                                 QWidget* owner)
    : QDialog(owner), Files(files), workFolder_(std::move(workFolder)) {
  setObjectName("SVTAddFilesFrm");
  setWindowTitle(Caption("增加傳至Sovett的額外檔案"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  addOneListBox_ = new QListWidget(this);
  addOneListBox_->setObjectName("AddOneListBox");
  layout->addWidget(addOneListBox_);
  auto* buttons = new QHBoxLayout;
  const struct {
    const char* Name;
    const char* Caption;
    void (TSVTAddFilesFrm::*Click)();
  } kButtons[] = {{"AddOneBtn", "增 加", &TSVTAddFilesFrm::AddOneBtnClick},
                  {"DelOneBtn", "刪 除", &TSVTAddFilesFrm::DelOneBtnClick},
                  {"DeleteAllFilesSBtn", "全部刪除", &TSVTAddFilesFrm::DeleteAllFilesSBtnClick},
                  {"OkBtn", "確 定", &TSVTAddFilesFrm::OkBtnClick}};
  for (const auto& button : kButtons) {
    auto* push = new QPushButton(Caption(button.Caption), this);
    push->setObjectName(button.Name);
    // The member pointer is copied into the lambda because the button table is gone when the
    // constructor returns.
    connect(push, &QPushButton::clicked, this, [this, click = button.Click] { (this->*click)(); });
    buttons->addWidget(push);
  }
  auto* cancel = new QPushButton(Caption("取 消"), this);
  cancel->setObjectName("CancelBtn");
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  Refill();
}

void TSVTAddFilesFrm::Refill() {
  // Clearing the box also drops the selection, so a deletion needs a newly chosen row each time.
  addOneListBox_->clear();
  for (const std::string& file : Files) addOneListBox_->addItem(QtFromBig5(file));
}

void TSVTAddFilesFrm::AddOneBtnClick() {
  OpenDialogRequest request;
  request.Title = "選擇要外傳的檔案名稱"_b5;
  request.Filter =
      "文字檔[*.TXT]|*.TXT|PDF 檔[*.PDF]|*.pdf|Excel 檔[*.xls;*.xlsx]|*.xls;*.xlsx|DOC 檔[*.doc;*.docx]|*.doc;*.docx|所有檔案[*.*]|*.*"_b5;
  request.InitialFolder = LastAttachedFolder().empty() ? UserFilesFolder() : LastAttachedFolder();
  request.FileMustExist = true;
  const std::string chosen = ShowOpenDialog(request).Path;
  if (chosen.empty()) return;
  // The folder is remembered before the duplicate test, so picking a file already in the list
  // still moves the starting folder.
  LastAttachedFolder() = FolderOfPath(chosen);
  if (std::find(Files.begin(), Files.end(), chosen) != Files.end()) return;
  Files.push_back(chosen);
  Refill();
}

void TSVTAddFilesFrm::DelOneBtnClick() {
  const int row = addOneListBox_->currentRow();
  if (row < 0) return;
  // Rows 0 and 1 are the files that must be sent; row 2 is the first that can be removed.
  if (row < 2) {
    ShowMessageBox("此檔案必須傳輸，不可刪除 !"_b5, mtWarning, mbOK);
    return;
  }
  Files.erase(Files.begin() + row);
  Refill();
}

void TSVTAddFilesFrm::DeleteAllFilesSBtnClick() {
  // The size test matters because resizing a shorter list would pad it with empty paths.
  if (Files.size() > 2) Files.resize(2);
  Refill();
}

void TSVTAddFilesFrm::LoadAttachedFiles() {
  // The qualified name is needed: inside the class the plain name finds this method, not the free
  // function. The call is made once, with the list as it stands before the first append.
  for (const std::string& file : vyr::LoadAttachedFiles(workFolder_, Files)) Files.push_back(file);
  Refill();
}

void TSVTAddFilesFrm::OkBtnClick() {
  std::string failed;
  // On failure the named file is shown and the form stays open, so the user can remove it and
  // press OK again.
  if (!CopyAttachedFiles(workFolder_, Files, failed)) {
    ShowMessageBox(failed + "\r\n" + "無法拷貝此檔案 !"_b5, mtError, mbOK);
    return;
  }
  Refill();
  accept();
}

void InstallSovettFilesForm() {
  InstallHook(&ETradePartnerHooks::ChooseSovettFiles,
              [](const std::string& workFolder, std::vector<std::string>& files) {
                TSVTAddFilesFrm form(workFolder, files);
                // Loading after construction puts the remembered files behind the sender's own,
                // which keeps the two fixed entries first.
                form.LoadAttachedFiles();
                if (form.exec() != QDialog::Accepted) return false;
                files = form.Files;
                return true;
              });
}

}  // namespace vyr
