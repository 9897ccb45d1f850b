// TJRWSelectionFrm, "選擇需要匯出的格式": the header and item formats of the
// export to outside databases that serve this user, to tick for one run.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QListWidget;

namespace vyr {

class TJRWSelectionFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TJRWSelectionFrm(QWidget* owner = nullptr);
  // Fills and shows the lists the caller asks for.
  void ShowLists(bool header, bool items);
  std::vector<std::string> TickedCodes(bool items) const;

  QListWidget *EDBCListBox = nullptr, *IDBCListBox = nullptr;
  QLabel *EntryLabel = nullptr, *ItemLabel = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace vyr
