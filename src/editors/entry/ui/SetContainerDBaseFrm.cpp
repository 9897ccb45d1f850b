/*
 * Edits the database file and field names from which container numbers are imported. One table
 * drives the whole window: the constructor builds a labelled box for each entry and fills it from
 * the stored settings, and OKBtnClick collects the boxes through the same table. Settings are
 * stored only after the check finds no problem, so Cancel changes nothing.
 */
#include "editors/entry/ui/SetContainerDBaseFrm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/files/PathOptions.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "editors/entry/ContainerImport.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// One row of the window. Key finds the box in edits_, and Member is a pointer to the settings
// field that the box loads and saves.
struct ContainerSettingEdit {
  const char* Key;
  const char* ObjectName;
  const char* Label;
  std::string ContainerImportSettings::*Member;
};

// The order here is the order on screen. The database entry must stay first, because the
// constructor gives the browse button to row 0.
const ContainerSettingEdit kContainerSettingEdits[] = {
    {"DBase", "DBaseFileEdit", "資料庫名稱", &ContainerImportSettings::DBase},
    {"AppNo", "AppNoEdit", "報單號碼欄位", &ContainerImportSettings::AppNo},
    {"RegCode", "RegCodeEdit", "海關通關號碼", &ContainerImportSettings::RegCode},
    {"SONo", "SONoEdit", "SONo 欄位", &ContainerImportSettings::SONo},
    {"Container", "ContainerEdit", "貨櫃號碼欄位", &ContainerImportSettings::Container},
    {"Style", "StyleEdit", "貨櫃種類欄位", &ContainerImportSettings::Style},
    {"By", "ByEdit", "裝運方式欄位", &ContainerImportSettings::By},
    {"Qty", "QtyEdit", "裝運件數欄位", &ContainerImportSettings::Qty},
    {"QtyUnit", "QtyUnitEdit", "件數單位欄位", &ContainerImportSettings::QtyUnit},
};

}  // namespace

TSetContainerDBaseFrm::TSetContainerDBaseFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("SetContainerDBaseFrm");
  setWindowTitle(Caption("設定轉入櫃號的檔案及欄位名稱"));
  const ContainerImportSettings settings = ReadContainerImportSettings();
  auto* grid = new QGridLayout;
  int row = 0;
  for (const ContainerSettingEdit& edit : kContainerSettingEdits) {
    auto* line = new QLineEdit(QtFromBig5(settings.*edit.Member), this);
    line->setObjectName(edit.ObjectName);
    grid->addWidget(new QLabel(Caption(edit.Label), this), row, 0);
    grid->addWidget(line, row, 1);
    // The key must match the names used elsewhere: "DBase" is looked up directly, and the check
    // reports a problem by such a key.
    edits_[edit.Key] = line;
    if (row == 0) {
      auto* browse = new QToolButton(this);
      browse->setObjectName("DBasePathSBtn");
      browse->setText("...");
      browse->setToolTip(Caption("選取貨櫃資料庫"));
      connect(browse, &QToolButton::clicked, this, [this] { DBasePathSBtnClick(); });
      grid->addWidget(browse, row, 2);
    }
    ++row;
  }
  auto* note = new QLabel(Caption("資料庫原來沒有設定的欄位可以不填，保持空白即可。"), this);
  note->setWordWrap(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* ok = CaptionButton(this, "OKBtn", "確  定 (&O)");
  QPushButton* cancel = CaptionButton(this, "CancelBtn", "取  消 (&X)", false);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(note);
  layout->addLayout(buttons);
  // Widening one box widens the whole grid column, which leaves room for long paths.
  edits_["DBase"]->setMinimumWidth(360);
  PrepareForm(this);
}

// Puts the chosen path into the box only; nothing is stored until OK.
void TSetContainerDBaseFrm::DBasePathSBtnClick() {
  OpenDialogRequest request;
  request.Title = "選取貨櫃資料庫"_b5;
  request.Filter =
      LocalizeWording("DBase 資料庫 [*.DBF]|*.dbf|Paradox 資料庫 [*.DB]|*.db|所有檔案 [*.*]|*.*"_b5);
  request.InitialFolder = UserFilesFolder();
  request.FileMustExist = true;
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  // An empty path means no file was chosen, so the name already typed stays.
  if (!answer.Path.empty()) edits_["DBase"]->setText(QtFromBig5(answer.Path));
}

// Starts from fresh settings and fills each field from its box, empty ones included, so clearing a
// box clears its setting.
void TSetContainerDBaseFrm::OKBtnClick() {
  ContainerImportSettings settings;
  for (const ContainerSettingEdit& edit : kContainerSettingEdits)
    settings.*edit.Member = Big5FromQt(edits_[edit.Key]->text());
  std::string field;
  const std::string problem = CheckContainerImportSettings(settings, field);
  if (!problem.empty()) {
    ShowMessageBox(LocalizeWording(problem), mtError, mbOK);
    // field was filled in by the check and has to be a key of the table, since its box is used at
    // once. The window stays open with the cursor in the box to correct.
    edits_[field]->setFocus();
    return;
  }
  StoreContainerImportSettings(settings);
  accept();
}

}  // namespace vyr
