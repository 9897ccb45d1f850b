/*
 * Builds the widgets the band editors place in their dialogs. A label holds its own copy of a band
 * item and redraws itself from that copy; a click sends the item's properties through
 * EditProperties, and an accepted answer is written back, shown and announced through Changed. The
 * frame box goes the other way round: its controls are filled once when it is made, and Read turns
 * their present state back into settings on request.
 */
#include "filemgr/userreports/ui/BandEditorControls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include "common/Global.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/NumberTexts.h"
#include "filemgr/userreports/ui/SetReportFontFrm.h"
#include "platform/report/render/FontAliases.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

BandItemLabel::BandItemLabel(const char* name, QWidget* parent) : QLabel(parent) {
  setObjectName(name);
  // A plain label leaves its background unpainted, so the Window colour set below would not show
  // without this.
  setAutoFillBackground(true);
  setCursor(Qt::PointingHandCursor);
  setMinimumWidth(120);
  setFrameShape(QFrame::StyledPanel);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, ReportQColor(Global.SysEditColor));
  setPalette(palette);
  // window() is looked up at the click rather than here, so the dialog gets the window the label
  // sits in by then. The closure holds this label's pointer and must not be called once the label
  // is gone.
  EditProperties = [this](ReportElementProperties& values) {
    return EditReportElementProperties(window(), values);
  };
}

void BandItemLabel::SetItem(const BandItem& item) {
  Item = item;
  ShowItem();
}

void BandItemLabel::ShowItem() {
  setText(QtFromBig5(Item.Text));
  ShowReportFont(this, {Item.FontName, Item.FontSize, Item.FontStyle, Item.FontColor});
}

// The properties are edited in a separate copy, so a cancelled dialog leaves Item as it was.
// Changed comes last, when both Item and the shown text hold the new values.
void BandItemLabel::Edit() {
  ReportElementProperties values = ElementPropertiesOf(Item);
  if (!EditProperties || !EditProperties(values)) return;
  ApplyElementProperties(Item, values);
  ShowItem();
  if (Changed) Changed();
}

void BandItemLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // A release outside the label does nothing, so the user can still back out of a click by
  // dragging away.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Edit();
}

BandFrameSettings BandFrameControls::Read() const {
  BandFrameSettings frame;
  frame.Top = Top->isChecked();
  frame.Right = Right->isChecked();
  frame.Left = Left->isChecked();
  frame.Bottom = Bottom->isChecked();
  // An empty text or one such as "abc" becomes 1, while "12" with blanks around it is trimmed
  // first and reads as 12.
  frame.PenWidth = TextToIntDef(Trim(Big5FromQt(PenWidth->text())), 1);
  frame.Height = TextToIntDef(Trim(Big5FromQt(Height->text())), 1);
  return frame;
}

QWidget* MakeBandFrameControls(QWidget* parent, const std::string& prefix, const BandFrameSettings& frame,
                               BandFrameControls& controls) {
  auto* box = new QGroupBox(Caption("邊線"), parent);
  auto* grid = new QGridLayout(box);
  const auto check = [&](const char* edge, const char* caption, bool on, int row, int column) {
    auto* check = new QCheckBox(Caption(caption), box);
    // The name is put together from three parts: "HeaderFrame", "Top" and "CBox" give
    // "HeaderFrameTopCBox".
    check->setObjectName(QString::fromStdString(prefix + edge + "CBox"));
    check->setChecked(on);
    grid->addWidget(check, row, column);
    return check;
  };
  controls.Top = check("Top", "劃上邊線", frame.Top, 0, 0);
  controls.Bottom = check("Bottom", "劃下邊線", frame.Bottom, 0, 1);
  controls.Left = check("Left", "劃左邊線", frame.Left, 1, 0);
  controls.Right = check("Right", "劃右邊線", frame.Right, 1, 1);
  const auto edit = [&](const char* name, const char* caption, int value, int row) {
    grid->addWidget(new QLabel(Caption(caption), box), row, 0);
    auto* edit = new QLineEdit(QString::number(value), box);
    edit->setObjectName(QString::fromStdString(prefix + name + "Edit"));
    edit->setMaximumWidth(70);
    grid->addWidget(edit, row, 1);
    return edit;
  };
  controls.PenWidth = edit("PenWidth", "邊線寬度", frame.PenWidth, 2);
  controls.Height = edit("Height", "區域高度 (點)", frame.Height, 3);
  return box;
}

}  // namespace vyr
