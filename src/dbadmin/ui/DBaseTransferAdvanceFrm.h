// 進階資料庫轉換: rows of a table of a database, of a Paradox or dBASE file,
// or lines of a CSV or workbook file copied into a table of the program's
// database along field pairs the user builds, appended or matched by key
// pairs; the set-up saved and read back as a settings text.
#pragma once

#include <QDialog>

#include "dbadmin/transfer/TransferPairs.h"

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace vyr {

class TDBaseTransferAdvanceFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TDBaseTransferAdvanceFrm(QWidget* owner = nullptr);

  // Source and target by text, as typed or read from a settings file.
  void SetSource(const std::string& text);
  void SetTarget(const std::string& table);
  void SelectAllSBtnClick();
  void OKBtnClick();
  void CancelBtnClick();
  bool LoadSettingsFile(const std::string& path);
  bool SaveSettingsFile(const std::string& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AliasCBoxClick();
  void SrcCBoxClick();
  void SrcCBoxExit();
  void SrcSBtnClick();
  void ObjSBtnClick();
  // Lists the fields of the source table (of the alias chosen, or a table
  // file); the pairs go.
  void ListSourceFields(const std::string& text);
  bool FormKey(QKeyEvent* event);
  PairContext PairingContext();
  void LoadSpreadsheetSource(const std::string& path);
  void AddPair(QListWidget* sources, QListWidget* targets, QListWidget* pairs);
  void SetPairMark(const char* from1, const char* to1, const char* from2, const char* to2);
  void ArrangePanels();
  std::vector<std::string> Items(QListWidget* list) const;
  void SetItems(QListWidget* list, const std::vector<std::string>& items);

  bool spreadsheet_ = false;
  std::string srcEnterText_;        // the source text when the box took the focus
  std::vector<std::string> lines_;  // the spreadsheet's data lines
  bool running_ = false;
  bool abort_ = false;

  QComboBox* AliasCBox = nullptr;
  QComboBox* SrcCBox = nullptr;
  QLineEdit* ObjEdit = nullptr;
  QWidget* KeyPanel = nullptr;
  QListWidget* KeySrcLBox = nullptr;
  QListWidget* KeyObjLBox = nullptr;
  QListWidget* KeyOKLBox = nullptr;
  QListWidget* SrcLBox = nullptr;
  QListWidget* ObjLBox = nullptr;
  QListWidget* OKLBox = nullptr;
  QCheckBox* AddNewCBtn = nullptr;
  QCheckBox* UsageKeyCBox = nullptr;
  QCheckBox* EmptyCBox = nullptr;
  QCheckBox* NotCopyNullCBox = nullptr;
  QLabel* DoingLabel = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};

}  // namespace vyr
