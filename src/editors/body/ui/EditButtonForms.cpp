/*
 * Supplies the dialogs behind a grid cell's button and starts the button's action for one cell.
 * Each chooser reads its starting values from a choice structure, runs modally and writes the
 * answer back into it, returning false on cancel. They are reached through hooks, so the installer
 * has to run before a button can open them. The grid handler only gathers the field, its text and
 * whether it holds a picture, then hands these on.
 */
#include "editors/body/ui/EditButtonForms.h"

#include <QApplication>

#include "common/OpenDialog.h"
#include "common/dates/Dates.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/MKGridEditor.h"
#include "common/forms/ui/SingletonForms.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/EditButton.h"
#include "editors/body/EditorTables.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "refdata/ui/CharMapFrm.h"
#include "refdata/ui/DBaseAddFrm.h"
#include "refdata/ui/SetCCCodeFrm.h"

namespace vyr {

using namespace vyr::literals;

namespace {

bool ChoosePictureFile(PictureFileChoice& choice) {
  OpenDialogRequest request;
  request.Title = "選擇圖檔"_b5;
  request.Filter =
      "All (*.jpg;*.jpeg;*.bmp;*.tif)|*.jpg;*.jpeg;*.bmp;*.tif|JPEG Image File (*.jpg)|*.jpg|"
      "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|Tiff (*.tif)|*.tif";
  request.InitialFolder = choice.InitialFolder;
  request.FileMustExist = true;
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  // An empty path means nothing was chosen; the choice then keeps its earlier file name.
  if (answer.Path.empty()) return false;
  choice.FileName = answer.Path;
  return true;
}

bool ChooseCodeDatabaseRow(ReferenceRowChoice& choice) {
  TDBaseAddFrm form(QApplication::activeWindow());
  form.DBaseName = choice.Database;
  form.TableName = choice.Table;
  form.ReturnField = choice.KeyField;
  form.ReturnValue = choice.Key;
  form.CustomerCode = choice.Customer;
  form.AppendNew = false;
  if (choice.CustomerKey) {
    form.SecondKeyField = "Customer";
    form.SecondKeyValue = choice.Customer;
  }
  if (choice.CustomerFilter) {
    form.FilterField = "Customer";
    form.FilterValue = choice.Customer;
  }
  if (form.exec() != QDialog::Accepted) return false;
  choice.Keys.clear();
  // Stops at the shorter list, so three names with two values give two pairs.
  for (std::size_t i = 0; i < form.KeyNames.size() && i < form.KeyValues.size(); ++i)
    choice.Keys.emplace_back(form.KeyNames[i], form.KeyValues[i]);
  return true;
}

bool ChooseTariff(TariffRowChoice& choice) {
  TSetCCCodeFrm form(QApplication::activeWindow());
  form.KeyFieldName = choice.KeyField;
  form.KeyValue = choice.Code;
  form.ValidOnDate = choice.Date;
  form.PickMode = 2;
  if (form.exec() != QDialog::Accepted) return false;
  // The code is stored before the date is read: a start date that cannot be read returns false
  // with the code already set, so callers must go by the result.
  choice.ChosenCode = form.KeyValue;
  return GeneralTextToDate(form.SelectedStartDate, "yyyy/mm/dd", choice.StartDate);
}

}  // namespace

void InstallEditButtonForms() {
  InstallHook(&EditButtonHooks::ChoosePicture, ChoosePictureFile);
  InstallHook(&EditButtonHooks::ChooseReferenceRow, ChooseCodeDatabaseRow);
  InstallHook(&EditButtonHooks::ChooseTariffRow, ChooseTariff);
  InstallHook(&EditButtonHooks::CloseSymbolPicker, [] { CloseFormOfClass<TCharMapFrm>(); });
}

void RunCellEditButton(TMKGrid& grid, EditorTables& tables, int column) {
  BodyEditor* editor = tables.Editor();
  const auto& columns = grid.Columns();
  if (editor == nullptr || column < 0 || column >= static_cast<int>(columns.size())) return;
  const std::string field = columns[static_cast<std::size_t>(column)].FieldName;
  bool picture = false;
  // Only a pick list of exactly this one entry marks a picture field; a second entry beside it
  // makes it an ordinary one.
  for (const LayoutColumn& layout : tables.Columns())
    if (layout.Field == field) picture = layout.PickList == std::vector<std::string>{"ImageFileName"};
  // While a cell is being edited, the text typed so far counts, not the stored value.
  const std::string text = grid.InplaceEditor() != nullptr ? Big5FromQt(grid.InplaceEditor()->text())
                                                           : editor->GetFieldText(field);
  DataMKGridEditButtonClick(*editor, field, text, picture);
  grid.DataChanged();
}

}  // namespace vyr
