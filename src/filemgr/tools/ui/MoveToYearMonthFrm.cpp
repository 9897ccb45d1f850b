/*
 * Moves the data files of the listed rows into folders by year or by year and month, by one of two
 * dates. The constructor proposes a folder and sets the choices. OKBtnClick then runs the whole
 * move inside the click handler, and a callback from the move shows progress and picks up the Stop
 * button through stop_.
 */
#include "filemgr/tools/ui/MoveToYearMonthFrm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "filemgr/tools/MoveFiles.h"
#include "filemgr/tools/ui/MoveFileFrm.h"
#include "platform/db/DataSet.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

QRadioButton* OptionButton(QWidget* parent, const char* name, const char* utf8) {
  auto* button = new QRadioButton(Caption(utf8), parent);
  button->setObjectName(name);
  return button;
}

}  // namespace

// rows is kept by reference and must outlive the dialog. rowCount serves just as the total in the
// progress text.
TMoveToYearMonthFrm::TMoveToYearMonthFrm(DataSet& rows, int rowCount, QWidget* owner)
    : QDialog(owner), rows_(rows), rowCount_(rowCount) {
  setObjectName("TMoveToYearMonthFrm");
  setWindowTitle(Caption("按年月分至不同資料夾"));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(FolderPickLine(this, nullptr, ProposeYearMonthFolder(rows_), "SelectPathEdit",
                                   "SelectPathSBtn", "選擇資料夾", SelectPathEdit, SelectPathSBtn));
  auto* options = new QHBoxLayout;
  auto* dateBox = new QVBoxLayout;
  ByDeclDateRBtn = OptionButton(this, "ByDeclDateRBtn", "以報關日期區分");
  DoMoveRBtn = OptionButton(this, "DoMoveRBtn", "以接單日期區分");
  // All four radio buttons share the dialog as parent, and Qt would make them one exclusive set.
  // The two groups let a date and a folder size be chosen independently.
  auto* dates = new QButtonGroup(this);
  for (QRadioButton* button : {ByDeclDateRBtn, DoMoveRBtn}) {
    dates->addButton(button);
    dateBox->addWidget(button);
  }
  auto* sizeBox = new QVBoxLayout;
  ByYearRBtn = OptionButton(this, "ByYearRBtn", "以年區分");
  ByYearMonthRBtn = OptionButton(this, "ByYearMonthRBtn", "以年月區分");
  auto* sizes = new QButtonGroup(this);
  for (QRadioButton* button : {ByYearRBtn, ByYearMonthRBtn}) {
    sizes->addButton(button);
    sizeBox->addWidget(button);
  }
  ByDeclDateRBtn->setChecked(true);
  ByYearRBtn->setChecked(true);
  options->addLayout(dateBox);
  options->addLayout(sizeBox);
  layout->addLayout(options);
  auto* buttons = new QHBoxLayout;
  CountLabel = new QLabel(this);
  CountLabel->setObjectName("CountLabel");
  CountLabel->hide();
  buttons->addWidget(CountLabel);
  buttons->addStretch();
  OKBtn = CaptionButton(this, "OKBtn", "確定", false);
  CancelBtn = CaptionButton(this, "CancelBtn", "取消", false);
  StopBtn = CaptionButton(this, "StopBtn", "Stop", false);
  StopBtn->hide();
  for (QPushButton* button : {OKBtn, CancelBtn, StopBtn}) buttons->addWidget(button);
  layout->addLayout(buttons);
  PrepareForm(this);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // Sets a flag and nothing more; the running move sees it when its callback next returns.
  connect(StopBtn, &QPushButton::clicked, this, [this] { stop_ = true; });
}

void TMoveToYearMonthFrm::OKBtnClick() {
  StopBtn->show();
  CountLabel->show();
  // The callback lets clicks through during the move, so OK must be out of reach or a second run
  // could start inside the first. Cancel could likewise close the dialog halfway.
  OKBtn->hide();
  CancelBtn->hide();
  stop_ = false;
  // With 3 done out of 120 rows the label reads "(3/120)".
  const auto count = [this](int done) { CountLabel->setText(QString("(%1/%2)").arg(done).arg(rowCount_)); };
  count(0);
  // Bound controls are held off while the move steps through the rows, and released right after
  // it.
  rows_.DisableControls();
  const YearMonthMoveResult result =
      MoveToYearMonthFolders(rows_, Big5FromQt(SelectPathEdit->text()), ByDeclDateRBtn->isChecked(),
                             ByYearMonthRBtn->isChecked(), [this, &count](int done) {
                               count(done);
                               // Without this the label would not repaint and a click on Stop
                               // would not arrive until the end. stop_ is read afterwards, so a
                               // click handled here takes effect at once.
                               QApplication::processEvents();
                               return stop_;
                             });
  rows_.EnableControls();
  // The move leaves the cursor elsewhere, so the list goes back to its first row, provided it is
  // still open.
  if (rows_.Active()) rows_.First();
  moved_ += result.Moved;
  StopBtn->hide();
  OKBtn->show();
  CancelBtn->show();
  const std::string report = YearMonthMoveReport(result);
  if (!report.empty()) ShowMessageBox(report, mtWarning, mbOK);
  // Accepts after a stopped or partly failed run too, so that the caller refreshes its list for
  // the files that did move.
  accept();
}

}  // namespace vyr
