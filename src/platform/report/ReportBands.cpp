/*
 * Builds ready-made bands and items so that reports share the same measures. The two Add functions
 * append a band to the given report and return a reference into it; the two listing functions
 * return loose items that print only once they are added to a band. ListingSystemItem starts from
 * ListingTextItem, so a change of height or font there reaches both.
 */
#include "platform/report/ReportBands.h"

#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

ReportBand& AddLineDetailBand(Report& report, const std::string& componentName, const std::string& field,
                              const FontSpec& font) {
  ReportBand& detail = report.AddBand(BandKind::Detail, "DetailBand", 5);
  ReportComponent line;
  line.Name = componentName;
  line.Kind = ComponentKind::DataText;
  line.DataField = field;
  line.Font = font;
  line.AutoSize = false;
  line.Width = 190;
  line.Height = 5;
  // Both flags are needed: WordWrap breaks the text into lines, and AutoStretch lets the band grow
  // to hold them.
  line.AutoStretch = true;
  line.WordWrap = true;
  detail.Add(line);
  return detail;
}

ReportComponent& AddPageNumberFooter(Report& report, const FontSpec& font) {
  ReportBand& footer = report.AddBand(BandKind::PageFooter, "PageFooterBand", 8);
  ReportComponent page;
  page.Name = "PageNumber";
  page.Kind = ComponentKind::SystemData;
  page.SystemData = SystemDataKind::PageNumber;
  page.Font = font;
  page.Top = 2;
  // Width is still 0 here, so a caller that aligns the number right must also set a width, as the
  // text then ends at Left + Width.
  return footer.Add(page);
}

ReportComponent ListingTextItem(const std::string& name, double left, double top, double width, double size) {
  ReportComponent item;
  item.Name = name;
  item.Left = left;
  item.Top = top;
  item.Width = width;
  item.Height = 4.5;
  item.AutoSize = false;
  item.Font.Name = "細明體"_b5;
  item.Font.Size = size;
  return item;
}

ReportComponent ListingSystemItem(const std::string& name, SystemDataKind kind, const std::string& caption,
                                  double left, double top, double width) {
  ReportComponent item = ListingTextItem(name, left, top, width);
  item.Kind = ComponentKind::SystemData;
  item.SystemData = kind;
  item.Caption = caption;
  return item;
}

}  // namespace vyr
