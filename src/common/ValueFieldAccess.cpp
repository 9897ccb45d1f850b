/*
 * Gives value routines an Entry table, either the caller's or one opened here for the life of the
 * access object, and writes value texts under a chosen rule for zero.
 */
#include "common/ValueFieldAccess.h"

#include "common/Global.h"
#include "common/HeaderFields.h"
#include "common/QuantityTexts.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"

namespace vyr {

ValueEntryAccess::ValueEntryAccess(DataSet* given, bool write) {
  // The caller's table stays the caller's: owned_ remains empty, so the destructor does not close
  // it, and write has no effect on it.
  if (given) {
    entry_ = given;
    return;
  }
  owned_ = std::make_unique<Table>("Entry", Global.WorkDataPath);
  if (!write) owned_->SetOpenMode(OpenMode::ReadOnly);
  owned_->Open();
  entry_ = owned_.get();
}

ValueEntryAccess::~ValueEntryAccess() {
  if (owned_) owned_->Close();
}

void WriteValueField(DataSet& entry, int entryNo, const std::string& text, ZeroText rule) {
  if (entryNo <= 0) return;
  const std::string trimmed = Trim(text);
  if (trimmed.empty() || trimmed == "0") {
    switch (rule) {
      case ZeroText::Empty: WriteEntryField(entry, entryNo, ""); return;
      case ZeroText::Zero: WriteEntryField(entry, entryNo, "0"); return;
      case ZeroText::Freight:
        // A given "0" is stored, but an empty text clears the field only when it does not hold
        // "0", so a stored zero outlives an empty value.
        if (trimmed == "0")
          WriteEntryField(entry, entryNo, "0");
        else if (Trim(ReadEntryField(entry, entryNo)) != "0")
          WriteEntryField(entry, entryNo, "");
        return;
    }
  }
  WriteEntryField(entry, entryNo, text);
}

double AmountUnlessDashed(const std::string& text) {
  std::string prefix, suffix;
  double number = 0;
  SplitNumberText(text, prefix, number, suffix);
  prefix = TrimRight(prefix);
  // A dash at the end of the part before the number makes the amount 0.
  return !prefix.empty() && prefix.back() == '-' ? 0 : number;
}

}  // namespace vyr
