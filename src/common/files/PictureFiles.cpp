/*
 * Finds the file behind a picture name and reads the resolution a bitmap declares.
 * ResolveImageFile and LocateImageFile both search through ExistingPictureFile, so a BMP name can
 * lead to a TIF file and the reverse. They also share Global.MissingPictureName: LocateImageFile
 * compares a missing name with it to avoid repeating its message, and ResolveImageFile sets it
 * when it finds a picture.
 */
#include "common/files/PictureFiles.h"

#include <cmath>
#include <cstdint>
#include <fstream>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/files/PathParts.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

bool HasFolder(const std::string& name) { return name.find(kPathDelim) != std::string::npos; }

}  // namespace

std::string FindImageFileAltExt(const std::string& name) {
  const std::string existing = ExistingPictureFile(name);
  return existing.empty() ? name : existing;
}

std::string ResolveImageFile(const std::string& name) {
  if (name.empty()) return {};
  const std::string found = FindImageFileAltExt(name);
  if (LocalFileExists(found)) {
    // A picture that is found again ends the silence about the last missing one.
    if (Global.MissingPictureName != name) Global.MissingPictureName = name;
    return found;
  }
  std::string full = HasFolder(name) ? name : Global.UserImagePath + name;
  if (ExtractFileExt(full).empty()) full += ".BMP";
  // The result may name a file that does not exist, because the built name comes back unchanged
  // when neither it nor its twin is found.
  return FindImageFileAltExt(full);
}

std::string LocateImageFile(const std::string& name, bool showMessage) {
  if (name.empty()) return {};
  // The extension is added before the search, so the name "logo" is looked for as "logo.BMP" in
  // the picture folder and then as its TIF twin.
  std::string full = ExtractFileExt(name).empty() ? name + ".BMP" : name;
  if (!HasFolder(full)) full = Global.UserImagePath + full;
  if (std::string found = ExistingPictureFile(full); !found.empty()) return found;
  if (full != Global.MissingPictureName) {
    // Stored whether or not a message is shown, so a silent miss also keeps the next miss of the
    // same name quiet.
    Global.MissingPictureName = full;
    if (showMessage) ShowMessageBox("圖檔 ["_b5 + full + "] 找不到 !"_b5, mtError, mbOK);
  }
  return {};
}

std::string ReportImageFile(const std::string& name) {
  const std::string bitmap = Global.UserImagePath + name + ".BMP";
  if (LocalFileExists(bitmap)) return bitmap;
  const std::string tiff = Global.UserImagePath + name + ".TIF";
  return LocalFileExists(tiff) ? tiff : std::string();
}

int DeclaredBitmapDPI(const std::string& fileName) {
  std::ifstream file(ToFsPath(fileName), std::ios::binary);
  std::string bytes(46, '\0');
  // A file shorter than 46 bytes, or one without the "BM" mark, gives 0.
  if (!file.read(bytes.data(), 46) || bytes.compare(0, 2, "BM") != 0) return 0;
  std::uint32_t perMeter = 0;
  // The header stores the horizontal resolution at offset 38 with its lowest byte first, so the
  // bytes are taken from the highest down.
  for (int i = 3; i >= 0; --i) perMeter = (perMeter << 8) | static_cast<unsigned char>(bytes[38 + i]);
  // For example, 3780 pixels per metre divided by 39.370079 is about 96.01, which rounds to 96.
  return static_cast<int>(std::lround(static_cast<std::int32_t>(perMeter) / kPixelsPerMeterPerDpi));
}

std::string PrintFontName() {
  return Global.DefaultPrintFontName.empty() ? "細明體"_b5 : Global.DefaultPrintFontName;
}

}  // namespace vyr
