// The registry grid's columns: the designed layout, the columns the
// installation's registry has, titles by mode and type, and each user's own
// layout kept in a layout file (.FLE), which is dropped when it no longer
// fits the designed grid.
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct FileMgrGridColumn {
  std::string FieldName, Title;
  int Width = 0;  // pixels; 0: the grid's default
  bool Visible = true;
  char Alignment = 'L';  // 'L', 'R' or 'C'
  bool EllipsisButton = false;
  std::vector<std::string> PickList;
};

using FileMgrGridColumns = std::vector<FileMgrGridColumn>;

// The designed columns of the file manager's grid, in order.
FileMgrGridColumns DefaultFileMgrColumns();

// Drops the columns of optional registry columns the registry lacks, gives
// AppNo (and SONo, Registration, ManifestNo) ellipsis buttons when asked and
// the note columns their titles and alignments from the settings.
void ApplyFileMgrColumnSwitches(FileMgrGridColumns& columns, bool withButtons);
// Titles and widths that follow the freight mode, the customer width and the
// import/export type ieType.
void ApplyFileMgrColumnTitles(FileMgrGridColumns& columns, const std::string& ieType);

// The layout file's text and its reading; false for a text that is not a
// layout.
std::string GridLayoutText(const FileMgrGridColumns& columns);
bool ParseGridLayout(const std::string& text, FileMgrGridColumns& columns);

// Writes the designed layout to the default file, then takes the user's file
// when it has as many columns and the same titles of the optional columns;
// returns the user file's path. Read and write failures leave the designed
// layout.
std::string LoadGridColumns(FileMgrGridColumns& columns, const std::string& ieType,
                            const std::string& defaultName, const std::string& userName);
// The design layout LoadGridColumns wrote to the default file; false, with
// columns as they were, when that file is missing or cannot be read.
bool LoadDesignGridColumns(FileMgrGridColumns& columns, const std::string& defaultName);
// Saves the layout to the user file and deletes the default file.
void SaveGridColumns(const FileMgrGridColumns& columns, const std::string& userPath,
                     const std::string& defaultName);

// Hides the column at index; returns the first visible column after it, else
// the last visible one before it, else 0.
int HideGridColumn(int index, FileMgrGridColumns& columns);

}  // namespace vyr
