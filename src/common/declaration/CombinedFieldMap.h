// Combined import/export declarations (type "TA") carry the values of their
// export half in fields of their own. While that half is edited, the role
// fields of the value parameters and checks point at those fields; afterwards
// the loaded master form's own fields come back.
#pragma once

#include <cstdint>
#include <string>

namespace vyr {

// True for the declaration type "TA".
bool IsCombinedIEDeclType(const std::string& declType);

// Header fields of the value computation that no master-form role names; the
// main values are fixed, the export half has its own.
struct DeclarationValueFieldNumbers {
  std::int32_t TotalForeignAmount = 10511;
  std::int32_t InsuranceCurrency = 10845;
  std::int32_t InsuranceAmount = 10846;
  std::int32_t InvoiceTotal = 10904;
  std::int32_t FirstTotalLine = 10905;
  std::int32_t InvoiceTotalShown = 10907;
};
DeclarationValueFieldNumbers& DeclarationValueFields();

// Points the value roles at the export half's fields (FieldMapMode "E"),
// keeping the master form's own values to come back to.
void UseExportHalfFieldMap();
// Back to the main fields (FieldMapMode "O"): the loaded master form's roles
// as they were before UseExportHalfFieldMap; nothing changes when the export
// half is not in use (a master form loaded meanwhile brought its own roles).
void UseMainFieldMap();

// Called by the main window with four texts; there is nothing to do.
void MainWindowFieldMapNotice(const std::string& a, const std::string& b, const std::string& c,
                              const std::string& d);

}  // namespace vyr
