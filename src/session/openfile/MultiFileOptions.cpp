/*
 * Turns the lines of a conversion table into the settings by which a source is later cut into
 * groups. Each line is compared with the keywords by its upper-cased beginning, and the value is
 * whatever follows the keyword. Lines take effect in table order, so a repeated keyword overrides
 * the earlier one and the sense of a lead id depends on the type line read before it.
 */
#include "session/openfile/MultiFileOptions.h"

#include <cstdint>

#include "common/Global.h"
#include "common/text/CommentLines.h"
#include "common/text/NumberTexts.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

int OptionNumberOr(const std::string& text, int fallback) {
  std::int64_t value = 0;
  return TryTextToInt(Trim(text), value) ? static_cast<int>(value) : fallback;
}

// compare clips to the end of the text, so a text shorter than the head is merely unequal.
bool OptionStartsWith(const std::string& text, const std::string& head) {
  return text.compare(0, head.size(), head) == 0;
}

// "YES" or "NO" at the start of the value; anything else leaves the switch.
void ReadOptionSwitch(const std::string& value, bool& option) {
  const std::string upper = Big5UpperCase(value);
  if (OptionStartsWith(upper, "YES"))
    option = true;
  else if (OptionStartsWith(upper, "NO"))
    option = false;
}

// "position,length": each -1 when it is no number. A comma is below 0x40
// and never the second byte of a Big5 character.
void ReadPositionAndLength(const std::string& text, int& position, int& length) {
  // Callers make sure there is a comma. "3,8" gives position 3 and length 8.
  const std::size_t comma = text.find(',');
  position = OptionNumberOr(text.substr(0, comma), -1);
  length = OptionNumberOr(text.substr(comma + 1), -1);
}

}  // namespace

// The lines come by value, so dropping the comments leaves the caller's table as it was.
void ReadMultiFileOptions(std::vector<std::string> lines, MultiFileOptions& options) {
  StripCommentLines(lines);
  for (const std::string& line : lines) {
    const std::string upper = Big5UpperCase(line);
    // The keyword is looked for in the capitals, but the pointer goes into the line itself, so the
    // value keeps its case. A keyword with nothing after it gives a pointer to an empty text, not
    // nullptr, and still counts as found.
    auto valueAfter = [&](const char* keyword) -> const char* {
      return OptionStartsWith(upper, keyword) ? line.c_str() + std::char_traits<char>::length(keyword)
                                              : nullptr;
    };
    if (const char* value = valueAfter("::TYPE::")) {
      const std::string type = Big5UpperCase(Trim(value));
      // Any other type turns both modes off again.
      options.LineMode = type == "L";
      options.SheetMode = type == "CL";
    } else if (const char* value = valueAfter("::MUTIFILESTARTLINE::")) {
      options.StartLine = OptionNumberOr(value, options.StartLine);
    } else if (const char* value = valueAfter("::LEADID::")) {
      const std::string text = Big5UpperCase(Trim(value));
      // In type CL the value is a column number alone. Otherwise "3,8" is a key position and
      // length, and a value without a comma is the lead id itself. Each form clears or replaces
      // what would select another form.
      if (options.SheetMode) {
        options.KeyPosition = OptionNumberOr(text, -1);
        options.KeyLength = -1;
        options.LeadId.clear();
      } else if (text.find(',') != std::string::npos) {
        ReadPositionAndLength(text, options.KeyPosition, options.KeyLength);
        options.LeadId.clear();
      } else {
        options.LeadId = text;
      }
    } else if (const char* value = valueAfter("::SPLITID::")) {
      // "AB,3,8" gives the split id "AB" and a key of 8 bytes from position 3. "AB,3" gives only
      // the split id, since the key part needs a comma of its own. Leading blanks stay, because
      // the split id is compared with the very start of a source line.
      const std::string text = TrimRight(value);
      const std::size_t comma = text.find(',');
      if (comma != std::string::npos) {
        const std::string keyPart = Trim(text.substr(comma + 1));
        if (keyPart.find(',') != std::string::npos)
          ReadPositionAndLength(keyPart, options.KeyPosition, options.KeyLength);
      }
      options.SplitId = TrimRight(text.substr(0, comma));
    } else if (const char* value = valueAfter("::READBYVYR::")) {
      ReadOptionSwitch(value, Global.ReadByOwnReaders);
    } else if (const char* value = valueAfter("::SKIPSAMEFILE::")) {
      ReadOptionSwitch(value, options.SkipSameFile);
    } else if (const char* value = valueAfter("::LEADIDINCLUDESPACE::")) {
      ReadOptionSwitch(value, options.LeadIdIncludesSpace);
    } else if (const char* value = valueAfter("::OVERWRITEDBDFILE::")) {
      ReadOptionSwitch(value, options.OverwriteDataFiles);
    } else if (const char* value = valueAfter("::SHEET::")) {
      // Taken untrimmed, with any blanks after the keyword.
      options.Sheet = value;
    } else {
      // Unlike the keywords above, these marks may stand after leading blanks.
      const std::string trimmed = Trim(upper);
      if (OptionStartsWith(trimmed, "<FNAME>") || OptionStartsWith(trimmed, "[FN]"))
        options.NameFromSourceFile = true;
    }
  }
}

}  // namespace vyr
