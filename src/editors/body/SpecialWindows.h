// The special input windows of the line-item editor that a "#200(n)"
// formula opens from a cell's button: the import duty and tax window, the
// vehicle data window with the goods-name lines of a vehicle item, the
// vehicle numbers window and the one-row input window. The windows belong
// to the line-item tools and install themselves; without them nothing
// opens.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/HookSet.h"

namespace vyr {

class BodyEditor;

// One row of a window's field table: a body field number and its text.
struct FieldTableRow {
  int FNo = 0;
  std::string Data;
};

// A window that edits the fields its CB25 block lays out; the editor hands
// over the current texts and reads the table back after OK.
class FieldTableWindow {
 public:
  virtual ~FieldTableWindow() = default;
  // Shows the window modally; 1 (OK) means the table holds the user's texts.
  virtual int ShowModal() = 0;
  // Sets Data of the rows with that field number.
  void SetFieldData(int fNo, const std::string& text);

  std::vector<FieldTableRow> FieldTable;
  // The data file is held read-only: the window shows the values only.
  bool ReadOnly = false;
};

// The vehicle data window "車輛報單資料": the field table, the sizes of the
// body-number and engine-number fields, their two lists (edited in the
// window), the check box CopyCarNo10830CBox and the edit BlockName10860Edit.
class CarDataWindow : public FieldTableWindow {
 public:
  int BodyNoSize = 20, EngineNoSize = 20;
  std::vector<std::string> BodyNumbers, EngineNumbers;
  bool CopyCarNo10830 = false;
  std::string BlockName10860;
};

struct SpecialWindowHooks {
  // "進口稅率及稅額" over the editor's body table, modal.
  std::function<void(BodyEditor&)> ImportTaxWindow;
  // "表身單行資料輸入視窗", laid out from the named CB25 block.
  std::function<std::unique_ptr<FieldTableWindow>(const std::string& blockName)> BodyDataWindow;
  // "車輛報單資料", laid out from the named block ("CarEditor" when empty).
  std::function<std::unique_ptr<CarDataWindow>(const std::string& blockName)> CarDataWindowOf;
};
template <>
HookSet<SpecialWindowHooks>& HooksOf<SpecialWindowHooks>();
const SpecialWindowHooks& InstalledSpecialWindowHooks();

// The window number of a "#200(n[.{block}])" formula, or -1 when the
// formula names none (no "#200", no "(" before ")", or no whole number).
// A block "{name}" becomes the special window block name; any other
// formula with a number clears it.
int SpecialWindowOfFormula(const std::string& formula);

// Opens the window of the field's formula (1 import taxes, 2 vehicle data,
// 3 vehicle numbers, 90 one row; others nothing); false when the formula
// names no window. The field's attributes are loaded again afterwards.
bool OpenSpecialWindow(BodyEditor& editor, const std::string& field, const std::string& formula);

// The one writer of the special windows: the text into field "F" + fNo of
// the current row, which is left being edited. A read-only file, a missing
// field or an empty body takes nothing, and false comes back.
bool WriteSpecialWindowField(BodyEditor& editor, int fNo, const std::string& text);

// The import tax window; its edits are read only on a read-only file.
void OpenImportTaxWindow(BodyEditor& editor);
// The one-row window on the item's first row (the current row when no row
// above starts an item); on OK its texts go into that row, which is left
// being edited.
void OpenOneRowInputWindow(BodyEditor& editor);
// The vehicle data window on the quantity group of the current row; on OK
// the row's fields, the body and engine numbers, the goods-name lines of
// the block of header entry 10860 and the entries 10830 and 10860 are
// written. False when cancelled or no window is installed.
bool EditCarData(BodyEditor& editor);
// The lines of the CB25 block as the item's goods-name lines (role IV03)
// over first..last, every "[n]" replaced by field Fn of the item's first
// row. A missing block leaves the lines as they are.
void ApplyCarBlock(BodyEditor& editor, const std::string& blockName, int first, int& last);
// The line with every "[n]" mark replaced, left to right, by the text field
// n gives (empty for no such field); a replacement is not searched again.
std::string ReplaceFieldMarks(const std::string& line, const std::function<std::string(int)>& fieldText);

// The value formatted by the attributes of field "F" + fieldNo.
std::string FormatFieldValue(BodyEditor& editor, int fieldNo, const std::string& value);

}  // namespace vyr
