// The grid the customs notice lists share: read-only rows, printed rows
// drawn in the settings' done colour, and the stop button of a reply scan.
#pragma once

#include <QStringList>

#include <string>
#include <vector>

class QPushButton;
class QTableWidget;
class QWidget;

namespace vyr {

QTableWidget* MakeNoticeListGrid(QWidget* owner, const char* name, const QStringList& titles);
// Fills one row of the grid with Big5 cells.
void SetNoticeListRow(QTableWidget* grid, int row, const std::vector<std::string>& cells, bool printed);

}  // namespace vyr
