/*
 * Answers from fixed tables which code table a permit field picks from and how a kind narrows its
 * rows. The lookups hand out references and pointers into function statics, so a caller may keep
 * them. A picker is looked up first, and its Filter then goes with the kind to
 * PermitPickerFilterValue.
 */
#include "editors/entry/dialogs/permits/PermitCodePickers.h"

#include "editors/entry/dialogs/permits/PermitKindLayouts.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

const std::vector<PermitCodePicker>& PermitFieldPickers() {
  static const std::vector<PermitCodePicker> pickers = {
      {"PurposeCode", "VYR117", PermitPickerFilter::None},
      {"DeclType", "VYR111", PermitPickerFilter::KindType},
      {"ContactOffice", "VYR48", PermitPickerFilter::KindType},
      {"Payment", "VYR116", PermitPickerFilter::KindType},
      {"AgencyID", "VYR47", PermitPickerFilter::None},
      {"AppointPeriod", "VYR113", PermitPickerFilter::None},
      {"AuthorizedCode", "VYR105", PermitPickerFilter::None},
      {"PreviousCode", "VYR106", PermitPickerFilter::None},
  };
  return pickers;
}

const PermitCodePicker* PermitDocumentColumnPicker(const std::string& field) {
  static const PermitCodePicker pickers[] = {
      {"TypeCode", "VYR101", PermitPickerFilter::DocumentType},
      {"eType", "VYR101N", PermitPickerFilter::None},
      {"AgencyID", "VYR47", PermitPickerFilter::None},
  };
  for (const PermitCodePicker& picker : pickers)
    if (field == picker.Field) return &picker;
  return nullptr;
}

const PermitCodePicker& PermitMarkStatePicker() {
  static const PermitCodePicker picker = {"NameCode", "VYR103", PermitPickerFilter::None};
  return picker;
}

// PermitPickerFilter::None gives an empty text too, so the caller must look at the filter first:
// only for the other two does empty stand for a Type to match.
std::string PermitPickerFilterValue(PermitPickerFilter filter, const std::string& kind) {
  switch (filter) {
    case PermitPickerFilter::None: return {};
    case PermitPickerFilter::KindType: return PermitCodeTypeOfKind(kind);
    case PermitPickerFilter::DocumentType:
      return kind == "NX201_01" || kind == "NX201_07" ? std::string() : PermitCodeTypeOfKind(kind);
  }
  return {};
}

// Case and outer blanks do not matter: " pdf " gives 0, while "JPEG" gives -1.
int PermitFileFilterOfFormat(const std::string& format) {
  const std::string upper = Big5UpperCase(Trim(format));
  if (upper == "PDF") return 0;
  if (upper == "JPG") return 1;
  if (upper == "GIF") return 2;
  return -1;
}

}  // namespace vyr
