// The upkeep of the FTP sites for the top administrator (the FTP tool's
// site panel): short name, address, login, password (masked) and note.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "edi/etrade/ftptools/FtpSiteEditing.h"

class QTableWidget;

namespace vyr {

class TFtpSitesFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TFtpSitesFrm(QWidget* owner = nullptr);

  void AddBtnClick();
  // Asks "確定要刪除這筆資料嗎 ?"; only Yes deletes.
  void DeleteBtnClick();
  // Writes the changed rows and closes; a refused row keeps the form open.
  void EditOKBtnClick();
  int SiteCount() const;

 private:
  FtpSiteRecord RowRecord(int row) const;
  void AddRow(const FtpSiteRecord& record);

  std::vector<FtpSiteRecord> loaded_;  // as read, one per row; empty Code for a new row
  QTableWidget* grid_ = nullptr;
};

}  // namespace vyr
