// The rows of the container window: the grid's columns and their layout by
// the detail options, what a typed row gets on storing, pasting numbers,
// copying type and method to other rows, and the quantities kept for other
// systems.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "editors/entry/InputWindowLists.h"

namespace vyr {

// The grid's columns in their order: the fields of ContainerRow, the
// looked-up names among them (read-only).
enum class ContainerColumn {
  Container,
  Style,
  StyleCName,
  StyleShort,
  By,
  ByCName,
  Qty,
  QtyUnit,
  SOUnit,
  Kind,
  Weight,
  WUnit,
  Volume,
  VUnit,
  CASealNo,
  CUSealNo,
  Temp,
  SealNo0,
  SealNo9 = SealNo0 + 9,
  GWeight,
  EWeight,
  VGMWeight,
  VGM,
  Count
};
constexpr int kContainerColumns = static_cast<int>(ContainerColumn::Count);
// The titles of the columns (Big5).
std::vector<std::string> ContainerColumnTitles();
bool IsContainerLookupColumn(int column);
// A row as the cells of the grid (numbers of 0 as blank cells) and back.
std::vector<std::string> ContainerCells(const ContainerRow& row);
ContainerRow ContainerFromCells(const std::vector<std::string>& cells);

// What the grid shows by the SO, seal and VGM boxes: the quantity column's
// width, each column's visibility and the title of the first seal column.
// soUnitShown is the SO unit column's state before, which the seal box keeps.
struct ContainerColumnLayout {
  int QtyWidth = 54;
  std::array<bool, kContainerColumns> Shown{};
  std::string FirstSealTitle;
};
ContainerColumnLayout LayContainerColumns(const ContainerOptions& options, bool soUnitShown, bool xmlForm);

// The values the window carries from one row to the next new row.
struct ContainerDefaults {
  std::string Style;
  std::string By;
  std::string WUnit = "KGM";
  std::string VUnit = "CAB";
  // After a post every value is the row's, also an empty one.
  void TakePosted(const ContainerRow& row);
  // On reaching a row only the values still empty take the row's.
  void TakeVisited(const ContainerRow& row);
};

// What becomes of a row about to be stored: a row with nothing in it is
// dropped silently; a row without a number (allowed for export declarations)
// or, with CheckNumbers, a number failing its check digit is refused with a
// message; otherwise the empty type, method and units take the defaults.
enum class ContainerPost { Store, Drop, Refuse };
ContainerPost PrepareContainerPost(ContainerRow& row, const ContainerDefaults& defaults,
                                   const ContainerOptions& options);

// Adds the container numbers of a pasted text: of each line (tabs read as
// blanks) the first word of 11 or 12 characters, once, when no row has it
// yet; each new row is stored as a typed one. Gives how many were added.
int PasteContainerNumbers(std::vector<ContainerRow>& rows, const std::string& text,
                          ContainerDefaults& defaults, const ContainerOptions& options);
// Copies type, method and kind of rows[current] to the rows of other numbers:
// all of them, or only those whose type and method are both blank.
void CopyContainerKinds(std::vector<ContainerRow>& rows, std::size_t current, bool blanksOnly);

// The type picker's size buttons: the index of the first code (in the
// picker's order) whose first character is at or after letter; -1 when none.
int FirstContainerCodeFrom(const std::vector<std::string>& codes, char letter);

// The container quantities kept for other systems (table CargoQty of the
// main database and its dBASE twin CargoQty.dbf, each where it exists) while
// switch SaveQtyUnit is on. Without the table the switch
// goes off for the rest of the run; false then.
bool CargoQtyInUse();
// The quantity and unit kept for a container of a declaration; false when
// there is none (or the key fields are too narrow for the values).
bool LookUpCargoQty(const std::string& declarationNo, const std::string& container, double& qty,
                    std::string& unit);
// Replaces the declaration's rows by those of the listed containers (rows
// whose list line is not blank) in one transaction. On a failure nothing
// changes, the reason is shown and false comes back.
bool SaveCargoQty(const std::string& declarationNo, const std::vector<ContainerRow>& rows,
                  const ContainerOptions& options);

}  // namespace vyr
