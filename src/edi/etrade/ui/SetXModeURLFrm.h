// "設定各機關的網站及登入帳號密碼": the agencies' query pages, one row of
// XIDPSW per message kind, with the log-in identity and password. The
// password is typed masked and kept in the owner-only settings store, never
// in the table. Pages open in the program's own browser, which types the
// log-in in, or in the desktop's browser, as chosen here.
#pragma once

#include <QDialog>

#include <string>

class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace vyr {

class TSetXModeURLFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSetXModeURLFrm(QWidget* owner = nullptr);

  int RowCount() const;
  void ChooseRow(int row);
  // A new empty row to fill.
  void InsertBtnClick();
  // Writes the edits into the current row (a new one when its kind is new);
  // false when the kind is empty.
  bool PostBtnClick();
  // Deletes the current row after "確定要刪除這筆資料嗎 ?".
  void DeleteBtnClick();
  // "離  開(&X)": keeps the browser choice, stored when it changed.
  void ExitBtnClick();
  // Any way out first keeps a row being typed.
  void done(int result) override;

 private:
  QTableWidget* grid_ = nullptr;
  QLineEdit* xidEdit_ = nullptr;
  QLineEdit* cnameEdit_ = nullptr;
  QLineEdit* urlEdit_ = nullptr;
  QLineEdit* idEdit_ = nullptr;
  QLineEdit* pswEdit_ = nullptr;
  QRadioButton* ownBrowserBtn_ = nullptr;
  QRadioButton* desktopBrowserBtn_ = nullptr;
  std::string browserBefore_;

  void LoadSites(const std::string& select);
  bool EditsPending() const;
  void ShowSite();
};

}  // namespace vyr
