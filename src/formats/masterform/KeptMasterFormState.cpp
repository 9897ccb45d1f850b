/*
 * Copies the master form's program-wide values into members and writes them back in the
 * destructor, so leaving the scope early, also by an exception, restores them.
 */
#include "formats/masterform/KeptMasterFormState.h"

#include "common/Global.h"

namespace vyr {

KeptMasterFormState::KeptMasterFormState()
    : formatDate_(Global.MasterFormFormatDate),
      fileDate_(Global.MasterFormFileDate),
      iv97_(Global.IV97FieldName),
      iv98_(Global.IV98FieldName),
      utf8_(Global.MasterFormUTF8Flag),
      threeDecimals_(Global.ThreeDecimalMode),
      taxFields_(Global.TaxFieldsSwitch),
      rounding_(Global.FI12RoundingLetter) {}

KeptMasterFormState::~KeptMasterFormState() { Restore(); }

// Changes no member and can run repeatedly. A global set after an explicit call is overwritten
// again on destruction.
void KeptMasterFormState::Restore() const {
  Global.MasterFormFormatDate = formatDate_;
  Global.MasterFormFileDate = fileDate_;
  Global.IV97FieldName = iv97_;
  Global.IV98FieldName = iv98_;
  Global.MasterFormUTF8Flag = utf8_;
  Global.ThreeDecimalMode = threeDecimals_;
  Global.TaxFieldsSwitch = taxFields_;
  Global.FI12RoundingLetter = rounding_;
}

}  // namespace vyr
