/*
 * Runs a manifest query in an embedded browser widget and stores its answer into a data file, with
 * or without the dialog being shown. Both ways load the page through StartBrowser: showEvent for a
 * visible window, RunManifestQuery for a hidden one, which then waits in a local event loop until
 * the browser holds a complete answer. SaveBtnClick joins that answer with TargetFile and the
 * choices on the controls and hands them to StoreManifest. TargetFile, RegCode and Manifest must
 * be set before either way starts, because the browser takes the two numbers once, at its start.
 */
#include "edi/singlewindow/portal/ui/GetMFTFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "edi/flat/replies/StatusQueries.h"
#include "edi/singlewindow/portal/StatusQuery.h"
#include "edi/singlewindow/portal/ui/web/ManifestBrowser.h"
#include "edi/singlewindow/portal/ui/web/ReadDXStatusFrm.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// How long the query waits for the portal's answer.
constexpr int kManifestWaitMs = 180000;

QString MftText(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

TGetMFTFrm::TGetMFTFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("TGetMFTFrm");
  setWindowTitle(MftText("艙單資料查詢(關稅總局-海運通關資料庫查詢)"));
  auto* layout = new QVBoxLayout(this);
  WebBrowser1 = new ManifestBrowser(this);
  WebBrowser1->setObjectName("ManifestBrowser");
  layout->addWidget(WebBrowser1, 1);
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
  // The stored options preset the controls. A SaveMode other than 1 or 2 checks the third button,
  // so one of the three is always chosen, and Options() turns the choice back into 1, 2 or 3.
  const ManifestOptions options = StoredManifestOptions();
  (options.SaveMode == 1 ? Save1RBtn : options.SaveMode == 2 ? Save2RBtn : Save3RBtn)->setChecked(true);
  GetContainerCBox->setChecked(options.GetContainer);
  AdvanceSaveCBox->setChecked(options.AdvanceSave);
  connect(SaveBtn, &QPushButton::clicked, this, &TGetMFTFrm::SaveBtnClick);
  connect(CloseBtn, &QPushButton::clicked, this, &TGetMFTFrm::CloseBtnClick);
  const QRect screen =
      QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
  // A 1366 x 768 screen gives 1024 x 720; a 1024 x 720 screen gives 1024 x 660, which leaves 60
  // pixels of height free.
  resize(screen.width() > 1023 ? 1024 : width(), screen.height() < 721 ? screen.height() - 60 : 720);
}

void TGetMFTFrm::showEvent(QShowEvent* event) {
  // Only an existing data file can take the answer.
  SaveBtn->setEnabled(LocalFileExists(TargetFile));
  QDialog::showEvent(event);
  StartBrowser();
}

bool TGetMFTFrm::StartBrowser() {
  // Showing the window again or querying after it was shown must not reload the page and lose the
  // steps already taken. A failed settings check leaves the browser unstarted, so the next call
  // tries again.
  if (WebBrowser1->Started()) return true;
  const PortalSettings settings = ReadPortalSettings();
  if (!CheckWebQueryFiles(settings)) return false;
  WebBrowser1->Start(settings.Host + settings.QueryPath + "?request_locale=" + settings.Locale, RegCode,
                     Manifest);
  return true;
}

bool TGetMFTFrm::RunManifestQuery() {
  if (Trim(RegCode).empty() || Trim(Manifest).empty()) {
    ShowMessageBox("請先輸入船舶掛號 (16005) 及艙單號碼 (16009)，才能查詢艙單資料。"_b5, mtInformation, mbOK);
    return false;
  }
  if (!StartBrowser()) return false;
  QEventLoop loop;
  QTimer limit;
  limit.setSingleShot(true);
  connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  // The loop is the context object of the connection, so the lambda is disconnected when the loop
  // goes out of scope and cannot call a dead loop on a later reading.
  connect(WebBrowser1, &ManifestBrowser::AnswerRead, &loop, [&loop, this] {
    if (WebBrowser1->AnswerComplete()) loop.quit();
  });
  // The answer may already be complete from an earlier start; no further signal is then needed and
  // waiting would only cost time.
  if (!WebBrowser1->AnswerComplete()) {
    limit.start(kManifestWaitMs);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    QApplication::restoreOverrideCursor();
  }
  // The loop ends the same way on an answer and on the time limit, so the state is asked again to
  // tell the two apart.
  if (!WebBrowser1->AnswerComplete()) {
    ShowMessageBox("網站在 180 秒內沒有回應，查詢已停止，沒有讀取任何資料。"_b5, mtInformation, mbOK);
    return false;
  }
  return true;
}

ManifestOptions TGetMFTFrm::Options() const {
  ManifestOptions options;
  options.SaveMode = Save1RBtn->isChecked() ? 1 : Save2RBtn->isChecked() ? 2 : 3;
  options.GetContainer = GetContainerCBox->isChecked();
  options.AdvanceSave = AdvanceSaveCBox->isChecked();
  return options;
}

void TGetMFTFrm::SaveBtnClick() {
  // The button state stands for an existing target file only after showEvent has run.
  // ShowGetMFTFrm never shows the window, which is why it tests the file itself before calling
  // this.
  if (!SaveBtn->isEnabled()) return;
  ManifestQueryRecord record = WebBrowser1->Answer();
  record.TargetFile = TargetFile;
  StoreManifest(record, Options());
  done(1);
}

void TGetMFTFrm::CloseBtnClick() { done(1); }

void ShowGetMFTFrm(const std::string& dataFile, const std::string& regCode, const std::string& manifest) {
  TGetMFTFrm form(QApplication::activeWindow());
  form.TargetFile = dataFile;
  form.RegCode = regCode;
  form.Manifest = manifest;
  // The answer goes straight into the data file; the window itself is not
  // shown to this caller.
  if (form.RunManifestQuery() && LocalFileExists(dataFile)) form.SaveBtnClick();
}

void InstallPortalQueries() { InstallStatusQueryWindow(); }

}  // namespace vyr
