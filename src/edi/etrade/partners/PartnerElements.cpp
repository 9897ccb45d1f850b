/*
 * Turns the header entries of a work folder into lines of XML for several partner families and
 * saves them as UTF-8. PartnerDocument::Element hands the family, entry and format code to
 * PartnerElementValue, which reads the header and runs the matching row of a conversion table;
 * Write then escapes the result and appends one element. The family decides which codes count, how
 * far lines are indented and whether an empty value gives an empty element or none. Text stays in
 * Big5 until the finished lines are saved, so work on values must respect two-byte characters.
 */
#include "edi/etrade/partners/PartnerElements.h"

#include <cstdio>
#include <stdexcept>

#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/Dates.h"
#include "common/files/XmlText.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "edi/etrade/SendLog.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

// Opens the table once only to fail early with a readable reason; just the folder is kept for
// later reads. The body must use workFolder_, because the parameter has already been moved from.
WorkFolderHeader::WorkFolderHeader(std::string workFolder) : workFolder_(std::move(workFolder)) {
  try {
    Table entry("Entry", workFolder_);
    entry.SetOpenMode(OpenMode::ReadOnly);
    entry.Open();
  } catch (const DbError& error) {
    throw std::runtime_error("無法開啟 Entry 資料表 : "_b5 + error.what());
  }
}

// Nothing is cached here: each call sets up a new context holding only the work folder and reads
// the entry again.
std::string WorkFolderHeader::Value(int entry) const {
  SendContext context;
  context.WorkFolder = workFolder_;
  return ReadHeaderValue(context, entry);
}

std::vector<std::string> WorkFolderHeader::Lines(int entry) const {
  std::vector<std::string> lines;
  ReadEntryLinesIn(workFolder_, entry, lines, true);
  return lines;
}

namespace {

bool IsSoapFamily(PartnerFamily family) {
  return family == PartnerFamily::HalvarTurnOver || family == PartnerFamily::HalvarEdi ||
         family == PartnerFamily::HalvarPolicy;
}

// The families that write an empty value as the empty element; the others
// leave the element out.
bool WritesEmptyElements(PartnerFamily family) {
  // HalvarPolicy is missing here although it is a SOAP family, so its empty values give no
  // element. This list and IsSoapFamily must be kept apart.
  return family == PartnerFamily::Sovett || family == PartnerFamily::HalvarTurnOver ||
         family == PartnerFamily::HalvarEdi;
}

std::string PartnerDateText(TDateTime date, bool dashed) {
  const DateParts parts = DecodeDate(date);
  char text[16];
  std::snprintf(text, sizeof text, dashed ? "%04d-%02d-%02d" : "%04d%02d%02d", parts.Year, parts.Month,
                parts.Day);
  return text;
}

std::string PartnerTimeText(TDateTime time) {
  const TimeParts parts = DecodeTime(time);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", parts.Hour, parts.Minute, parts.Second);
  return text;
}

// The separator goes before every line but the first. Empty lines are kept, so A, an empty line
// and B joined by a space give two spaces between A and B.
std::string JoinPartnerLines(const std::vector<std::string>& lines, const std::string& separator) {
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? separator : "") + lines[i];
  return joined;
}

// How a family treats a value its conversion cannot read: the Sovett family
// leaves it out, the others keep the header text.
enum class Unread { Empty, Unchanged };

// Returns the bare number when it is above zero, dropping the text around it. With rate set, a
// value marked % or above 1 is taken as a percentage: "5%" and "5" both give 0.05, and "0.05"
// stays. A plain "1" is not above 1 and stays 1, while "1%" gives 0.01.
std::string PartnerNumber(const std::string& value, Unread unread, bool rate) {
  std::string prefix, suffix;
  double number = 0;
  SplitNumberText(value, prefix, number, suffix);
  if (number > 0) {
    if (rate && (suffix == "%" || number > 1)) number /= 100;
    return GeneralFloatText(number);
  }
  // A plain zero is a count of none, which the loading order states.
  if (unread == Unread::Empty) return !rate && value == "0" ? value : std::string();
  // The families that keep unread text get it back whole, so "0" and "0.00" both stay as written.
  // Sovett keeps only an exact "0" that is not a rate and turns "0.00" into an empty value.
  return value;
}

