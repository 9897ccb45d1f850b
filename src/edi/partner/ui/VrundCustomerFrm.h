// "Vrund ": the parties of the partner system (VURole), one edit per field,
// with the fields a party must have tested before it is stored.
#pragma once

#include <QDialog>

#include <map>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vyr {

class FieldBoxes;
class Table;
class TMKGrid;

class TVrundCustomerFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TVrundCustomerFrm(QWidget* parent = nullptr);
  ~TVrundCustomerFrm() override;

  void FormShow();
  // Stores a pending edit; false (after the message) when a field is missing.
  bool PostParty();
  QLineEdit* Edit(const std::string& field) const;
  QLabel* Label(const std::string& field) const;
  Table& Parties() const { return *table_; }

  TMKGrid* DBGrid1 = nullptr;
  QWidget* DBNavigator1 = nullptr;
  QPushButton* ExitBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  std::unique_ptr<Table> table_;
  FieldBoxes* boxes_ = nullptr;
  std::map<std::string, QLabel*> labels_;
  bool shown_ = false;
};

}  // namespace vyr
