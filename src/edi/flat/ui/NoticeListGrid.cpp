#include "edi/flat/ui/NoticeListGrid.h"

#include <QAbstractItemView>
#include <QTableWidget>

#include "common/Global.h"
#include "platform/text/render/QtText.h"
#include "shell/colors/ui/ColorSamples.h"

namespace vyr {

QTableWidget* MakeNoticeListGrid(QWidget* owner, const char* name, const QStringList& titles) {
  auto* grid = new QTableWidget(0, static_cast<int>(titles.size()), owner);
  grid->setObjectName(name);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setHorizontalHeaderLabels(titles);
  return grid;
}

void SetNoticeListRow(QTableWidget* grid, int row, const std::vector<std::string>& cells, bool printed) {
  for (int c = 0; c < static_cast<int>(cells.size()) && c < grid->columnCount(); ++c) {
    auto* item = new QTableWidgetItem(QtFromBig5(cells[c]));
    if (printed) {
      item->setForeground(Qt::black);
      item->setBackground(QtColor(Global.SysGridDoneColor));
    }
    grid->setItem(row, c, item);
  }
}

}  // namespace vyr
