// The line-item editor's "同品名數量相加" (Alt+O): the customer's options
// asked and kept, the items of one description merged, the body summed.
#include "common/Global.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/formula/SameDescriptionSum.h"
#include "editors/formula/SumDescriptionSettings.h"
#include "editors/formula/sum/SumHeader.h"
#include "platform/db/DataSet.h"
#include "platform/text/Trim.h"

namespace vyr {

void TEditBodyFrm::SumDescriptionClick() {
  BodyEditor* editor = tables_.Editor();
  if (editor == nullptr || ReadOnlyData || editor->CurBodyType() == "P" || editor->DataTable().IsEmpty())
    return;
  const std::string customer = Trim(HeaderText(editor->EntryTable, "EY93"));
  SumDescriptionOptions options = LoadCustomerSumDescriptionOptions(customer);
  // A start of 0, or an end before the start, counts as no block; start 3 with end 3 still counts
  // as marked.
  const bool blockMarked = editor->BlockStart > 0 && editor->BlockEnd >= editor->BlockStart;
  if (ShowSumDescriptionDialog(options, blockMarked) != kDialogOK) return;
  // Saved before the merge runs, so the choice is kept for this customer whatever the merge does;
  // a cancelled dialog saves nothing.
  SaveCustomerSumDescriptionOptions(customer, options);
  const int current = editor->DataTable().RecNo();
  RunRowCommand([this, &options](BodyEditor& e) {
    SumSameDescription(e, options, SummedDescriptionFields(e, options.RecomputePrice));
    RunSumTotal(e);
  });
  // Merging can leave fewer rows than before: with row 9 current and 6 rows left, row 6 becomes
  // current. The editor is fetched again, and an empty body gets no row set.
  if (BodyEditor* after = tables_.Editor(); after != nullptr && after->DataTable().RecordCount() > 0)
    after->DataTable().SetRecNo(std::min(current, after->DataTable().RecordCount()));
}

}  // namespace vyr
