/*
 * Lets the user put a new operator on many registry rows and runs that change. The constructor
 * fills both combos from one operator list and proposes a range; ExecBtnClick turns the controls
 * into an OperatorChangeRequest and passes it to ChangeOperators with a callback. The callback
 * shows the path in hand, lets Qt process events and returns stop_, which the stop button sets.
 * The dialog closes with accept() once ChangeOperators returns, whether or not it was stopped.
 */
#include "filemgr/tools/ui/OperatorChangeFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "filemgr/tools/OperatorChange.h"
#include "platform/db/DataSet.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// The operator of a combo line (the name, padded, may be followed by more).
std::string OperatorOfLine(const QString& line) {
  // The limit of 8 counts Big5 bytes, so the line is converted before it is cut. "AB" followed by
  // six blanks and more text gives "AB".
  return Trim(std::string(Big5SafeHead(Big5FromQt(line), 8)));
}

}  // namespace

// rows is kept by reference and must outlive the dialog. chosen has been moved from by the time
// the body runs, so the body reads chosen_.
TChangeOPNameFrm::TChangeOPNameFrm(DataSet& rows, std::vector<std::string> chosen,
                                   const std::vector<std::string>& operators, QWidget* owner)
    : QDialog(owner), rows_(rows), chosen_(std::move(chosen)) {
  setObjectName("TChangeOPNameFrm");
  setWindowTitle(Caption("批次更改經辦人員"));
  auto* layout = new QVBoxLayout(this);
  auto* combos = new QGridLayout;
  combos->addWidget(new QLabel(Caption("原經辦人員"), this), 0, 0);
  combos->addWidget(new QLabel(Caption("新經辦人員"), this), 1, 0);
  OOPNameCBox = new QComboBox(this);
  OOPNameCBox->setObjectName("OOPNameCBox");
  COPNameCBox = new QComboBox(this);
  COPNameCBox->setObjectName("COPNameCBox");
  // Item 0 stands for all operators and cannot be a new operator, so the second combo leaves it
  // out. Its indexes are therefore one lower: operators[2] is item 2 of the old names and item 1
  // of the new ones.
  for (std::size_t i = 0; i < operators.size(); ++i) {
    OOPNameCBox->addItem(QtFromBig5(operators[i]));
    if (i > 0) COPNameCBox->addItem(QtFromBig5(operators[i]));
  }
  OOPNameCBox->setCurrentIndex(OOPNameCBox->count() > 0 ? 0 : -1);
  // Proposes the logged operator; without a match the first name stays proposed.
  int own = 0;
  for (int i = 0; i < COPNameCBox->count(); ++i)
    if (OperatorOfLine(COPNameCBox->itemText(i)) == Trim(Global.OPName)) own = i;
  COPNameCBox->setCurrentIndex(COPNameCBox->count() > 0 ? own : -1);
  combos->addWidget(OOPNameCBox, 0, 1);
  combos->addWidget(COPNameCBox, 1, 1);
  layout->addLayout(combos);
  const std::pair<const char*, const char*> buttons[] = {
      {"AllRBtn", "1. 處理檔案管理員內的所有檔案"},  {"ERBtn", "2. 只處理檔案管理員內的出口資料"},
      {"IRBtn", "3. 只處理檔案管理員內的進口資料"},  {"SelectAllRBtn", "4. 只處理顯示在檔案管理員的檔案"},
      {"CursorRBtn", "5. 只處理目前游標所在的檔案"}, {"SelectedRBtn", "6. 只處理檔案管理員內被勾選的檔案"}};
  // The position in the table is the range's number less one: ExecBtnClick casts i + 1 to
  // OperatorScope, so the order of the buttons must follow that enumeration.
  for (int i = 0; i < 6; ++i) {
    scopeButtons_[i] = new QRadioButton(Caption(buttons[i].second), this);
    scopeButtons_[i]->setObjectName(buttons[i].first);
    layout->addWidget(scopeButtons_[i]);
  }
  // The file manager's choice: its listed rows, or the chosen ones when
  // two or more are chosen.
  scopeButtons_[chosen_.size() < 2 ? 3 : 5]->setChecked(true);
  ChangeDBDCBox = new QCheckBox(Caption("同步更改 DBD 資料檔內的經辦人員"), this);
  ChangeDBDCBox->setObjectName("ChangeDBDCBox");
  layout->addWidget(ChangeDBDCBox);
  ShowPanel = new QLabel(Caption("處理 [FileName] 中"), this);
  ShowPanel->setObjectName("ShowPanel");
  PaintHintPanel(ShowPanel);
  ShowPanel->hide();
  layout->addWidget(ShowPanel);
  auto* row = new QHBoxLayout;
  ExecBtn = CaptionButton(this, "ExecBtn", "執  行 (&O)");
  StopBBtn = CaptionButton(this, "StopBBtn", "中   止", false);
  StopBBtn->hide();
  ExitBtn = CaptionButton(this, "ExitBtn", "離  開 (&X)", false);
  row->addStretch();
  for (QPushButton* button : {ExecBtn, StopBBtn, ExitBtn}) row->addWidget(button);
  layout->addLayout(row);
  PrepareForm(this);
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, [] { ShowHelpPage(0); });
  connect(ExecBtn, &QPushButton::clicked, this, [this] { ExecBtnClick(); });
  // Sets the flag and no more; the run learns of it when the progress callback returns.
  connect(StopBBtn, &QPushButton::clicked, this, [this] {
    StopBBtn->hide();
    stop_ = true;
  });
  connect(ExitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TChangeOPNameFrm::ExecBtnClick() {
  // Index -1 means the operator list offered no new name, so there is nothing to write.
  if (COPNameCBox->currentIndex() < 0) return;
  stop_ = false;
  OperatorChangeRequest request;
  for (int i = 0; i < 6; ++i)
    if (scopeButtons_[i]->isChecked()) changeScope_ = i + 1;
  request.Scope = static_cast<OperatorScope>(changeScope_);
  // At index 0 OldOperator keeps its default, as no single old operator was picked.
  if (OOPNameCBox->currentIndex() > 0) request.OldOperator = OperatorOfLine(OOPNameCBox->currentText());
  request.NewOperator = OperatorOfLine(COPNameCBox->currentText());
  request.ChangeDataFiles = ChangeDBDCBox->isChecked();
  // The callback processes events during the run, so a visible button could start a second run
  // inside the first or close the dialog under it.
  for (QWidget* widget : {static_cast<QWidget*>(ExecBtn), static_cast<QWidget*>(ExitBtn)}) widget->hide();
  for (QRadioButton* button : scopeButtons_) button->hide();
  ShowPanel->show();
  StopBBtn->show();
  rows_.DisableControls();
  ChangeOperators(rows_, chosen_, request, [this](const std::string& path) {
    ShowPanel->setText(QtFromBig5(LocalizeWording("處理 ["_b5) + path + LocalizeWording("] 中"_b5)));
    // Paints the panel and delivers a click on the stop button, so the stop_ returned next is up
    // to date.
    QApplication::processEvents();
    return stop_;
  });
  rows_.EnableControls();
  if (rows_.Active() && request.Scope == OperatorScope::Listed) rows_.First();
  ShowPanel->hide();
  StopBBtn->hide();
  for (QRadioButton* button : scopeButtons_) button->show();
  ExecBtn->show();
  ExitBtn->show();
  accept();
}

}  // namespace vyr
