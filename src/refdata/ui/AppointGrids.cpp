/*
 * Opens the firm table, shows it in a grid and gives it a navigator. Grid and navigator work on
 * the same cursor, so moving in one is moving in the other, and OpenAppointFirms comes first.
 */
#include "refdata/ui/AppointGrids.h"

#include <QHBoxLayout>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/NavigatorBar.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "refdata/VanIdRestriction.h"
#include "refdata/ui/FieldBoxes.h"

namespace vyr {

bool OpenAppointFirms(Table& firms) {
  const std::string name = Global.TWCOFileName.empty() ? "TWCO" : Global.TWCOFileName;
  firms.SetTableName(name);
  // Set before opening, so that the rows are already restricted when the cursor first reads them.
  SetBoundFilter(firms, VanIdFilterOf(VanIdRestrictionOf(name)));
  return OpenOrReport(firms);
}

void ShowAppointGrid(TMKGrid& grid, Table& firms, const std::vector<AppointGridColumn>& columns) {
  std::vector<TMKGridColumn> shown;
  for (const AppointGridColumn& spec : columns) {
    if (firms.FindField(spec.Field) == nullptr) continue;
    TMKGridColumn column;
    column.FieldName = spec.Field;
    column.Title = Utf8ToBig5(spec.Title);
    column.Width = spec.Width;
    shown.push_back(column);
  }
  grid.SetColumns(shown);
  grid.SetDataSet(&firms);
}

QWidget* AppointNavigator(QWidget* parent, const char* objectName, Table& firms, TMKGrid* grid) {
  std::vector<NavigatorAction> moves;
  for (NavigatorAction& action : StandardNavigatorActions(firms))
    if (std::string(action.Name) != "Insert" && std::string(action.Name) != "Delete") moves.push_back(action);
  QWidget* bar = NavigatorBar(parent, objectName, firms, grid, moves);
  // The stretch takes up the free width and keeps the buttons at the left; the cast relies on
  // NavigatorBar using a horizontal box layout.
  static_cast<QHBoxLayout*>(bar->layout())->addStretch(1);
  return bar;
}

}  // namespace vyr
