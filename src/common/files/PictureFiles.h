// Picture files of master forms and composed pages: where a picture is looked
// for (the picture folder, the BMP/TIF twin), the missing picture reported
// once in a row, and the resolution a bitmap file declares.
#pragma once

#include <string>

namespace vyr {

// Pixels per metre of one dot per inch, as bitmap headers count resolution.
inline constexpr double kPixelsPerMeterPerDpi = 39.370079;

// The name when the file exists, else its existing twin with the other of
// .BMP and .TIF, else the name unchanged.
std::string FindImageFileAltExt(const std::string& name);

// The full name under which a picture is looked for: the name itself when it
// (or its twin) exists, else the name in the picture folder (UserImagePath)
// with ".BMP" when it has no extension. Empty for an empty name.
std::string ResolveImageFile(const std::string& name);

// The file a picture control loads: ".BMP" added to a name without
// extension, the picture folder put before a name without folder. Empty when
// neither the file nor its twin exists; the missing name is then reported
// with "圖檔 [name] 找不到 !" when showMessage is set, once until another
// picture goes missing.
std::string LocateImageFile(const std::string& name, bool showMessage);

// The background picture of a report form: picture folder + name + ".BMP",
// else + ".TIF"; empty when neither exists.
std::string ReportImageFile(const std::string& name);

// The horizontal resolution in dots per inch that a BMP file's header
// declares; 0 for another kind of file or a header without one.
int DeclaredBitmapDPI(const std::string& fileName);

// The default font of printed pages: the one the page composer set, else
// "細明體".
std::string PrintFontName();

}  // namespace vyr
