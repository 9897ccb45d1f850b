// The windows where the user picks the row of a header lookup: the search
// over the reference table, the domestic or foreign firm window, or the
// code-database picker where rows can also be added.
#include <QApplication>
#include <QRadioButton>

#include <memory>
#include <optional>

#include "common/Global.h"
#include "common/forms/ui/SingletonForms.h"
#include "common/search/SearchResults.h"
#include "common/search/ui/SearchFrm.h"
#include "editors/entry/EntryLookups.h"
#include "editors/entry/ui/EditEntryFrm.h"
#include "editors/entry/ui/FirmFrms.h"
#include "platform/interaction/BusyCursor.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "refdata/ui/CharMapFrm.h"
#include "refdata/ui/DBaseAddFrm.h"

namespace vyr {

using namespace literals;

bool PickLookupRowInWindow(const LookupDefinition& definition, LookupPick& pick) {
  // The window is made under the busy cursor; the symbol picker would stand
  // over it.
  std::optional<BusyCursor> busy(std::in_place);
  CloseFormOfClass<TCharMapFrm>();
  const LookupPlace place = LookupPlaceOf(Trim(definition.Table));
  if (place.Table.empty()) return false;
  QWidget* owner = QApplication::activeModalWidget();
  if (pick.Search) {
    TSearchFrm search(owner);
    search.Session.DBName = place.Database;
    search.SetTableName(Big5UpperCase(place.Table));
    search.SetKeyField(definition.KeyField);
    // "未定" (not yet known) is no key to start from.
    search.Session.KeyValue = pick.Key == "未定"_b5 ? std::string() : pick.Key;
    search.PrepareSearch("", definition.KeyField, 0);
    search.OpenSearchQuery();
    if (pick.ExactMatch) {
      // The key is searched as a whole string at once.
      if (auto* whole = search.findChild<QRadioButton*>("FullRBtn")) whole->setChecked(true);
      search.SetStartValue();
    }
    busy.reset();
    if (search.exec() != QDialog::Accepted) return false;
    const SearchSession& found = search.Session;
    if (Big5SameText(found.FirstColumnName, definition.KeyField))
      pick.Key = found.KeyValue;
    else if (Big5SameText(found.SecondColumnName, definition.KeyField))
      pick.Key = found.SecondValue;
    pick.Columns = {{found.FirstColumnName, found.KeyValue}, {found.SecondColumnName, found.SecondValue}};
    for (int i = 0; i < found.ReturnFieldCount; ++i)
      pick.Columns.emplace_back(found.ReturnFieldNames[i], found.ReturnFieldValues[i]);
    return true;
  }
  // The firm tables have their own windows; the firm is found again by its
  // key alone.
  const SearchRowEditor editor = RowEditorOfTable(place.Table);
  if (editor == SearchRowEditor::DomesticFirm || editor == SearchRowEditor::ForeignFirm) {
    std::unique_ptr<TFirmPickFrm> firms;
    if (editor == SearchRowEditor::DomesticFirm)
      firms = std::make_unique<TEditTWCOFrm>(owner);
    else
      firms = std::make_unique<TEditUNCOFrm>(owner);
    firms->DBaseName = place.Database;
    firms->LookupTableName = place.Table;
    firms->KeyFieldName = definition.KeyField;
    firms->KeyValue = pick.Key;
    busy.reset();
    if (firms->exec() != QDialog::Accepted) return false;
    pick.Key = firms->KeyValue;
    pick.Columns.clear();
    return true;
  }
  TDBaseAddFrm form(owner);
  form.DBaseName = place.Database;
  form.TableName = place.Table;
  form.ReturnField = definition.KeyField;
  form.ReturnValue = pick.Key;
  busy.reset();
  if (form.exec() != QDialog::Accepted) return false;
  pick.Key = form.ReturnValue;
  pick.Columns.clear();
  for (std::size_t i = 0; i < form.KeyNames.size() && i < form.KeyValues.size(); ++i)
    pick.Columns.emplace_back(form.KeyNames[i], form.KeyValues[i]);
  return true;
}

}  // namespace vyr