// Only Sovett dates from the header get dashes: 5 March 2024 is 2024-03-05 there and 20240305
// elsewhere. For an unreadable date Sovett returns nothing, while Mirtan and HalvarApplication
// keep the text.
std::string PartnerDate(const std::string& value, PartnerFamily family) {
  TDateTime date = 0;
  if (ParseDateText(value, date)) return PartnerDateText(date, family == PartnerFamily::Sovett);
  if (family == PartnerFamily::Sovett) return {};
  if (family == PartnerFamily::Mirtan || family == PartnerFamily::HalvarApplication) return value;
  // The turnover and EDI requests get a second, wider attempt. If that fails too, the value is
  // empty and not the unread text, unlike their numbers.
  date = ParseDateAnyPattern(value);
  return date > 0 ? PartnerDateText(date, false) : std::string();
}

// The codes of one family as the rows of a table: the code, the families
// that know it, and the conversion.
struct FormatCode {
  const char* Code;
  // A family that does not know a code gets no error: the lookup passes the row over and the
  // header text goes out unconverted.
  bool (*Knows)(PartnerFamily);
  std::string (*Convert)(PartnerFamily, const std::string& value, int entry, const PartnerHeader&,
                         const std::string& fileName);
};

bool OnlySovett(PartnerFamily family) { return family == PartnerFamily::Sovett; }
bool NotSovett(PartnerFamily family) { return family != PartnerFamily::Sovett; }
// Despite its name this also decides who knows B, the joined lines of an entry.
bool DatedFamilies(PartnerFamily family) {
  return family != PartnerFamily::Sovett && family != PartnerFamily::HalvarPolicy;
}
bool EveryFamily(PartnerFamily) { return true; }
bool NilFamilies(PartnerFamily family) {
  return family == PartnerFamily::HalvarApplication || family == PartnerFamily::HalvarTurnOver ||
         family == PartnerFamily::HalvarEdi;
}
bool OnlyTurnOver(PartnerFamily family) { return family == PartnerFamily::HalvarTurnOver; }
bool LineFamilies(PartnerFamily family) {
  return family == PartnerFamily::HalvarTurnOver || family == PartnerFamily::HalvarEdi;
}

Unread UnreadOf(PartnerFamily family) {
  return family == PartnerFamily::Sovett ? Unread::Empty : Unread::Unchanged;
}

