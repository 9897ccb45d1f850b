/*
 * Paints the layout document straight from its data and turns mouse and key input into calls on
 * its layout, followed by a repaint. A press picks the object under the pointer and either selects
 * it, prepares a drag or starts a rubber band; moves and the release then carry on from the state
 * the press left behind. Objects are known by slot number, and a slot may be empty, so presence is
 * checked before use. Menus and double clicks are handed on as signals for the owner to act on.
 */
#include "filemgr/userreports/ui/ReportLayoutView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "common/MessageBox.h"
#include "filemgr/userreports/ReportLayoutStore.h"
#include "filemgr/userreports/ReportSettingsText.h"
#include "platform/report/render/FontAliases.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

const QColor kLabelColor(221, 255, 255);
const QColor kSelectedColor(255, 200, 200);
const QColor kPrimaryColor(Qt::red);
const QColor kBandColor(Qt::blue);

// The stored number has red in its lowest byte: 255 gives pure red, and 0xFF0000 gives pure blue.
QColor FromStoredColor(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

QRect LabelRect(const ReportLayoutLabel& label) {
  return QRect(label.Left, label.Top, label.Width, label.Height);
}

// A line may be stored with no width or no height. Raising both to at least 1 keeps the rectangle
// from being empty, which could be neither painted nor hit.
QRect LineRect(const ReportLayoutLine& line) {
  return QRect(line.Left, line.Top, std::max(line.Width, 1), std::max(line.Height, 1));
}

// A common form for the edges, because two bands keep theirs in the page parameters and the other
// two in the settings text.
struct BandEdges {
  bool Top, Left, Right, Bottom;
  int PenWidth;
};

}  // namespace

// The document is held by reference and read at each paint, so it has to outlive this widget.
ReportLayoutView::ReportLayoutView(ReportLayoutDocument& document, QWidget* parent)
    : QWidget(parent), document_(document) {
  setObjectName("BackImage");
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(false);
  Rebuild();
}

ReportLayout& ReportLayoutView::Layout() { return document_.Layout; }

// Call it after the layout is replaced or its page size changes. A drag or rubber band under way
// is dropped, because its slot number may stand for another object in the new layout.
void ReportLayoutView::Rebuild() {
  const ReportPageGeometry& page = document_.Layout.Page;
  setFixedSize(page.PageWidth, page.PageHeight);
  dragSlot_ = -1;
  rubberBand_ = false;
  update();
}

// Searches from the last slot down, since later labels are painted over earlier ones; where two
// overlap, the visible one is found.
int ReportLayoutView::LabelAt(QPoint point) const {
  const ReportLayout& layout = document_.Layout;
  for (int i = static_cast<int>(layout.Labels.size()) - 1; i >= 0; --i)
    if (layout.HasLabel(i) && LabelRect(layout.Labels[static_cast<std::size_t>(i)]).contains(point)) return i;
  return -1;
}

// Searches from the top like LabelAt. A line at Top 50 with height 1 is hit from 48 to 52.
int ReportLayoutView::LineAt(QPoint point) const {
  const ReportLayout& layout = document_.Layout;
  // A line one dot thick is hard to hit: a dot either side counts.
  for (int i = static_cast<int>(layout.Lines.size()) - 1; i >= 0; --i)
    if (layout.HasLine(i) &&
        LineRect(layout.Lines[static_cast<std::size_t>(i)]).adjusted(-2, -2, 2, 2).contains(point))
      return i;
  return -1;
}

