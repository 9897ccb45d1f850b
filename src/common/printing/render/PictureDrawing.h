// Pictures drawn onto a page at their physical size.
#pragma once

#include <string>

class QPainter;

namespace vyr {

struct PhysicalSize {
  int Width = 0;
  int Height = 0;
};

// Canvas units (3.78 a millimetre) covered by a picture of the given pixels
// at the given dots per inch.
PhysicalSize PhysicalPictureSize(int pixelWidth, int pixelHeight, int dpiX, int dpiY);

// Draws the picture file stretched to its physical size with its top left
// corner at (left, top); nothing for an empty name or a missing file.
void DrawImageAtPhysicalSize(QPainter& canvas, const std::string& pictureFile, int left, int top);

}  // namespace vyr
