/*
 * Rewrites item net weights with a fixed unit and keeps two net-weight entries of the header. The
 * fields are found through their roles, and a role without a field means nothing is written. The
 * item rewrite walks the whole body in one batch, while the header writers compare with the stored
 * entry first and write only a difference.
 */
#include "editors/body/NetWeightOptions.h"

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/RoundingModes.h"
#include "editors/body/BodyEditor.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

int RewriteNetWeightsInKGM(BodyEditor& items) {
  const std::string field = Global.Roles.BodyField("IV24");
  DataSet& body = items.DataTable();
  if (field.empty() || body.FindField(field) == nullptr) return 0;
  BatchUpdate batch(items);
  items.LoadFieldAttributes(field);
  int rewritten = 0;
  const int rows = body.RecordCount();
  for (int row = 1; row <= rows; ++row) {
    body.SetRecNo(row);
    std::string prefix, suffix;
    double number = 0;
    SplitNumberText(Trim(items.GetFieldText(field)), prefix, number, suffix);
    if (number <= 0) continue;
    try {
      // The old suffix is dropped and the prefix kept, so "+12.5KG" is handed to the formatter as
      // "+12.5KGM". A failed post is cancelled so that the walk can move on.
      body.Edit();
      body.FieldByName(field).SetAsString(
          items.FormatFieldText(prefix + FloatToPlainText(number) + "KGM", field));
      body.Post();
      ++rewritten;
    } catch (const DbError&) {
      body.Cancel();
    }
  }
  if (!body.IsEmpty()) body.First();
  return rewritten;
}

std::string NormalizeDistributionNetWeight(const std::string& text) {
  std::string prefix, suffix;
  double number = 0;
  SplitNumberText(text, prefix, number, suffix);
  // A zero weight is kept only as "NIL", in whatever case it was typed; a plain "0" becomes empty.
  if (number == 0) {
    const bool nil = Big5UpperCase(Trim(prefix)) == "NIL" || Big5UpperCase(Trim(suffix)) == "NIL";
    return nil ? "NIL" : std::string();
  }
  return prefix + NumberToTextByMode(0, false, number) + suffix;
}

bool WriteNetWeightApportioning(DataSet& entry, bool on) {
  const int entryNo = Global.Roles.EntryField("EY82");
  if (entryNo <= 0) return false;
  // Anything but "Y" counts as off, so switching off a blank entry writes no "N".
  const bool was = Big5UpperCase(Trim(ReadEntryField(entry, entryNo))) == "Y";
  return was != on && WriteEntryField(entry, entryNo, on ? "Y" : "N");
}

bool WriteDistributionNetWeight(DataSet& entry, const std::string& typed, std::string& kept) {
  // The plain text is handed back even when nothing gets written.
  kept = NormalizeDistributionNetWeight(typed);
  const int entryNo = Global.Roles.EntryField("EY21");
  if (entryNo <= 0 || ReadEntryField(entry, entryNo) == kept) return false;
  return WriteEntryField(entry, entryNo, kept);
}

}  // namespace vyr
