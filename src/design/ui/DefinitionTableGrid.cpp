/*
 * Builds the plain grids over definition tables, with the buttons that move through their rows and
 * the routine that stores pending edits. A button press first runs the caller's post step, then
 * moves the table now shown, then runs the after step. If that table is still being edited after
 * the post, the move is dropped, so a refused row stays current.
 */
#include "design/ui/DefinitionTableGrid.h"

#include <QBoxLayout>
#include <QToolButton>

#include "common/MessageBox.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/text/NumberTexts.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"

namespace vyr {

// The grid keeps a reference to the table, also inside ShownText, so the table must outlive the
// grid. Listed columns that the table lacks are skipped.
TMKGrid* MakeDefinitionTableGrid(QWidget* parent, Table& table,
                                 const std::vector<MasterFormGridColumn>& columns,
                                 const std::function<bool(const std::string& field)>& millimetres,
                                 bool readOnly) {
  auto* grid = new TMKGrid(parent);
  grid->setObjectName(QString::fromStdString(table.TableName()) + "DBGrid");
  grid->SetDataSet(&table);
  std::vector<TMKGridColumn> shown;
  for (const MasterFormGridColumn& column : columns)
    if (table.FindField(column.Name)) {
      TMKGridColumn cell;
      cell.FieldName = column.Name;
      cell.Title = column.Title;
      cell.ReadOnly = readOnly;
      shown.push_back(cell);
    }
  grid->SetColumns(shown);
  // FieldTextAt wants a field index, so the name is looked up first. False, for a column not in
  // millimetres or not found, leaves text untouched; a value that is no number counts as 0.
  grid->GridModel()->ShownText = [&table, millimetres](int row, const std::string& field, std::string& text) {
    if (!millimetres(field)) return false;
    int index = 0;
    while (index < table.FieldCount() && table.Fields(index).FieldName() != field) ++index;
    if (index == table.FieldCount()) return false;
    text =
        MillimetreGridText(table.TableName(), field, TextToFloatOrDefault(table.FieldTextAt(row, index), 0));
    return true;
  };
  return grid;
}

void AddDefinitionMoves(QWidget* parent, QBoxLayout* row, const std::function<Table&()>& shown,
                        const std::function<void()>& post, const std::function<void()>& after) {
  const struct {
    const char* Name;
    const char* Hint;
    void (Table::*Move)();
  } moves[] = {{"First", "第一筆", &Table::First},
               {"Prior", "上一筆", &Table::Prior},
               {"Next", "下一筆", &Table::Next},
               {"Last", "至尾筆", &Table::Last}};
  for (const auto& move : moves) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("Nav") + QString::fromLatin1(move.Name));
    LabelNavigatorButton(button, move.Name);
    button->setToolTip(QString::fromUtf8(move.Hint));
    // The table is asked for at each click, so one set of buttons serves whichever table is on
    // view. The member pointer is copied into the lambda because the moves array is gone once this
    // function returns.
    QObject::connect(button, &QToolButton::clicked, parent, [shown, post, after, step = move.Move] {
      post();
      Table& table = shown();
      if (!table.Active() || table.State() == DataSetState::Edit || table.State() == DataSetState::Insert)
        return;
      (table.*step)();
      after();
    });
    row->addWidget(button);
  }
}

void PostDefinitionTables(std::span<const std::unique_ptr<Table>> tables) {
  for (const auto& table : tables) {
    if (table->State() != DataSetState::Edit && table->State() != DataSetState::Insert) continue;
    // The try sits inside the loop so that one refused row does not keep the later tables from
    // being stored.
    try {
      table->Post();
    } catch (const DbError& error) {
      ShowMessageBox(error.what(), mtError, mbOK);
    }
  }
}

}  // namespace vyr
