// The windows where the user picks the row of a header lookup: the search
// over the reference table, or the code-database picker where rows can also
// be added.
#include <QApplication>

#include "common/Global.h"
#include "common/ui/SearchFrm.h"
#include "editors/entry/EntryLookups.h"
#include "editors/entry/ui/EditEntryFrm.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "refdata/ui/DBaseAddFrm.h"

namespace vyr {

using namespace literals;

bool PickLookupRowInWindow(const LookupDefinition& definition, std::string& key) {
  const LookupPlace place = LookupPlaceOf(Trim(definition.Table));
  if (place.Table.empty()) return false;
  QWidget* owner = QApplication::activeModalWidget();
  if (Global.Settings.On("EntryLookupTableAutoFind")) {
    TSearchFrm search(owner);
    search.Session.DBName = place.Database;
    search.SetTableName(Big5UpperCase(place.Table));
    search.SetKeyField(definition.KeyField);
    // "未定" (not yet known) is no key to start from.
    search.Session.KeyValue = key == "未定"_b5 ? std::string() : key;
    search.PrepareSearch("", definition.KeyField, 0);
    search.OpenSearchQuery();
    if (search.exec() != QDialog::Accepted) return false;
    const SearchSession& found = search.Session;
    if (Big5SameText(found.FirstColumnName, definition.KeyField))
      key = found.KeyValue;
    else if (Big5SameText(found.SecondColumnName, definition.KeyField))
      key = found.SecondValue;
    return true;
  }
  TDBaseAddFrm form(owner);
  form.DBaseName = place.Database;
  form.TableName = place.Table;
  form.ReturnField = definition.KeyField;
  form.ReturnValue = key;
  if (form.exec() != QDialog::Accepted) return false;
  key = form.ReturnValue;
  return true;
}

}  // namespace vyr
