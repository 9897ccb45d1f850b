// The dialogs of the line-item editor's cell button (the picture file
// chooser, the code databases' choose-or-add dialog and the tariff
// database's picker) and the button's handler for the data grid.
#pragma once

namespace vyr {

class EditorTables;
class TMKGrid;

void InstallEditButtonForms();

// The ellipsis button of data column column of the grid over the tables'
// body; the grid shows the row again afterwards.
void RunCellEditButton(TMKGrid& grid, EditorTables& tables, int column);

}  // namespace vyr
