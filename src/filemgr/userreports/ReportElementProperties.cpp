/*
 * Copies a band item's values into the dialog's structure and back; the caption note, the enabled
 * flags and the group choices have no counterpart in the item and keep their defaults until the
 * caller sets them.
 */
#include "filemgr/userreports/ReportElementProperties.h"

#include "filemgr/userreports/ReportBandItems.h"

namespace vyr {

ReportElementProperties ElementPropertiesOf(const BandItem& item) {
  ReportElementProperties values;
  values.Text = item.Text;
  // The mask lets only the four style bits through, here and on the way back: a stored 17 is shown
  // as 1 and is written back as 1.
  values.Font = {item.FontName, item.FontSize, item.FontStyle & 15, item.FontColor};
  values.AutoSize = item.AutoSize;
  values.Alignment = item.Alignment;
  values.Top = item.Top;
  values.Left = item.Left;
  values.Width = item.Width;
  values.Height = item.Height;
  values.Row = item.Row;
  values.Column = item.Column;
  return values;
}

void ApplyElementProperties(BandItem& item, const ReportElementProperties& values) {
  item.Text = values.Text;
  item.FontName = values.Font.Name;
  item.FontSize = values.Font.Size;
  item.FontStyle = values.Font.Style & 15;
  item.FontColor = values.Font.Color;
  item.AutoSize = values.AutoSize;
  item.Alignment = values.Alignment;
  item.Top = values.Top;
  item.Left = values.Left;
  item.Width = values.Width;
  item.Height = values.Height;
  item.Row = values.Row;
  item.Column = values.Column;
}

}  // namespace vyr
