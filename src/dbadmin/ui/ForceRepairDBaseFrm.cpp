/*
 * Builds the dialog that rebuilds the database and shows how far the work has come. A click on the
 * start button or Alt+O gathers the repair place, hangs progress callbacks on it and hands it to
 * RebuildFromModels. The rebuild runs inside that click, so the callbacks call processEvents to
 * keep the window painted. One bar counts tables, the other the rows of the table being refilled,
 * and the help label carries the step's name and at the end the outcome.
 */
#include "dbadmin/ui/ForceRepairDBaseFrm.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "common/forms/ui/FormKeyPreview.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "dbadmin/DatabaseRebuild.h"
#include "platform/system/Clock.h"
#include "shell/users/ui/FormTexts.h"

namespace vyr {

using forms::Q;

TForceRepairDBaseFrm::TForceRepairDBaseFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("ForceRepairDBaseFrm");
  setWindowTitle(Caption("資料庫進階重整"));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(Caption("資料庫進階重整"), this);
  title->setObjectName("Label1");
  title->setAlignment(Qt::AlignCenter);
  QFont big = title->font();
  big.setPointSize(big.pointSize() * 2);
  title->setFont(big);
  // The title stands out with a shadow.
  auto* shadow = new QGraphicsDropShadowEffect(title);
  shadow->setOffset(2, 2);
  shadow->setBlurRadius(0);
  shadow->setColor(Qt::gray);
  title->setGraphicsEffect(shadow);
  layout->addWidget(title);
  HelpLabel = new QLabel(Caption("若資料庫沒有發生錯誤訊息，請不要執行此項功能！"), this);
  HelpLabel->setObjectName("HelpLabel");
  HelpLabel->setAlignment(Qt::AlignCenter);
  layout->addWidget(HelpLabel);
  FileLabel = new QLabel(this);
  FileLabel->setObjectName("FileLabel");
  FileLabel->hide();
  layout->addWidget(FileLabel);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName("ProgressBar");
  ProgressBar->hide();
  layout->addWidget(ProgressBar);
  sProgressBar = new QProgressBar(this);
  sProgressBar->setObjectName("sProgressBar");
  sProgressBar->hide();
  layout->addWidget(sProgressBar);
  auto* buttons = new QHBoxLayout;
  OKBtn = CaptionButton(this, "OKBtn", "開始重整(O)", false);
  OKBtn->setToolTip(Caption("開始執行資料重整"));
  CancelBtn = CaptionButton(this, "CancelBtn", "離  開(X)", false);
  CancelBtn->setToolTip(Caption("取消不執行"));
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  PrepareForm(this);
  // The Alt keys call the click methods directly, past the buttons, so a disabled button does not
  // stop them by itself.
  PreviewFormKeys(this, [this](QKeyEvent* key) {
    const bool alt = key->modifiers() & Qt::AltModifier;
    if (alt && key->key() == Qt::Key_O) {
      OKBtnClick();
      return true;
    }
    if (alt && key->key() == Qt::Key_X) {
      CancelBtnClick();
      return true;
    }
    if (key->key() == Qt::Key_F1) {
      ShowHelpPage(1304);
      return true;
    }
    return false;
  });
}

// The label would not repaint until the rebuild returned, so waiting events are handled at once.
void TForceRepairDBaseFrm::ShowTitle(const std::string& text) {
  HelpLabel->setText(Q(text));
  QApplication::processEvents();
}

void TForceRepairDBaseFrm::OKBtnClick() {
  // Needed for Alt+O, which arrives here even when the button is disabled.
  if (!OKBtn->isEnabled()) return;
  RepairPlace place = MainRepairPlace();
  FileLabel->show();
  ProgressBar->show();
  // The count is at least 1, because a Qt progress bar with the range 0 to 0 shows a busy
  // indicator instead of steps.
  int tables = 1;
  try {
    tables = std::max<int>(1, static_cast<int>(RepairTableNames(*place.Db).size()));
  } catch (const std::exception&) {
    // An unreadable database is reported by the rebuild itself.
  }
  ProgressBar->setRange(0, tables);
  ProgressBar->setValue(0);
  // Each file handled shows its name and steps the bar.
  place.OnTable = [this](const std::string& table) {
    FileLabel->setText(Q(table));
    // Held at the maximum, as more files may be reported than were counted; QProgressBar ignores a
    // value outside its range.
    ProgressBar->setValue(std::min(ProgressBar->value() + 1, ProgressBar->maximum()));
    QApplication::processEvents();
  };
  // The rows of the table being refilled, a step every ten rows.
  place.OnRows = [this](long long done, long long total) {
    if (done == 0) {
      // A call with done at 0 starts a new table. With 2537 rows the range is 0 to 253, and 1200
      // rows done give the value 120. The upper limit keeps a huge total within int. Fewer than
      // ten rows give the range 0 to 0, shown as busy.
      sProgressBar->setRange(0, static_cast<int>(std::min<long long>(total / 10, 1 << 30)));
      sProgressBar->setValue(0);
      sProgressBar->show();
    } else {
      sProgressBar->setValue(static_cast<int>(done / 10));
    }
    QApplication::processEvents();
  };
  // The wait cursor is restored after the try block, so an exception from the rebuild cannot leave
  // it on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  RebuildResult result;
  int steps = 0;
  try {
    result = RebuildFromModels(place, Today(), [this, &steps](const std::string& text) {
      // Past the in-use check the rebuild runs only once per opening.
      if (++steps > 1) OKBtn->setEnabled(false);
      ProgressBar->setValue(0);
      sProgressBar->hide();
      ShowTitle(text);
    });
  } catch (const std::exception&) {
    // An exception is given an end that the switch below does not name, so it shows the message
    // for a rebuild that did not run normally.
    result.End = RebuildEnd::NoBackup;
  }
  QApplication::restoreOverrideCursor();
  FileLabel->hide();
  ProgressBar->hide();
  sProgressBar->hide();
  switch (result.End) {
    case RebuildEnd::Done: HelpLabel->setText(Caption("資料庫進階重整 -- 完成")); break;
    case RebuildEnd::InUse:
    case RebuildEnd::NoModels:
      HelpLabel->setText(Caption("執 行 錯 誤"));
      // After these two ends the user may try again in the same dialog. The other ends leave the
      // button as the steps left it.
      OKBtn->setEnabled(true);
      break;
    default: HelpLabel->setText(Caption("資料庫進階重整 -- 沒有正常執行")); break;
  }
}

void TForceRepairDBaseFrm::CancelBtnClick() { reject(); }

}  // namespace vyr
