/*
 * Reads a workbook in an isolated run and carries its cells back as one byte string. The container
 * is checked first; then PackWorkbook writes sheet after sheet through Packer in the child, and
 * UnpackWorkbook reads the same fields in the same order in the caller. The two define one format
 * between them, so a change to a field, its width or its place must be made in both.
 */
#include "formats/spreadsheet/XlsCells.h"

#include <freexl.h>

#include <cstring>
#include <memory>
#include <string_view>

#include "formats/spreadsheet/XlsContainer.h"
#include "platform/system/FileSystem.h"
#include "platform/system/IsolatedRun.h"

namespace vyr {

namespace {

struct XlsCloser {
  void operator()(const void* handle) const { freexl_close(handle); }
};

// The child's report: fixed-size numbers and length-prefixed texts.
class Packer {
 public:
  // Raw bytes in the machine's own layout, as both ends are the same program. The type named at
  // Put must be as wide as the variable given to Get.
  template <typename T>
  void Put(T value) {
    bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  void PutText(const std::string& text) {
    Put<std::uint64_t>(text.size());
    bytes_ += text;
  }
  std::string& Bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// Holds a view, so the packed bytes must outlive it. A failed Get means the data ran short;
// UnpackWorkbook stops at the first one.
class Unpacker {
 public:
  explicit Unpacker(std::string_view bytes) : bytes_(bytes) {}
  template <typename T>
  bool Get(T& value) {
    if (bytes_.size() < sizeof value) return false;
    std::memcpy(&value, bytes_.data(), sizeof value);
    bytes_.remove_prefix(sizeof value);
    return true;
  }
  bool GetText(std::string& text) {
    std::uint64_t size = 0;
    if (!Get(size) || size > bytes_.size()) return false;
    text.assign(bytes_.substr(0, size));
    bytes_.remove_prefix(size);
    return true;
  }
  bool AtEnd() const { return bytes_.empty(); }

 private:
  std::string_view bytes_;
};

// In the child: the workbook read through the library and packed.
bool PackWorkbook(const std::string& path, std::string& out) {
  const void* raw = nullptr;
  if (freexl_open(ToFsPath(path).c_str(), &raw) != FREEXL_OK) {
    // A refused open may still have set the handle, which must then be closed here, as the
    // unique_ptr does not own it yet.
    if (raw != nullptr) freexl_close(raw);
    return false;
  }
  const std::unique_ptr<const void, XlsCloser> workbook(raw);
  unsigned int sheetCount = 0;
  if (freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK) return false;
  Packer packer;
  packer.Put<std::uint32_t>(sheetCount);
  for (unsigned short index = 0; index < sheetCount; ++index) {
    const char* name = nullptr;
    freexl_get_worksheet_name(raw, index, &name);
    packer.PutText(name ? name : "");
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(raw, index) != FREEXL_OK ||
        freexl_worksheet_dimensions(raw, &rows, &columns) != FREEXL_OK)
      return false;
    packer.Put<std::uint32_t>(rows);
    packer.Put<std::uint16_t>(columns);
    for (unsigned int row = 0; row < rows; ++row)
      for (unsigned short column = 0; column < columns; ++column) {
        FreeXL_CellValue cell;
        // Empty or unreadable cells are left out, so cells must be placed by their row and column,
        // not by their count.
        if (freexl_get_cell_value(raw, row, column, &cell) != FREEXL_OK || cell.type == FREEXL_CELL_NULL)
          continue;
        // A 1 announces a cell and a 0 ends the sheet, as the number of filled cells is not known
        // beforehand. With its marker a cell takes 35 bytes plus its text.
        packer.Put<std::uint8_t>(1);
        packer.Put<std::uint32_t>(row);
        packer.Put<std::uint16_t>(column);
        packer.Put<std::int32_t>(cell.type);
        // The value is a union: its text pointer may be read only for a type that holds text,
        // dates and times included.
        const bool isText = cell.type != FREEXL_CELL_INT && cell.type != FREEXL_CELL_DOUBLE;
        packer.Put<std::int64_t>(cell.type == FREEXL_CELL_INT ? cell.value.int_value : 0);
        packer.Put<double>(cell.type == FREEXL_CELL_DOUBLE ? cell.value.double_value : 0);
        packer.PutText(isText && cell.value.text_value ? cell.value.text_value : "");
      }
    packer.Put<std::uint8_t>(0);
  }
  out = std::move(packer.Bytes());
  return true;
}

bool UnpackWorkbook(std::string_view bytes, std::vector<XlsSheetCells>& sheets) {
  Unpacker unpacker(bytes);
  std::uint32_t count = 0;
  if (!unpacker.Get(count)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    XlsSheetCells sheet;
    std::uint32_t rows = 0;
    if (!unpacker.GetText(sheet.Name) || !unpacker.Get(rows) || !unpacker.Get(sheet.Columns)) return false;
    sheet.Rows = rows;
    for (;;) {
      std::uint8_t more = 0;
      if (!unpacker.Get(more)) return false;
      if (more == 0) break;
      XlsCell cell;
      std::uint32_t row = 0;
      std::int32_t type = 0;
      if (!unpacker.Get(row) || !unpacker.Get(cell.Column) || !unpacker.Get(type) ||
          !unpacker.Get(cell.Integer) || !unpacker.Get(cell.Number) || !unpacker.GetText(cell.Text))
        return false;
      cell.Row = row;
      cell.Type = type;
      sheet.Cells.push_back(std::move(cell));
    }
    sheets.push_back(std::move(sheet));
  }
  // Bytes left over mean that the two sides disagree, which counts as failure.
  return unpacker.AtEnd();
}

}  // namespace

bool ReadXlsWorkbookCells(const std::string& path, std::vector<XlsSheetCells>& sheets) {
  sheets.clear();
  if (!XlsFileDirectoryIsSound(path)) return false;
  std::string packed;
  if (!RunIsolated([&path](std::string& out) { return PackWorkbook(path, out); }, packed)) return false;
  if (UnpackWorkbook(packed, sheets)) return true;
  // A failed unpacking can have added sheets already; the caller gets none of them.
  sheets.clear();
  return false;
}

}  // namespace vyr