void ReportLayoutView::PaintBands(QPainter& painter) {
  const ReportPageGeometry& page = document_.Layout.Page;
  const ReportPageParams& params = document_.Params;
  const std::string& settings = document_.Settings;
  painter.setPen(QPen(kBandColor, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(QPoint(page.LeftMargin, page.TopMargin),
                         QPoint(page.PageWidth - page.RightMargin, page.PageHeight - page.BottomMargin)));
  // The header and detail bands are drawn whatever the settings say; the summary and footer appear
  // only when their print flags are set.
  const bool summary = SettingsFlag(settings, "SummaryPrint"), footer = SettingsFlag(settings, "FooterPrint");
  const auto settingsEdges = [&](const std::string& prefix) {
    return BandEdges{SettingsFlag(settings, prefix + "Top"), SettingsFlag(settings, prefix + "Left"),
                     SettingsFlag(settings, prefix + "Right"), SettingsFlag(settings, prefix + "Bottom"),
                     SettingsInteger(settings, prefix + "PenWidth")};
  };
  const auto rowEdges = [&](const std::string& prefix) {
    return BandEdges{params.Flag(prefix + "Top"), params.Flag(prefix + "Left"), params.Flag(prefix + "Right"),
                     params.Flag(prefix + "Bottom"), params.Number(prefix + "PenWidth")};
  };
  struct Band {
    int Number;
    bool Printed;
    BandEdges Edges;
  };
  const Band bands[] = {{LayoutBand::Header, true, rowEdges("TitleFrame")},
                        {LayoutBand::Detail, true, rowEdges("DetailFrame")},
                        {LayoutBand::Summary, summary, settingsEdges("SummaryFrame")},
                        {LayoutBand::Footer, footer, settingsEdges("FooterFrame")}};
  const int left = page.LeftMargin, right = page.PageWidth - page.RightMargin - 1;
  for (const Band& band : bands) {
    if (!band.Printed) continue;
    const int top = page.BandTop(band.Number), bottom = page.BandBottom(band.Number);
    // A band without a bottom edge still gets a thin blue line there, so its limit can be seen
    // while editing. This line is not part of the report's frame.
    if (!band.Edges.Bottom) {
      painter.setPen(QPen(kBandColor, 1));
      painter.drawLine(left, bottom, page.PageWidth - page.RightMargin, bottom);
    }
    // A pen is centred on its path, so the top and left edges are moved inwards by half its width.
    // With a width of 4 the top edge runs at top + 2 and stays inside the band instead of covering
    // the one above.
    const int e = band.Edges.PenWidth / 2;
    // A pen width of 0 or less is drawn as 1, so an edge that is switched on can be seen.
    painter.setPen(QPen(Qt::black, std::max(1, band.Edges.PenWidth)));
    if (band.Edges.Top) painter.drawLine(left, top + e, right, top + e);
    if (band.Edges.Left) painter.drawLine(left + e, top, left + e, bottom);
    if (band.Edges.Right) painter.drawLine(right, top, right, bottom);
    if (band.Edges.Bottom) painter.drawLine(left, bottom, right, bottom);
  }
}

// The order decides what covers what: bands, labels, lines, then the rubber band. The mouse
// handlers test lines before labels to match.
void ReportLayoutView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const ReportLayout& layout = document_.Layout;
  painter.fillRect(rect(), Qt::white);
  PaintBands(painter);
  for (std::size_t i = 0; i < layout.Labels.size(); ++i) {
    if (!layout.LabelPresent[i]) continue;
    const ReportLayoutLabel& label = layout.Labels[i];
    // The primary object is tested first because it may be selected as well; its own colour has to
    // win.
    const QColor back = static_cast<int>(i) == layout.PrimaryLabel ? kPrimaryColor
                        : label.Selected                           ? kSelectedColor
                                                                   : kLabelColor;
    painter.fillRect(LabelRect(label), back);
    painter.setFont(ReportQFont(LabelFont(label), 1.0, 96.0));
    painter.setPen(FromStoredColor(label.FontColor));
    const Qt::Alignment align = label.Alignment == 1   ? Qt::AlignHCenter
                                : label.Alignment == 2 ? Qt::AlignRight
                                                       : Qt::AlignLeft;
    painter.drawText(LabelRect(label), static_cast<int>(align | Qt::AlignTop), QtFromBig5(label.Text));
  }
  for (std::size_t i = 0; i < layout.Lines.size(); ++i) {
    if (!layout.LinePresent[i]) continue;
    const ReportLayoutLine& line = layout.Lines[i];
    const QColor pen = static_cast<int>(i) == layout.PrimaryLine ? kPrimaryColor
                       : line.Selected                           ? kSelectedColor
                                                                 : QColor(Qt::black);
    QRect box = LineRect(line);
    if (box.width() < box.height())
      box.setWidth(std::max(box.width(), line.PenWidth));
    else
      box.setHeight(std::max(box.height(), line.PenWidth));
    painter.fillRect(box, pen);
  }
  if (rubberBand_) {
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(anchor_, corner_).normalized());
  }
}