// Codes are matched exactly, letter case included: "All" and "ALL" are two different rows. Each
// code stands once, so the order of the rows does not matter. The lambdas must capture nothing, or
// they would not convert to the plain function pointers of FormatCode.
const FormatCode kPartnerFormatCodes[] = {
    {"GD", OnlySovett,
     [](PartnerFamily, const std::string&, int, const PartnerHeader&, const std::string&) {
       return PartnerDateText(Today(), true);
     }},
    {"GT", OnlySovett,
     [](PartnerFamily, const std::string&, int, const PartnerHeader&, const std::string&) {
       return PartnerTimeText(Now());
     }},
    {"Date", DatedFamilies,
     [](PartnerFamily family, const std::string&, int, const PartnerHeader&, const std::string&) {
       return PartnerDateText(Today(), family == PartnerFamily::Mirtan);
     }},
    {"Time", DatedFamilies,
     [](PartnerFamily, const std::string&, int, const PartnerHeader&, const std::string&) {
       return PartnerTimeText(Now());
     }},
    {"D", [](PartnerFamily family) { return family != PartnerFamily::HalvarPolicy; },
     [](PartnerFamily family, const std::string& value, int, const PartnerHeader&, const std::string&) {
       return value.empty() ? value : PartnerDate(value, family);
     }},
    {"N", EveryFamily,
     [](PartnerFamily family, const std::string& value, int, const PartnerHeader&, const std::string&) {
       return value.empty() ? value : PartnerNumber(value, UnreadOf(family), false);
     }},
    {"%", [](PartnerFamily family) { return family != PartnerFamily::HalvarPolicy; },
     [](PartnerFamily family, const std::string& value, int, const PartnerHeader&, const std::string&) {
       return value.empty() ? value : PartnerNumber(value, UnreadOf(family), true);
     }},
    {"U", OnlySovett,
     [](PartnerFamily, const std::string& value, int, const PartnerHeader&, const std::string&) {
       std::string prefix, suffix;
       double number = 0;
       SplitNumberText(value, prefix, number, suffix);
       // Gives the text after the number, so N and U on the same entry send a quantity and its
       // unit separately.
       return suffix;
     }},
    {"1st", OnlySovett,
     [](PartnerFamily, const std::string&, int entry, const PartnerHeader& header, const std::string&) {
       const std::vector<std::string> lines = header.Lines(entry);
       return lines.empty() ? std::string() : lines.front();
     }},
    {"2-n", OnlySovett,
     [](PartnerFamily, const std::string&, int entry, const PartnerHeader& header, const std::string&) {
       std::vector<std::string> lines = header.Lines(entry);
       // Erasing from an empty vector is undefined, hence the test. Together with "1st" this
       // covers each line once: of three lines, that code sends the first and this one the other
       // two.
       if (!lines.empty()) lines.erase(lines.begin());
       return JoinPartnerLines(lines, "\r\n");
     }},
    {"All", OnlySovett,
     [](PartnerFamily, const std::string&, int entry, const PartnerHeader& header, const std::string&) {
       return JoinPartnerLines(header.Lines(entry), "\r\n");
     }},
    // The marks lose their tildes, the continuation marks of the printed
    // form; the descriptions ("All") keep theirs.
    {"ALL", OnlySovett,
     [](PartnerFamily, const std::string&, int entry, const PartnerHeader& header, const std::string&) {
       // In Big5 the byte of "~" can also be the second byte of a character, so a plain byte
       // replacement could break Chinese text.
       return Big5ReplaceAll(JoinPartnerLines(header.Lines(entry), "\r\n"), "~", "");
     }},
    {"B", DatedFamilies,
     [](PartnerFamily, const std::string&, int entry, const PartnerHeader& header, const std::string&) {
       return JoinPartnerLines(header.Lines(entry), "\r\n");
     }},
    {"B10", OnlyTurnOver,
     [](PartnerFamily, const std::string&, int entry, const PartnerHeader& header, const std::string&) {
       return JoinPartnerLines(header.Lines(entry), "\x1E\x1E\x1E");
     }},
    {"Line", LineFamilies,
     [](PartnerFamily, const std::string&, int entry, const PartnerHeader& header, const std::string&) {
       return JoinPartnerLines(header.Lines(entry), " ");
     }},
    {"nil", NilFamilies,
     [](PartnerFamily, const std::string& value, int, const PartnerHeader&, const std::string&) {
       return Big5UpperCase(value) == "NIL" ? std::string() : value;
     }},
    {"HVANo", NilFamilies,
     [](PartnerFamily family, const std::string& value, int, const PartnerHeader&, const std::string&) {
       // An empty number must stay empty; with a prefix it would look like a real application
       // number.
       if (value.empty()) return value;
       if (family == PartnerFamily::HalvarTurnOver) return "SD" + value;
       return (family == PartnerFamily::HalvarEdi ? "HV" : "TI") + value;
     }},
    {"PDF", OnlySovett,
     [](PartnerFamily, const std::string&, int, const PartnerHeader&, const std::string& fileName) {
       return RemoveFileExt(NameOfPath(fileName)) + ".PDF";
     }},
};

