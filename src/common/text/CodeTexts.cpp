/*
 * Completes and formats tariff codes, and brings declaration numbers into their 14-character form
 * before they are shown or checked. FormatCCCCode takes its check digit from CCCCodeCheckDigit,
 * and DeclNoWithSlashes normalises first. CheckDeclNoCodes does not normalise, so its caller must
 * pass the 14-character form; it also depends on Global.IEType and today's date.
 */
#include "common/text/CodeTexts.h"

#include <cstdlib>

#include "common/Global.h"
#include "common/text/NumberTexts.h"
#include "common/text/TextOperations.h"
#include "platform/system/DateTime.h"

namespace vyr {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string DeleteBlanks(std::string_view text) { return RemoveAllOf(text, " "); }

}  // namespace

std::string CCCCodeCheckDigit(std::string_view code) {
  if (code.size() != 10 || !IsDigit(code[0])) return {};
  // Odd positions form a five-digit number, even positions are summed.
  long odd = 0;
  int evenSum = 0;
  // The loop ends at the first character that is not a digit, so only the digits before it count.
  for (std::size_t i = 0; i < code.size() && IsDigit(code[i]); ++i) {
    const int digit = code[i] - '0';
    if (i % 2 == 0)
      odd = odd * 10 + digit;
    else
      evenSum += digit;
  }
  // Twice that number, of which only the last five digits count.
  const long doubled = (2 * odd) % 100000;
  int doubledSum = 0;
  for (long rest = doubled; rest > 0; rest /= 10) doubledSum += static_cast<int>(rest % 10);
  // For 8708702000 the odd positions give 80720, doubled and cut to 61440 with digit sum 15; the
  // even positions also add up to 15. The total 30 leaves 0, and the outer modulo turns 10 into
  // the digit 0.
  return std::string(1, static_cast<char>('0' + (10 - (doubledSum + evenSum) % 10) % 10));
}

std::string FormatCCCCode(std::string_view code) {
  double number = 0;
  if (!TryTextToFloat(code, number) || code.find(' ') != std::string_view::npos) return std::string(code);
  std::string c(code);
  if (c.size() == 10) c += CCCCodeCheckDigit(c);
  if (c.size() > 10)
    return c.substr(0, 4) + "." + c.substr(4, 2) + "." + c.substr(6, 2) + "." + c.substr(8, 2) + "-" +
           c.substr(10, 1);
  std::string out = c.substr(0, 4);
  // Shorter codes are grouped in pairs after the first four digits: 87087020 becomes 8708.70.20.
  for (std::size_t pos = 4; pos < c.size(); pos += 2) out += "." + c.substr(pos, 2);
  return out;
}

std::string StripCodePunctuation(std::string_view code) {
  // Removed on character boundaries: a two-byte character keeps its trail
  // byte whatever that byte is.
  return RemoveAllOf(RemoveAllOf(DeleteBlanks(code), "."), "-");
}

std::string DeclNoFromEntryValue(std::string_view value) {
  std::string v(value);
  if (v.find("^_") != std::string::npos) {
    // An input mask: its pattern line goes, the first remaining line is the number.
    const std::size_t firstEnd = v.find("\r\n");
    std::string first = v.substr(0, firstEnd);
    std::string rest = firstEnd == std::string::npos ? "" : v.substr(firstEnd + 2);
    if (first.find("^_") != std::string::npos) {
      first = rest.substr(0, rest.find("\r\n"));
    }
    v = first;
  }
  v = DeleteBlanks(v);
  // The line end has to go before the length test, or a 12-character number would count as 14 and
  // miss its two blanks.
  if (v.ends_with("\r\n")) v.resize(v.size() - 2);
  if (v.size() == 12) v.insert(2, "  ");
  return v;
}

std::string NormalizeDeclNo(std::string_view declNo) {
  // Tested before blanks are deleted, so a number already in its full form keeps its blanks where
  // they are.
  if (declNo.size() == 14) return std::string(declNo);
  std::string bare = DeleteBlanks(declNo);
  if (bare.size() == 12) return bare.insert(2, "  ");
  if (bare.size() == 14) return bare;
  return std::string(declNo);
}

std::string DeclNoWithSlashes(std::string_view declNo) {
  const std::string d = NormalizeDeclNo(declNo);
  if (d.size() != 14) return d;
  // A blank second code keeps its place: "AA", two blanks and 9012345678 give "AA/
  // /90/123/45678".
  return d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4, 2) + "/" + d.substr(6, 3) + "/" +
         d.substr(9, 5);
}

int CheckDeclNoCodes(std::string_view declNo, const DeclNoCodeTables& tables) {
  if (declNo.size() != 14) return 2;
  for (char c : declNo) {
    if (!(c == ' ' || IsDigit(c) || (c >= 'A' && c <= 'Z'))) return 1;
  }
  const std::string office(declNo.substr(0, 2));
  if (!tables.IsCustomsOffice(office)) return 3;
  const std::string second(declNo.substr(2, 2));
  // The second code may be blank, a customs office or a declaration kind of the current work type.
  if (second != "  " && !tables.IsCustomsOffice(second) && !tables.IsDeclKind(Global.IEType, second))
    return 4;
  std::int64_t year = 0;
  if (!TryTextToInt(declNo.substr(4, 2), year)) return 5;
  // Two digits stand for a ROC year, the Gregorian year less 1911: 14 becomes 114, while 99 stays
  // 99.
  if (year < 80) year += 100;
  const int currentRocYear = DecodeDate(Today()).Year - 1911;
  if (std::llabs(year - currentRocYear) > 1) return 6;
  return 0;
}

}  // namespace vyr
