/*
 * Loads pictures into images, reads and sets their resolution, and rewrites a picture at another
 * resolution. The loaders build on each other: LoadReportImage and ResampleImageToDPI go through
 * LoadImageFile, which locates the file and leaves the choice of format and twin to
 * LoadPictureAltExt. On failure they leave the caller's image as it was, so a picture already
 * shown survives a failed load.
 */
#include "common/printing/render/PictureImages.h"

#include <QString>

#include <cmath>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/files/PathParts.h"
#include "common/files/PictureFiles.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"

namespace vyr {
namespace {

QString FsName(const std::string& big5Path) { return QString::fromStdString(ToFsPath(big5Path).string()); }

// One picture file by its extension; false when it is missing or does not read.
bool LoadOnePicture(QImage& picture, const std::string& fileName, const std::string& ext) {
  if (!LocalFileExists(fileName)) return false;
  // The format follows from the extension alone, which must arrive in upper case with its dot; one
  // that matches nothing leaves the pointer null and is refused.
  const char* format = nullptr;
  if (ext == ".BMP") format = "BMP";
  if (ext == ".TIF") format = "TIFF";
  if (ext == ".JPG" || ext == ".JPEG") format = "JPEG";
  if (!format) return false;
  // Loaded into a local image first, because a failed QImage load would otherwise clear the
  // caller's picture.
  QImage loaded;
  if (!loaded.load(FsName(fileName), format)) return false;
  picture = loaded;
  return true;
}

}  // namespace

int GetBitmapDPI(const QImage& bitmap) {
  if (bitmap.isNull()) return 0;
  return static_cast<int>(std::lround(bitmap.dotsPerMeterX() / kPixelsPerMeterPerDpi));
}

bool SetBitmapDPI(QImage& bitmap, int dpi) {
  if (bitmap.isNull() || dpi < 1) return false;
  const int perMeter = static_cast<int>(std::lround(dpi * kPixelsPerMeterPerDpi));
  bitmap.setDotsPerMeterX(perMeter);
  bitmap.setDotsPerMeterY(perMeter);
  return true;
}

bool GetDIBResolution(const QImage& bitmap, int& horizontal, int& vertical, int& bitCount) {
  // On false the three outputs are not written, so callers must set them beforehand or ignore
  // them.
  if (Global.WindowsVersionCode != 1 || bitmap.isNull()) return false;
  bitCount = bitmap.depth();
  horizontal = static_cast<int>(std::lround(bitmap.dotsPerMeterX() * 2.54 / 100));
  vertical = static_cast<int>(std::lround(bitmap.dotsPerMeterY() * 2.54 / 100));
  return true;
}

bool LoadPictureAltExt(QImage& picture, const std::string& fileName) {
  const std::string ext = Big5UpperCase(ExtractFileExt(fileName));
  if (LoadOnePicture(picture, fileName, ext)) return true;
  // Only BMP and TIF stand in for each other; a JPEG that fails to load ends here.
  if (ext != ".BMP" && ext != ".TIF") return false;
  const std::string otherExt = ext == ".BMP" ? ".TIF" : ".BMP";
  // The extension is cut off by its length and replaced, so "scan.bmp" is tried again as
  // "scan.TIF".
  return LoadOnePicture(picture, fileName.substr(0, fileName.size() - ext.size()) + otherExt, otherExt);
}

bool LoadImageFile(QImage& picture, const std::string& name, bool showMessage) {
  const std::string file = LocateImageFile(name, showMessage);
  return !file.empty() && LoadPictureAltExt(picture, file);
}

void LoadReportImage(const std::string& name, QImage& reportImage) {
  const std::string file = ReportImageFile(name);
  if (file.empty()) return;
  QImage loaded;
  if (LoadImageFile(loaded, file, false)) reportImage = loaded;
}

void ResampleImageToDPI(const std::string& source, const std::string& target, int dpi) {
  QImage picture;
  if (dpi < 1 || !LoadImageFile(picture, source, false)) return;
  // The resolution is sought in order: the one declared by the file, then the one of the loaded
  // image, then the default. It must end up at 1 or more, since it divides the sizes below. The
  // horizontal value serves both axes.
  int resolution = DeclaredBitmapDPI(ExistingPictureFile(LocateImageFile(source, false)));
  int vertical = 0;
  int bitCount = 0;
  if (resolution < 1 && !GetDIBResolution(picture, resolution, vertical, bitCount)) resolution = 0;
  if (resolution < 1) resolution = kDefaultPictureDpi;
  // A picture 600 pixels wide at 300 dpi becomes 400 pixels wide at 200 dpi, so its physical size
  // stays the same.
  const int width = static_cast<int>(std::lround(static_cast<double>(picture.width()) * dpi / resolution));
  const int height = static_cast<int>(std::lround(static_cast<double>(picture.height()) * dpi / resolution));
  // A very small picture can round down to nothing; the target is then not written.
  if (width < 1 || height < 1) return;
  // Drawn like a plain stretch, pixel by pixel, so that a black-and-white or
  // palette picture keeps its format.
  QImage resampled = picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  SetBitmapDPI(resampled, dpi);
  WriteFileThroughTemporary(target, [&resampled](const std::string& temporaryPath) {
    return resampled.save(QString::fromStdString(temporaryPath), "BMP");
  });
}

}  // namespace vyr
