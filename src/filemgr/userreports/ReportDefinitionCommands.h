// The commands of the report definition window that work on a report's items
// and settings text: the automatic layout of the fixed-width text export, the
// first placing of column headings before the layout editor opens, the
// custom paper size, the export cells of the heading texts, and the export
// and import of a definition file.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vyr {

struct ReportFieldLists;

// One field or label item of a report (SEQ below 10000) as these commands
// need it.
struct ReportItemPlace {
  int Seq = 0;
  std::string FieldName;
  std::string Kind;
  std::string Title;
  bool FullName = false;
  bool TWCOName = false;
  std::optional<int> TitleLeft;  // empty: not yet placed
  int TitleTop = 0;
  int TitleWidth = 0;
  int ExportStartPos = 0;
  int ExportDataLength = 0;
};

// The report's field and label items in SEQ order.
std::vector<ReportItemPlace> ReadReportItems(const std::string& reportName);

// Lays the items side by side in the text export, one blank apart from
// position 1: each field of the lists takes its export length (a customer's
// or import/export kind's full name 40 and 4, a firm's short name 10); the
// others keep their places. The items that changed.
std::vector<ReportItemPlace> AutoExportPositions(std::vector<ReportItemPlace> items,
                                                 const ReportFieldLists& lists);

// Gives each heading not yet placed its left edge, one after the other from
// 2 (8 dots a byte and 11 between), in four runs: the labels of the detail,
// footer and summary bands each, and all other items; a column heading at
// the top of its band moves to 20 dots above the header band's bottom. The
// items that changed.
std::vector<ReportItemPlace> PlaceItemTitles(std::vector<ReportItemPlace> items, int titleFrameHeight);

// Stores the export places, or the heading places, of the items (one
// transaction); false with the database's error.
bool StoreExportPositions(const std::string& reportName, const std::vector<ReportItemPlace>& items,
                          std::string& error);
bool StoreTitlePlaces(const std::string& reportName, const std::vector<ReportItemPlace>& items,
                      std::string& error);

// Section PaperSize replaced by the width and height in millimetres.
std::string WriteCustomPaper(const std::string& settings, double width, double height);
// A decimal text of a size: "210", "215.9".
std::string PaperSizeText(double millimetres);
// A paper size typed by the user; false when it is no number.
bool ReadPaperSizeText(const std::string& text, double& millimetres);

// The export cell of a heading text (key "TitleHRow" ...) in section
// HeaderRowColumn.
std::string WriteExcelPosition(const std::string& settings, const std::string& key, int number);

// The help text of the formula editor: how items name data-file values, the
// currency tokens of number formats, and how formulas are written.
std::string UserReportFormulaHelp();

// Writes the report's definition to the file; false with the error.
bool ExportUserReportFile(const std::string& reportName, const std::string& fileName, std::string& error);

}  // namespace vyr
