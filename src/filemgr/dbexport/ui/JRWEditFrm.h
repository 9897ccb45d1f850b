// TJRWEditFrm, "匯出的資料庫維護": a filled Paradox or dBase target shown with
// the column titles of the format that wrote it; memo fields open in the
// memo viewer. The target file is read only here: its writers own it.
#pragma once

#include <QDialog>

#include <string>

#include "exchange/dbexport/ExportTargetView.h"

class QLabel;
class QTableWidget;

namespace vyr {

class TJRWEditFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TJRWEditFrm(QWidget* owner = nullptr);
  // The target's folder (with its delimiter) and file name, and the format
  // table (JRWForm or JRWBody) that names its columns. False (reported)
  // when the file cannot be read.
  bool SetTarget(const std::string& folder, const std::string& fileName, const std::string& formatTable);
  void ShowMemo(int row, int column);

  QLabel* TitleLabel = nullptr;
  QTableWidget* DataDBGrid = nullptr;
  ExportTargetView View;
};

}  // namespace vyr
