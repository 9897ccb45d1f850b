// The data grid's plain text cells drawn with one text layout each. The
// style's item painting lays a cell's text out three times (to place it, to
// see whether it must be elided, and to draw it); a grid of a few hundred
// cells spends most of its paint on that.
#pragma once

class QColor;
class QPainter;
class QStyleOptionViewItem;

namespace vyr {

// Draws the cell exactly as the Fusion style would: its background and one
// line of text that fits the cell. False, with nothing drawn, for a cell the
// style must draw itself: another style, a selected, focused or edited cell,
// an icon or check box, wrapped text, text that must be elided or that holds
// a line break or other control character. A text colour given stands for
// the palette's text colour (what the style draws with that colour set into
// the palette, without copying the palette for every cell).
bool PaintPlainGridCell(QPainter* painter, const QStyleOptionViewItem& option,
                        const QColor* textColour = nullptr);

}  // namespace vyr
