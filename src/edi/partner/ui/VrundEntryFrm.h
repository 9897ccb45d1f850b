// The data forms of the partner messages: the air waybills (CTCOL, T1 to
// T7) and the shipping orders (CTSOD, T1 to T4), each a header grid with its
// detail grids, a filter by master number and by rows not sent yet, the
// parties' form and the hand-over of the chosen rows to the sender.
#pragma once

#include <QDialog>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "edi/partner/PartnerMessageEntry.h"
#include "edi/partner/WaybillMessage.h"

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vyr {

class DataSet;
class Field;
class Table;
class TMKGrid;

class TVrundEntryFrm : public QDialog {
  Q_OBJECT

 public:
  ~TVrundEntryFrm() override;

  void FormShow();
  void ApplyWaybillFilter();
  void FillPartyPickLists();
  void RoleBtnClick();
  void SendBtnClick();
  // Shows or hides the panel of the further detail grids.
  void PanelBtnClick();
  void CopyMWABNoSBtnClick();
  void ClearMAWBNoSBtnClick();

  // The entries of the chosen header rows that pass the send checks; false
  // (after the warning) when there is none or one fails.
  bool CollectSendEntries(std::vector<WaybillListEntry>& entries);
  // Deletes the current row of the record's table after the question, with
  // the rows that hang on it.
  void DeleteRow(int record);
  // Stores a pending edit of the record's table; false when a check refused it.
  bool PostRow(int record);
  // Shows the sender of the entries modally.
  void OpenSender(const std::vector<WaybillListEntry>& entries);

  TMKGrid* Grid(int record) const { return grids_[static_cast<std::size_t>(record)]; }
  Table& Rows(int record) const { return *tables_[static_cast<std::size_t>(record)]; }
  int Records() const { return records_; }

  QLineEdit* MAWBNoEdit = nullptr;
  QCheckBox* NotSentYetCBox = nullptr;
  QToolButton *CopyMWABNoSBtn = nullptr, *ClearMAWBNoSBtn = nullptr;
  QPushButton *ExitBtn = nullptr, *RoleBtn = nullptr, *SendBtn = nullptr, *PanelBtn = nullptr,
              *CloseBtn = nullptr;
  QWidget* Panel = nullptr;

 protected:
  // shippingOrder: the CTSOD form, else the CTCOL form.
  TVrundEntryFrm(QWidget* parent, bool shippingOrder);
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  // Fills the edits of the header fields beside the grid (the waybill's).
  virtual void ShowHeaderEdits() {}

  // The row of the header grid, where a form adds its header edits.
  QHBoxLayout* headerRow_ = nullptr;

 private:
  const std::vector<EntryColumn>& ColumnsOf(int record) const;
  EntryCheck CheckRow(int record, DataSet& rows) const;
  bool StoreTyped(int record, Field& field, const std::string& text);
  void NewRowDefaults(int record, DataSet& rows);
  WaybillListEntry KeyOf(DataSet& rows) const;
  void HeaderPosted(DataSet& rows);
  void RefreshDetails();
  void OpenTables();
  void CloseTables();
  QWidget* GridWithNavigator(int record, QWidget* parent);

  bool shippingOrder_;
  int records_;
  std::array<std::unique_ptr<Table>, 8> tables_{};
  std::array<TMKGrid*, 8> grids_{};
  // The header's key as its edit started, and the house item's number.
  bool keyRemembered_ = false;
  WaybillListEntry rememberedKey_;
  int rememberedItem_ = 0;
  bool shown_ = false;
};

}  // namespace vyr
