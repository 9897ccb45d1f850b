#include "print/office/ExcelTemplateSheets.h"

#include <filesystem>
#include <system_error>

#include "common/files/FileHelpers.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "print/office/LegacyExcelSheets.h"

namespace vyr {

namespace {

// The file at path with each part matched in any letter case (an exact
// match first); empty when there is none.
std::string FindFileAnyCase(const std::string& path) {
  if (LocalFileExists(path)) return path;
  namespace fs = std::filesystem;
  const fs::path wanted = ToFsPath(path);
  fs::path found = wanted.root_path();
  for (const fs::path& part : wanted.relative_path()) {
    std::error_code error;
    if (fs::exists(found / part, error)) {
      found /= part;
      continue;
    }
    bool matched = false;
    for (fs::directory_iterator it(found.empty() ? fs::path(".") : found, error), end; !error && it != end;
         it.increment(error)) {
      if (Big5SameText(FromFsPath(it->path().filename()), FromFsPath(part))) {
        found /= it->path().filename();
        matched = true;
        break;
      }
    }
    if (!matched) return {};
  }
  const std::string result = FromFsPath(found);
  return LocalFileExists(result) ? result : std::string();
}

}  // namespace

std::string FindExcelTemplate(const std::string& path) {
  // Templates made on Windows come in any letter case, and one kept as an
  // .XLSX beside the name given serves too.
  const std::string found = FindFileAnyCase(path);
  return found.empty() ? FindFileAnyCase(path + "X") : found;
}

bool ReadExcelTemplate(const std::string& path, std::vector<ExcelSheet>& sheets, std::string& found,
                       bool& legacy, std::string* why, bool keepFormulas) {
  found = FindExcelTemplate(path);
  if (found.empty()) found = path;
  legacy = false;
  std::string refused;
  if (ReadExcelSheets(found, sheets, &refused, keepFormulas)) return true;
  // A workbook refused for its size is no old .XLS either.
  if (!refused.empty()) {
    if (why) *why = refused;
    return false;
  }
  legacy = ReadLegacyExcelSheets(found, sheets, why, keepFormulas);
  return legacy;
}

std::size_t CopyTemplateSheet(const ExcelSheet& templateSheet, std::vector<ExcelSheet>& workbook,
                              const std::string& name, bool& fresh) {
  ExcelSheet copy = templateSheet;
  copy.Name = name;
  // A sheet of that name among others goes, and the copy comes last.
  for (std::size_t i = 0; i < workbook.size(); ++i) {
    if (!Big5SameText(workbook[i].Name, name)) continue;
    if (workbook.size() == 1) {
      fresh = true;
      workbook[i] = std::move(copy);
      return i;
    }
    workbook.erase(workbook.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  fresh = workbook.empty();
  workbook.push_back(std::move(copy));
  return workbook.size() - 1;
}

void CopyExcelRows(const ExcelSheet& from, int first, int last, ExcelSheet& out, int to) {
  for (int row = first; row <= last; ++row) {
    const auto cells = from.Rows.find(row);
    if (cells == from.Rows.end()) continue;
    const int target = to + row - first;
    for (const auto& [column, cell] : cells->second) {
      CopyExcelCell(cell, out.Rows[target][column]);
      out.LastColumn = std::max(out.LastColumn, column);
    }
    out.LastRow = std::max(out.LastRow, target);
  }
  if (to == first) return;
  for (const ExcelMerge& range : from.Merges)
    if (range.FirstRow >= first && range.LastRow <= last)
      out.Merges.push_back(
          {range.FirstRow - first + to, range.FirstColumn, range.LastRow - first + to, range.LastColumn});
  for (const ExcelPicture& picture : from.Pictures)
    if (picture.Row >= first && picture.Row <= last) {
      out.Pictures.push_back(picture);
      out.Pictures.back().Row += to - first;
    }
}

}  // namespace vyr
