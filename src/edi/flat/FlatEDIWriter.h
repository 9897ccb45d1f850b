// The table-driven writer of customs flat EDI messages: it walks the layout
// rows of one message and turns the header (Entry) and one body table of a
// data folder into fixed-width record lines, one record per line. The
// repeating blocks (line items, header lines, body rows) are in
// FlatEDIBlocks.cpp. The writer only builds lines; callers save them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "edi/flat/EDICheckContext.h"
#include "edi/flat/EDILayout.h"

namespace vyr {

// Called after each layout row with the value (for number and text fields
// after the Part transformation, before rendering), the value as read and
// the row's LogicalCheck.
using FlatFieldCheck =
    std::function<void(const std::string& value, const std::string& shownValue, const std::string& ruleCode)>;

// A number field whose integer digits did not fit.
struct FlatNumberOverflow {
  std::string RecName;
  int SEQ = 0;
  std::string Field;  // CName, else EName
  std::string Value;
  std::string Written;
};

class FlatEDIWriter {
 public:
  explicit FlatEDIWriter(EDICheckContext& context) : ctx_(context) {}

  // The message being written (the "=" field reads it).
  std::string MessageCode;
  // The data file path that Part 1 names (its name without folder and extension).
  std::string DataFilePath;
  // The body table of the data folder ("Item" unless the caller chooses).
  std::string BodyTableName = "Item";
  FlatFieldCheck FieldCheck;
  // Record lines of every run since the writer was made.
  std::vector<std::string> Output;
  // Number fields written shorter than their value, for callers without checks.
  std::vector<FlatNumberOverflow> Overflows;

  // Runs the layout rows over the header and body tables of the folder.
  // Database errors other than those of the Company and EDIBase look-ups
  // reach the caller; the lists keep what was added.
  bool WriteFlatEDIRecords(const std::vector<EDIAppRec>& layout, const std::string& dataFolder);

  // The values of Part 1 to 6; false for any other part.
  bool GetPartSpecialValue(char part, std::string& value) const;

 private:
  struct ItemRange {
    int First = -1, Numbered = -1, Last = -1;
    bool Current() const { return Numbered >= 0; }
  };

  void LoadTables(const std::string& dataFolder);
  void FillContext();
  std::vector<std::string> HeaderLines(int fieldNo) const;
  std::string HeaderLine(int fieldNo, int lineNo) const;
  const std::vector<std::string>& LoadEntryFieldLines(char type, int fieldNo, int width, bool reflow);
  std::string JoinEntryLines(char type, int fieldNo, int firstLine, int width) const;
  std::string Cell(int row, int fieldNo) const;
  std::string CellByName(int row, const std::string& column) const;
  int ColumnSize(int fieldNo) const;
  std::string RowMark(int row) const;
  ItemRange FindItem(int from, bool totalEnds) const;
  std::string GetItemCell(int fieldNo, int lineNo) const;
  std::string GetFirstItemCell(int fieldNo, int lineNo);
  std::string JoinItemColumn(char type, char part, int fieldNo, int width, int firstRow) const;
  std::string CompanyField(const std::string& column);
  TDateTime SendDateTime();
  std::string NumberField(const EDIAppRec& row, const std::string& value);
  std::string Fit(const std::string& text, int length) const;
  void Check(const std::string& value, const std::string& shown, const EDIAppRec& row);
  void EndRecord(std::string& line, int minLength, bool include);

  // Blocks: each takes the index of its R row and returns the index of its end row.
  int WriteItemRecords(const std::vector<EDIAppRec>& layout, int start);
  int WriteItemRowSubRecords(const std::vector<EDIAppRec>& rows, int start, int& sequence);
  int WriteHeaderLineRecords(const std::vector<EDIAppRec>& layout, int start);
  int WritePackedHeaderLineRecords(const std::vector<EDIAppRec>& layout, int start);
  int WriteBodyRowRecords(const std::vector<EDIAppRec>& layout, int start);
  // The value of a text row of an item block after its Part: the declaration
  // number, the joined column or lines (also the shown value), the unit, the
  // tariff code, the piece, or the nearest value above (Part 7).
  std::string ItemBlockText(const EDIAppRec& row, const std::string& value, std::string& shown,
                            int readRow) const;

  EDICheckContext& ctx_;
  std::map<int, std::string> entry_;
  std::vector<std::string> bodyColumns_;
  std::vector<int> bodySizes_;
  std::map<int, int> fieldColumn_;  // body field number -> column index
  int rowMarkColumn_ = -1;
  std::vector<std::vector<std::string>> body_;
  ItemRange item_;
  int cachedField_ = -1;
  std::vector<std::string> fieldLines_;
  bool companyRead_ = false;
  std::map<std::string, std::string> company_;
  bool sendRead_ = false;
  TDateTime send_ = 0;
  std::string lastValue_, lastShown_;
};

}  // namespace vyr
