#include "editors/entry/dialogs/ui/BodyFormListTools.h"

#include <QApplication>

#include "common/HookSet.h"
#include "common/text/Wording.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ItemCommandDialogs.h"
#include "editors/entry/dialogs/CombinedForm.h"
#include "editors/entry/dialogs/FormDescriptions.h"
#include "editors/entry/dialogs/ui/FormDescFrm.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// The help page of the picker opened from the line items.
constexpr int kBodyFormListHelp = 2012;

int CombineBodyForms(CombineFormsDialog& dialog) {
  return RunMultiSelect(dialog.FormNos) != 0 ? kDialogOK : kDialogCancel;
}

// The picker lists the forms the line items' list shows: master forms of the
// items, within the class chosen there.
int PickBodyForm(FormDescriptionsDialog& dialog) {
  FormDescRequest request;
  request.HelpNo = kBodyFormListHelp;
  request.FormNo = dialog.CurrentFormNo;
  request.SortByNumber = dialog.ListByNumber;
  request.FormFilter = "([FormType] <> 'E') and ([MasterForm] = True)";
  if (dialog.Filtered && !dialog.Filter.empty() && dialog.Filter != LocalizeWording("全部"_b5)) {
    request.FormFilter += " and ([Class] = :iClass)";
    request.FormFilterParams["iClass"] = Variant(dialog.Filter);
  }
  request.FormFiltered = true;
  request.FormFolder = dialog.Folder;
  request.FormTable = dialog.TableName;
  const int result = RunFormDescriptions(request, QApplication::activeModalWidget());
  if (result == kDialogOK) dialog.ChosenFormNo = request.FormNo;
  return result;
}

}  // namespace

void InstallBodyFormListTools() {
  InstallHook(&BodyToolHooks::CombineForms, CombineBodyForms);
  InstallHook(&BodyToolHooks::FormDescriptions, PickBodyForm);
}

}  // namespace vyr
