/*
 * Answers the questions a database export asks about a data file as a whole. SystemDataValue turns
 * a wanted name into a small code through SystemDataCode and then picks the source for it: the
 * registry row, the run's serial, the rows of the Item body, the container lines or the Entry
 * table. The other public functions read body tables directly. Nothing here keeps state between
 * calls, and a missing name, column or row mostly comes back as empty text rather than as an
 * error.
 */
#include "exchange/dbexport/ExportSystemData.h"

#include "common/Global.h"
#include "common/db/ExportDBaseFormats.h"
#include "common/files/FileHelpers.h"
#include "common/forms/DataSetHelpers.h"
#include "common/printing/PageCounts.h"
#include "common/text/Wording.h"
#include "exchange/dbexport/DbExportRun.h"
#include "exchange/dbexport/ExportSourceFile.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// A mark that does not read as a whole number fails just like 0 or a negative one, so both callers
// can pass raw cell text without testing it first.
bool IsPositiveItemMark(const std::string& mark) {
  const std::optional<long long> number = ReadExportWholeNumber(mark);
  return number && *number > 0;
}

std::string ItemMarkColumn() {
  // The item mark sits in the column given the role IV00; F1 stands in when that role has no
  // column.
  const std::string role = Global.Roles.BodyField("IV00");
  return role.empty() ? std::string("F1") : role;
}

// The codes of the system data names, in their order; a name containing
// 大品名 is 10 and a name that is none 255.
int SystemDataCode(const std::string& name) {
  // The row index is the code that SystemDataValue switches on, so a new name must not shift the
  // rows. Empty strings only pad the rows to three and are skipped in the search.
  static const char* const kNames[][3] = {{"資料夾名稱", "檔案路徑", "FilePath"},
                                          {"檔案名稱", "FileName", ""},
                                          {"客戶簡稱", "Customer", ""},
                                          {"公司簡稱", "CompanyShortName", ""},
                                          {"經辦人", "經辨人", "OPName"},
                                          {"進出口別", "IEType", ""},
                                          {"報單項次數目", "", ""},
                                          {"報單的總頁數", "", ""},
                                          {"表身資料列數", "", ""},
                                          {"序號", "", ""}};
  static const char* const kContainers[] = {"20 呎櫃數", "30 呎櫃數",    "35 呎櫃數",   "40 呎櫃數",
                                            "45 呎櫃數", "30/35 呎櫃數", "40/45 呎櫃數"};
  // The wanted name and the candidates both go through LocalizeWording, so they are compared in
  // the same wording.
  const std::string wanted = LocalizeWording(name);
  for (int code = 0; code < 10; ++code)
    for (const char* candidate : kNames[code])
      if (*candidate && wanted == LocalizeWording(Utf8ToBig5(candidate))) return code;
  // This is a substring test, so it runs after the exact names above have had their chance.
  if (Big5Find(wanted, LocalizeWording("大品名"_b5)) != std::string::npos) return 10;
  // Each container size takes two codes, seven apart: 11 to 17 count every line and 18 to 24 leave
  // LCL out. The 40 foot name is i = 3, so it is 14, or 21 with the suffix.
  for (int i = 0; i < 7; ++i) {
    const std::string container = LocalizeWording(Utf8ToBig5(kContainers[i]));
    if (wanted == container) return 11 + i;
    if (wanted == container + "(不含LCL)"_b5) return 18 + i;
  }
  if (wanted == LocalizeWording("不含章節符號的稅則"_b5)) return 25;
  if (wanted == LocalizeWording("交貨方式"_b5)) return 26;
  return 255;
}

std::string ContainerCountText(const ExportSourceFile& source, int code) {
  const bool withLcl = code <= 17;
  // Taking 7 off folds the codes without LCL onto the same cases: 21 becomes 14 and counts class 4
  // with withLcl false. Code 17, the 40/45 name, reaches the default and adds classes 4 and 9.
  switch (withLcl ? code : code - 7) {
    case 11: return std::to_string(CountContainersBySize(source, '2', withLcl));
    case 12: return "0";
    case 13:
    case 16: return std::to_string(CountContainersBySize(source, '8', withLcl));
    case 14: return std::to_string(CountContainersBySize(source, '4', withLcl));
    case 15: return std::to_string(CountContainersBySize(source, '9', withLcl));
    default:
      return std::to_string(CountContainersBySize(source, '4', withLcl) +
                            CountContainersBySize(source, '9', withLcl));
  }
}

std::string LoadModeOf(const std::string& folder) {
  try {
    Table entry("Entry", folder);
    entry.SetOpenMode(OpenMode::ReadOnly);
    entry.Open();
    std::string mode = GetContainerLoadMode(entry);
    entry.Close();
    return mode;
  } catch (const std::exception&) {
    // A table that cannot be opened or read gives an empty load mode, so the failure does not
    // reach the caller.
    return {};
  }
}

}  // namespace

