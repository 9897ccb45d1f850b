/*
 * Edits one line of a report layout in a modal dialog. The constructor builds the controls and
 * fills them from the line, turning its absolute position into one relative to the left margin and
 * the top of its band. ShowKind switches between the panels for horizontal and vertical length,
 * and OkBtnClick reads the numbers through ReadNumber and writes them to the caller's line with
 * the offsets added back. The group options are not applied here: the caller reads them from
 * GroupParts and Horizontal after the dialog is accepted.
 */
#include "filemgr/userreports/ui/SetLineFrm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/NumberTexts.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

QCheckBox* CaptionCheck(QWidget* parent, const char* name, const char* utf8) {
  auto* box = new QCheckBox(Caption(utf8), parent);
  box->setObjectName(name);
  return box;
}

QLineEdit* LineNumberEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setMaximumWidth(80);
  return edit;
}

}  // namespace

// The line is held by reference and must outlive the dialog, while the page geometry is copied.
// With group false the group boxes are disabled.
TSetLineFrm::TSetLineFrm(const QString& caption, ReportLayoutLine& line, const ReportPageGeometry& page,
                         bool group, QWidget* parent)
    : QDialog(parent), line_(line), page_(page) {
  setObjectName("TSetLineFrm");
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  auto* kinds = new QHBoxLayout;
  HLineRBtn = new QRadioButton(Caption("水平線"), this);
  HLineRBtn->setObjectName("HLineRBtn");
  VLineRBtn = new QRadioButton(Caption("垂直線"), this);
  VLineRBtn->setObjectName("VLineRBtn");
  kinds->addWidget(HLineRBtn);
  kinds->addWidget(VLineRBtn);
  layout->addLayout(kinds);

  HLinePanel = new QWidget(this);
  HLinePanel->setObjectName("HLinePanel");
  auto* h = new QHBoxLayout(HLinePanel);
  HLineWidthEdit = LineNumberEdit(HLinePanel, "HLineWidthEdit");
  QWidthCBox = CaptionCheck(HLinePanel, "QWidthCBox", "與列印區等寬");
  AlignWidthCBox = CaptionCheck(HLinePanel, "AlignWidthCBox", "群組等寬");
  h->addWidget(new QLabel(Caption("線寬"), HLinePanel));
  h->addWidget(HLineWidthEdit);
  h->addWidget(new QLabel(Caption("點"), HLinePanel));
  h->addWidget(QWidthCBox);
  h->addWidget(AlignWidthCBox);
  layout->addWidget(HLinePanel);

  VLinePanel = new QWidget(this);
  VLinePanel->setObjectName("VLinePanel");
  auto* v = new QHBoxLayout(VLinePanel);
  VLineHeightEdit = LineNumberEdit(VLinePanel, "VLineHeightEdit");
  QHeightCBox = CaptionCheck(VLinePanel, "QHeightCBox", "與列印區等高");
  AlignHeightCBox = CaptionCheck(VLinePanel, "AlignHeightCBox", "群組等高");
  AlignHeightCBox->setChecked(true);
  v->addWidget(new QLabel(Caption("線高"), VLinePanel));
  v->addWidget(VLineHeightEdit);
  v->addWidget(new QLabel(Caption("點"), VLinePanel));
  v->addWidget(QHeightCBox);
  v->addWidget(AlignHeightCBox);
  layout->addWidget(VLinePanel);

  auto* grid = new QGridLayout;
  HPosEdit = LineNumberEdit(this, "HPosEdit");
  VPosEdit = LineNumberEdit(this, "VPosEdit");
  LineWidthEdit = LineNumberEdit(this, "LineWidthEdit");
  AlignLeftCBox = CaptionCheck(this, "AlignLeftCBox", "群組向左靠齊");
  AlignTopCBox = CaptionCheck(this, "AlignTopCBox", "群組向上靠齊");
  AlignPenCBox = CaptionCheck(this, "AlignPenCBox", "群組線粗相同");
  DrawFullCBox = CaptionCheck(this, "DrawFullCBox", "資料區的線填滿整頁");
  AlignFillCBox = CaptionCheck(this, "AlignFillCBox", "群組同樣填滿");
  // Position and thickness share one row pattern: caption, number, unit, and the box that extends
  // the value to the group.
  const struct {
    const char* Caption;
    QLineEdit* Edit;
    QCheckBox* Box;
  } rows[] = {{"水平位置", HPosEdit, AlignLeftCBox},
              {"垂直位置", VPosEdit, AlignTopCBox},
              {"線粗", LineWidthEdit, AlignPenCBox}};
  int r = 0;
  for (const auto& row : rows) {
    grid->addWidget(new QLabel(Caption(row.Caption), this), r, 0);
    grid->addWidget(row.Edit, r, 1);
    grid->addWidget(new QLabel(Caption("點"), this), r, 2);
    grid->addWidget(row.Box, r++, 3);
  }
  // After the loop r is 3, so this pair forms the fourth row. The fill box spans the first three
  // columns, which keeps its group box under the others in column 3.
  grid->addWidget(DrawFullCBox, r, 0, 1, 3);
  grid->addWidget(AlignFillCBox, r, 3);
  layout->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  QPushButton* ok = CaptionButton(this, "OkBtn", "確定 (&O)");
  QPushButton* cancel = CaptionButton(this, "CancelBtn", "取消 (&X)");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The clicked signal comes only from the user, not from setChecked, so the constructor has to
  // call ShowKind itself further down.
  connect(HLineRBtn, &QRadioButton::clicked, this, [this] { ShowKind(true); });
  connect(VLineRBtn, &QRadioButton::clicked, this, [this] { ShowKind(false); });
  // Ticking only copies the print width into the edit, where it can still be changed. Clearing the
  // box leaves the number, and the tick itself is not stored in the line.
  connect(QWidthCBox, &QCheckBox::clicked, this, [this](bool on) {
    if (on) HLineWidthEdit->setText(QString::number(page_.PrintWidth()));
  });
  // The same for height, taken from the band the line belongs to and not from the whole page.
  connect(QHeightCBox, &QCheckBox::clicked, this, [this](bool on) {
    if (on) VLineHeightEdit->setText(QString::number(page_.BandHeight(line_.Band)));
  });

  // What the line is now.
  const bool vertical = line.Width < line.Height;
  // The line stores no kind, so it is told from the shape: 2 wide by 40 high is vertical, 40 by 2
  // is horizontal, and equal sides count as horizontal.
  if (vertical) {
    VLineRBtn->setChecked(true);
    VLineHeightEdit->setText(QString::number(line.Height));
  } else {
    HLineRBtn->setChecked(true);
    HLineWidthEdit->setText(QString::number(line.Width));
  }
  // Called once the length is filled in. For a horizontal line the height edit is still empty here
  // and so receives its preset.
  ShowKind(!vertical);
  // Positions are shown relative to the print area: a line at Left 50 with a left margin of 30
  // shows 20, and OkBtnClick adds the 30 again.
  HPosEdit->setText(QString::number(line.Left - page.LeftMargin));
  VPosEdit->setText(QString::number(line.Top - page.BandTop(line.Band)));
  LineWidthEdit->setText(QString::number(line.Thickness));
  const bool detail = line.Band == LayoutBand::Detail;
  DrawFullCBox->setChecked(line.FillPage);
  // Filling the page applies to lines in the detail band alone; elsewhere the box shows the stored
  // value but cannot be changed.
  DrawFullCBox->setEnabled(detail);
  for (QCheckBox* box : {AlignWidthCBox, AlignHeightCBox, AlignLeftCBox, AlignTopCBox, AlignPenCBox})
    box->setEnabled(group);
  // For a group, equal thickness is offered ticked, and so is equal filling when the line is in
  // the detail band.
  AlignPenCBox->setChecked(group);
  AlignFillCBox->setEnabled(group && detail);
  AlignFillCBox->setChecked(group && detail);
}