// Sets up the state for the whole gesture. The menu and drag flags are cleared first, so nothing
// left from an earlier press can act on this one. A line under the pointer wins over a label.
void ReportLayoutView::mousePressEvent(QMouseEvent* event) {
  setFocus();
  const QPoint point = event->position().toPoint();
  const bool toggle = (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) != 0;
  const bool left = event->button() == Qt::LeftButton;
  ReportLayout& layout = Layout();
  menuOnRelease_ = false;
  dragSlot_ = -1;
  const int line = LineAt(point);
  const int label = line >= 0 ? -1 : LabelAt(point);
  if (label >= 0) {
    if (left) {
      layout.ClickLabel(label, toggle);
    } else if (event->button() == Qt::RightButton) {
      // A right click on a label only notes it as the menu's target and leaves the selection
      // alone, so a menu command can still work on several selected labels.
      layout.MenuLabel = label;
      menuOnRelease_ = true;
    }
    dragKind_ = LayoutKind::Label;
    dragSlot_ = label;
    const ReportLayoutLabel& object = layout.Labels[static_cast<std::size_t>(label)];
    // Keeps the grip point, so the object does not jump to the pointer: pressing at (105,52) on a
    // label at (100,50) stores (5,2).
    dragOffset_ = point - QPoint(object.Left, object.Top);
  } else if (line >= 0) {
    // Unlike a label, a line is also clicked in the layout by the right button, but without
    // toggling.
    layout.ClickLine(line, left && toggle);
    menuOnRelease_ = event->button() == Qt::RightButton;
    dragKind_ = LayoutKind::Line;
    dragSlot_ = line;
    const ReportLayoutLine& object = layout.Lines[static_cast<std::size_t>(line)];
    dragOffset_ = point - QPoint(object.Left, object.Top);
  } else if (event->button() == Qt::RightButton) {
    // Noted only for a right click on empty page; one on a label or line leaves the earlier place
    // standing.
    lastRightClick_ = point;
    menuOnRelease_ = true;
  } else if (left && (event->modifiers() & Qt::ControlModifier)) {
    // The rubber band needs Ctrl. Shift alone on empty page falls through to the next branch and
    // clears the selection.
    rubberBand_ = true;
    anchor_ = corner_ = point;
    layout.MenuLabel = -1;
  } else if (left) {
    layout.ClearSelection();
  }
  update();
}

// Moves by the difference between the wanted place and the object's present one, so repeated
// events at one point add nothing. With a grip of (5,2), a pointer at (125,62) wants (120,60); an
// object at (100,50) is then moved by (20,10), and the selection goes along.
void ReportLayoutView::DragTo(QPoint point) {
  ReportLayout& layout = Layout();
  const bool label = dragKind_ == LayoutKind::Label;
  if (label ? !layout.HasLabel(dragSlot_) : !layout.HasLine(dragSlot_)) return;
  const int band = label ? layout.Labels[static_cast<std::size_t>(dragSlot_)].Band
                         : layout.Lines[static_cast<std::size_t>(dragSlot_)].Band;
  // It is the pointer that is tested against the object's band. Outside it the step is refused as
  // a whole and the pointer may be pushed back, so an object can't be dragged into another band.
  const BandCorrection correction = KeepInBand(layout.Page, band, point.x(), point.y());
  if (!correction.Inside()) {
    // The owner may leave MovePointer unset, and calling an empty std::function would throw.
    if (MovePointer) MovePointer(correction.Dx, correction.Dy);
    return;
  }
  const QPoint place = point - dragOffset_;
  const QPoint now = label ? QPoint(layout.Labels[static_cast<std::size_t>(dragSlot_)].Left,
                                    layout.Labels[static_cast<std::size_t>(dragSlot_)].Top)
                           : QPoint(layout.Lines[static_cast<std::size_t>(dragSlot_)].Left,
                                    layout.Lines[static_cast<std::size_t>(dragSlot_)].Top);
  const QPoint step = place - now;
  layout.MoveWithSelection(dragKind_, dragSlot_, step.x(), step.y());
}

