// The text forms that carry one database export format between
// installations: "::TYPE::DB" for a header format (rows of JRWForm),
// "::TYPE::DBB" for an item format (JRWBody), its settings as keyword lines
// and its rows as column lines.
#pragma once

#include <string>
#include <vector>

#include "common/db/ExportDBaseFormats.h"
#include "platform/system/Clock.h"

namespace vyr {

// The lines of the text form of the loaded format of that code (settings
// from memory, rows from its table in SEQ order); now stamps the head.
std::vector<std::string> WriteFormatText(bool items, const std::string& code, TDateTime now);

// Reads a text form: the whole text is parsed first, then the code's rows
// are replaced in one transaction and its settings in memory (added when
// new). A row that fails the format editors' row checks (by the target kind
// read so far) is left out after the check's message. Returns the code read; empty after "匯入資料格式錯誤 !"
// for a form of the other family or without a code, when nothing changed. A row whose SEQ repeats an earlier
// one is left out after "這個序號的資料已經存在 !".
std::string ReadFormatText(bool items, const std::vector<std::string>& lines);

// The text before the first "," of rest (trimmed on both sides, or on the
// right only), rest becoming the text after it; empty with rest unchanged
// when no comma is left.
std::string TakeNextColumn(std::string& rest, bool trimBoth);

}  // namespace vyr
