/*
 * Collects check findings twice over: as display lines and as structured entries. The checker sets
 * Field, and for items CurrentItemNo, before it adds a finding, because the head line and the
 * stored entry are built from them. AddLateError goes through AddCheckLine and differs only in how
 * ErrorFound ends up.
 */
#include "edi/etrade/CheckMemo.h"

#include <cstdio>

#include "common/text/Wording.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

void CheckMemo::AddCheckLine(bool isError, const std::string& message, int lineNo, const std::string& value) {
  if (!lines_.empty() && lines_.back().rfind(LocalizeWording("產"_b5), 0) == 0) {
    lines_.push_back(std::string(52, '-'));
    lines_.emplace_back();
  }
  const bool bodyField = !Field.FNo.empty() && Field.FNo[0] == 'X';
  std::string number;
  if (Field.VYRNo > 0 && !bodyField) {
    char digits[8];
    // The remainder keeps the text within four digits and digits + 1 drops the first of them: 7
    // becomes "0007" and shows as ";007".
    std::snprintf(digits, sizeof digits, "%04d", Field.VYRNo % 10000);
    number = ";" + std::string(digits + 1);
  }
  std::string position;
  if (lineNo != -1)
    position = "第"_b5 + std::to_string(lineNo) + "行;"_b5;
  else if (!CurrentItemNo.empty() && bodyField)
    position = "第"_b5 + CurrentItemNo + "項;"_b5;
  const std::string trimmed = Trim(value);
  std::string shown = value;
  if (trimmed.empty())
    shown = "(空白)"_b5;
  else if (trimmed == "　"_b5)
    shown = "(中文空白)"_b5;
  lines_.push_back(LocalizeWording((isError ? "[錯誤]"_b5 : "[警告]"_b5) + " (" + Field.Mode + ";" +
                                   position + Field.FNo + number + ") ") +
                   Field.CName);
  lines_.push_back(LocalizeWording("       資料："_b5) + shown);
  std::size_t start = 0;
  for (;;) {
    // Big5Find is used because the second byte of a Big5 character can equal "|", which a plain
    // byte search would take for a separator.
    const std::size_t at = Big5Find(message, "||", start);
    lines_.push_back(LocalizeWording("       " + message.substr(start, at - start)));
    if (at == std::string::npos) break;
    start = at + 2;
  }
  findings_.push_back({isError, message, value, Field, CurrentItemNo});
  // Taken before the flags change, so the panel is shown once until ClearFlags starts a new check.
  const bool first = !ErrorFound && !WarningFound;
  (isError ? ErrorFound : WarningFound) = true;
  if (first && ShowPanel) ShowPanel();
}

void CheckMemo::AddLateError(LateErrors late, const std::string& message, const std::string& value) {
  const bool errorFound = ErrorFound;
  AddCheckLine(true, message, -1, value);
  // AddCheckLine has set the flag by now, so the value saved before it is put back.
  if (late == LateErrors::ListOnly) ErrorFound = errorFound;
}

}  // namespace vyr
