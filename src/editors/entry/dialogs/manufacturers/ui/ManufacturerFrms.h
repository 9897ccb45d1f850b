// The manufacturer windows of a certificate of origin: X101 (TManufacturerFrm)
// and the single-window NX101 (TNX101ManufacturerFrm). One row a manufacturer;
// the business-number box fills the current row from the firm look-up.
#pragma once

#include "editors/entry/dialogs/manufacturers/ManufacturerRows.h"
#include "editors/entry/dialogs/manufacturers/X301Manufacturers.h"
#include "editors/entry/ui/ListInputFrms.h"

class QCheckBox;
class QLineEdit;

namespace vyr {

class GridRowEdits;

class TMakerListFrm : public TListInputFrm {
  Q_OBJECT

 public:
  // Fills the current row from the look-up of the business number: the
  // Chinese or the English names and addresses, the others emptied. The
  // number is checked before anything is looked up.
  void DownloadFirmData(bool chinese);
  // Adds the rows picked from the manufacturer register; a row of the same
  // names is replaced.
  void PickFromRegister();
  // Writes the rows into the register, under the applicant or for every
  // applicant as the user answers.
  void ExportToRegister();
  // Fills the current row (the first, or a new one) from the header: the
  // exporter's fields (kind 1) or the manufacturer's (kind 2), in the
  // languages ticked.
  void ReloadFromHeader(int kind);

 protected:
  TMakerListFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                ManufacturerListKind kind, QWidget* parent);
  void RowsChanged() override;
  // Asks where the new row goes; the Chinese name is typed first.
  void InsertRowClick() override;

 private:
  bool Save(bool checked) override;
  std::vector<ManufacturerRow> Rows() const;
  void ShowRows(const std::vector<ManufacturerRow>& rows);
  // Fills the row from the domestic firm picked by the business number.
  void PickDomesticFirm(int row);
  void resizeEvent(QResizeEvent* event) override;

  ManufacturerListKind kind_;
  GridRowEdits* rowEdits_ = nullptr;
  QLineEdit* banEdit_ = nullptr;
  QCheckBox* saveKind_ = nullptr;
  QCheckBox* chineseBox_ = nullptr;
  QCheckBox* englishBox_ = nullptr;
};

class TManufacturerFrm : public TMakerListFrm {
  Q_OBJECT

 public:
  TManufacturerFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                   QWidget* parent = nullptr);
};

class TNX101ManufacturerFrm : public TMakerListFrm {
  Q_OBJECT

 public:
  TNX101ManufacturerFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                        QWidget* parent = nullptr);
};

// The manufacturers of an X301 application: name, code and address.
class TX301ManufacturerFrm : public TListInputFrm {
  Q_OBJECT

 public:
  TX301ManufacturerFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                       QWidget* parent = nullptr);

 protected:
  // Asks where the new row goes; the name is typed first.
  void InsertRowClick() override;

 private:
  bool Save(bool checked) override;
};

}  // namespace vyr
