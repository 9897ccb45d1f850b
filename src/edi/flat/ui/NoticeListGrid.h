// The grid the customs notice lists share: read-only rows, printed rows
// drawn in the settings' done colour, and the stop button of a reply scan;
// and the edits their filter forms share.
#pragma once

#include <QStringList>

#include <string>
#include <vector>

class QEvent;
class QLineEdit;
class QObject;
class QPushButton;
class QTableWidget;
class QWidget;

namespace vyr {

QTableWidget* MakeNoticeListGrid(QWidget* owner, const char* name, const QStringList& titles);
// Fills one row of the grid with Big5 cells.
void SetNoticeListRow(QTableWidget* grid, int row, const std::vector<std::string>& cells, bool printed);

// The filter forms' edits, for their event filter: the to-number entered
// empty takes the from-number with the caret at its end; a date field left
// with a date shows it in the display form (a text that is no date is told
// and stays as typed).
void FollowNoticeFilterEdit(QObject* watched, QEvent* event, QLineEdit* fromNo, QLineEdit* toNo,
                            const std::vector<QLineEdit*>& dates);

}  // namespace vyr
