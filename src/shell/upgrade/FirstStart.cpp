#include "shell/upgrade/FirstStart.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"

namespace vyr {

namespace {

void PutLittleEndian(std::string& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

bool IsEmptyDatabase(Database& db) { return db.TableNames().empty(); }

void PrepareEmptyDatabase(Database& db) {
  db.CreateCataloguedTables();
  if (db.TableExists("Company")) {
    Table company("Company", db.Name());
    company.Open();
    if (company.IsEmpty()) {
      company.Append();
      company.Post();
    }
    company.Close();
  }
  const std::string logo = Global.LogoName + ".BMP";
  if (!LocalFileExists(Global.UserImagePath + logo) &&
      !LocalFileExists(Global.ProgramPath + "Image" + kPathDelim + logo)) {
    std::error_code error;
    std::filesystem::create_directories(ToFsPath(Global.UserImagePath), error);
    WriteProgramLogo(Global.UserImagePath + logo);
  }
}

std::string ProgramLogoBitmap() {
  // 32 x 32 pixels: a white "V" on a deep blue field with a thin gold rule
  // under it. Rows are stored bottom-up, three bytes per pixel (blue, green,
  // red); 96 bytes a row need no padding.
  constexpr int kSize = 32;
  constexpr std::uint32_t kPixelBytes = kSize * kSize * 3;
  std::string bytes = "BM";
  PutLittleEndian(bytes, 54 + kPixelBytes, 4);
  PutLittleEndian(bytes, 0, 4);
  PutLittleEndian(bytes, 54, 4);
  PutLittleEndian(bytes, 40, 4);
  PutLittleEndian(bytes, kSize, 4);
  PutLittleEndian(bytes, kSize, 4);
  PutLittleEndian(bytes, 1, 2);
  PutLittleEndian(bytes, 24, 2);
  PutLittleEndian(bytes, 0, 4);
  PutLittleEndian(bytes, kPixelBytes, 4);
  PutLittleEndian(bytes, 2835, 4);
  PutLittleEndian(bytes, 2835, 4);
  PutLittleEndian(bytes, 0, 4);
  PutLittleEndian(bytes, 0, 4);
  for (int row = kSize - 1; row >= 0; --row) {
    for (int column = 0; column < kSize; ++column) {
      // The two strokes of the V meet at the bottom centre.
      const int left = 6 + (row - 5) / 2;
      const int right = kSize - 7 - (row - 5) / 2;
      const bool stroke = row >= 5 && row <= 25 &&
                          ((column >= left && column < left + 3) || (column > right - 3 && column <= right));
      const bool rule = row == 28 && column >= 6 && column < kSize - 6;
      std::uint32_t bgr = 0x803010;  // deep blue
      if (stroke) bgr = 0xFFFFFF;
      if (rule) bgr = 0x20C0E0;  // gold
      PutLittleEndian(bytes, bgr, 3);
    }
  }
  return bytes;
}

bool WriteProgramLogo(const std::string& file) { return WriteFileAtomically(file, ProgramLogoBitmap()).Ok; }

}  // namespace vyr
