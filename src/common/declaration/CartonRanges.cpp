/*
 * Reads a carton-number text into first and last number, prefix, suffix and a count. A text with a
 * comma or period is a list: its pieces go back through the same parser and only their counts are
 * kept. Other text is split at its first one or two dashes into parts of prefix, number and
 * suffix, and the notation can change how a one-dash text is read. The numbers are then cut to
 * integers, put in ascending order and counted.
 */
#include "common/declaration/CartonRanges.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/datafile/MasterFormCodes.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

struct CartonPart {
  std::string Prefix;
  double Number = 0;
  std::string Suffix;
};

CartonPart SplitCarton(std::string_view text) {
  CartonPart part;
  SplitNumberTextEx(Trim(text), part.Prefix, part.Number, part.Suffix, false, false, true);
  return part;
}

// Two cartons of one number told apart by their suffixes ("12A-12C"): the
// numbers in the suffixes give the range when the first is the smaller.
void RangeFromSuffixes(double& a, double& b, const std::string& suffix1, const std::string& suffix2,
                       bool useFieldDozen) {
  // Acts only on equal, non-zero numbers with different suffixes, so a range already found from
  // the main numbers is left alone.
  if (a != b || a == 0 || suffix1 == suffix2) return;
  std::string prefix;
  std::string rest;
  double n1 = 0;
  double n2 = 0;
  if (useFieldDozen) {
    SplitNumberText(suffix1, prefix, n1, rest, false, true);
    SplitNumberText(suffix2, prefix, n2, rest, false, true);
  } else {
    SplitNumberTextEx(suffix1, prefix, n1, rest, false, false, true);
    SplitNumberTextEx(suffix2, prefix, n2, rest, false, false, true);
  }
  if (n1 < n2) {
    a = n1;
    b = n2;
  }
}

std::vector<std::string> SplitRangeAt(const std::string& text, std::string_view separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = Big5Find(text, separator, start);
    if (at == std::string::npos) break;
    pieces.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

int Truncated(double x) {
  // The limit keeps the cast within the range of int; a larger or non-finite number becomes 0,
  // which the count treats as no number.
  if (!std::isfinite(x) || std::fabs(x) > 2e9) return 0;
  return static_cast<int>(std::trunc(x));
}

}  // namespace

int ParseCartonRangeIn(int notation, const std::string& text, int& first, int& last, std::string& prefix,
                       std::string& suffix) {
  // A comma outranks a period: "1.2,5-7" splits into "1.2" and "5-7", the first is split again at
  // its period, and the count is 2 + 3 = 5.
  const bool hasComma = Big5Find(text, ",") != std::string::npos;
  if (hasComma || Big5Find(text, ".") != std::string::npos) {
    int sum = 0;
    for (const std::string& piece : SplitRangeAt(text, hasComma ? "," : ".")) {
      int pieceFirst = 0;
      int pieceLast = 0;
      std::string piecePrefix;
      std::string pieceSuffix;
      sum += ParseCartonRangeIn(notation, piece, pieceFirst, pieceLast, piecePrefix, pieceSuffix);
    }
    first = 1;
    last = sum;
    prefix.clear();
    suffix.clear();
    return sum;
  }

  const std::string trimmed = Trim(text);
  const std::size_t dash = Big5Find(trimmed, "-");
  double a = 0;
  double b = 0;
  if (dash == std::string::npos) {
    const CartonPart part = SplitCarton(trimmed);
    prefix = part.Prefix;
    suffix = part.Suffix;
    a = b = part.Number;
  } else {
    const std::size_t secondDash = Big5Find(trimmed, "-", dash + 1);
    CartonPart low;
    CartonPart high;
    if (secondDash == std::string::npos) {
      low = SplitCarton(trimmed.substr(0, dash));
      high = SplitCarton(trimmed.substr(dash + 1));
      prefix = low.Prefix;
      suffix = low.Suffix;
      a = low.Number;
      b = high.Number;
      if (notation == 1) {
        RangeFromSuffixes(a, b, low.Suffix, high.Suffix, true);
      } else if (notation == 2 && (low.Prefix != high.Prefix || low.Suffix != high.Suffix) &&
                 (!low.Prefix.empty() || !low.Suffix.empty())) {
        // "AA1-3" keeps "AA1-" as prefix and 3 as the one number; a right side that is no integer
        // gives carton 1. A plain "1-3" does not get here and stays a range.
        prefix = Trim(trimmed.substr(0, dash + 1));
        std::int64_t number = 0;
        a = b = TryTextToInt(Trim(trimmed.substr(dash + 1)), number) ? static_cast<double>(number) : 1;
      }
    } else {
      // With two dashes the text before the first is the prefix as it stands, and a prefix found
      // in the low part is dropped.
      prefix = trimmed.substr(0, dash);
      low = SplitCarton(trimmed.substr(dash + 1, secondDash - dash - 1));
      high = SplitCarton(trimmed.substr(secondDash + 1));
      suffix = low.Suffix;
      a = low.Number;
      b = high.Number;
    }
    RangeFromSuffixes(a, b, low.Suffix, high.Suffix, false);
  }

  first = Truncated(a);
  last = Truncated(b);
  if (last < first) std::swap(first, last);
  if (first == 0 && last == 0) return 0;
  // A zero on one side leaves a single carton, so first 0 and last 5 count 1, while 5 to 7 count
  // 3.
  if (first != 0 && last != 0 && first != last) return last - first + 1;
  return 1;
}

int ParseCartonRange(const std::string& text, int& first, int& last, std::string& prefix,
                     std::string& suffix) {
  return ParseCartonRangeIn(GetFieldDefNo("FI41").FieldNo % 10, text, first, last, prefix, suffix);
}

}  // namespace vyr
