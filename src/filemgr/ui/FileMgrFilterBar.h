// TFileMgrFilterBar, the filter panel shared by the file manager and the
// file-list tool windows: customer, operator and import-type combos, the
// declaration dates, the six alternating filter groups, the number groups,
// the status boxes and the date buttons. It reads its controls into one
// FileMgrFilterInput and tells its window when the listing must be read
// again. Also the sort order and sort-title colours of the registry grids.
#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/registry/RegistryFilters.h"

class QCheckBox;
class QComboBox;
class QHeaderView;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace vyr {

class TMKGrid;

class TFileMgrFilterBar : public QWidget {
  Q_OBJECT

 public:
  // statusSwitches: the six status boxes are the program's settings
  // (FMOnlyOKDate …), as in the file manager; otherwise they only filter.
  TFileMgrFilterBar(QWidget* owner, bool statusSwitches);
  ~TFileMgrFilterBar() override;

  // A filter value changed: the window lists again (and may refresh the
  // release states of the rows brought in).
  std::function<void()> OnFilterChanged;
  // The listing is read again with the filters as they stand (the number
  // groups, the house-bill switch, the extra filter's column).
  std::function<void()> OnListAgain;
  // Runs before a status box or the customer editor acts: a pending row
  // edit of the window is posted first.
  std::function<void()> BeforeChange;

  FileMgrFilterInput FilterInput() const;
  // The date ranges the settings put in when a window opens.
  void ShowInitialDateRanges();
  // The window is closing: no edit left reaches it any more.
  void Detach();
  // The next filter group, passing over those the registry lacks.
  void SwitchFilterPanel();
  int FilterPanelMode() const { return filterPanelMode_; }
  void SetFilterPanelMode(int mode);
  // 0 the declaration numbers, 1 the clearance numbers, 2 the bills of
  // lading; the edits of the group left are emptied.
  void ShowNumberGroup(int group);
  // The customer combo's code; empty on 全部.
  std::string ChosenCustomer() const;
  // The customer search: the chosen customer becomes the combo's choice
  // and filters the list.
  void SearchCustomer();
  // The customer maintenance on the chosen customer; the combo is filled
  // again when customers changed.
  void EditCustomers();
  void ReloadCustomerCombo();
  // The free-search group with the column chosen and the edit focused.
  void ChooseExtraFilterField(const std::string& field);
  // The default-date dialog of kind "App" or "Gen"; after OK the new range
  // is shown at once or the default button pressed, as the dialog says.
  void SetDefaultDates(const std::string& kind, QLineEdit* from, QLineEdit* to, const char* pressName);
  // The values of another window's panel, without listing.
  void CopyFrom(const TFileMgrFilterBar& other);
  // Clearance numbers and bills of lading filter by the program's mode
  // (FileMgrFilterInput); the file manager of the shared database turns it
  // off.
  bool NumbersByMode = true;
  // A user without CanAgent lists the own rows, whatever the team; the
  // file-list tool windows turn it on.
  bool OwnRowsOnly = false;
  // Empties the edits (null ones skipped); true when one of them held text.
  static bool ClearFilterEdits(std::initializer_list<QLineEdit*> edits);

  QCheckBox *OnlyOKDateCBox = nullptr, *NotOKDateCBox = nullptr, *SendEDICBox = nullptr;
  QCheckBox *UnsendEDICBox = nullptr, *EDIReleaseCBox = nullptr, *EDIUnreleaseCBox = nullptr;
  QCheckBox* HAWBNoCBox = nullptr;
  QLineEdit *CreateDateFromEdit = nullptr, *CreateDateToEdit = nullptr;
  QLineEdit *SendDateFromEdit = nullptr, *SendDateToEdit = nullptr;
  QLineEdit *IEDateFromEdit = nullptr, *IEDateToEdit = nullptr;
  QLineEdit *FileFromEdit = nullptr, *FileToEdit = nullptr, *InvoiceFromEdit = nullptr,
            *InvoiceToEdit = nullptr;
  QLineEdit *BrokerBoxEdit = nullptr, *BrokerIDEdit = nullptr, *OrderNoFromEdit = nullptr,
            *OrderNoToEdit = nullptr;
  QLineEdit *CustomNoFromEdit = nullptr, *CustomNoToEdit = nullptr;
  QLineEdit *AppDateFromEdit = nullptr, *AppDateToEdit = nullptr;
  QLineEdit *AppNoFromEdit = nullptr, *AppNoToEdit = nullptr, *ExtraFilterEdit = nullptr;
  QLineEdit *RegistrationEdit = nullptr, *SONoEdit = nullptr, *ManifestNoEdit = nullptr;
  QLineEdit *MAWBNoFromEdit = nullptr, *MAWBNoToEdit = nullptr;
  QComboBox *CustomerCBox = nullptr, *OPNameCBox = nullptr, *IETypeCBox = nullptr, *ExtraFilterCBox = nullptr;
  QPushButton *SearchBtn = nullptr, *EditCustomerSBtn = nullptr;
  QStackedWidget *FilterGroups = nullptr, *NumberGroups = nullptr;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  QLineEdit* FilterEdit(const char* name, int maxLength, bool date);
  void Build();
  void CustomerChosen();
  void Changed();
  void ListAgain();

  bool statusSwitches_ = false;
  int filterPanelMode_ = 1;
  std::string enterText_;
  std::vector<std::string> searchFields_;
};

// The order line of a registry listing for the sort column; a name that is
// neither a registry column nor a display field sorts by customer.
std::string FileMgrOrderLine(const std::string& field);

// Paints the sort column's title of a registry grid in its direction colour
// and the other titles black.
void InstallSortTitleColors(TMKGrid* grid);
QColor SortTitleColor(const TMKGrid& grid, int section);

}  // namespace vyr
