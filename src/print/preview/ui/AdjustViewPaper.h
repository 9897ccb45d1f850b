// The paper of the print preview's adjusting window: the shown page drawn at
// the zoom, the selection in red, and the mouse handling of selecting,
// dragging and the rubber band.
#pragma once

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QWidget>

#include "print/preview/PreviewSelection.h"
#include "print/preview/render/PageDrawing.h"
#include "print/preview/ui/AdjustViewForm.h"

namespace vyr {

// Draws the form's page_ and turns mouse events into selecting, dragging and banding on it. Events
// arrive in widget pixels and are divided by Scale() to reach page units. A press records the hit
// text or picture and the press point; moves and the release then work from that record, so they
// depend on the press having run first. The page and selection belong to the form, and this widget
// keeps only the state of the current gesture.
constexpr int kSelectedColor = 0x0000FF;  // red, as the platform numbers colours

class PaperView : public QWidget {
 public:
  explicit PaperView(TAdjustViewForm& form) : QWidget(nullptr), form_(form) {
    setObjectName(QStringLiteral("BackPanel"));
    // Without tracking, Qt sends move events only while a button is held, so mouseMoveEvent sees
    // drags and not plain hovering.
    setMouseTracking(false);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Works on a copy, so the red given to selected texts never reaches page_, whose components
    // are what gets saved.
    ShownPage shown = form_.page_;
    for (PageText& text : shown.Texts)
      if (text.Selected) text.Font.Color = kSelectedColor;
    DrawShownPage(painter, shown, form_.Scale(), PageDrawOptions{});
    painter.setPen(QPen(Qt::red, 1));
    for (const PagePicture& picture : shown.Pictures) {
      // One pixel less in width and height keeps the outline inside the picture: 100 pixels wide
      // from 10 draws its right edge at 109, not 110.
      if (picture.Visible && picture.Selected)
        painter.drawRect(QRectF(picture.Left * form_.Scale(), picture.Top * form_.Scale(),
                                picture.Width * form_.Scale() - 1, picture.Height * form_.Scale() - 1));
    }
    if (banding_) {
      painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
      // The band may be dragged up or to the left, which gives a negative size until normalized.
      painter.drawRect(QRect(press_, corner_).normalized());
    }
  }

  void mousePressEvent(QMouseEvent* event) override {
    press_ = event->position().toPoint();
    const Qt::KeyboardModifiers keys = event->modifiers();
    const bool left = event->button() == Qt::LeftButton;
    // The modifiers are compared as a whole, so Ctrl with Shift counts as neither ctrl nor plain.
    const bool ctrl = keys == Qt::ControlModifier;
    const bool plain = keys == Qt::NoModifier;
    const QPointF at = event->position() / form_.Scale();
    ShownPage& page = form_.page_;
    PreviewSelection& selection = form_.selection_;
    textHit_ = HitText(at);
    // A text wins over a picture beneath it, so at most one of the two indexes is 0 or more.
    pictureHit_ = textHit_ < 0 ? HitPicture(at) : -1;
    form_.pressPoint_ = at.toPoint();
    form_.clickedText_ = textHit_;
    form_.clickedPicture_ = pictureHit_;
    form_.PressedOn(textHit_ >= 0      ? TAdjustViewForm::Pressed::Text
                    : pictureHit_ >= 0 ? TAdjustViewForm::Pressed::Picture
                                       : TAdjustViewForm::Pressed::Paper);
    if (textHit_ >= 0) {
      if (left && ctrl) {
        SelectTextGroup(page, selection, textHit_, true);
        // A plain press on a text that is already selected matches neither branch, which leaves a
        // group selected so it can be dragged together.
        form_.SelectionChanged();
      } else if (left && plain && !page.Texts[textHit_].Selected) {
        form_.ClearPageSelection();
        PressText(page, selection, textHit_);
        form_.SelectionChanged();
        for (const char* name : {"AlignUp", "AlignBottom", "AlignLeft", "AlignRight"})
          form_.PopupEntry(name)->setVisible(true);
      }
    } else if (pictureHit_ >= 0) {
      if (left && plain) {
        // Marked at the press, since the picture branch of mouseMoveEvent does not set the flag
        // itself.
        form_.PageEdited = true;
        if (!page.Pictures[pictureHit_].Selected) {
          form_.ClearPageSelection();
          page.Pictures[pictureHit_].Selected = true;
        }
        form_.SetDeleteEnabled(form_.PopupEntry("AdjustImage")->isEnabled());
      }
    } else if (left && ctrl) {
      form_.ClearPageSelection();
      banding_ = true;
      corner_ = press_;
    } else if (event->button() != Qt::RightButton) {
      form_.ClearPageSelection();
    }
    update();
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    if (banding_) {
      corner_ = event->position().toPoint();
      update();
      return;
    }
    if (!(event->buttons() == Qt::LeftButton && event->modifiers() == Qt::NoModifier)) return;
    if (!form_.selection_.MovingAllowed) return;
    const QPoint moved = event->position().toPoint() - press_;
    const int dx = static_cast<int>(std::lround(moved.x() / form_.Scale()));
    const int dy = static_cast<int>(std::lround(moved.y() / form_.Scale()));
    if (textHit_ >= 0) {
      form_.PageEdited = true;
      // When nothing was moved press_ stays put, so the distance keeps adding up until a later
      // event.
      if (!MoveSelectedTexts(form_.page_, form_.selection_, dx, dy)) return;
    } else if (pictureHit_ >= 0) {
      if (dx == 0 && dy == 0) return;
      // Only the pressed picture moves, while a text drag moves all selected texts.
      form_.page_.Pictures[pictureHit_].Left += dx;
      form_.page_.Pictures[pictureHit_].Top += dy;
    } else {
      return;
    }
    // Advances press_ by the distance applied, not the distance travelled, so rounding does not
    // build up. At a scale of 3, one pixel rounds to 0 and waits; two pixels round to 1 unit and
    // press_ moves 3.
    press_ += QPoint(static_cast<int>(std::lround(dx * form_.Scale())),
                     static_cast<int>(std::lround(dy * form_.Scale())));
    update();
  }

