// The container numbers of the quarantine applications: joined (or "On
// List") on the first page, then in a grid at the entry's place ("C") or in
// rows of five after the body ("c") until every number has printed.
#include <algorithm>

#include "print/composer/FormComposition.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/FormTemplates.h"
#include "print/composer/PageTable.h"

namespace vyr {

namespace {

constexpr int kContainersPerRow = 5;
constexpr int kContainerGridRows = 2;
constexpr double kContainerRowGapMM = 25.4 / 6;

}  // namespace

void FormComposition::PlaceContainerEntry() {
  ContainerEntry& c = Containers;
  const int count = static_cast<int>(c.Numbers.size());
  if (!c.Entry || c.NumbersDone >= count) return;
  const EntryTemplate& entry = *c.Entry;
  Writers.SetCanvasFont(entry.FontName, false, entry.FontColor, entry.FontStyle, entry.FontSize);
  const double step = entry.LineHeight > 0 ? entry.LineHeight : Writers.LineHeightMM;
  Pages.CombineMark = "C" + std::to_string(c.EntryNo);
  MarkupState state;
  auto write = [&](const std::string& text, double y, double x) {
    Writers.WriteTextLines({text}, 0, 1, x, y, step, entry.Underline, entry.Character, state);
  };
  if (Composer.currentPage_ == 1) {
    std::string joined;
    for (const std::string& number : c.Numbers) joined += (joined.empty() ? "" : " ") + number;
    const bool listed = ItemCount > 1 || TooManyRows || count > 2;
    write(listed && !Templates.Params.OnListMinus ? std::string("On List") : joined, entry.VPos, entry.HPos);
    // Numbers shown in full need no list.
    if (!listed) c.NumbersDone = count;
    return;
  }
  if (c.OwnPlace) {
    for (int r = 0; r < kContainerGridRows && c.NumbersDone < count; ++r) {
      for (int col = 0; col < kContainersPerRow && c.NumbersDone < count; ++col)
        write(c.Numbers[c.NumbersDone++], entry.VPos + r * entry.PrintHeight,
              entry.HPos + col * entry.PrintWidth);
    }
    return;
  }
  if (!Resume.empty() && !BodyFinished) return;
  double y = BodyCursor + kContainerRowGapMM;
  for (bool first = true; c.NumbersDone < count && (first || y < BodyTop + BodyHeight + 1); first = false) {
    for (int col = 0; col < kContainersPerRow && c.NumbersDone < count; ++col)
      write(c.Numbers[c.NumbersDone++], y, entry.HPos + col * entry.PrintWidth);
    BodyCursor = std::max(BodyCursor, y + step);
    y += entry.PrintHeight > 0 ? entry.PrintHeight : step;
  }
}

}  // namespace vyr
