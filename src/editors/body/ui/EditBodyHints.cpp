// The line-item editor's tariff hints: the strip above the grid with the
// current row's tariff controls, recycling marks, mode and notes (setting
// ShowCCCodeNote), and the notice panel a tariff lookup opens with the
// tariff's import and export rules (switch FI45).
#include <QApplication>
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
#include "editors/body/ui/DeclarationScreenWidgets.h"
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

QLineEdit* HintEdit(QWidget* parent, const QString& name, int width) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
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

// A strip 70 pixels high: its panel (TopPanel, or TopsPanel with the
// suffix "s") and, centred in it, the tariff controls, the recycling marks,
// the mode and the notes; every control's name ends in the suffix.
TariffStripControls BuildTariffStrip(QWidget* parent, const QString& suffix) {
  const auto name = [&suffix](const char* base) { return QString::fromLatin1(base) + suffix; };
  TariffStripControls strip;
  strip.Panel = new QFrame(parent);
  strip.Panel->setObjectName("Top" + suffix + "Panel");
  strip.Panel->setFixedHeight(70);
  auto* top = new QHBoxLayout(strip.Panel);
  top->setContentsMargins(2, 2, 2, 2);
  top->addStretch();
  strip.Codes = new QFrame(strip.Panel);
  strip.Codes->setObjectName("CCCode" + suffix + "Panel");
  auto* row = new QHBoxLayout(strip.Codes);
  row->setContentsMargins(0, 0, 0, 0);
  auto* codes = new QVBoxLayout;
  auto* controls = new QHBoxLayout;
  for (const char* control :
       {"CCCode01Edit", "CCCode02Edit", "CCCode03Edit", "CCCode04Edit", "CCCode05Edit"}) {
    strip.Controls.push_back(HintEdit(strip.Codes, name(control), 48));
    controls->addWidget(strip.Controls.back());
  }
  codes->addLayout(controls);
  auto* marks = new QHBoxLayout;
  strip.Recovery = HintEdit(strip.Codes, name("RecoveryEdit"), 90);
  marks->addWidget(strip.Recovery);
  strip.Mode = HintEdit(strip.Codes, name("ModeEdit"), 90);
  marks->addWidget(strip.Mode);
  codes->addLayout(marks);
  row->addLayout(codes);
  strip.Notes = new QListWidget(strip.Codes);
  strip.Notes->setObjectName(name("HintLBox"));
  strip.Notes->setFocusPolicy(Qt::NoFocus);
  strip.Notes->setFixedWidth(360);
  row->addWidget(strip.Notes);
  top->addWidget(strip.Codes);
  top->addStretch();
  return strip;
}

void ClearTariffStrip(const TariffStripControls& strip) {
  for (QLineEdit* edit : strip.Controls) edit->clear();
  strip.Recovery->clear();
  strip.Mode->clear();
  strip.Notes->clear();
}

}  // namespace

QWidget* TEditBodyFrm::BuildTariffHintPanels() {
  topStrip_ = BuildTariffStrip(this, QString());
  topStrip_.Panel->hide();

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
  // Alt+X belongs to the window's ToMainMenu, which closes this panel first,
  // and Alt+Z to its NoticeOrBondKey, which answers for this panel first:
  // two owners of a key would leave it to neither.
  close->setShortcut({});
  none->setShortcut({});
  buttons->addWidget(none);
  buttons->addStretch();
  buttons->addWidget(close);
  notice->addLayout(buttons);
  connect(none, &QPushButton::clicked, this, [this] { NoneCCCodeHintBtnClick(); });
  connect(close, &QPushButton::clicked, this, [this] { CloseCCCodeHintBtnClick(); });
  ccCodeHintPanel_->hide();
  return topStrip_.Panel;
}

QFrame* TEditBodyFrm::BuildDeclarationTariffStrip(QWidget* parent) {
  topsStrip_ = BuildTariffStrip(parent, QStringLiteral("s"));
  topsStrip_.Panel->hide();
  return topsStrip_.Panel;
}

void TEditBodyFrm::ShowTariffHintStrip() {
  const std::string& type = tables_.CurrentForm().BodyType;
  topStrip_.Panel->setVisible(Global.Settings.On("ShowCCCodeNote") && !DeclarationScreen &&
                              (type == "I" || type == "S"));
}

void TEditBodyFrm::DisplayHint() {
  // The strip of the screen in use; the declaration-style screens show
  // theirs only where the screen has room for it.
  const TariffStripControls& strip = DeclarationScreen ? topsStrip_ : topStrip_;
  if (strip.Panel == nullptr) return;
  ClearTariffStrip(strip);
  CellProcessor* cells = tables_.Cells();
  if (cells == nullptr || !strip.Panel->isVisibleTo(this)) return;
  const TariffHintStrip hint = cells->DisplayHint();
  for (std::size_t i = 0; i < hint.Controls.size() && i < strip.Controls.size(); ++i)
    strip.Controls[i]->setText(QtFromBig5(hint.Controls[i]));
  strip.Recovery->setText(QtFromBig5(hint.Recovery));
  strip.Mode->setText(QtFromBig5(hint.Mode));
  FillHintList(strip.Notes, hint.Notes);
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
  QFrame* screenPanel = nullptr;
  if (DeclarationScreen && declaration_ != nullptr) {
    for (QFrame* panel : {declaration_->ESpecialEditPanel, declaration_->ISpecialEditPanel})
      if (screenPanel == nullptr && panel != nullptr && panel->isVisible()) screenPanel = panel;
  }
  if (screenPanel != nullptr) {
    // Centred across the screen, just below the top of its edit panel.
    const int below = screenPanel == declaration_->ESpecialEditPanel ? 54 : 48;
    const int left = (width() - ccCodeHintPanel_->width()) / 2;
    const int top = screenPanel->mapTo(this, QPoint(0, 0)).y() + below;
    ccCodeHintPanel_->move(std::max(left, 0), std::max(top, 0));
  } else {
    // Centred over the grid shown, out of the way of the row being typed:
    // near the top while it is in the upper half of the visible rows, else
    // near the bottom.
    TMKGrid* shown = ScreenGrid();
    const QRect grid(shown->mapTo(this, QPoint(0, 0)), shown->size());
    const int rowY = shown->visualRect(shown->currentIndex()).top();
    const int left = grid.left() + (grid.width() - ccCodeHintPanel_->width()) / 2;
    const int top = rowY < grid.height() / 2 ? grid.top() + 80 : grid.bottom() - 320;
    ccCodeHintPanel_->move(std::max(left, 0), std::max(top, 0));
  }
  noticeFocus_ = QApplication::focusWidget();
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
  // A declaration-style screen gives the focus back to the control that had
  // it, the grid screen to its grid.
  if (!DeclarationScreen)
    dataMKGrid_->setFocus();
  else if (noticeFocus_ != nullptr && noticeFocus_->isVisible() && noticeFocus_->isEnabled())
    noticeFocus_->setFocus();
}

}  // namespace vyr