  void mouseReleaseEvent(QMouseEvent*) override {
    if (!banding_) return;
    banding_ = false;
    const double scale = form_.Scale();
    // Corners are cut to whole page units and passed in drag order, not sorted: pixel 151 at a
    // scale of 1.5 becomes 100.
    const int hits = SelectByBand(form_.page_, form_.selection_, static_cast<int>(press_.x() / scale),
                                  static_cast<int>(press_.y() / scale), static_cast<int>(corner_.x() / scale),
                                  static_cast<int>(corner_.y() / scale));
    if (hits > 0) form_.SelectionChanged();
    // Needed even without hits, to wipe the dotted band off the paper.
    update();
  }

  void mouseDoubleClickEvent(QMouseEvent* event) override {
    // Qt sends this event in place of the second press, so the press handling is run here to
    // refresh the hit indexes used below.
    mousePressEvent(event);
    if (textHit_ >= 0 && event->button() == Qt::LeftButton) form_.EditText();
    if (pictureHit_ >= 0 && event->button() == Qt::LeftButton) form_.OpenPictureDialog(pictureHit_);
  }

 private:
  int HitText(QPointF at) const {
    const auto& texts = form_.page_.Texts;
    // Searches from the end, so the later of two overlapping texts is hit. Sizes of 0 count as 1,
    // which keeps an empty text clickable.
    for (int i = static_cast<int>(texts.size()) - 1; i >= 0; --i) {
      const PageText& text = texts[i];
      if (text.Visible &&
          QRectF(text.Left, text.Top, std::max(text.Width, 1), std::max(text.Height, 1)).contains(at))
        return i;
    }
    return -1;
  }
  int HitPicture(QPointF at) const {
    const auto& pictures = form_.page_.Pictures;
    for (int i = static_cast<int>(pictures.size()) - 1; i >= 0; --i) {
      const PagePicture& picture = pictures[i];
      // No minimum size here: a picture with zero width or height cannot be hit.
      if (picture.Visible && QRectF(picture.Left, picture.Top, picture.Width, picture.Height).contains(at))
        return i;
    }
    return -1;
  }

  TAdjustViewForm& form_;
  // Both in widget pixels. press_ is the band's fixed corner, or the point a drag has been applied
  // up to.
  QPoint press_, corner_;
  bool banding_ = false;
  // Indexes into page_ from the last press, -1 for no hit.
  int textHit_ = -1, pictureHit_ = -1;
};

}  // namespace vyr
