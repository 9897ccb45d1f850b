/*
 * Builds the checklist of a form's hidden fields and stores the checked ones again. Reading takes
 * the fields of the body type from CB22, moves the form's own edit fields to the front, and then
 * sets the check marks from one of two stores, chosen by ByForm. Writing uses the same switch, so
 * both calls need the same options. Per form, the hidden numbers are one comma-separated text
 * split over two columns; per field, each is a flag on its CB22D row.
 */
#include "editors/bodytools/HiddenEditFields.h"

#include <algorithm>
#include <cstdint>

#include "common/Global.h"
#include "common/db/TableRepair.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/db/Variant.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The width of one FormSEQ2 hidden-field column.
constexpr std::size_t kHiddenTextBytes = 255;
// The own edit fields' names are padded to this many bytes before the mark.
constexpr std::size_t kOwnFieldTextBytes = 45;

// The values follow the order of the "Type;FormNo" key, which the read and the write share so that
// both find the same row.
std::vector<Variant> HiddenFormKey(const HiddenFieldOptions& options) {
  return {Variant(options.IEType), Variant(static_cast<std::int64_t>(options.FormNo))};
}

std::string ReadHiddenText(const HiddenFieldOptions& options) {
  if (options.SeqFolder.empty() || !TableExistsIn("FormSEQ2", options.SeqFolder)) return {};
  Table seq("FormSEQ2", options.SeqFolder);
  seq.SetOpenMode(OpenMode::ReadOnly);
  seq.Open();
  if (!seq.Locate("Type;FormNo", HiddenFormKey(options))) return {};
  // Each stored number ends with a comma; the one put in front lets the first number be found as
  // ",n," like the others. Joining the columns without a separator restores a number that was cut
  // at the column border.
  return "," + seq.FieldByName("HideNo1").AsString() + seq.FieldByName("HideNo2").AsString();
}

}  // namespace

HiddenFieldList ReadHiddenFields(const HiddenFieldOptions& options) {
  HiddenFieldList list;
  Table forms("CB20", Global.WorkMainPath);
  forms.SetOpenMode(OpenMode::ReadOnly);
  forms.Open();
  for (forms.First(); !forms.Eof(); forms.Next()) {
    if (forms.FieldByName("FormNo").AsInteger() != options.FormNo) continue;
    list.Title = LocalizeWording("表單名稱："_b5) + Trim(forms.FieldByName("FormDesc").AsString()) + "[" +
                 Trim(forms.FieldByName("FormName").AsString()) + "]";
    break;
  }
  Table defs("CB22", Global.WorkMainPath);
  defs.SetOpenMode(OpenMode::ReadOnly);
  defs.Open();
  for (defs.First(); !defs.Eof(); defs.Next()) {
    if (Trim(defs.FieldByName("Type").AsString()) != options.BodyType) continue;
    const int no = static_cast<int>(defs.FieldByName("FieldNo").AsInteger());
    list.Items.push_back({no, EditFieldItemText(no, Trim(defs.FieldByName("FieldName").AsString()))});
  }
  // The form's own edit fields lead the list in the form's order.
  Table fields("CB24", Global.WorkMainPath);
  fields.SetOpenMode(OpenMode::ReadOnly);
  fields.Open();
  // Marks the end of the own fields placed so far. The list no longer changes size from here on,
  // so the iterator stays valid through the rotations.
  auto own = list.Items.begin();
  for (fields.First(); !fields.Eof(); fields.Next()) {
    if (fields.FieldByName("FormNo").AsInteger() != options.FormNo ||
        fields.FieldByName("IsDummy").AsBoolean() || !fields.FieldByName("IsEdit").AsBoolean())
      continue;
    const int no = static_cast<int>(fields.FieldByName("FieldNo").AsInteger());
    // Searching from own on skips fields already placed, so a field the form holds twice is moved
    // and marked once.
    auto found =
        std::find_if(own, list.Items.end(), [no](const EditFieldItem& item) { return item.FieldNo == no; });
    if (found == list.Items.end()) continue;
    std::string text = EditFieldItemText(no, Trim(fields.FieldByName("FieldName").AsString()));
    if (text.size() < kOwnFieldTextBytes) text.resize(kOwnFieldTextBytes, ' ');
    found->Text = text + LocalizeWording("(本表單)"_b5);
    // Moves the found field to the front part and shifts the ones between back by one, keeping
    // their order: with 1, 2, 3, 4 and own fields 3 then 1, the list becomes 3, 1, 2, 4.
    std::rotate(own, found, found + 1);
    ++own;
  }
  if (options.ByForm) {
    std::string hidden;
    try {
      hidden = ReadHiddenText(options);
    } catch (const DbError&) {
      // An unreadable order leaves every field shown.
    }
    // The commas on both sides keep field 1 from matching inside 12: ",12,3," holds ",12," and
    // ",3," but not ",1,".
    for (EditFieldItem& item : list.Items)
      item.Checked = hidden.find("," + std::to_string(item.FieldNo) + ",") != std::string::npos;
    return list;
  }
  Table fileDefs("CB22D", Global.WorkDataPath);
  fileDefs.SetOpenMode(OpenMode::ReadOnly);
  fileDefs.Open();
  for (fileDefs.First(); !fileDefs.Eof(); fileDefs.Next()) {
    if (Trim(fileDefs.FieldByName("Type").AsString()) != options.BodyType) continue;
    const auto no = fileDefs.FieldByName("FieldNo").AsInteger();
    for (EditFieldItem& item : list.Items)
      if (item.FieldNo == no && fileDefs.FieldByName("Hide").AsBoolean()) item.Checked = true;
  }
  return list;
}

void WriteHiddenFields(const HiddenFieldOptions& options, const HiddenFieldList& list) {
  if (options.ByForm) {
    std::string hidden;
    // Fields 3 and 12 give "3,12,". The closing comma after the last number is what the search on
    // reading relies on.
    for (const EditFieldItem& item : list.Items)
      if (item.Checked) hidden += std::to_string(item.FieldNo) + ",";
    Table seq("FormSEQ2", options.SeqFolder);
    seq.Open();
    if (seq.Locate("Type;FormNo", HiddenFormKey(options))) {
      seq.Edit();
    } else {
      seq.Append();
      seq.FieldByName("Type").SetAsString(options.IEType);
      seq.FieldByName("FormNo").SetAsInteger(options.FormNo);
    }
    // The cut is made by bytes and may fall inside a number; the read joins both columns before it
    // searches.
    seq.FieldByName("HideNo1").SetAsString(hidden.substr(0, kHiddenTextBytes));
    seq.FieldByName("HideNo2").SetAsString(hidden.size() > kHiddenTextBytes ? hidden.substr(kHiddenTextBytes)
                                                                            : std::string());
    seq.Post();
    return;
  }
  Table fileDefs("CB22D", Global.WorkDataPath);
  fileDefs.Open();
  for (const EditFieldItem& item : list.Items) {
    // A field without a row in the data file's CB22D is passed over; no row is added for it.
    if (!fileDefs.Locate("Type;FieldNo",
                         {Variant(options.BodyType), Variant(static_cast<std::int64_t>(item.FieldNo))}))
      continue;
    // Rows whose flag already agrees are left alone, so only real changes are posted.
    if (fileDefs.FieldByName("Hide").AsBoolean() == item.Checked) continue;
    fileDefs.Edit();
    fileDefs.FieldByName("Hide").SetAsBoolean(item.Checked);
    fileDefs.Post();
  }
}

}  // namespace vyr
