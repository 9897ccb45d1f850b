// The navigator under a grid of the body tools' windows whose rows the
// window keeps itself (an assignment list, a vehicle list, a list of
// fields): the shared grid navigator with the buttons named in moves and
// the short hints these windows give them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/forms/ui/GridRowNavigator.h"

class QTableWidget;
class QWidget;

namespace vyr {

GridRowNavigator* ToolGridNavigator(QWidget* window, const char* objectName, QTableWidget* grid,
                                    const std::vector<std::string>& moves, std::function<void()> insert = {},
                                    std::function<void()> remove = {}, std::function<void()> after = {});

// The same with all eight buttons, a new row going in before the current
// one and Delete taking the current row away.
GridRowNavigator* EditingToolGridNavigator(QWidget* window, const char* objectName, QTableWidget* grid);

// Checks a row before it is posted: a warning from warning is shown and
// keeps the row open; an empty one lets it be posted.
void WarnBeforePost(GridRowNavigator* navigator, std::function<std::string(int row)> warning);

}  // namespace vyr
