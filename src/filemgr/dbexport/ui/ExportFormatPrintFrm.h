// TExportFormPrintFrm and TExportBodyPrintFrm: the listings of one header or
// item format of the database export, previewed with saving as PDF or text.
#pragma once

#include <QWidget>

#include <vector>

#include "common/forms/ui/PrepareForm.h"
#include "exchange/dbexport/DbExportListing.h"
#include "platform/report/ReportDocument.h"

namespace vyr {

class TDbExportPrintFrm : public QWidget, public ReportFormHost {
  Q_OBJECT

 public:
  TDbExportPrintFrm(bool items, DbExportListingHeading heading, QWidget* parent = nullptr);

  Report& FormReport() override { return report_; }
  // Reads the format's rows; false when it has none.
  bool LoadFormatRows();
  void CloseFormatRows() { rows_.clear(); }
  // The pages of the rows; the first call tells ReportPrintHook.
  ReportDocument PrepareDocument();
  void Preview();

 private:
  bool items_;
  DbExportListingHeading heading_;
  Report report_;
  std::vector<DbExportFormatRow> rows_;
  bool printed_ = false;
};

class TExportFormPrintFrm : public TDbExportPrintFrm {
  Q_OBJECT

 public:
  explicit TExportFormPrintFrm(DbExportListingHeading heading, QWidget* parent = nullptr)
      : TDbExportPrintFrm(false, std::move(heading), parent) {}
};

class TExportBodyPrintFrm : public TDbExportPrintFrm {
  Q_OBJECT

 public:
  explicit TExportBodyPrintFrm(DbExportListingHeading heading, QWidget* parent = nullptr)
      : TDbExportPrintFrm(true, std::move(heading), parent) {}
};

// The listing of the format previewed over owner; false when it has no rows.
bool PreviewDbExportListing(QWidget* owner, bool items, const DbExportListingHeading& heading);

}  // namespace vyr
