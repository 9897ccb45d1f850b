// The plain table grids of the master-form and library grid views: the
// listed columns the table has, lengths in millimetres with two decimals,
// and the store of every pending edit before the view moves on.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "design/MasterFormGridColumns.h"

class QBoxLayout;
class QWidget;

namespace vyr {

class Table;
class TMKGrid;

// A grid over the table with those of the columns it has; a column for which
// millimetres answers true shows its value as millimetres.
TMKGrid* MakeDefinitionTableGrid(QWidget* parent, Table& table,
                                 const std::vector<MasterFormGridColumn>& columns,
                                 const std::function<bool(const std::string& field)>& millimetres,
                                 bool readOnly);

// The moves to the first, prior, next and last row of the table shown, as
// buttons "NavFirst" ... added to row; a move stores the pending edits of
// the view first (post) and then lets the grid shown follow (after).
void AddDefinitionMoves(QWidget* parent, QBoxLayout* row, const std::function<Table&()>& shown,
                        const std::function<void()>& post, const std::function<void()>& after);

// Stores the pending edit of each table; a refusal shows the engine's text.
void PostDefinitionTables(std::span<const std::unique_ptr<Table>> tables);

}  // namespace vyr
