/*
 * Connects the line-item tool windows to the hooks through which the editors reach them. Each line
 * pairs a hook member with the function that runs or makes the window, so calling code needs the
 * hook headers but not these form headers. The hooks belong to two groups, BodyToolHooks for the
 * commands and SpecialWindowHooks for the windows tied to an editor's data. A hook set here has
 * its window only after this function has run.
 */
#include "editors/bodytools/ui/LineItemToolForms.h"

#include "common/HookSet.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/SpecialWindows.h"
#include "editors/bodytools/ui/AddBodyFieldFrm.h"
#include "editors/bodytools/ui/AdvanceDataCopyFrm.h"
#include "editors/bodytools/ui/AdvanceIPTransferFrm.h"
#include "editors/bodytools/ui/BodyDataFrm.h"
#include "editors/bodytools/ui/BodyDeleteFrm.h"
#include "editors/bodytools/ui/BodyReplaceDataFrm.h"
#include "editors/bodytools/ui/BodySortSearchPanels.h"
#include "editors/bodytools/ui/BreakDownFrm.h"
#include "editors/bodytools/ui/CCCode2StatQTY.h"
#include "editors/bodytools/ui/CarDataFrm.h"
#include "editors/bodytools/ui/CarNoFrm.h"
#include "editors/bodytools/ui/CopyXNo2Frm.h"
#include "editors/bodytools/ui/DisableHideFieldFrm.h"
#include "editors/bodytools/ui/DispatchCCCodeFrm.h"
#include "editors/bodytools/ui/DispatchNetWeightFrm.h"
#include "editors/bodytools/ui/EditGoodsTaxFrm.h"
#include "editors/bodytools/ui/FillSEQFrm.h"
#include "editors/bodytools/ui/FillStringFrm.h"
#include "editors/bodytools/ui/HS2002To2007MapFrm.h"
#include "editors/bodytools/ui/IPSelectionFrm.h"
#include "editors/bodytools/ui/ImportTaxFrm.h"
#include "editors/bodytools/ui/JumpToOneFieldFrm.h"
#include "editors/bodytools/ui/ReCartonNoFrm.h"
#include "editors/bodytools/ui/SetAtQtyFrm.h"
#include "editors/bodytools/ui/SetCartonFrm.h"
#include "editors/bodytools/ui/SumDescriptionFrm.h"
#include "editors/bodytools/ui/SumNetWeightFrm.h"
#include "editors/bodytools/ui/SwitchDBDFileFrm.h"
#include "editors/bodytools/ui/TransPakgCNo2ECFAFrm.h"

namespace vyr {

// A new tool needs its form header included above and a line here that binds its function to a
// hook. Each hook is named once, so the order of these lines does not decide which window a hook
// gets.
void InstallLineItemToolForms() {
  // This form brings its own install function, so its hook is not named in this list.
  InstallSumNetWeightForm();
  InstallHook(&BodyToolHooks::PerCartonQuantity, RunSetAtQtyForm);
  InstallHook(&BodyToolHooks::GoodsTax, RunEditGoodsTaxForm);
  InstallHook(&BodyToolHooks::StatConversion, RunCCCode2StatQTYForm);
  InstallHook(&BodyToolHooks::SetCartonNumbers, RunSetCartonForm);
  InstallHook(&BodyToolHooks::VehicleNumbers, RunCarNoForm);
  InstallHook(&BodyToolHooks::HsMap, RunHS2002To2007MapForm);
  // The function bound here is a Make function, unlike the Run functions around it, as is the one
  // for CarDataWindowOf below.
  InstallHook(&SpecialWindowHooks::BodyDataWindow, MakeBodyDataWindow);
  // The function answers with kDialogOK or kDialogCancel and fills in the chosen field number only
  // on OK.
  InstallHook(&BodyToolHooks::JumpToOneField, RunJumpToOneFieldForm);
  InstallHook(&BodyToolHooks::DispatchNetWeight, RunDispatchNetWeightForm);
  InstallHook(&BodyToolHooks::DispatchCCCode, RunDispatchCCCodeForm);
  InstallHook(&BodyToolHooks::FillString, RunFillStringForm);
  InstallHook(&BodyToolHooks::BreakDown, RunBreakDownForm);
  InstallHook(&BodyToolHooks::SumDescription, RunSumDescriptionForm);
  InstallHook(&BodyToolHooks::AdvancedTransfer, RunAdvanceIPTransferForm);
  // The function receives its TransferSelectionDialog by reference and returns an int result.
  InstallHook(&BodyToolHooks::IPSelection, RunIPSelectionForm);
  InstallHook(&BodyToolHooks::TransPakgCNo2ECFA, RunTransPakgCNo2ECFAForm);
  InstallHook(&BodyToolHooks::TradeItemTransfer, RunCopyXNo2Form);
  InstallHook(&BodyToolHooks::AddBodyField, RunAddBodyFieldForm);
  InstallHook(&BodyToolHooks::ChooseWorkFileSlot, RunSwitchDBDFileForm);
  InstallHook(&BodyToolHooks::BodySearch, RunBodySearchForm);
  InstallHook(&BodyToolHooks::BodyReplaceData, RunBodyReplaceDataForm);
  InstallHook(&BodyToolHooks::BodySort, RunBodySortForm);
  InstallHook(&BodyToolHooks::BodySortAndSearch, RunBodySortAndSearchForm);
  InstallHook(&BodyToolHooks::BodyDelete, RunBodyDeleteForm);
  InstallHook(&BodyToolHooks::FillSequence, RunFillSEQForm);
  // The function replaces the caller's whole parameter struct on OK and leaves it alone on cancel.
  InstallHook(&BodyToolHooks::RenumberCartons, RunReCartonNoForm);
  // This one takes the editor itself and returns nothing, because the window writes its changes
  // into the current row while it is open.
  InstallHook(&SpecialWindowHooks::ImportTaxWindow, RunImportTaxForm);
  InstallHook(&SpecialWindowHooks::CarDataWindowOf, MakeCarDataWindow);
  InstallHook(&BodyToolHooks::DisableHideField, RunDisableHideFieldForm);
  InstallHook(&BodyToolHooks::AdvanceDataCopy, RunAdvanceDataCopyForm);
}

}  // namespace vyr
