/*
 * Compares two ways of painting a grid cell pixel by pixel: PaintPlainGridCell, which draws plain
 * cells itself and returns false for others, and the Qt style. The first test draws single cells
 * through DrawCell, once each way, and also checks which cells the lean painting declines. The
 * second paints a whole TMKGrid over a table twice, switching its delegate to the style between
 * the two pictures. Both need a running QApplication.
 */
#include "common/forms/ui/MKGridCellPaint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/MKGridDelegate.h"
#include "platform/db/Table.h"
#include "support/Big5Samples.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// A cell drawn by the lean painting looks exactly as the style draws it.
QImage DrawCell(const QStyleOptionViewItem& option, bool lean, bool* drawn = nullptr) {
  // The image is 4 pixels larger than the cell each way, so paint that runs over the right or
  // bottom edge shows up in the comparison too.
  QImage image(option.rect.size() + QSize(4, 4), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  bool painted = lean && PaintPlainGridCell(&painter, option);
  if (!lean) QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &option, &painter, option.widget);
  if (drawn != nullptr) *drawn = painted;
  return image;
}

TEST(MKGridCellPaintTest, APlainCellLooksAsTheStyleDrawsIt) {
  if (QApplication::style()->name() != QLatin1String("fusion"))
    GTEST_SKIP() << "the lean painting follows Fusion";
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, 90, 20);
  option.font = QApplication::font();
  option.palette = QApplication::palette();
  option.state = QStyle::State_Enabled | QStyle::State_Active;
  option.features = QStyleOptionViewItem::HasDisplay;
  option.textElideMode = Qt::ElideRight;
  const QString zhong = QString::fromUtf8("中文品名");
  struct Case {
    QString text;
    Qt::Alignment alignment;
    QBrush background;
    QStyle::State extra;
    bool lean;  // the lean painting draws it
  };
  const Case cases[] = {
      {"PCS", Qt::AlignLeft, {}, {}, true},
      {"1,234.50", Qt::AlignRight, {}, {}, true},
      {zhong, Qt::AlignCenter, QColor(255, 255, 192), {}, true},
      {"  trailing  ", Qt::AlignLeft, QColor(200, 220, 255), {}, true},
      {"", Qt::AlignLeft, QColor(220, 220, 220), {}, true},
      {"idle", Qt::AlignLeft, {}, QStyle::State_None, true},
      // Left to the style: elided, two lines, selected, focused.
      {"a text far too long for the width of this cell", Qt::AlignLeft, {}, {}, false},
      {"two\nlines", Qt::AlignLeft, {}, {}, false},
      {"chosen", Qt::AlignLeft, {}, QStyle::State_Selected, false},
      {"current", Qt::AlignLeft, {}, QStyle::State_HasFocus, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    // A copy for each case, so that state flags set for one do not carry over to the next.
    QStyleOptionViewItem cell = option;
    cell.text = c.text;
    cell.displayAlignment = c.alignment | Qt::AlignVCenter;
    cell.backgroundBrush = c.background;
    cell.state |= c.extra;
    // Extra flags can only be added, so the idle case is picked out by its text to take
    // State_Active away.
    if (c.text == "idle") cell.state &= ~QStyle::State_Active;
    bool drawn = false;
    const QImage lean = DrawCell(cell, true, &drawn);
    EXPECT_EQ(drawn, c.lean);
    if (drawn) {
      EXPECT_EQ(lean, DrawCell(cell, false));
    }
  }

  // A text colour handed over apart draws as the style draws it set into
  // the palette.
  QStyleOptionViewItem coloured = option;
  coloured.text = zhong;
  coloured.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  const QColor red(200, 0, 0);
  QImage lean(coloured.rect.size() + QSize(4, 4), QImage::Format_ARGB32_Premultiplied);
  lean.fill(Qt::white);
  {
    // The inner block ends the painter before the image is compared further down.
    QPainter painter(&lean);
    EXPECT_TRUE(PaintPlainGridCell(&painter, coloured, &red));
  }
  // Set only after the lean drawing, which had to get its red from the pointer alone.
  coloured.palette.setBrush(QPalette::Text, red);
  EXPECT_EQ(lean, DrawCell(coloured, false));
}

// The whole grid over a table, painted both ways: coloured cells, the
// current cell, Chinese text, numbers aligned right and an elided text.
class MKGridCellPaintGridTest : public test::ProgramTest {};

TEST_F(MKGridCellPaintGridTest, TheGridLooksTheSameWithTheLeanPainting) {
  Table table("Lines", Folder());
  table.Definition.Name = "Lines";
  table.Definition.Field("No", FieldKind::Integer).Field("Text", FieldKind::String, 40);
  table.CreateTable();
  table.Open();
  const std::string texts[] = {"PCS", test::kZhong + "ABC", "", "a text far too long for its column",
                               "  x  "};
  int no = 1;
  for (const std::string& text : texts) {
    table.Append();
    table.FieldByName("No").SetAsInteger(no++ * 1000);
    table.FieldByName("Text").SetAsString(text);
    table.Post();
  }
  table.First();
  // Declared after the table it points to, so the grid is destroyed first.
  TMKGrid grid;
  grid.resize(300, 200);
  grid.SetColumns({{"No", "No", 60, true, false, Qt::AlignRight}, {"Text", "Text", 120}});
  grid.SetDataSet(&table);
  // Returning false leaves the cell uncoloured. Cells whose row and column add up to an odd number
  // are coloured, so row 0 has it in column 1 and row 1 in column 0.
  grid.GridModel()->CellBackground = [](int row, int column, QColor& colour) {
    if ((row + column) % 2 == 0) return false;
    colour = QColor(255, 255, 200);
    return true;
  };
  grid.GridModel()->RowForeground = [](int row, QColor& colour) {
    if (row != 1) return false;
    colour = QColor(Qt::blue);
    return true;
  };
  grid.show();
  auto* delegate = qobject_cast<TMKGridDelegate*>(grid.itemDelegate());
  ASSERT_NE(delegate, nullptr);
  const QImage lean = grid.grab().toImage();
  // Nothing but this switch changes between the two grabs, so a difference in pixels comes from
  // the way of painting.
  delegate->StylePaintsEveryCell = true;
  const QImage styled = grid.grab().toImage();
  EXPECT_EQ(lean, styled);
}

}  // namespace
}  // namespace vyr
