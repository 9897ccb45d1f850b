/*
 * Brings the two label rows of the declared value into line with the first three characters of the
 * trade terms. Both labels are compared as stored, and nothing is posted when they already match.
 */
#include "formats/datafile/EntryLabels.h"

#include <string>

#include "common/datafile/HeaderFields.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"

namespace vyr::datafile {

using namespace literals;

namespace {

// The text as stored, without the readers' value processing.
std::string StoredText(Table& entry, int entryNo) {
  if (!entry.FindKey({Variant(static_cast<std::int64_t>(entryNo))})) return std::string();
  return entry.FieldByName("Data").AsString();
}

}  // namespace

void SetValueLabels(Table& entry) {
  static const std::string exwLabel = "出 廠 價 格"_b5;
  static const std::string fobLabel = "離 岸 價 格"_b5;
  // A missing terms row reads as empty text, which does not begin with "EXW" and so leads to the
  // FOB labels.
  const std::string terms = StoredText(entry, kTradeTermsEntry);
  const bool exw = terms.compare(0, 3, "EXW") == 0;
  const std::string label = exw ? exwLabel : fobLabel;
  const std::string english = exw ? "EXW Value" : "FOB Value";
  if (StoredText(entry, kValueLabelEntry) != label || StoredText(entry, kValueLabelEnglishEntry) != english) {
    WriteEntryField(entry, kValueLabelEntry, label);
    WriteEntryField(entry, kValueLabelEnglishEntry, english);
  }
}

}  // namespace vyr::datafile
