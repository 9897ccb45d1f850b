// The list pages of the inspection sub-list: each item starts a list line;
// its continuation rows go below it inside that list line while a line
// still fits there, and on the next list line when not.
#include <algorithm>

#include "platform/db/Table.h"
#include "print/composer/FormComposition.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/FormTemplates.h"
#include "print/composer/PrintData.h"

namespace vyr {

void FormComposition::LayoutInspectionSubList() {
  Table& rows = Data.Rows();
  BodyCursor = BodyTop;
  if (Resume.empty()) return;
  double pitch = 0;
  const long lines = ListLinesOfPage(pitch);
  rows.GotoBookmark(Resume);
  long line = 0;
  double extra = 0;
  // Rows print at their fields' places while they stay in their item's own
  // list line; continuation rows on later list lines from the body top.
  bool itemRow = true;
  for (; !rows.Eof(); rows.Next()) {
    const std::string marker = Data.Marker();
    const double step = Writers.LineHeightMM;
    if (!marker.empty()) {
      extra = 0;
      itemRow = true;
      if (BodyCursor > BodyTop) ++line;
    } else if (BodyCursor > BodyTop && BodyTop + (line + 1) * pitch >= BodyCursor + step) {
      extra += step;
    } else {
      // A continuation row that no longer fits its item's list line, or
      // that opens the page, goes on the next list line from its top.
      ++line;
      extra = 0;
      itemRow = false;
    }
    if (line >= lines) break;
    double lowest = BodyCursor;
    for (const BodyFieldParam& field : Templates.Fields) {
      const std::string value = FieldValue(field, marker);
      if (value.empty()) continue;
      Writers.SetCanvasFont(field.FontName, true, field.FontColor, field.FontStyle, field.FontSize);
      const double y = line * pitch + extra + (itemRow ? field.VPos : BodyTop);
      WriteFieldAt(field, value, Writers.LineHeightMM, y, marker);
      lowest = std::max(lowest, y + Writers.LineHeightMM);
    }
    // A row with nothing to print still holds its place in the list.
    BodyCursor = std::max(lowest, BodyTop + line * pitch + extra + step);
  }
  if (rows.Eof()) {
    Resume.clear();
    BodyFinished = true;
  } else {
    Resume = rows.GetBookmark();
  }
}

}  // namespace vyr
