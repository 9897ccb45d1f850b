// The advanced transfer between invoice (Item) and packing list (Packing):
// chosen rows of one body are copied into the other along the transfer
// pairs of the master form's field definitions, and packing items can be
// added into one invoice row. It works on copies of both tables in a folder
// of their own, so the caller decides whether the result is kept.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataSet;

// A target column's data-file definition as the copy converts into it; the
// defaults stand for a target without a definition.
struct TransferTargetDef {
  std::string Attribute = "X";
  std::string UnitPosition = "R";
  int UnitLength = 4;
  int FieldLength = 0;  // 0: the column's width
  int Decimal = 2;
  std::string DefaultUnit;
};

struct AdvanceTransferPair {
  std::string Source, Target;
  bool Numeric = false;
  TransferTargetDef TargetDef;
  bool TookNextRow = false;  // the row before gave its "@" the value of this row
};

// The pairs of one direction, built the first time it is used.
struct AdvanceTransferMap {
  bool Built = false;
  std::vector<AdvanceTransferPair> Pairs;
  bool TargetsItemNo = false;  // some pair writes the other body's item number
  std::string SourceItemNo, TargetItemNo, TargetType;
};

struct AdvanceTransferOptions {
  bool ToCurrent = false;      // new rows before the target's current row, not at the end
  bool WholeItem = true;       // a selected row stands for its item
  bool KeepEmptyRows = false;  // every source row makes a target row
  bool FI36Active = false;     // "+" before a net weight given to the invoice
  int FI36Parameter = 0;
};

class AdvanceIPTransfer {
 public:
  // The two bodies are the tables Item and Packing of workFolder; the
  // definitions are the master form's CB22 and the data file's CB22D (may
  // be null: every target takes the defaults).
  AdvanceIPTransfer(std::string workFolder, DataSet& fieldDefs, DataSet* fileFieldDefs);

  AdvanceTransferOptions Options;
  bool PerCarton = false;  // invoice to packing: numbers become per-carton "!" texts

  // Copies the rows (1-based record numbers of the source body "I" or "P")
  // into the other body; targetRow is the target's current row (0: none).
  // The number of target rows made, or -1 when a question was cancelled.
  int TransferSelected(const std::string& sourceType, std::vector<int> rows, int targetRow);
  int TransferAll(const std::string& sourceType, int targetRow);
  // The first selected packing item becomes invoice rows; every further one
  // is added into the first of them, whose item number becomes "N".
  int SumToItem(std::vector<int> packingRows, int targetRow);
  // Clears the copied marks (FA) of both bodies.
  void ClearMarks();

  // The map of the direction, asking the user where a field has two targets;
  // false when cancelled (the map is built again next time).
  bool PrepareMap(const std::string& sourceType);
  const AdvanceTransferMap& Map(const std::string& sourceType) const;

 private:
  struct Range {
    int First, Last;
  };
  std::vector<Range> SelectedRanges(DataSet& source, const std::string& sourceType, std::vector<int> rows,
                                    bool wholeItem) const;
  int TransferRange(DataSet& source, DataSet& target, AdvanceTransferMap& map, Range range, int& insertAt,
                    int& firstMade);
  void AddIntoRow(DataSet& source, DataSet& target, AdvanceTransferMap& map, Range range, int row);

  std::string folder_;
  DataSet& fieldDefs_;
  DataSet* fileFieldDefs_;
  AdvanceTransferMap toPacking_, toItem_;
};

// Deletes the item of the current row: from the nearest row above with an
// item number (or the first row) through the rows without one that follow.
void DeleteWholeItem(DataSet& table, const std::string& itemNoField);

}  // namespace vyr
