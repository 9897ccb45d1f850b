// The history of mailed and transferred files (TShowEMailFTPLogFrm,
// "顯示收送歷史資料"): the EmailLog rows of one type, newest at the bottom;
// only the note can be changed.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "platform/db/Table.h"

class QTableWidget;

namespace vyr {

class TShowEMailFTPLogFrm : public QDialog {
  Q_OBJECT

 public:
  // logType: the log Type shown ("F" for FTP).
  explicit TShowEMailFTPLogFrm(std::string logType, QWidget* owner = nullptr);
  int RowCount() const;
  // Writes the changed notes back.
  void PostNotes();

 protected:
  void done(int result) override;

 private:
  std::string logType_;
  Table log_;
  std::vector<Bookmark> rows_;
  std::vector<std::string> notes_;
  QTableWidget* grid_ = nullptr;
};

}  // namespace vyr