int CountContainersBySize(const ExportSourceFile& source, char sizeClass, bool withLcl) {
  const int entryNo = Global.Roles.EntryField("EZ41");
  if (entryNo <= 0) return 0;
  // These are the characters accepted at offset 13 of a container line, one set per size class. A
  // class other than 2, 4 or 8 uses the last set.
  static const std::string kCodes[] = {"2ABCDEF", "4GHK", "3", "LMNP"};
  const std::string& codes = sizeClass == '2'   ? kCodes[0]
                             : sizeClass == '4' ? kCodes[1]
                             : sizeClass == '8' ? kCodes[2]
                                                : kCodes[3];
  int count = 0;
  for (const std::string& line : source.EntryLines(entryNo)) {
    // The kind digit is at offset 18. A line too short to hold it is not left out, and still
    // counts when its offset 13 matches.
    if (!withLcl && line.size() >= 19 && (line[18] == '2' || line[18] == '3')) continue;
    if (line.size() >= 14 && codes.find(line[13]) != std::string::npos) ++count;
  }
  return count;
}

std::string ProductHeadingText(const ExportSourceFile& source, int n) {
  if (n <= 0) return {};
  const ExportSourceTable& items = source.Body("Item");
  const std::string markColumn = ItemMarkColumn();
  const std::string role = Global.Roles.BodyField("IV03");
  int seen = 0;
  for (int row = 0; row < items.RowCount(); ++row) {
    const std::string description = Trim(items.Cell(row, role));
    // The counter goes up last in the chain, so a heading without a description takes no number.
    // With B rows reading blank, Shirts and Shoes, n = 2 gives Shoes.
    if (Trim(items.Cell(row, markColumn)) == "B" && !description.empty() && ++seen == n) return description;
  }
  return {};
}

std::string BodyTotalValue(const ExportSourceTable& table, const std::string& column) {
  const int index = table.ColumnIndex(column);
  if (index < 0) return {};
  // Marker rows fill the whole width of the column, so the width decides how many v or dash
  // characters a cell must hold to match.
  const std::size_t size = static_cast<std::size_t>(table.Sizes[static_cast<std::size_t>(index)]);
  int row = table.RowCount() - 1;
  while (row >= 0 && table.Cell(row, column) != std::string(size, 'v')) --row;
  if (row < 0) return {};
  while (row >= 0 && table.Cell(row, column) != std::string(size, '-')) --row;
  if (row < 0) return {};
  // The dashes were found above the v row, so row + 1 exists. For a column of width 3 holding 5,
  // 7, ---, 12, vvv the search stops at row 4, then at row 2, and returns 12 from row 3.
  return Trim(table.Cell(row + 1, column));
}

std::string FirstItemValue(const ExportSourceTable& table, const std::string& column) {
  if (table.ColumnIndex(column) < 0) return {};
  for (int row = 0; row < table.RowCount(); ++row)
    if (IsPositiveItemMark(table.Cell(row, "F1"))) return Trim(table.Cell(row, column));
  return {};
}

std::string ItemStatisticsCode(const ExportSourceFile& source) {
  const ExportSourceTable& items = source.Body("Item");
  const std::string column = Global.Roles.BodyField("IV26");
  bool four = false, two = false;
  for (int row = 0; row < items.RowCount(); ++row) {
    const std::string code = Trim(items.Cell(row, column));
    four = four || code == "04";
    two = two || code == "02";
  }
  // A single 02 outweighs any number of 04 rows, and a body with neither code gives 1.
  return four && !two ? "2" : "1";
}

std::string SystemDataValue(const ExportSystemContext& context, const std::string& name, int line) {
  const DbExportFileRow& row = context.Row;
  const ExportSourceFile& source = context.Source;
  const int code = SystemDataCode(name);
  switch (code) {
    case 0: return row.FilePath;
    case 1: return row.FileName;
    case 2: return row.Customer;
    case 3: return GetCompanyShortName();
    case 4: return row.OPName;
    case 5: return row.IEType;
    case 6: {
      const ExportSourceTable& items = source.Body("Item");
      const std::string column = ItemMarkColumn();
      int count = 0;
      // Only rows with a positive mark count here, while code 8 below counts every row of the
      // body.
      for (int i = 0; i < items.RowCount(); ++i) count += IsPositiveItemMark(items.Cell(i, column)) ? 1 : 0;
      return std::to_string(count);
    }
    case 7: {
      std::string pages;
      ComputeTotalPages("A", source.Folder(), AddPathBackslash(row.FilePath) + row.FileName + ".DBD", line,
                        pages);
      return pages;
    }
    case 8: return std::to_string(source.Body("Item").RowCount());
    case 9: return std::to_string(context.Serial);
    case 10: return ProductHeadingText(source, line);
    case 26: return LoadModeOf(source.Folder());
    default:
      // Container codes are handled as a range here, so the limits must follow the numbering in
      // SystemDataCode. The unknown code 255 falls through to empty text.
      if (code >= 11 && code <= 24) return ContainerCountText(source, code);
      return {};
  }
}

}  // namespace vyr
