/*
 * Lists the log rows of one type in a grid and writes changed notes back to the same table. The
 * constructor opens log_ and reads each row into the grid, its bookmark into rows_ and its note
 * into notes_, so one index serves all three. PostNotes compares the grid with notes_ and goes
 * through the bookmarks to store just the differences; it runs from the navigator's Post and from
 * done. Cancel puts the text in notes_ back into the current row.
 */
#include "edi/etrade/ui/ShowEMailFTPLogFrm.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "common/dates/DateFormats.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/etrade/ftptools/FtpSiteBook.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

struct LogColumn {
  const char* Field;
  const char* Label;
};
constexpr LogColumn kLogColumns[] = {
    {"SendDateTime", "收 送 時 間"},
    {"Code", "簡  稱"},
    {"Address", "收 送 位 置"},
    {"Note", "備  註"},
    {"Sender", "帳  號"},
    {"FileName", "檔 案 位 置 及 名 稱"},
};
// Must stay the index of Note in kLogColumns: it decides which cells can be edited and which ones
// PostNotes reads.
constexpr int kNoteColumn = 3;

}  // namespace

TShowEMailFTPLogFrm::TShowEMailFTPLogFrm(std::string logType, QWidget* owner)
    : QDialog(owner), logType_(std::move(logType)) {
  setObjectName("ShowEMailFTPLogFrm");
  setWindowTitle(Caption("顯示收送歷史資料"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  grid_ = new QTableWidget(this);
  grid_->setObjectName("LogGrid");
  grid_->setColumnCount(static_cast<int>(std::size(kLogColumns)));
  QStringList labels;
  for (const auto& column : kLogColumns) labels << Caption(column.Label);
  grid_->setHorizontalHeaderLabels(labels);
  grid_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(grid_);
  try {
    OpenFtpLogTable(log_, logType_);
    for (log_.First(); !log_.Eof(); log_.Next()) {
      const int row = grid_->rowCount();
      grid_->insertRow(row);
      for (int column = 0; column < static_cast<int>(std::size(kLogColumns)); ++column) {
        Field& field = log_.FieldByName(kLogColumns[column].Field);
        std::string text = field.AsString();
        // A null time keeps the field's own text rather than being formatted as a date.
        if (column == 0 && !field.IsNull())
          text = DateToDisplayText(field.AsDateTime()) + " " +
                 FormatDateTimeGeneral("hh:nn:ss", field.AsDateTime());
        auto* item = new QTableWidgetItem(QtFromBig5(text));
        if (column != kNoteColumn) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        grid_->setItem(row, column, item);
      }
      rows_.push_back(log_.GetBookmark());
      notes_.push_back(log_.FieldByName("Note").AsString());
    }
  } catch (const DbError&) {
    // With rows_ empty PostNotes has nothing to write, though rows already listed stay in the
    // grid.
    rows_.clear();
  }
  if (grid_->rowCount() > 0) grid_->setCurrentCell(grid_->rowCount() - 1, 0);
  // Rows are neither added nor removed here: the navigator moves, keeps the
  // notes or takes back the note of the current row.
  const auto moveTo = [this](auto target) {
    return [this, target] {
      const int count = grid_->rowCount();
      if (count == 0) return;
      // A target outside the grid is held at its edge: with 5 rows, Next on row 4 gives 5 and is
      // clamped to 4, and Prior on row 0 gives -1 and is clamped to 0.
      const int row = std::clamp(target(std::max(grid_->currentRow(), 0), count), 0, count - 1);
      grid_->setCurrentCell(row, std::max(grid_->currentColumn(), 0));
    };
  };
  const std::vector<NavigatorAction> moves = {
      {"First", moveTo([](int, int) { return 0; })},
      {"Prior", moveTo([](int row, int) { return row - 1; })},
      {"Next", moveTo([](int row, int) { return row + 1; })},
      {"Last", moveTo([](int, int count) { return count - 1; })},
      {"Post", [this] { PostNotes(); }},
      {"Cancel",
       [this] {
         const int row = grid_->currentRow();
         if (row < 0 || row >= static_cast<int>(notes_.size())) return;
         if (QTableWidgetItem* item = grid_->item(row, kNoteColumn)) item->setText(QtFromBig5(notes_[row]));
       }},
  };
  layout->addWidget(NavigatorBar(this, "DBNavigator1", log_, nullptr, moves));
  int width = 1180;
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    width = std::min(width, screen->availableGeometry().width());
  resize(width, 480);
}

int TShowEMailFTPLogFrm::RowCount() const { return grid_->rowCount(); }

void TShowEMailFTPLogFrm::PostNotes() {
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    const QTableWidgetItem* item = grid_->item(static_cast<int>(row), kNoteColumn);
    const std::string note = item ? Big5FromQt(item->text()) : std::string();
    if (note == notes_[row]) continue;
    try {
      log_.GotoBookmark(rows_[row]);
      log_.Edit();
      log_.FieldByName("Note").SetAsString(note);
      log_.Post();
      // Updated after Post succeeds, so a note that failed still differs and is tried again at the
      // next call.
      notes_[row] = note;
    } catch (const DbError&) {
      // Drops the open edit so the loop can go on with the next row.
      log_.Cancel();
    }
  }
}

// Notes are kept however the dialog is finished, a cancel included.
void TShowEMailFTPLogFrm::done(int result) {
  PostNotes();
  QDialog::done(result);
}

}  // namespace vyr
