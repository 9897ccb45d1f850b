/*
 * Runs the dialog that collects up to five extra documents for one proposal and hands the
 * resulting file list back to the sender. The installed hook builds a new form per call, loads the
 * remembered paths, shows it modally and, once accepted, passes on the proposal followed by the
 * copies. One index ties a box to its caption, document code, remembered path and chosen path, so
 * those orders must agree. The boxes hold Qt text while the file work uses Big5 strings, so the
 * text is converted on the way in and out.
 */
#include "edi/etrade/ui/HVMRAddFilesFrm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/PathOptions.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/etrade/partners/HalvarExtraFiles.h"
#include "edi/etrade/partners/HalvarRequests.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// The boxes' names as the form shows them, in the order of the codes.
const char* const kHalvarBoxCaptions[] = {"發票", "提單", "裝箱單", "信用狀", "輸出入許可證號"};

}  // namespace

THVMRAddFilesFrm::THVMRAddFilesFrm(std::string workFolder, std::string proposalFile, QWidget* owner)
    : QDialog(owner), workFolder_(std::move(workFolder)), proposalFile_(std::move(proposalFile)) {
  setObjectName("HVMRAddFilesFrm");
  setWindowTitle(Caption("增加電子要保書的額外檔案"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(Caption("附加額外要外傳的檔案名稱："), this));
  auto* grid = new QGridLayout;
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    const int row = static_cast<int>(i);
    grid->addWidget(new QLabel(Caption(kHalvarBoxCaptions[i]), this), row, 0);
    boxes_[i] = new QLineEdit(this);
    boxes_[i]->setObjectName(QString::fromLatin1(kHalvarDocumentCodes[i]) + "Edit");
    boxes_[i]->setMinimumWidth(360);
    grid->addWidget(boxes_[i], row, 1);
    auto* choose = new QPushButton(QStringLiteral("..."), this);
    choose->setObjectName(QString::fromLatin1(kHalvarDocumentCodes[i]) + "Btn");
    // The index is captured by value, so each button keeps its own box after the loop variable is
    // gone.
    connect(choose, &QPushButton::clicked, this, [this, i] { ChooseFile(i); });
    grid->addWidget(choose, row, 2);
  }
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(Caption("確 定(&O)"), this);
  ok->setObjectName("OKBtn");
  connect(ok, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  buttons->addWidget(ok);
  auto* cancel = new QPushButton(Caption("取 消(&X)"), this);
  cancel->setObjectName("CancelBtn");
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
}

void THVMRAddFilesFrm::LoadDocumentNumbers() {
  const auto paths = LoadHalvarDocumentNumbers(workFolder_);
  for (std::size_t i = 0; i < boxes_.size(); ++i) boxes_[i]->setText(QtFromBig5(paths[i]));
}

// The dialog opens in the folder of the path already in the box, or in the user's files folder
// when the box is blank. An empty result leaves the box as it was.
void THVMRAddFilesFrm::ChooseFile(std::size_t box) {
  const std::string current = Trim(Big5FromQt(boxes_[box]->text()));
  OpenDialogRequest request;
  request.Title = "選擇要外傳的"_b5 + Utf8ToBig5(kHalvarBoxCaptions[box]) + "檔名稱"_b5;
  request.Filter = "PDF 檔[*.PDF]|*.pdf|所有檔案[*.*]|*.*"_b5;
  request.InitialFolder = current.empty() ? UserFilesFolder() : FolderOfPath(current);
  const std::string chosen = ShowOpenDialog(request).Path;
  if (!chosen.empty()) boxes_[box]->setText(QtFromBig5(chosen));
}

void THVMRAddFilesFrm::OkBtnClick() {
  RequestKind = HalvarRequestKindOf(Trim(ReadEntryFieldIn(workFolder_, 15681)));
  std::array<std::string, 5> chosen;
  // A blank box stays in the array as an empty string, so position 3 still means the fourth
  // document when the first three are blank.
  for (std::size_t i = 0; i < boxes_.size(); ++i) chosen[i] = Trim(Big5FromQt(boxes_[i]->text()));
  const HalvarCopyResult copied = CopyHalvarExtraFiles(workFolder_, proposalFile_, chosen);
  // The results are stored before the outcome is tested, so after a refused attempt they hold that
  // attempt's values until the next OK replaces them.
  ExtraFiles = copied.Copies;
  // A box that failed, or a data file that could not keep the documents,
  // keeps the form open for the user to mend it.
  if (copied.AllCopied && copied.Saved) accept();
}

void InstallHalvarFilesForm() {
  InstallHook(&ETradePartnerHooks::ChooseHalvarFiles,
              [](const std::string& file, std::vector<std::string>& files) {
                THVMRAddFilesFrm form(Global.WorkDataPath, file);
                form.LoadDocumentNumbers();
                // Cancelling returns before the request kind or the caller's list is touched.
                if (form.exec() != QDialog::Accepted) return false;
                SetCurrentHalvarRequestKind(form.RequestKind);
                // The caller's previous entries are dropped: proposal P with copies A and B gives
                // P, A, B.
                files.assign(1, file);
                files.insert(files.end(), form.ExtraFiles.begin(), form.ExtraFiles.end());
                return true;
              });
}

}  // namespace vyr
