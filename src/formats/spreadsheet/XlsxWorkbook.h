// A small reader of XLSX workbooks (the zip of XML parts): the sheet names,
// and the cells of one sheet with their shared or inline strings, numbers
// and the date formats of their styles.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formats/spreadsheet/XmlPullReader.h"

namespace pugi {
class xml_document;
}

namespace vyr::spreadsheet {

enum class XlsxCellKind { Empty, Text, Number, Date, Time };

// A run of a rich text: where it starts in the text (UTF-8 bytes) and its
// font as the workbook writes it (the run's <rPr> element, empty for a run
// in the cell's own font).
struct XlsxRun {
  std::size_t Start = 0;
  std::string Properties;
};

struct XlsxCell {
  XlsxCellKind Kind = XlsxCellKind::Empty;
  std::string Text;  // UTF-8, Text cells
  // The runs of a text written in several fonts; empty for a plain text.
  std::vector<XlsxRun> Runs;
  double Number = 0;  // Number, Date (serial) and Time cells
  bool Percent = false;
  // The cell's own formula (UTF-8, without "="), its value above as last
  // calculated; empty for a plain value and for a cell that shares the
  // formula of another.
  std::string Formula;
};

// One row: the cells by column index from 0; columns without a cell are Empty.
struct XlsxRow {
  int Index = 0;  // from 0
  std::vector<XlsxCell> Cells;
};

class XlsxWorkbook {
 public:
  XlsxWorkbook();
  ~XlsxWorkbook();
  XlsxWorkbook(const XlsxWorkbook&) = delete;
  XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

  // Opens the file (a Big5 path) and reads the workbook, its shared strings
  // and styles; false when it is no readable workbook.
  bool Open(const std::string& path);
  // The sheet names in workbook order (UTF-8).
  const std::vector<std::string>& SheetNames() const { return names_; }
  // The rows of sheet index (from 0) that hold a row element, in order;
  // false when the sheet part cannot be read, a row lies past the last row
  // of a sheet (1048576), or the sheets read so far from this workbook hold
  // more cells or row elements than it may.
  bool ReadSheet(int index, std::vector<XlsxRow>& rows);
  // The cells every sheet read from this workbook may hold together
  // (kMaxXlsxCells unless set): a reader that keeps much more per cell than
  // this one asks for fewer.
  void SetCellLimit(std::size_t cells) { cellLimit_ = cells; }
  // Why Open or ReadSheet failed (Big5; empty when the reader gave no
  // reason): a part or a sheet larger than a declaration's workbook, with
  // the limit.
  const std::string& Error() const { return error_; }

  // The bytes of a part of the open workbook ("xl/workbook.xml"); false when
  // it is missing. The workbook's own part and each sheet's part by index,
  // for readers of what the cells do not hold (page setup, print titles).
  bool ReadPart(const std::string& name, std::string& bytes);
  const std::string& WorkbookPart() const { return workbookPart_; }
  const std::vector<std::string>& SheetParts() const { return sheetParts_; }
  const std::string& StylesPart() const { return stylesPart_; }
  // The part a relationship of part points to (by its id, "rId1"), named
  // from the package root; empty when there is no such relationship or it
  // leads outside the package.
  std::string RelatedPart(const std::string& part, const std::string& id);
  // Every relationship of part that leads to a part of the package: its id
  // and the part, named as above; read once for a reader that follows many.
  std::map<std::string, std::string> RelatedParts(const std::string& part);
  // The addresses the relationships of part lead to outside the package
  // (a hyperlink's web address or file), by their ids.
  std::map<std::string, std::string> ExternalTargets(const std::string& part);
  // The first part a relationship of part leads to whose type ends in
  // typeEnd ("/comments"), named as above; empty when there is none.
  std::string RelatedPartOfType(const std::string& part, const std::string& typeEnd);

  // Walks the XML of a part token by token as it is unpacked, without ever
  // holding the part whole, so that a reader that stops early pays for what
  // it read. visit sees each element's start and end and each text (the
  // reader tells the name, attributes and text), with the local names of
  // the open elements, the current one last, and answers false to stop.
  // Missing: no such part, or one past kMaxXlsxPartBytes (Error says so);
  // Malformed: no well-formed markup (an end that is not of the open
  // element, elements nested past 64 deep, a part cut short or that cannot
  // be unpacked); Stopped: visit stopped; Complete: the whole part walked.
  enum class PartWalk { Missing, Malformed, Stopped, Complete };
  using PartVisitor = std::function<bool(const XmlPullReader& xml, XmlPullReader::Token token,
                                         const std::vector<std::string>& path)>;
  PartWalk WalkPart(const std::string& name, const PartVisitor& visit);

 private:
  struct Archive;
  // Fills sharedStrings_ from the part's XML; false (with error_) past the
  // text limit.
  bool ReadSharedStrings(const std::string& bytes);
  // Reads a small part (relationships, the workbook, styles) as a tree;
  // false when missing, unreadable or past kMaxXlsxTreePartBytes.
  bool LoadTreePart(const std::string& name, pugi::xml_document& document);

  std::unique_ptr<Archive> archive_;
  std::vector<std::string> names_;
  std::vector<std::string> sheetParts_;
  std::string workbookPart_;
  std::string stylesPart_;
  std::vector<std::string> sharedStrings_;
  // The runs of the shared strings written as rich text, by their index.
  std::map<std::size_t, std::vector<XlsxRun>> sharedRuns_;
  std::vector<XlsxCellKind> styleKinds_;  // by cell style index: Number, Date or Time
  std::vector<bool> stylePercent_;
  std::string error_;
  std::size_t cellLimit_;
  // What the sheets read so far hold, counted against the workbook's limits.
  std::size_t cellsRead_ = 0;
  std::size_t rowsRead_ = 0;
};

// What a workbook a declaration comes in may hold. A part unpacks to at most
// kMaxXlsxPartBytes (its parsed form takes several times that); its sheets
// together to at most kMaxXlsxCells cells counted from column A of each row
// and kMaxXlsxRows row elements (a real list of line items or a reference
// table has some thousands); a sheet's texts hold at most kMaxXlsxTextBytes
// together; the shared strings at most kMaxXlsxTextBytes in at most
// kMaxXlsxStrings items (no more than the cells that could show them).
inline constexpr std::size_t kMaxXlsxPartBytes = 64u * 1024u * 1024u;
inline constexpr std::size_t kMaxXlsxCells = 2'000'000;
inline constexpr std::size_t kMaxXlsxRows = 200'000;
inline constexpr std::size_t kMaxXlsxTextBytes = 64u * 1024u * 1024u;
inline constexpr std::size_t kMaxXlsxStrings = 1'000'000;
// The parts read as a tree (relationships, the workbook, styles) are small
// in any real workbook.
inline constexpr std::size_t kMaxXlsxTreePartBytes = 8u * 1024u * 1024u;

}  // namespace vyr::spreadsheet
