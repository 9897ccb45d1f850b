/*
 * Maps the state of a miniature grid cell to a colour setting, not to a colour value, through pure
 * functions without shared state. Drawing and clicking share the mark and row rules, so both agree
 * except on the fixed colour.
 */
#include "shell/colors/MiniatureColors.h"

namespace vyr {

bool IsMarkedItemCell(const ItemCell& cell) {
  return cell.SectionColumn && (cell.RecNo == 3 || cell.RecNo == 4);
}

namespace {

// An item number wins over the fill state; AnyFilled matters only without one.
ScreenColor ItemRowColor(const ItemCell& cell) {
  if (cell.HasItemNo) return ScreenColor::BodyHasItemNoColor;
  return cell.AnyFilled ? ScreenColor::BodyItemDataColor : ScreenColor::BodyEmptyDataColor;
}

}  // namespace

ScreenColor ItemCellColor(const ItemCell& cell, bool fixColor) {
  // Tested first, so marked cells keep their colour on fixed-colour rows too.
  if (IsMarkedItemCell(cell)) return ScreenColor::BodyMarkColor;
  if (fixColor) return ScreenColor::BodyFixGridColor;
  return ItemRowColor(cell);
}

ScreenColor ItemCellPick(const std::optional<ItemCell>& cell) {
  if (!cell) return ScreenColor::BodyDataGridColor;
  if (IsMarkedItemCell(*cell)) return ScreenColor::BodyMarkColor;
  return ItemRowColor(*cell);
}

ScreenColor ItemTitlePick(bool goodsNameColumn) {
  return goodsNameColumn ? ScreenColor::BodyIsMColor : ScreenColor::BodyDataTitleColor;
}

ScreenColor HeaderRowColor(int recNo) {
  return recNo == 2 ? ScreenColor::EntryIndicatorColor : ScreenColor::EntryDataGridColor;
}

// In Paradox mode records 2 and 4 count as done, 1 and 3 do not.
bool IsDoneRateRow(bool paradoxMode, int recNo) { return paradoxMode && recNo % 2 == 0; }

ScreenColor RateCellColor(bool paradoxMode, int recNo) {
  return IsDoneRateRow(paradoxMode, recNo) ? ScreenColor::SysGridDoneColor : ScreenColor::SysEditColor;
}

}  // namespace vyr
