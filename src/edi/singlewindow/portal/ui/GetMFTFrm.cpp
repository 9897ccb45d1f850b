#include "edi/singlewindow/portal/ui/GetMFTFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <iterator>

#include "common/files/FileHelpers.h"
#include "edi/flat/replies/StatusQueries.h"
#include "edi/singlewindow/portal/StatusQuery.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

QString MftText(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

TGetMFTFrm::TGetMFTFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("TGetMFTFrm");
  setWindowTitle(MftText("艙單資料查詢(關稅總局-海運通關資料庫查詢)"));
  auto* layout = new QVBoxLayout(this);
  ResultGrid = new QTableWidget(0, 2, this);
  ResultGrid->setObjectName("ResultGrid");
  ResultGrid->setHorizontalHeaderLabels({MftText("項目"), MftText("艙單資料")});
  ResultGrid->horizontalHeader()->setStretchLastSection(true);
  ResultGrid->verticalHeader()->hide();
  ResultGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(ResultGrid, 3);
  layout->addWidget(new QLabel(MftText("貨櫃號碼"), this));
  ContainerMemo = new QPlainTextEdit(this);
  ContainerMemo->setObjectName("ContainerMemo");
  ContainerMemo->setReadOnly(true);
  layout->addWidget(ContainerMemo, 1);
  Save1RBtn = new QRadioButton(MftText("無條件地存入提單號碼"), this);
  Save2RBtn = new QRadioButton(MftText("不存後四碼為 XXXX 的提單號碼"), this);
  Save3RBtn = new QRadioButton(MftText("去除提單號碼的 XXXX 再存入"), this);
  GetContainerCBox = new QCheckBox(MftText("存檔時一併取回貨櫃號碼"), this);
  AdvanceSaveCBox = new QCheckBox(MftText("進階儲存"), this);
  AdvanceSaveCBox->setToolTip(MftText("增加儲存 分提單號、船名、航次、IMO號碼、主艙單卸存地點。"));
  SaveBtn = new QPushButton(MftText("存 檔(&S)"), this);
  CloseBtn = new QPushButton(MftText("關 閉(&X)"), this);
  Save1RBtn->setObjectName("Save1RBtn");
  Save2RBtn->setObjectName("Save2RBtn");
  Save3RBtn->setObjectName("Save3RBtn");
  GetContainerCBox->setObjectName("GetContainerCBox");
  AdvanceSaveCBox->setObjectName("AdvanceSaveCBox");
  SaveBtn->setObjectName("SaveBtn");
  CloseBtn->setObjectName("CloseBtn");
  auto* modes = new QVBoxLayout;
  for (QWidget* widget :
       {static_cast<QWidget*>(Save1RBtn), static_cast<QWidget*>(Save2RBtn), static_cast<QWidget*>(Save3RBtn)})
    modes->addWidget(widget);
  auto* boxes = new QVBoxLayout;
  boxes->addWidget(GetContainerCBox);
  boxes->addWidget(AdvanceSaveCBox);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(SaveBtn);
  buttons->addWidget(CloseBtn);
  auto* panel = new QHBoxLayout;
  panel->addLayout(modes);
  panel->addLayout(boxes);
  panel->addStretch();
  panel->addLayout(buttons);
  layout->addLayout(panel);
  const ManifestOptions options = StoredManifestOptions();
  (options.SaveMode == 1 ? Save1RBtn : options.SaveMode == 2 ? Save2RBtn : Save3RBtn)->setChecked(true);
  GetContainerCBox->setChecked(options.GetContainer);
  AdvanceSaveCBox->setChecked(options.AdvanceSave);
  connect(SaveBtn, &QPushButton::clicked, this, &TGetMFTFrm::SaveBtnClick);
  connect(CloseBtn, &QPushButton::clicked, this, &TGetMFTFrm::CloseBtnClick);
  resize(760, 560);
}

void TGetMFTFrm::showEvent(QShowEvent* event) {
  // Only an existing data file can take the answer.
  SaveBtn->setEnabled(LocalFileExists(TargetFile));
  QDialog::showEvent(event);
}

bool TGetMFTFrm::RunManifestQuery() {
  ManifestQueryRecord record;
  record.TargetFile = TargetFile;
  record.RegCode = RegCode;
  record.Manifest = Manifest;
  if (!vyr::RunManifestQuery(record)) return false;
  ShowAnswer(record);
  return true;
}

void TGetMFTFrm::ShowAnswer(const ManifestQueryRecord& record) {
  record_ = record;
  TargetFile = record.TargetFile;
  const std::pair<const char*, const std::string*> rows[] = {
      {"船舶掛號", &record.RegCode},        {"艙單號碼", &record.Manifest},
      {"主提單號碼", &record.MasterBLNo},   {"分提單號碼", &record.HouseBLNo},
      {"進口日期", &record.ImportDateText}, {"船舶呼號", &record.VesselSign},
      {"件數單位", &record.PackUnit},       {"件數說明", &record.PackDesc},
      {"船名", &record.VesselName},         {"航次", &record.VoyageNo},
      {"IMO號碼", &record.IMONo},           {"卸存地點", &record.StorageCode}};
  ResultGrid->setRowCount(static_cast<int>(std::size(rows)));
  int row = 0;
  for (const auto& [label, value] : rows) {
    ResultGrid->setItem(row, 0, new QTableWidgetItem(MftText(label)));
    ResultGrid->setItem(row++, 1, new QTableWidgetItem(QtFromBig5(*value)));
  }
  QStringList containers;
  for (const std::string& container : record.Containers) containers << QtFromBig5(container);
  ContainerMemo->setPlainText(containers.join('\n'));
}

ManifestOptions TGetMFTFrm::Options() const {
  ManifestOptions options;
  options.SaveMode = Save1RBtn->isChecked() ? 1 : Save2RBtn->isChecked() ? 2 : 3;
  options.GetContainer = GetContainerCBox->isChecked();
  options.AdvanceSave = AdvanceSaveCBox->isChecked();
  return options;
}

void TGetMFTFrm::SaveBtnClick() {
  if (!SaveBtn->isEnabled()) return;
  StoreManifest(record_, Options());
  done(1);
}

void TGetMFTFrm::CloseBtnClick() { done(1); }

void ShowGetMFTFrm(const std::string& dataFile, const std::string& regCode, const std::string& manifest) {
  TGetMFTFrm form(QApplication::activeWindow());
  form.TargetFile = dataFile;
  form.RegCode = regCode;
  form.Manifest = manifest;
  if (form.RunManifestQuery()) form.exec();
}

void InstallPortalQueries() { InstallHook(&ClearanceStatusHooks::RunStatusQuery, AnswerStatusQuery); }

}  // namespace vyr
