// The field-map check of a trade-facilitation message: the rows of one
// message mode in XNoMap2, the value lines of a key read from the open data
// file (header entries, or a body column over the current item block), the
// walk over the item blocks of the body table, and the small checks the kind
// validators share. Findings go to the check memo.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "edi/etrade/FieldMap.h"
#include "edi/etrade/checks/FieldValueCheck.h"

namespace vyr {

class CheckMemo;
class Table;

class FieldMapCheck {
 public:
  // workFolder holds the open data file's tables, libraryFolder the scratch
  // copy of the item table (both end with the path delimiter).
  FieldMapCheck(CheckMemo& memo, std::string workFolder, std::string libraryFolder);
  ~FieldMapCheck();

  // Reads the rows of the mode and clears the memo's flags; a database error
  // shows "開啟 XNoMap2 失敗 !" and gives false.
  bool OpenFieldMap(const std::string& mode);
  // Reads the rows without touching the memo (a single key checked on its own).
  bool LoadFieldMap(const std::string& mode);
  void CloseFieldMap() { rows_.clear(); }

  // The field reference of a key ("X101375.E", "X501277..1"): the row's FNo
  // or the alternative of the key's selector; the key itself without a row.
  // lineIndex gets the key's line index (-1 for none). Fills Record from the
  // key's row.
  std::string FindFieldRef(const std::string& key, int& lineIndex);
  // The work table of the key's body type.
  std::string FieldTableName(const std::string& key);

  // Reads the key's lines into Record.ValueLines and checks them; true when
  // the value passes. strict makes an over-long value fail.
  bool CheckField(const std::string& key, bool strict);

  // Marks and normalises the body table for the item checks and opens it
  // (a copy without blank rows when the item field is not the row-mark
  // column); 0 when items can be checked, -1 otherwise (with a finding).
  int PrepareItemTable(const std::string& itemField, const std::string& tableName, const std::string& mode);
  // From the current row: the next item block (BlockFirst -1 when none).
  void NextItemBlock();
  // Moves past the current block; false when no row follows it.
  bool MovePastBlock();
  void ReleaseItemTable(const std::string& itemField);
  // Runs the block check on every item block of the body column the item
  // key is placed in, between preparing and releasing the item table;
  // answers the number of blocks checked, or -1 when the table could not
  // be prepared (a finding says why).
  int CheckItemBlocks(const std::string& itemKey, const std::string& mode,
                      const std::function<void()>& checkBlock);

  // The trimmed text of the key's body column in a row of the item table;
  // "" for a header key or a row outside the table.
  std::string RowText(const std::string& key, int row);
  // The trimmed text of a column ("F4") in a row of the item table.
  std::string ColumnText(const std::string& column, int row);
  const std::string& WorkFolder() const { return workFolder_; }

  bool CheckIDNoByKindCode(const std::string& kindCode, const std::string& number);
  bool CheckDeclItemNo(const std::string& value);

  XNoMapRecord Record;
  FieldValueServices Services;
  // The certificate type of an X101 ("09" gathers item names into headings).
  std::string CertType;
  int BlockFirst = -1, BlockItem = -1, BlockLast = -1;

 private:
  const FieldMapRow* RowOf(int number) const;
  void ShowRecordInMemo();
  void ReadLines(const std::string& source, int number, int lineIndex);
  void MarkX101Items(Table& table, const std::string& itemField);
  void FillHeadingsOf09(Table& table);

  CheckMemo& memo_;
  std::string workFolder_, libraryFolder_;
  std::string mode_;
  std::vector<FieldMapRow> rows_;
  std::unique_ptr<Table> items_;
  std::string itemTableName_;
};

}  // namespace vyr
