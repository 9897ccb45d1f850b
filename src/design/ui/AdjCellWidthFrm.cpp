/*
 * Changes the print width of a label while the user watches. The step buttons and the typed value
 * both change widthMM_ and then go through ApplyWidth, which resizes the label and rewrites the
 * edit. Accepting leaves the label at its new width for the caller to read; rejecting restores the
 * width in pixels kept at the start.
 */
#include "design/ui/AdjCellWidthFrm.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/printing/PrintUnits.h"
#include "common/text/NumberTexts.h"
#include "common/text/RoundingModes.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

TAdjCellWidthFrm::TAdjCellWidthFrm(QLabel* label, int panelLeft, int scrollTop, QWidget* owner)
    : QDialog(owner), label_(label), keptWidth_(label->width()), widthMM_(PixelsToMM(label->width())) {
  setObjectName("TAdjCellWidthFrm");
  setWindowTitle(Caption("修改列印寬度"));
  auto* layout = new QVBoxLayout(this);
  auto* steps = new QHBoxLayout;
  for (int step : {-10, -5, -1, 1, 5, 10}) {
    const QString text = (step > 0 ? QStringLiteral("+") : QString()) + QString::number(step);
    auto* button = new QPushButton(text, this);
    button->setObjectName(QStringLiteral("Step%1Btn").arg(text));
    // Keeps Enter in the width edit from pressing a step button.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, step] { StepWidth(step); });
    steps->addWidget(button);
  }
  layout->addLayout(steps);
  auto* typed = new QHBoxLayout;
  typed->addWidget(new QLabel(Caption("直接設定："), this));
  SetWidthEdit = new QLineEdit(this);
  SetWidthEdit->setObjectName("SetWidthEdit");
  typed->addWidget(SetWidthEdit);
  typed->addWidget(new QLabel("mm", this));
  layout->addLayout(typed);
  auto* buttons = new QHBoxLayout;
  QPushButton* ok = CaptionButton(this, "OKBtn", "確 定 (&O)", false);
  QPushButton* cancel = CaptionButton(this, "CancelBtn", "取 消 (&X)", false);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(SetWidthEdit, &QLineEdit::editingFinished, this, [this] { SetWidthEditExit(); });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &TAdjCellWidthFrm::reject);
  PrepareForm(this);
  // Needs SetWidthEdit to exist, since it writes the starting width into it.
  ApplyWidth();
  PlaceNearLabel(panelLeft, scrollTop);
}

void TAdjCellWidthFrm::PlaceNearLabel(int panelLeft, int scrollTop) {
  adjustSize();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize area = screen ? screen->size() : QSize(1024, 768);
  const int top = label_->y() - scrollTop;
  // The dialog goes below the label when there is room, else above it. On a screen 768 high, a
  // label at 400 leaves 268 and gives 475; one at 500 leaves 168 and gives 380.
  int y = area.height() - top - 100 >= 205 ? top + 75 : top - 120;
  int x = label_->x() + panelLeft;
  x = std::max(0, std::min(x, area.width() - width()));
  y = std::max(0, std::min(y, area.height() - height() - 30));
  move(x, y);
}

void TAdjCellWidthFrm::StepWidth(double mm) {
  widthMM_ += mm;
  ApplyWidth();
}

void TAdjCellWidthFrm::SetWidthEditExit() {
  const double typed = TextToFloatOrDefault(Big5FromQt(SetWidthEdit->text()), 0);
  // Text that is no number reads as 0 and keeps the old width, which ApplyWidth then writes back
  // into the edit.
  if (typed > 0) widthMM_ = typed;
  ApplyWidth();
}

void TAdjCellWidthFrm::ApplyWidth() {
  // Steps may run below zero: 3 mm less 5 gives -2, which becomes 1.
  if (widthMM_ <= 0) widthMM_ = 1;
  label_->resize(MMToPixels(widthMM_), label_->height());
  SetWidthEdit->setText(QtFromBig5(TwoDecimalText(widthMM_)));
  label_->update();
}

// Escape and the window's close button come through here as well as Cancel.
void TAdjCellWidthFrm::reject() {
  label_->resize(keptWidth_, label_->height());
  QDialog::reject();
}

}  // namespace vyr
