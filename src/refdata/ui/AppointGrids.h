// What the two power-of-attorney dialogs share: the firm table opened for
// the user's VAN id and the grid of its columns with their titles.
#pragma once

#include <QWidget>

#include <functional>
#include <vector>

#include "platform/system/Clock.h"

namespace vyr {

class TMKGrid;
class Table;

struct AppointGridColumn {
  const char* Field;
  const char* Title;  // UTF-8
  int Width;
};

// Opens the firm table (the name of the TWCOFileName setting) for the rows
// the user may see; false (reported) when it cannot be opened.
bool OpenAppointFirms(Table& firms);
// Shows the firms in the grid, with the columns the table has.
void ShowAppointGrid(TMKGrid& grid, Table& firms, const std::vector<AppointGridColumn>& columns);
// A navigator without insert and delete; false from post means refused.
QWidget* AppointNavigator(QWidget* parent, const char* objectName, Table& firms, TMKGrid* grid);

// The firm selection's printouts, which the caller (the firm form) opens:
// the choice (3 the power-of-attorney summary, 4 the register) and the
// summary's date filter (0: none). None set: the print button is disabled.
using AppointPrintRequest = std::function<void(int choice, TDateTime startFilter, TDateTime endFilter)>;

}  // namespace vyr
