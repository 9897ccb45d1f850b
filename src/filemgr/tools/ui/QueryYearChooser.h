// The chooser of the query table ("選擇查詢檔") that the file manager shows
// over its list while the user picks a yearly query table.
#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;

namespace vyr {

class QueryYearChooser : public QWidget {
 public:
  explicit QueryYearChooser(QWidget* parent);

  // What the chooser was opened for: 1 the switch from FileMgr to the query
  // file, 2 another year while the query file is shown, 0 none.
  int Purpose = 0;
  // Raised by 確定 with the chosen table.
  std::function<void(const std::string& table)> OnConfirm;

  // Offers the names (sorted), starting on proposal.
  void Offer(const std::vector<std::string>& names, const std::string& proposal);
  std::string Chosen() const;

 private:
  QComboBox* FileBakNameCBox;
  QPushButton* FileBakOkBtn;
};

}  // namespace vyr
