// Reading back the workbooks and documents the office exports write: one
// XML part of the zip, parsed, and the cells of a workbook's sheet.
#pragma once

#include <zip.h>

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <pugixml.hpp>

#include <map>
#include <string>
#include <vector>

namespace vyr::test {

// The part's bytes (empty when the archive or the part is missing); path is UTF-8.
inline std::string ZipPartText(const std::string& path, const std::string& part) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!archive) return {};
  std::string bytes;
  if (zip_file_t* file = zip_fopen(archive, part.c_str(), 0)) {
    char buffer[4096];
    zip_int64_t n = 0;
    while ((n = zip_fread(file, buffer, sizeof buffer)) > 0)
      bytes.append(buffer, static_cast<std::size_t>(n));
    zip_fclose(file);
  }
  zip_close(archive);
  return bytes;
}

inline bool ParsePart(const std::string& path, const std::string& part, pugi::xml_document& document) {
  const std::string text = ZipPartText(path, part);
  return !text.empty() && document.load_string(text.c_str(), pugi::parse_default | pugi::parse_ws_pcdata);
}

// The sheet names of a workbook in order (UTF-8).
inline std::vector<std::string> WorkbookSheetNames(const std::string& path) {
  std::vector<std::string> names;
  pugi::xml_document workbook;
  if (!ParsePart(path, "xl/workbook.xml", workbook)) return names;
  for (auto sheet : workbook.child("workbook").child("sheets").children("sheet"))
    names.push_back(sheet.attribute("name").value());
  return names;
}

// The cells of sheet n (from 1) by reference ("B5"), as their texts (UTF-8;
// numbers as written in the part, strings prefixed by nothing).
inline std::map<std::string, std::string> WorkbookCells(const std::string& path, int n) {
  std::map<std::string, std::string> cells;
  std::vector<std::string> shared;
  pugi::xml_document strings, sheet;
  if (ParsePart(path, "xl/sharedStrings.xml", strings))
    for (auto item : strings.child("sst").children("si")) {
      // A text of runs (some underlined) is the runs' texts in order.
      std::string text = item.child("t").text().get();
      for (auto run : item.children("r")) text += run.child("t").text().get();
      shared.push_back(text);
    }
  if (!ParsePart(path, "xl/worksheets/sheet" + std::to_string(n) + ".xml", sheet)) return cells;
  for (auto row : sheet.child("worksheet").child("sheetData").children("row"))
    for (auto cell : row.children("c")) {
      const std::string type = cell.attribute("t").value();
      const std::string value = cell.child("v").text().get();
      if (type == "s")
        cells[cell.attribute("r").value()] = "s:" + shared.at(std::stoul(value));
      else if (type == "inlineStr")
        cells[cell.attribute("r").value()] = "s:" + std::string(cell.child("is").child("t").text().get());
      else
        cells[cell.attribute("r").value()] = "n:" + value;
    }
  return cells;
}

// The bytes of a PNG file of one colour, width by height pixels at 96 dpi.
inline std::string PngImage(int width, int height, QColor colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  image.setDotsPerMeterX(3780);
  image.setDotsPerMeterY(3780);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return buffer.data().toStdString();
}

}  // namespace vyr::test