void ReportLayoutView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  // Left must be the only button down. A right press also records a drag slot, and this is what
  // stops it from dragging.
  if (event->buttons() != Qt::LeftButton) return;
  if (rubberBand_) {
    // With a modifier held the press was meant to change the selection, so a small slip of the
    // hand does not move anything.
    corner_ = point;
  } else if (dragSlot_ >= 0 && event->modifiers() == Qt::NoModifier) {
    DragTo(point);
  }
  update();
}

// OK keeps both kinds. The other answers work by removing the unwanted kind: Yes keeps the lines
// by clearing the labels, No the reverse.
void ReportLayoutView::AskRubberBandKinds() {
  const int answer = ShowMessageBox(
      "只框選 [直線]，按 [是] 鈕，\r\n只框選 [字串]，按 [否] 鈕，\r\n"
      "要同時框選 [直線] 及 [字串]，按 [確定] 鈕。"_b5,
      mtInformation, mbYes | mbNo | mbOK);
  if (answer == mrYes) Layout().ClearLabelSelection();
  if (answer == mrNo) Layout().ClearLineSelection();
}

void ReportLayoutView::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (rubberBand_ && event->button() == Qt::LeftButton) {
    // Ended before the question is asked, because the message box runs its own event loop and the
    // page would otherwise be repainted with the dotted frame still on it.
    rubberBand_ = false;
    update();
    if (Layout().SelectInRectangle(anchor_.x(), anchor_.y(), point.x(), point.y())) AskRubberBandKinds();
  }
  dragSlot_ = -1;
  update();
  if (menuOnRelease_ && event->button() == Qt::RightButton) {
    // Cleared before the signal, since showing a menu can hold up the return from it while further
    // events arrive.
    menuOnRelease_ = false;
    emit MenuRequested(mapToGlobal(point));
  }
}

// Qt sends this in place of the second press, and the base handler, which would treat it as a
// press, is not called. The drag slot is cleared before the signals, so that an editor opened by
// one of them can't leave a drag pending.
void ReportLayoutView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint point = event->position().toPoint();
  const int line = LineAt(point);
  const int label = line >= 0 ? -1 : LabelAt(point);
  dragSlot_ = -1;
  if (line >= 0)
    emit LineDoubleClicked(line);
  else if (label >= 0)
    emit LabelDoubleClicked(label);
  else
    emit PageDoubleClicked();
  update();
}

// Each key press counts one dot. Ctrl moves the selection and Shift sizes it; the two are tested
// separately, so Ctrl+Shift+Right both moves it by 1 to the right and passes a size change of 1.
// An arrow without either goes to the base class, which leaves the event to the parent, such as a
// scroll area.
void ReportLayoutView::keyPressEvent(QKeyEvent* event) {
  int dx = 0, dy = 0;
  switch (event->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    default: QWidget::keyPressEvent(event); return;
  }
  const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
  const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
  if (ctrl) Layout().NudgeSelection(dx, dy);
  if (shift) Layout().ResizeSelection(dx, dy);
  if (!ctrl && !shift) {
    QWidget::keyPressEvent(event);
    return;
  }
  update();
}

}  // namespace vyr
