// The option list of the editor's form page: the 28 flags of a CB20 row as
// check items with three states. A clear item stores false and a checked one
// true; grey stores true, except on the two tri-state items, where grey
// stores null and a null column shows grey. Which items may change follows
// the form's body type and body print mode. A sub-form's list (over CB20L)
// lacks the two items only a master-form form has.
#pragma once

#include <QListWidget>

#include <string>
#include <vector>

namespace vyr {

class DataSet;

struct FormOptionItem {
  const char* Column;
  const char* Text;
  bool TriState;
};

constexpr int kFormOptionCount = 28;
extern const FormOptionItem kFormOptionItems[kFormOptionCount];

// Whether the user may change the item for a form of that body type and mode.
bool IsFormOptionEnabled(int item, const std::string& formType, const std::string& printMode);

class TFormOptionList : public QListWidget {
  Q_OBJECT

 public:
  enum Kind { MasterFormOptions, SubFormOptions };

  explicit TFormOptionList(QWidget* parent = nullptr, Kind kind = MasterFormOptions);

  // Shows the flags of the current form row and enables the items it allows.
  void LoadFrom(DataSet& form);
  // Writes all the list's columns; the row must be in edit or insert.
  void StoreInto(DataSet& form) const;
  // The form row that a click on an enabled item puts into edit and writes.
  void Follow(DataSet* form) { form_ = form; }

 signals:
  void OptionsChanged();

 private:
  void ItemClicked(QListWidgetItem* item);
  // The kFormOptionItems index of each line of the list.
  std::vector<int> options_;
  DataSet* form_ = nullptr;
  bool loading_ = false;
};

}  // namespace vyr
