// Pictures as images: their resolution, loading picture files (BMP, TIF and
// JPEG, with the BMP/TIF twin) into an image, form background pictures, and
// resampling a picture to a resolution.
#pragma once

#include <QImage>

#include <string>

namespace vyr {

// The resolution a picture is taken at when it carries no trusted one.
inline constexpr int kDefaultPictureDpi = 300;

// The horizontal resolution in dots per inch, rounded; 0 for a null image.
int GetBitmapDPI(const QImage& bitmap);
// Sets both resolutions; false (the image unchanged) for a null image or a
// resolution below 1.
bool SetBitmapDPI(QImage& bitmap, int dpi);
// The resolution and colour depth of a device bitmap: only the oldest
// systems (WindowsVersionCode 1) report one; elsewhere false.
bool GetDIBResolution(const QImage& bitmap, int& horizontal, int& vertical, int& bitCount);

// Loads the picture file, or its twin with the other of .BMP and .TIF when it
// does not load; .JPG and .JPEG load too, any other extension does not.
bool LoadPictureAltExt(QImage& picture, const std::string& fileName);
// Loads a picture by the name a master form gives (see LocateImageFile);
// false, with the missing-picture message when asked, when there is none.
bool LoadImageFile(QImage& picture, const std::string& name, bool showMessage);
// Loads the form background picture of that name (BMP, else TIF) from the
// picture folder; nothing happens when there is none or it does not load.
void LoadReportImage(const std::string& name, QImage& reportImage);

// Writes the source picture redrawn at the resolution as a BMP file (the
// picture's own resolution from its BMP header, else 300 dots an inch); the
// pixel format is kept. Nothing is written when the source does not load.
void ResampleImageToDPI(const std::string& source, const std::string& target, int dpi);

}  // namespace vyr
