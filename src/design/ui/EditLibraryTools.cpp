// The library editor's tools over the current sub-form: the layout
// adjuster, the batch move of field places and the picture files.
#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/MKGrid.h"
#include "design/ui/AdjustFormFrm.h"
#include "design/ui/ChangeFieldPosFrm.h"
#include "design/ui/DesignerPageBoxes.h"
#include "design/ui/EditLibraryFrm.h"
#include "formats/sublibrary/SubLibraryWriter.h"
#include "platform/db/Table.h"

namespace vyr {

void TEditLibraryFrm::AdjustFormBtnClick() {
  Table& forms = *tables_[FormSheet];
  if (!PostAll() || (forms.Eof() && forms.Bof())) return;
  // The adjuster writes the library itself: what was edited before goes
  // into the file first, so the file never holds the one without the other.
  const std::string file = Global.LibraryFolder + Global.LibraryFileName;
  if (!SaveDBLFile(Global.WorkLibraryPath, file)) return;
  AdjustSubFormLayout(this, forms, *tables_[FieldSheet], *tables_[FormEntrySheet], *tables_[FormFieldSheet],
                      *masterForms_, file);
  PostAll();
  for (Sheet sheet : {FormSheet, FormEntrySheet, FormFieldSheet}) tables_[sheet]->Refresh();
  for (TMKGrid* grid : grids_) grid->DataChanged();
  LoadAllPageBoxes();
}

void TEditLibraryFrm::ChangePosSBtnClick() {
  if (!PostAll()) return;
  if (!ChangeFieldPositions(this, Global.WorkLibraryPath, "CB24L")) return;
  LibraryChanged = true;
  tables_[FormFieldSheet]->Refresh();
  grids_[FormFieldSheet]->DataChanged();
  LoadAllPageBoxes();
}

void TEditLibraryFrm::SelectImageFileClick(Sheet sheet) {
  if (sheet != FormSheet && sheet != FormEntrySheet) return;
  if (!PickImageFileInto(*tables_[sheet])) return;
  grids_[sheet]->DataChanged();
  LoadAllPageBoxes();
}

}  // namespace vyr
