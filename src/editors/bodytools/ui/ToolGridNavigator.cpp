/*
 * Builds the row navigators for the body tools' grids: ToolGridNavigator passes the caller's
 * callbacks on, EditingToolGridNavigator supplies its own for inserting and deleting, and
 * WarnBeforePost adds a check to a navigator already built.
 */
#include "editors/bodytools/ui/ToolGridNavigator.h"

#include <QTableWidget>

#include <utility>

#include "common/MessageBox.h"
#include "common/forms/ui/NavigatorBar.h"

namespace vyr {

GridRowNavigator* ToolGridNavigator(QWidget* window, const char* objectName, QTableWidget* grid,
                                    const std::vector<std::string>& moves, std::function<void()> insert,
                                    std::function<void()> remove, std::function<void()> after) {
  auto* navigator = new GridRowNavigator(window, objectName, grid, moves, std::move(insert),
                                         std::move(remove), std::move(after));
  GiveShortNavigatorHints(navigator);
  return navigator;
}

GridRowNavigator* EditingToolGridNavigator(QWidget* window, const char* objectName, QTableWidget* grid) {
  return ToolGridNavigator(
      window, objectName, grid, {"First", "Prior", "Next", "Last", "Insert", "Delete", "Post", "Cancel"},
      [grid] { InsertGridRow(grid); },
      [grid] {
        // currentRow is -1 when no cell is current, and Delete then does nothing.
        if (grid->currentRow() >= 0) grid->removeRow(grid->currentRow());
      });
}

void WarnBeforePost(GridRowNavigator* navigator, std::function<std::string(int row)> warning) {
  // The check is moved into the stored callback and outlives this call, so whatever it captures
  // must live as long as the navigator can post.
  navigator->SetBeforePost([warning = std::move(warning)](int row) {
    const std::string text = warning(row);
    if (text.empty()) return RowPost::Store;
    ShowMessageBox(text, mtWarning, mbOK);
    return RowPost::Refuse;
  });
}

}  // namespace vyr
