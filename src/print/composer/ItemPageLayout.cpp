// The bodies that are not a running list of lines: one item a page, each
// field printing the item's lines down from its own place (also the first
// page of the quarantine and inspection applications, which shows the item
// itself or marks it "On List"), and the quarantine application's list
// pages, one item a list line.
#include <algorithm>
#include <cmath>

#include "common/db/WorkTableHelpers.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"
#include "print/composer/FormComposition.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/FormTemplates.h"
#include "print/composer/PrintData.h"

namespace vyr {

namespace {

bool ItemPageMaskPrintsEmpty(const std::string& mask) {
  return mask.find("?S") != std::string::npos || mask.find("?Z") != std::string::npos;
}

bool IsGoodsNameColumn(int fieldNo) {
  const std::string column = "F" + std::to_string(fieldNo);
  return (!FirstPairedField().empty() && SameName(column, FirstPairedField())) ||
         (!SecondPairedField().empty() && SameName(column, SecondPairedField()));
}

}  // namespace

bool FormComposition::QuarantineListMode() const {
  return ItemCount > 1 || TooManyRows || (OneItemFlag && Containers.Numbers.size() >= 3);
}

void FormComposition::WriteFieldAt(const BodyFieldParam& field, const std::string& value, double step,
                                   double y, const std::string& marker) {
  if (field.Attribute == "G") {
    Writers.PlaceImageItem(value, field.ImageHeight, field.ImageWidth, y, field.HPos, Composer.PreviewJob);
    return;
  }
  PrintItem item = BodyPrintItem(field, value, step, field.HPos, marker);
  item.Y = y;
  Formatter.WritePrintItem(item, BodyCursor);
}

void FormComposition::LayoutItemFieldsBody() {
  const FormParameters& p = Templates.Params;
  Table& rows = Data.Rows();
  BodyCursor = BodyTop;
  if (Resume.empty()) return;
  BaseStep = p.LineHeight > 0 ? p.LineHeight : Writers.LineHeightMM;
  const std::string& mode = p.BodyPrintMode;
  const bool quarantine = mode == "A" || mode == "B" || mode == "C";
  const bool listMode = quarantine && QuarantineListMode();
  const bool firstPage = Composer.currentPage_ == 1;
  Bookmark stop, walkEnd;
  bool walkedToEnd = false;
  for (const BodyFieldParam& field : Templates.Fields) {
    double step = 0, cursor = -1, top = BodyTop, listPos = field.VPos;
    int line = 1;
    rows.GotoBookmark(Resume);
    for (bool first = true; !rows.Eof(); first = false) {
      if (!stop.empty() && rows.GetBookmark() == stop) break;
      const std::string marker = Data.Marker();
      if (!first && !marker.empty()) break;
      bool fieldDone = false;
      if (!listMode) {
        if (field.PrintHeight == 0 || field.PrintHeight >= line) {
          ++line;
          const std::string value = FieldValue(field, marker);
          Writers.SetCanvasFont(field.FontName, true, field.FontColor, field.FontStyle, field.FontSize);
          step = p.LineHeight > 0 ? p.LineHeight : std::max(step, BaseStep);
          if (cursor < 0) cursor = top = field.VPos;
          if (!value.empty() || ItemPageMaskPrintsEmpty(field.Mask)) {
            step = std::max(step, Writers.LineHeightMM);
            WriteFieldAt(field, value, step, cursor, marker);
          }
          cursor += step;
        }
      } else {
        Writers.SetCanvasFont(field.FontName, true, field.FontColor, field.FontStyle, field.FontSize);
        step = std::max(step, Writers.LineHeightMM);
        if (!p.OnListPlus && !p.OnListMinus) {
          if (!marker.empty()) WriteFieldAt(field, "On List", step, field.VPos, marker);
          fieldDone = true;
        } else {
          const std::string value = FieldValue(field, marker);
          if (!value.empty()) {
            if (p.OnListPlus && !p.OnListMinus) {
              WriteFieldAt(field, value + " (On List)", step, listPos, marker);
              fieldDone = true;
            } else {
              WriteFieldAt(field, value, step, listPos, marker);
              listPos += step;
            }
          }
        }
      }
      rows.Next();
      if (fieldDone) break;
      if (cursor >= 0 && cursor - top > BodyHeight + 3) {
        // The rest of the item goes on on the next page, from the row after
        // the last one printed; the later fields stop there too.
        if ((mode == "8" || !firstPage) && stop.empty()) stop = rows.Eof() ? Bookmark() : rows.GetBookmark();
        break;
      }
    }
    if (!walkedToEnd) {
      walkedToEnd = true;
      walkEnd = rows.Eof() ? Bookmark() : rows.GetBookmark();
    }
  }
  BodyCursor = BodyTop + BodyHeight;
  // The list pages of an application begin with its first item (also when
  // a single item went to the list for its many rows or containers).
  if (!(listMode && firstPage && (p.OnListPlus || !p.OnListMinus))) Resume = !stop.empty() ? stop : walkEnd;
  // The next page begins where the rows are left.
  if (!Resume.empty()) {
    rows.GotoBookmark(Resume);
  } else {
    BodyFinished = true;
    rows.Last();
    rows.Next();
  }
}

int FormComposition::CountItemRows() {
  Table& rows = Data.Rows();
  int count = 1;
  for (rows.Next(); !rows.Eof() && Data.Marker().empty(); rows.Next()) ++count;
  return count;
}

std::string FormComposition::JoinItemFieldLines(const BodyFieldParam& field, int rowCount) {
  const std::string first = FieldValue(field, Data.Marker());
  if (!IsGoodsNameColumn(field.FieldNo)) return first;
  Table& rows = Data.Rows();
  const Bookmark here = rows.GetBookmark();
  std::string joined;
  for (int i = 0; i < rowCount && !rows.Eof(); ++i, rows.Next()) {
    const std::string part = Trim(Data.BodyField(field.FieldNo));
    joined += (i == 0 ? "" : " ") + part;
  }
  rows.GotoBookmark(here);
  return joined;
}

long FormComposition::ListLinesOfPage(double& pitch) {
  const FormParameters& p = Templates.Params;
  long lines = 0;
  if (p.LineHeight > 0) {
    pitch = p.LineHeight;
    lines = std::lround(BodyHeight / p.LineHeight);
  } else {
    lines = std::lround(BodyHeight / (2 * Writers.LineHeightMM + 4));
    pitch = lines < 1 ? 0 : BodyHeight / lines;
  }
  // A body too short for one list line still takes an item a page, so the
  // list comes to an end.
  return std::max(lines, 1L);
}

void FormComposition::LayoutQuarantineList() {
  Table& rows = Data.Rows();
  BodyCursor = BodyTop;
  if (Resume.empty()) return;
  double pitch = 0;
  const long lines = ListLinesOfPage(pitch);
  rows.GotoBookmark(Resume);
  bool lastItem = false;
  for (long i = 0; i < lines && !rows.Eof(); ++i) {
    const Bookmark itemFirst = rows.GetBookmark();
    const int count = CountItemRows();
    lastItem = rows.Eof();
    const Bookmark nextItem = lastItem ? Bookmark() : rows.GetBookmark();
    for (const BodyFieldParam& field : Templates.Fields) {
      rows.GotoBookmark(itemFirst);
      const std::string marker = Data.Marker();
      const std::string value = JoinItemFieldLines(field, count);
      Writers.SetCanvasFont(field.FontName, true, field.FontColor, field.FontStyle, field.FontSize);
      if (value.empty() && !ItemPageMaskPrintsEmpty(field.Mask)) continue;
      WriteFieldAt(field, value, Writers.LineHeightMM, i * pitch + field.VPos, marker);
    }
    BodyCursor += pitch;
    if (lastItem) break;
    rows.GotoBookmark(nextItem);
  }
  if (rows.Eof() || lastItem) {
    Resume.clear();
    BodyFinished = true;
    rows.Last();
    rows.Next();
  } else {
    Resume = rows.GetBookmark();
  }
}

void FormComposition::LayoutInspectionQuarantineList() {
  Table& rows = Data.Rows();
  BodyCursor = BodyTop;
  if (Resume.empty()) return;
  double pitch = 0;
  const long lines = ListLinesOfPage(pitch);
  // The list line's first and second line, from the first two places of the
  // fields, and the goods-name field (never the first field).
  double firstLine = 0, secondLine = 0;
  bool secondFound = false;
  const BodyFieldParam* goods = nullptr;
  for (std::size_t i = 0; i < Templates.Fields.size(); ++i) {
    const BodyFieldParam& field = Templates.Fields[i];
    if (i == 0) {
      firstLine = secondLine = field.VPos;
    } else if (!secondFound && field.VPos != firstLine) {
      secondFound = true;
      secondLine = field.VPos;
      if (secondLine < firstLine) std::swap(firstLine, secondLine);
    }
    if (i > 0 && IsGoodsNameColumn(field.FieldNo)) goods = &field;
  }
  rows.GotoBookmark(Resume);
  auto writeGoods = [&](double y) {
    Writers.SetCanvasFont(goods->FontName, true, goods->FontColor, goods->FontStyle, goods->FontSize);
    const std::string value = FieldValue(*goods, "");
    if (!value.empty()) WriteFieldAt(*goods, value, Writers.LineHeightMM, y, "");
    rows.Next();
  };
  for (long i = 0; i < lines && !rows.Eof(); ++i) {
    // Without a goods-name field the continuation rows have nothing to
    // print: they are passed over rather than left to stop the list.
    while (!goods && !rows.Eof() && Data.Marker().empty()) rows.Next();
    if (rows.Eof()) break;
    const std::string marker = Data.Marker();
    if (!marker.empty()) {
      for (const BodyFieldParam& field : Templates.Fields) {
        const std::string value = FieldValue(field, marker);
        Writers.SetCanvasFont(field.FontName, true, field.FontColor, field.FontStyle, field.FontSize);
        if (value.empty() && !ItemPageMaskPrintsEmpty(field.Mask)) continue;
        WriteFieldAt(field, value, Writers.LineHeightMM, i * pitch + field.VPos, marker);
      }
      rows.Next();
    } else {
      // Two continuation rows of the goods name share a list line.
      writeGoods(i * pitch + firstLine);
      if (!rows.Eof() && Data.Marker().empty()) writeGoods(i * pitch + secondLine);
    }
    BodyCursor += pitch;
  }
  if (rows.Eof()) {
    Resume.clear();
    BodyFinished = true;
  } else {
    Resume = rows.GetBookmark();
  }
}

}  // namespace vyr
