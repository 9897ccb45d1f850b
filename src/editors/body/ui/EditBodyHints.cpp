// The line-item editor's tariff hints: the strip above the grid with the
// current row's tariff controls, recycling marks, mode and notes (setting
// ShowCCCodeNote), and the notice panel a tariff lookup opens with the
// tariff's import and export rules (switch FI45).
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "common/text/Wording.h"
#include "editors/body/FieldExit.h"
#include "editors/body/RefLookup.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

QString HintWording(const char* utf8) { return QtFromBig5(LocalizeWording(Utf8ToBig5(utf8))); }

template <typename Widget>
Widget* HintControl(Widget* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

QLineEdit* HintEdit(QWidget* parent, const char* name, int width) {
  auto* edit = HintControl(new QLineEdit(parent), name);
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::NoFocus);
  edit->setFixedWidth(width);
  return edit;
}

// The lines of a hint text as the list shows them.
void FillHintList(QListWidget* list, const std::string& text) {
  list->clear();
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = Big5Find(text, "\r\n", from);
    if (end == std::string::npos) end = text.size();
    list->addItem(QtFromBig5(text.substr(from, end - from)));
    from = end + 2;
  }
}

}  // namespace

QWidget* TEditBodyFrm::BuildTariffHintPanels() {
  topPanel_ = HintControl(new QFrame(this), "TopPanel");
  topPanel_->setFixedHeight(70);
  auto* top = new QHBoxLayout(topPanel_);
  top->setContentsMargins(2, 2, 2, 2);
  top->addStretch();
  auto* strip = HintControl(new QFrame(topPanel_), "CCCodePanel");
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(0, 0, 0, 0);
  auto* codes = new QVBoxLayout;
  auto* controls = new QHBoxLayout;
  static const char* const kControlNames[] = {"CCCode01Edit", "CCCode02Edit", "CCCode03Edit", "CCCode04Edit",
                                              "CCCode05Edit"};
  for (const char* name : kControlNames) {
    hintControlEdits_.push_back(HintEdit(strip, name, 48));
    controls->addWidget(hintControlEdits_.back());
  }
  codes->addLayout(controls);
  auto* marks = new QHBoxLayout;
  recoveryEdit_ = HintEdit(strip, "RecoveryEdit", 90);
  marks->addWidget(recoveryEdit_);
  modeEdit_ = HintEdit(strip, "ModeEdit", 90);
  marks->addWidget(modeEdit_);
  codes->addLayout(marks);
  row->addLayout(codes);
  hintLBox_ = HintControl(new QListWidget(strip), "HintLBox");
  hintLBox_->setFocusPolicy(Qt::NoFocus);
  hintLBox_->setFixedWidth(360);
  row->addWidget(hintLBox_);
  top->addWidget(strip);
  top->addStretch();
  topPanel_->hide();

  ccCodeHintPanel_ = HintControl(new QFrame(this), "CCCodeHintPanel");
  ccCodeHintPanel_->setFrameShape(QFrame::Panel);
  ccCodeHintPanel_->setFrameShadow(QFrame::Raised);
  ccCodeHintPanel_->setAutoFillBackground(true);
  ccCodeHintPanel_->resize(364, 160);
  auto* notice = new QVBoxLayout(ccCodeHintPanel_);
  ccCodeHintLBox_ = HintControl(new QListWidget(ccCodeHintPanel_), "CCCodeHintLBox");
  ccCodeHintLBox_->setFixedSize(330, 100);
  notice->addWidget(ccCodeHintLBox_, 0, Qt::AlignHCenter);
  auto* buttons = new QHBoxLayout;
  auto* none =
      HintControl(new QPushButton(HintWording("暫時不再提示 (&Z)"), ccCodeHintPanel_), "NoneCCCodeHintBtn");
  auto* close = HintControl(new QPushButton(HintWording("關閉(&X)"), ccCodeHintPanel_), "CloseCCCodeHintBtn");
  // Alt+X belongs to the window's ToMainMenu, which closes this panel first:
  // two owners of the key would leave it to neither.
  close->setShortcut({});
  buttons->addWidget(none);
  buttons->addStretch();
  buttons->addWidget(close);
  notice->addLayout(buttons);
  connect(none, &QPushButton::clicked, this, [this] { NoneCCCodeHintBtnClick(); });
  connect(close, &QPushButton::clicked, this, [this] { CloseCCCodeHintBtnClick(); });
  ccCodeHintPanel_->hide();
  return topPanel_;
}

void TEditBodyFrm::ShowTariffHintStrip() {
  const std::string& type = tables_.CurrentForm().BodyType;
  topPanel_->setVisible(Global.Settings.On("ShowCCCodeNote") && !DeclarationScreen &&
                        (type == "I" || type == "S"));
}

void TEditBodyFrm::DisplayHint() {
  for (QLineEdit* edit : hintControlEdits_) edit->clear();
  recoveryEdit_->clear();
  modeEdit_->clear();
  hintLBox_->clear();
  CellProcessor* cells = tables_.Cells();
  if (cells == nullptr || !topPanel_->isVisibleTo(this)) return;
  const TariffHintStrip strip = cells->DisplayHint();
  for (std::size_t i = 0; i < strip.Controls.size() && i < hintControlEdits_.size(); ++i)
    hintControlEdits_[i]->setText(QtFromBig5(strip.Controls[i]));
  recoveryEdit_->setText(QtFromBig5(strip.Recovery));
  modeEdit_->setText(QtFromBig5(strip.Mode));
  FillHintList(hintLBox_, strip.Notes);
}

void TEditBodyFrm::FollowTariffNotice() {
  BodyEditor* editor = tables_.Editor();
  if (editor == nullptr) return;
  RefLookupSession& lookups = LookupSessionOf(*editor);
  if (lookups.HintRuns == noticeRuns_) return;
  noticeRuns_ = lookups.HintRuns;
  // The lookup may have brought the row another tariff code.
  DisplayHint();
  if (!lookups.HintVisible) {
    if (ccCodeHintPanel_->isVisible()) CloseCCCodeHintBtnClick();
    return;
  }
  FillHintList(ccCodeHintLBox_, lookups.HintText);
  // Centred over the grid, out of the way of the row being typed: near the
  // top while it is in the upper half of the visible rows, else near the
  // bottom.
  const QRect grid = dataMKGrid_->geometry();
  const int rowY = dataMKGrid_->visualRect(dataMKGrid_->currentIndex()).top();
  const int left = grid.left() + (grid.width() - ccCodeHintPanel_->width()) / 2;
  const int top = rowY < grid.height() / 2 ? grid.top() + 80 : grid.bottom() - 320;
  ccCodeHintPanel_->move(std::max(left, 0), std::max(top, 0));
  ccCodeHintPanel_->show();
  ccCodeHintPanel_->raise();
  HintKeepOpen = true;
}

void TEditBodyFrm::TariffHintsOnRowMove() {
  if (ccCodeHintPanel_->isVisible() && !HintKeepOpen) CloseCCCodeHintBtnClick();
  HintKeepOpen = false;
  DisplayHint();
}

void TEditBodyFrm::NoneCCCodeHintBtnClick() {
  tables_.SwitchOff("FI45");
  CloseCCCodeHintBtnClick();
}

void TEditBodyFrm::CloseCCCodeHintBtnClick() {
  ccCodeHintPanel_->hide();
  dataMKGrid_->setFocus();
}

}  // namespace vyr
