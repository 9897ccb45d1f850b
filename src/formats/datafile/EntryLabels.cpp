#include "formats/datafile/EntryLabels.h"

#include <string>

#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"

namespace vyr::datafile {

using namespace literals;

namespace {

std::string StoredText(Table& entry, int entryNo, bool& present) {
  present = entry.FindKey({Variant(static_cast<std::int64_t>(entryNo))});
  return present ? entry.FieldByName("Data").AsString() : std::string();
}

void WriteEntryRow(Table& entry, int entryNo, const std::string& text) {
  try {
    if (entry.FindKey({Variant(static_cast<std::int64_t>(entryNo))})) {
      entry.Edit();
    } else {
      entry.Append();
      entry.FieldByName("EntryNo").SetAsInteger(entryNo);
    }
    entry.FieldByName("Data").SetAsString(text);
    entry.Post();
  } catch (const DbError&) {
    if (entry.State() != DataSetState::Browse) entry.Cancel();
  }
}

}  // namespace

void SetValueLabels(Table& entry) {
  static const std::string exwLabel = "出 廠 價 格"_b5;
  static const std::string fobLabel = "離 岸 價 格"_b5;
  bool present = false;
  const std::string terms = StoredText(entry, kTradeTermsEntry, present);
  const bool exw = terms.compare(0, 3, "EXW") == 0;
  const std::string label = exw ? exwLabel : fobLabel;
  const std::string english = exw ? "EXW Value" : "FOB Value";
  if (StoredText(entry, kValueLabelEntry, present) != label ||
      StoredText(entry, kValueLabelEnglishEntry, present) != english) {
    WriteEntryRow(entry, kValueLabelEntry, label);
    WriteEntryRow(entry, kValueLabelEnglishEntry, english);
  }
}

}  // namespace vyr::datafile
