// The senders of the partner messages: the chosen air waybills as one CTCOL
// message (TVrundCTCOLSenderFrm) or the chosen shipping orders as one CTSOD
// message (TVrundCTSODSenderFrm), with the action, the sending and the
// receiving party and the document identifier the user checks.
#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "edi/partner/PartnerMessage.h"
#include "edi/partner/WaybillMessage.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vyr {

class Table;
class TMKGrid;

class TVrundSenderFrm : public QDialog {
  Q_OBJECT

 public:
  ~TVrundSenderFrm() override;

  // Set before the form is shown: the data form's filter and its entries.
  std::string FilterText;
  bool NotSentOnly = false;
  void SetEntries(const std::vector<WaybillListEntry>& entries);
  const std::vector<WaybillListEntry>& Entries() const { return entries_; }

  void FormShow();
  void FromRoleCBoxClick();
  // Writes and saves the message; the result of the last send.
  void SendBtnClick();
  const PartnerSendResult& LastResult() const { return last_; }

  TMKGrid* T1DBGrid = nullptr;
  QRadioButton *CreateRBtn = nullptr, *UpdateRBtn = nullptr, *DeleteRBtn = nullptr;
  QComboBox *FromRoleCBox = nullptr, *ToRoleCBox = nullptr;
  QLineEdit *MessageVersionEdit = nullptr, *TransferVersionEdit = nullptr, *DOCIDEdit = nullptr;
  QListWidget* T1LBox = nullptr;
  QPushButton *SendBtn = nullptr, *ExitBtn = nullptr;

 protected:
  TVrundSenderFrm(QWidget* parent, bool shippingOrder);
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowPartnerCodes();

  bool shippingOrder_;
  std::unique_ptr<Table> header_;
  std::vector<WaybillListEntry> entries_;
  TDateTime moment_ = 0;
  PartnerSendResult last_;
  bool shown_ = false;
};

class TVrundCTCOLSenderFrm : public TVrundSenderFrm {
  Q_OBJECT

 public:
  explicit TVrundCTCOLSenderFrm(QWidget* parent = nullptr);
};

class TVrundCTSODSenderFrm : public TVrundSenderFrm {
  Q_OBJECT

 public:
  explicit TVrundCTSODSenderFrm(QWidget* parent = nullptr);
};

}  // namespace vyr
