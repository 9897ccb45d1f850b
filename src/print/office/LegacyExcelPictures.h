// The pictures of an old .XLS (BIFF8) workbook's sheets: the images kept
// once in the workbook's drawing group, and the picture shapes of each
// sheet's drawing that show them, placed by their cell anchors.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "print/office/ExcelExport.h"

namespace vyr {

// How wide a sheet's columns and how high its rows are drawn, in pixels
// at 96 dpi (from 0), as a picture's cell anchor is measured in them.
struct BiffSheetGrid {
  std::map<int, int> ColumnPixels, RowPixels;
  int DefaultColumnPixels = 64;
  int DefaultRowPixels = 17;
  int Column(int column) const;
  int Row(int row) const;
};

// The images of a workbook's drawing group (its MSODRAWINGGROUP records
// joined), by their place in the store from 0; empty bytes for an image
// that cannot be placed on a sheet (a metafile) or cannot be read.
std::vector<PictureBytes> ReadBiffImageStore(const std::string& drawingGroup);

// The pictures of one sheet's drawing (its MSODRAWING records joined) that
// show an image of the store, also those inside groups, placed on the
// cells where the group's units put them.
void ReadBiffSheetPictures(const std::string& drawing, const std::vector<PictureBytes>& images,
                           const BiffSheetGrid& grid, std::vector<ExcelPicture>& pictures);

}  // namespace vyr
