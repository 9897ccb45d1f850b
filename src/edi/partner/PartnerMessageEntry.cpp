/*
 * Holds the input rules the partner data forms share: finding an empty required column,
 * normalizing coded and date input, and wording the messages.
 */
#include "edi/partner/PartnerMessageEntry.h"

#include <algorithm>

#include "common/dates/Dates.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbValue.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

std::string RequiredFieldMessage(const std::string& caption) {
  return "[" + caption + "]" + " 欄位必須輸入資料。"_b5;
}

int FirstEmptyColumn(DataSet& rows, const std::vector<EntryColumn>& columns,
                     const std::function<bool(const std::string& field)>& skip) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (skip && skip(columns[i].Field)) continue;
    Field* field = rows.FindField(columns[i].Field);
    // A column the row set lacks is passed over as if filled; only a Null field stops the search.
    if (field && field->IsNull()) return static_cast<int>(i);
  }
  return -1;
}

std::string KeepChoice(const std::string& typed, const std::vector<std::string>& choices) {
  // Only the typed text is upper-cased, so a choice must be in capitals to be matched.
  const std::string upper = AsciiUpper(typed);
  return std::find(choices.begin(), choices.end(), upper) != choices.end() ? upper : std::string{};
}

bool ReadEntryDate(const std::string& text, TDateTime& date) {
  TDateTime read = 0;
  // On failure date keeps the value the caller gave it.
  if (!ParseDateText(text, read, false)) return false;
  if (read > EncodeDate(3000, 1, 1)) read -= EncodeDate(1911, 1, 1);
  date = read;
  return true;
}

std::string DeleteRowQuestion() { return "確定要刪除請按 [是]，\r\n若不要刪除請按 [否]。"_b5; }

}  // namespace vyr
