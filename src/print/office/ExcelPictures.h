// The pictures of a workbook's sheets: read from a sheet's drawing with
// their anchors and image bytes, and placed again through libxlsxwriter.
#pragma once

#include <xlsxwriter.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "formats/spreadsheet/XlsxWorkbook.h"
#include "print/office/ExcelExport.h"

namespace vyr {

// The media parts of a workbook's drawings, each read once and shared by
// every picture that shows it (empty bytes: a part that cannot be read),
// the bytes of the pictures read so far (Placed), each picture counted, and
// the pictures themselves (Pictures).
struct ExcelMediaParts {
  std::map<std::string, PictureBytes> Read;
  std::size_t Placed = 0;
  std::size_t Pictures = 0;
};

// Why a workbook's pictures were refused.
enum class ExcelPictureLimit { None, Bytes, Count };

// The pictures of the drawing the sheet part sheetPart (its XML sheetXml)
// refers to; none when it has no drawing. Shapes, charts and pictures in
// groups are not read. False, with no pictures and the limit passed in
// passed, when the pictures of the workbook read with media go past
// byteLimit in bytes or countLimit in places.
bool ReadExcelPictures(spreadsheet::XlsxWorkbook& workbook, const std::string& sheetPart,
                       const std::string& sheetXml, ExcelMediaParts& media, std::size_t byteLimit,
                       std::size_t countLimit, std::vector<ExcelPicture>& pictures,
                       ExcelPictureLimit& passed);

// What the user is told of a workbook refused for its pictures.
std::string ExcelPictureLimitText(ExcelPictureLimit passed);

// Places the pictures on the worksheet at their cells, offsets and sizes;
// false when one of them could not be placed (an image kind the writer does
// not take), the others placed still.
bool WriteExcelPictures(lxw_worksheet* worksheet, const std::vector<ExcelPicture>& pictures);

// Moves the pictures whose top left cell lies in row or below by rows.
void MoveExcelPictures(std::vector<ExcelPicture>& pictures, int row, int rows);

}  // namespace vyr