// The turnover request's line marks (three 0x1E, never a trail byte) pass
// the escaping; its file turns them into "▲".
std::string EscapePartnerValue(const std::string& value) {
  static const std::string mark = "\x1E\x1E\x1E";
  std::string escaped;
  // Cuts the value at each mark, escapes the pieces and puts the marks back untouched. A, mark,
  // B&C becomes A, mark, B&amp;C. The loop ends after the piece that has no mark behind it, which
  // is empty when the value ends with a mark.
  for (std::size_t start = 0;;) {
    const std::size_t at = value.find(mark, start);
    escaped += EscapeXmlText(value.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    escaped += mark;
    start = at + mark.size();
  }
  return escaped;
}

}  // namespace

// The order of the steps matters: fixed $ texts first, then the header value, then the table.
// Sovett does not know the $ form, so such a code finds no row there and falls through to the
// header text.
std::string PartnerElementValue(PartnerFamily family, const std::string& code, int entry,
                                const PartnerHeader& header, const std::string& fileName) {
  if (!code.empty() && code[0] == '$' && NotSovett(family)) return code.substr(1);
  const std::string value = entry > 0 ? header.Value(entry) : std::string();
  // A loading-order entry left empty is an empty element whatever its code.
  if (family == PartnerFamily::Sovett && entry > 0 && value.empty()) return value;
  for (const FormatCode& format : kPartnerFormatCodes)
    if (code == format.Code && format.Knows(family))
      return format.Convert(family, value, entry, header, fileName);
  // Code A and any code the family does not know end here with the header text unchanged.
  return value;
}

std::string PartnerDocument::Indent(int level) const {
  // SOAP lines sit deeper to leave room for the envelope: level 1 is 3 * (1 + 3) = 12 spaces there
  // and 4 in the other families.
  return std::string(static_cast<std::size_t>(IsSoapFamily(family_) ? 3 * (level + 3) : 4 * level), ' ');
}

// Only the value is escaped, so the tag must already be a valid XML name. Emptiness is judged
// after conversion: a NIL emptied by its code counts as empty.
void PartnerDocument::Write(int level, const std::string& tag, const std::string& value, bool emptyElement) {
  if (value.empty()) {
    if (emptyElement) lines_.push_back(Indent(level) + "<" + tag + "/>");
    return;
  }
  lines_.push_back(Indent(level) + "<" + tag + ">" + EscapePartnerValue(value) + "</" + tag + ">");
}

void PartnerDocument::Element(int level, const std::string& tag, int entry, const std::string& code) {
  Write(level, tag, PartnerElementValue(family_, code, entry, header_, fileName_),
        WritesEmptyElements(family_));
}

void PartnerDocument::Fixed(int level, const std::string& tag, const std::string& value) {
  Write(level, tag, value, WritesEmptyElements(family_));
}

// Writes the element even when the value is empty, whatever the family does elsewhere.
void PartnerDocument::FixedLine(int level, const std::string& tag, const std::string& value) {
  Write(level, tag, value, true);
}

// Nothing here checks that groups are balanced; the caller must close each tag at the level it was
// opened.
void PartnerDocument::Open(int level, const std::string& tag) {
  lines_.push_back(Indent(level) + "<" + tag + ">");
}

void PartnerDocument::Close(int level, const std::string& tag) {
  lines_.push_back(Indent(level) + "</" + tag + ">");
}

// Each line, the last included, ends in CR LF. Conversion comes after escaping and joining, which
// work on the Big5 text.
std::string PartnerDocumentBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += Big5ToUtf8(line) + "\r\n";
  return bytes;
}

void SavePartnerDocument(const std::vector<std::string>& lines, const std::string& path) {
  // The bytes are complete before the write starts. The writer reports failure in its result,
  // which is turned into an exception here so that callers cannot miss it.
  const AtomicWriteResult result = WriteFileAtomically(path, PartnerDocumentBytes(lines));
  if (!result.Ok) throw std::runtime_error("無法寫入 ["_b5 + path + "] 檔案 : "_b5 + result.Error);
}

}  // namespace vyr
