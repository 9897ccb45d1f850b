/*
 * Builds and paints the read-only grids of the notice lists and serves the edits of their filter
 * forms. The caller sizes the rows itself before it hands them to SetNoticeListRow, which adds
 * none. FollowNoticeFilterEdit only adjusts texts and returns nothing, so the caller's event
 * filter decides whether the event goes on.
 */
#include "edi/flat/ui/NoticeListGrid.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "platform/text/Trim.h"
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
  // Cells beyond the grid's columns are dropped.
  for (int c = 0; c < static_cast<int>(cells.size()) && c < grid->columnCount(); ++c) {
    // New items are put in on each call and setItem deletes the old ones, so a row once painted as
    // printed loses its colours when filled again as unprinted.
    auto* item = new QTableWidgetItem(QtFromBig5(cells[c]));
    if (printed) {
      item->setForeground(Qt::black);
      item->setBackground(QtColor(Global.SysGridDoneColor));
    }
    grid->setItem(row, c, item);
  }
}

void FollowNoticeFilterEdit(QObject* watched, QEvent* event, QLineEdit* fromNo, QLineEdit* toNo,
                            const std::vector<QLineEdit*>& dates) {
  if (watched == toNo && event->type() == QEvent::FocusIn && Trim(Big5FromQt(toNo->text())).empty()) {
    toNo->setText(fromNo->text());
    toNo->end(false);
  }
  if (event->type() != QEvent::FocusOut) return;
  const auto date = std::find(dates.begin(), dates.end(), watched);
  if (date == dates.end()) return;
  const std::string text = Trim(Big5FromQt((*date)->text()));
  TDateTime value = 0;
  if (!text.empty() && ParseDateText(text, value, true))
    (*date)->setText(QtFromBig5(DateToDisplayText(value)));
}

}  // namespace vyr