// Changes only which panel is visible; the radio buttons are set by the user or the constructor.
void TSetLineFrm::ShowKind(bool horizontal) {
  HLinePanel->setVisible(horizontal);
  VLinePanel->setVisible(!horizontal);
  // The length offered when the user switches to a vertical line.
  if (horizontal && VLineHeightEdit->text().isEmpty()) VLineHeightEdit->setText("20");
}

// Stores the number and returns true, or warns, puts the focus on the faulty edit and leaves value
// as it was. The message arrives as UTF-8 and is turned into Big5 before its wording is looked up.
bool TSetLineFrm::ReadNumber(QLineEdit* edit, const char* message, int& value) {
  std::int64_t number = 0;
  if (TryTextToInt(Trim(Big5FromQt(edit->text())), number)) {
    value = static_cast<int>(number);
    return true;
  }
  ShowMessageBox(LocalizeWording(Utf8ToBig5(message)), mtWarning, mbOK);
  edit->setFocus();
  return false;
}

void TSetLineFrm::OkBtnClick() {
  // Each value goes into the line as soon as it is read.
  int value = 0;
  // Thickness is read first because it becomes the short side of either kind of line. A refused
  // number ends the method with the dialog still open.
  if (!ReadNumber(LineWidthEdit, "線粗的數值錯誤 !", value)) return;
  line_.Thickness = value;
  if (HLineRBtn->isChecked()) {
    if (!ReadNumber(HLineWidthEdit, "線寬的數值錯誤 !", value)) return;
    line_.Width = value;
    // A line is kept as a thin box: length 200 and thickness 3 give Width 200 and Height 3, which
    // the constructor recognises as horizontal next time.
    line_.Height = line_.Thickness;
  } else {
    line_.Width = line_.Thickness;
    if (!ReadNumber(VLineHeightEdit, "線高的數值錯誤 !", value)) return;
    line_.Height = value;
  }
  int left = 0, top = 0;
  if (!ReadNumber(HPosEdit, "水平位置的數值錯誤 !", left)) return;
  // Reverses the subtraction made in the constructor; both must use the same margin and band top,
  // or a line would move each time it is edited.
  line_.Left = left + page_.LeftMargin;
  if (!ReadNumber(VPosEdit, "垂直位置的數值錯誤 !", top)) return;
  line_.Top = top + page_.BandTop(line_.Band);
  // Integer division, so the pen is at least 1 for a thickness of 0 or more: thickness 1 gives 1,
  // 3 gives 2 and 4 gives 3.
  line_.PenWidth = line_.Thickness / 2 + 1;
  line_.FillPage = DrawFullCBox->isChecked();
  accept();
}

// Each ticked box adds its own bit, so the caller can test every option separately when it carries
// the values over to the other selected lines.
int TSetLineFrm::GroupParts() const {
  int parts = 0;
  if (AlignWidthCBox->isChecked()) parts |= LineGroup::Width;
  if (AlignHeightCBox->isChecked()) parts |= LineGroup::Height;
  if (AlignLeftCBox->isChecked()) parts |= LineGroup::Left;
  if (AlignTopCBox->isChecked()) parts |= LineGroup::Top;
  if (AlignFillCBox->isChecked()) parts |= LineGroup::Fill;
  if (AlignPenCBox->isChecked()) parts |= LineGroup::Pen;
  return parts;
}

bool TSetLineFrm::Horizontal() const { return HLineRBtn->isChecked(); }

}  // namespace vyr
