/*
 * Resolves the printed sheet size and gives access to a report's bands and components. Both live
 * in deques, so references and pointers handed out here stay valid while more are added at the
 * end. The name searches run in the order of adding, and the first match wins.
 */
#include "platform/report/ReportDefinition.h"

#include <utility>

#include "platform/report/RowSource.h"

namespace vyr {

PaperSizeMm SheetSizeMm(const PageSetup& page) {
  PaperSizeMm size = page.Paper == PaperKind::Custom ? PaperSizeMm{page.CustomWidth, page.CustomHeight}
                                                     : PaperSizeOf(page.Paper);
  // One missing side is enough to drop the size: 100 by 0 becomes 210 by 297, not 100 by 297.
  if (size.Width <= 0 || size.Height <= 0) size = PaperSizeOf(PaperKind::A4);
  // Swapping comes last, so the A4 fallback is turned too.
  if (page.Orientation == PageOrientation::Landscape) std::swap(size.Width, size.Height);
  return size;
}

ReportComponent& ReportBand::Add(ReportComponent component) {
  Components.push_back(std::move(component));
  return Components.back();
}

ReportBand& Report::AddBand(BandKind kind, std::string name, double height) {
  ReportBand& band = Bands.emplace_back();
  band.Kind = kind;
  band.Name = std::move(name);
  band.Height = height;
  return band;
}

ReportBand* Report::FindBand(std::string_view name) {
  for (ReportBand& band : Bands)
    if (SameFieldName(band.Name, name)) return &band;
  return nullptr;
}

ReportComponent* Report::FindComponent(std::string_view name) {
  for (ReportBand& band : Bands)
    for (ReportComponent& component : band.Components)
      if (SameFieldName(component.Name, name)) return &component;
  return nullptr;
}

std::vector<ReportComponent*> Report::Components() {
  std::vector<ReportComponent*> all;
  for (ReportBand& band : Bands)
    for (ReportComponent& component : band.Components) all.push_back(&component);
  return all;
}

}  // namespace vyr
