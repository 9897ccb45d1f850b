// The layout adjuster's page panel: white paper with the form's picture at
// its offsets, the text of block entries and the column divider.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace vyr {

class AdjusterPageView : public QWidget {
 public:
  explicit AdjusterPageView(QWidget* parent) : QWidget(parent) {}
  QImage Picture;
  QPoint PictureOffset;
  // The text of the block entries, written on the page under their labels.
  struct BlockText {
    QPoint At;
    QFont Font;
    QColor Colour;
    int LineStep = 0;
    QStringList Lines;
  };
  std::vector<BlockText> Blocks;
  // The column divider of the side-by-side body modes; x < 0 for none.
  int DividerX = -1, DividerTop = 0, DividerBottom = 0;

 protected:
  void paintEvent(QPaintEvent*) override;
};

}  // namespace vyr
