/*
 * Turns a label into the dialog's values and the dialog's answer back into the label. Both
 * functions use the slot as an index unchecked, so it must name an existing label. Sizes of
 * auto-sized labels are not measured here; ReportLayout::FitAutoSize does that.
 */
#include "filemgr/userreports/ReportLayoutProperties.h"

#include "filemgr/userreports/ReportLayout.h"
#include "filemgr/userreports/ReportLayoutStore.h"

namespace vyr {

ReportElementProperties BeginLabelProperties(ReportLayout& layout, int slot) {
  ReportLayoutLabel& label = layout.Labels[static_cast<std::size_t>(slot)];
  // Selected before the count below, so that the count includes this label and more than 1 means
  // there are others.
  label.Selected = true;
  layout.PrimaryLabel = slot;
  const bool memo = label.AlwaysAutoSize();
  const bool group = layout.SelectedCount(LayoutKind::Label) > 1;
  ReportElementProperties values;
  values.CaptionNote = LayoutItemDescription(label);
  values.Text = label.Text;
  // Locked are the detail band, the break field (page item 3) and the sums (items above 100).
  values.TextEditable =
      !(label.Band == LayoutBand::Detail || (label.Band == LayoutBand::PageItem && label.ItemNo == 3) ||
        (label.Band == LayoutBand::Summary && label.ItemNo > 100));
  values.Font = {label.FontName, label.FontSize, label.FontStyle & 15, label.FontColor};
  values.AutoSize = label.AutoSize || memo;
  values.AutoSizeEnabled = !memo;
  values.Alignment = label.Alignment;
  values.Left = label.Left - layout.Page.LeftMargin;
  values.Top = label.Top - layout.Page.BandTop(label.Band);
  values.Row = label.ExportRow;
  values.Column = label.ExportColumn;
  if (!values.AutoSize) {
    values.Width = label.Width;
    values.Height = label.Height;
  }
  values.GroupFont = {group, group};
  values.GroupAlign = {false, group};
  values.GroupSize = {false, group && !memo};
  return values;
}

void ApplyLabelProperties(ReportLayout& layout, int slot, const ReportElementProperties& values) {
  ReportLayoutLabel& label = layout.Labels[static_cast<std::size_t>(slot)];
  label.AutoSize = values.AutoSize || label.AlwaysAutoSize();
  label.FontName = values.Font.Name;
  label.FontSize = values.Font.Size;
  label.FontStyle = values.Font.Style & 15;
  label.FontColor = values.Font.Color;
  if (values.TextEditable) label.Text = values.Text;
  label.Left = layout.Page.LeftMargin + values.Left;
  label.Top = layout.Page.BandTop(label.Band) + values.Top;
  label.ExportRow = values.Row;
  label.ExportColumn = values.Column;
  if (!label.AutoSize) {
    // Zero leaves the size as it was.
    if (values.Width != 0) label.Width = values.Width;
    if (values.Height != 0) label.Height = values.Height;
  }
  label.Alignment = values.Alignment;
  layout.MenuLabel = slot;
  // CopyFont takes its source from PrimaryLabel, so this and the font fields above must be set
  // before it is called.
  layout.PrimaryLabel = slot;
  if (values.GroupFont.Checked) layout.CopyFont(FontPart::All);
  for (std::size_t i = 0; i < layout.Labels.size(); ++i) {
    if (!layout.LabelPresent[i] || !layout.Labels[i].Selected || static_cast<int>(i) == slot) continue;
    if (values.GroupAlign.Checked) layout.Labels[i].Alignment = label.Alignment;
    // Each label is asked for itself, so a memo in the group stays auto-sized.
    if (values.GroupSize.Checked) layout.Labels[i].AutoSize = label.AutoSize || label.AlwaysAutoSize();
  }
  layout.Modified = true;
}

}  // namespace vyr
