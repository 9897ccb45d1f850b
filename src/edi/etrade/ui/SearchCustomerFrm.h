// The customer search: the customers as code and name lines, a search text
// with a partial or leading match, and the chosen customer code.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vyr {

class TSearchCustomerFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSearchCustomerFrm(QWidget* owner = nullptr);

  // Lines of a code padded to the registry's customer-code width, a blank
  // and the name.
  void SetCustomerList(const std::vector<std::string>& lines);
  void SearchBtnClick();
  void OkBtnClick();

  // The chosen code after OK.
  std::string CustomerCode;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::vector<std::string> lines_;
  int codeWidth_ = 10;
  // The next search starts at the top (after an unsuccessful search or a
  // change of the search text, until a line is chosen), else after the
  // selected line.
  bool fromTop_ = false;
  QListWidget* custOneListBox_;
  QListWidget* custAllListBox_;
  QLineEdit* searchEdit_;
  QRadioButton* partRBtn_;
  QPushButton* searchBtn_;
};

}  // namespace vyr
