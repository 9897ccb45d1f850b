// The main window's entries of the data import: the import window on the
// open data file, the catalogue of conversion tables, and the converters of
// PDF and Word documents to text.
#include "common/Global.h"
#include "exchange/import/ui/ConverterFrms.h"
#include "exchange/import/ui/EditDTXFrm.h"
#include "exchange/import/ui/ImportTXDataFrm.h"
#include "mainwindow/ui/VYRFrm.h"

namespace vyr {

// M: the import needs the rights to import and to change data files, and a
// data file to import into.
void TVYRFrm::MenuImportDataClick() {
  if (!Global.CanImport || !Global.CanUpdate) return;
  if (!RequireDataFile(true)) return;
  TImportTXDataFrm form(this);
  form.exec();
}

// 檔案 > 設定匯入資料轉換表: the catalogue needs the same rights as the import.
void TVYRFrm::SetTansferMapClick() {
  if (!Global.CanImport || !Global.CanUpdate) return;
  TEditDTXFrm form(this);
  form.exec();
}

void TVYRFrm::PDF2TextClick() {
  TPDF2TextFrm form(this, 1);
  form.exec();
}

void TVYRFrm::NewPDF2TextClick() {
  TPDF2TextFrm form(this, 2);
  form.exec();
}

void TVYRFrm::WordFrameData2TextClick() {
  TRTF2TextFrm form(this);
  form.exec();
}

}  // namespace vyr
