/*
 * Runs the list window that request.Form names as a modal dialog and copies its contents back into
 * the caller's vectors when it closed with OK or Yes. The two forms that also need values are
 * built directly in RunListWindow; the others come from ListWindowOf as a common base pointer and
 * share one path at the end.
 */
#include "editors/entry/dialogs/lists/ui/ListWindows.h"

#include <memory>

#include "editors/entry/dialogs/lists/ui/ExportSpecialFrm.h"
#include "editors/entry/dialogs/lists/ui/ListWindowFrms.h"
#include "editors/entry/dialogs/manufacturers/ui/ManufacturerFrms.h"

namespace vyr {

namespace {

// QDialog::exec gives 0 when the dialog is rejected, for example with Escape, so that case is
// folded into kWindowCancel and callers have one cancel code to test.
int ClosedResult(int result) { return result == 0 ? kWindowCancel : result; }

// Retry does not count as a save, so rows edited before it do not reach the caller's lines.
bool WindowSaved(int result) { return result == kWindowOk || result == kWindowYes; }

// Gives null for a name it does not know, which RunListWindow turns into -1, a value apart from
// the modal results.
std::unique_ptr<TListInputFrm> ListWindowOf(const EntryWindowRequest& request,
                                            const std::vector<std::string>& lines) {
  const std::string& form = request.Form;
  if (form == "TExaminationFrm") return std::make_unique<TExaminationFrm>(request, lines);
  if (form == "TShippingIDFrm") return std::make_unique<TShippingIDFrm>(request, lines);
  if (form == "TDOCCopyNoFrm") return std::make_unique<TDOCCopyNoFrm>(request, lines);
  if (form == "TDeclarationNoFrm") return std::make_unique<TDeclarationNoFrm>(request, lines);
  if (form == "TDXAdditionalDOCFrm") return std::make_unique<TDXAdditionalDOCFrm>(request, lines);
  if (form == "TTaiwanEPFrm") return std::make_unique<TTaiwanEPFrm>(request, lines);
  if (form == "TManufacturerFrm") return std::make_unique<TManufacturerFrm>(request, lines);
  if (form == "TNX101ManufacturerFrm") return std::make_unique<TNX101ManufacturerFrm>(request, lines);
  if (form == "TX301ManufacturerFrm") return std::make_unique<TX301ManufacturerFrm>(request, lines);
  return nullptr;
}

}  // namespace

int RunListWindow(const EntryWindowRequest& request, std::vector<std::string>& lines,
                  std::vector<std::string>& values) {
  if (request.Form == "TExportSpecialFrm") {
    TExportSpecialFrm form(request, values);
    const int result = ClosedResult(form.exec());
    if (WindowSaved(result)) values = form.Values();
    return result;
  }
  if (request.Form == "TAdditionalDOCFrm") {
    TAdditionalDOCFrm form(request, lines, values);
    const int result = ClosedResult(form.exec());
    if (WindowSaved(result)) lines = form.Lines();
    // The split code is kept whichever way the window closed, as its box is
    // the caller's setting rather than part of the list.
    if (!form.Values().empty()) values = form.Values();
    return result;
  }
  std::unique_ptr<TListInputFrm> form = ListWindowOf(request, lines);
  if (!form) return -1;
  const int result = ClosedResult(form->exec());
  if (WindowSaved(result)) lines = form->Lines();
  return result;
}

}  // namespace vyr
