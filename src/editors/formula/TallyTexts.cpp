// Tally lines and textile size lines of packing descriptions.
#include "editors/formula/TallyTexts.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "common/text/NumberTexts.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Cuts packing lines into tokens that remember their places, and reads or rewrites the lines from
// those tokens. A tally line loses its label and multiplier first; its numbers can then be summed,
// or combined with a value in their old columns. For textile cartons the weight lists fill a
// TextileArrays and set SizeCount, which later decides how many trailing values of a carton line
// are counts. Loading the weights resets the whole structure, so it has to come before the counts
// are read.
struct TallyToken {
  std::string Text;
  std::size_t Start = 0;
  std::size_t End = 0;  // one past the last character
};

// The pieces of the text between blanks and separators, with their places.
std::vector<TallyToken> CutTallyTokens(const std::string& text, char separator) {
  std::vector<TallyToken> tokens;
  std::size_t i = 0;
  auto isCut = [separator](char c) { return c == ' ' || c == '\t' || c == separator; };
  while (i < text.size()) {
    while (i < text.size() && isCut(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !isCut(text[i])) ++i;
    // Trailing blanks leave start at the end of the text, so no empty token is added. Start and
    // End are offsets into the text passed in, so callers must apply them to that same string.
    if (i > start) tokens.push_back({text.substr(start, i - start), start, i});
  }
  return tokens;
}

bool IsMultiplierSign(const std::string& token) { return token == "x" || token == "X" || token == "*"; }

bool IsTallyNumber(const std::string& token) {
  double value = 0;
  return TryTextToFloat(token, value);
}

// Numbers that name rather than count: "0123", "-5", ".5", and "+1" where
// blanks separate the numbers.
bool IsNumberCode(const std::string& token, char separator) {
  if (token.size() < 2 || !IsTallyNumber(token)) return false;
  // "0.5" is a quantity, but "0123" and "00" are codes.
  if (token[0] == '0') return token[1] != '.';
  return token[0] == '-' || token[0] == '.' || (token[0] == '+' && separator == ' ');
}

int DecimalsOf(const std::string& number) {
  const std::size_t point = number.find('.');
  return point == std::string::npos ? 0 : static_cast<int>(number.size() - point - 1);
}

double ReadListValue(const std::string& piece) {
  const double value = TextToFloatOrDefault(piece, 0);
  // The counts are cast to int later, and casting a double above the int range is undefined, so
  // such a value becomes 0.
  return value > 2147483647.0 ? 0 : value;
}

// The text after the label of a weight line, or after the ":" behind it.
std::string TextAfterLabel(const std::string& line, std::size_t labelAt, std::size_t labelSize) {
  const std::size_t afterLabel = labelAt + labelSize;
  const std::size_t colon = line.find(':', afterLabel);
  return colon == std::string::npos ? line.substr(afterLabel) : line.substr(colon + 1);
}

}  // namespace

int ReadTallyMultiplier(const std::string& text, std::string& numbers, char separator) {
  const std::string trimmed = Trim(text);
  numbers.clear();
  for (const TallyToken& token : CutTallyTokens(trimmed, separator)) {
    const bool label = !IsTallyNumber(token.Text) && !IsMultiplierSign(token.Text);
    // In "N.W. 10 20 x 2" the label is passed over and the numbers' part starts at "10";
    // everything behind it is kept, later codes too.
    if (label || IsNumberCode(token.Text, separator)) continue;
    numbers = trimmed.substr(token.Start);
    break;
  }
  // The signs are tried in this order, not by position: "2 * 3 x 4" is cut at the "x", giving "2 *
  // 3" and 4.
  for (const char sign : {'x', 'X', '*'}) {
    for (std::size_t at = numbers.find(sign, 1); at != std::string::npos; at = numbers.find(sign, at + 1)) {
      const char before = numbers[at - 1];
      // An "x" inside a word, as in "10 box 3", is no multiplier.
      if (before != ' ' && !std::isdigit(static_cast<unsigned char>(before))) continue;
      const std::string after = TrimLeft(numbers.substr(at + 1));
      int multiplier = 0;
      // Nine digits at most keep the product within an int.
      for (std::size_t i = 0; i < after.size() && std::isdigit(static_cast<unsigned char>(after[i])) && i < 9;
           ++i)
        multiplier = multiplier * 10 + (after[i] - '0');
      numbers = Trim(numbers.substr(0, at));
      return std::max(multiplier, 1);
    }
  }
  return 1;
}

double SumTallyNumbers(const std::string& text, char separator, int& count) {
  count = 0;
  double sum = 0;
  for (const TallyToken& token : CutTallyTokens(Trim(text), separator)) {
    double value = 0;
    // Number codes are not filtered out here, unlike in ReadTallyMultiplier.
    if (!TryTextToFloat(token.Text, value)) continue;
    sum += value;
    ++count;
  }
  return sum;
}

std::string ApplyTallyArithmetic(char op, const std::string& label, const std::string& text, double value) {
  std::string result = label;
  const std::vector<TallyToken> tokens = CutTallyTokens(text, ' ');
  const int valueDecimals = DecimalsOf(FloatToPlainText(value));
  // Token 0 is the old label, which the new one replaces; a line without a label would lose its
  // first number.
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    const TallyToken& token = tokens[i];
    if (IsMultiplierSign(token.Text)) {
      result += " " + text.substr(token.Start);
      break;
    }
    const double b = TextToFloatOrDefault(token.Text, 0);
    // Pieces that read as 0 or less are left out of the result.
    if (b <= 0) continue;
    double combined = b;
    switch (op) {
      case '+': combined = value + b; break;
      case '-': combined = b - value; break;
      case '*': combined = value * b; break;
      // A division by 0 leaves the number as it was.
      case '/': combined = value != 0 ? b / value : b; break;
      default: break;
    }
    const std::string number = MoneyText(std::max(DecimalsOf(token.Text), valueDecimals), combined);
    // The size is compared first because the unsigned difference would wrap. The strict "<" keeps
    // a blank in front: a three-character number that ended at column 8 starts at 5 only if the
    // result is shorter than 5.
    if (number.size() <= token.End && result.size() < token.End - number.size())
      result.resize(token.End - number.size(), ' ');
    else
      result += ' ';
    result += number;
  }
  return result;
}

int ParseNumberList(TextileArrays& arrays, const std::string& text, int kind) {
  std::vector<double> values;
  for (const TallyToken& token : CutTallyTokens(text, ' ')) {
    if (static_cast<int>(values.size()) == TextileArrays::kMaxSizes) break;
    // An unreadable piece is stored as 0 and keeps its place, so the values behind it stay with
    // their sizes.
    values.push_back(ReadListValue(token.Text));
  }
  const int read = static_cast<int>(values.size());
  if (kind == 1 || kind == 2) {
    auto& weights = kind == 1 ? arrays.NetWeight : arrays.NetNetWeight;
    for (int i = 0; i < read; ++i) weights[static_cast<std::size_t>(i)] = values[static_cast<std::size_t>(i)];
    arrays.SizeCount = std::max(arrays.SizeCount, read);
    return read;
  }
  // Counts: the leading values of a longer line label the sizes. Without
  // weight lists every value counts.
  const int expected = arrays.SizeCount > 0 ? arrays.SizeCount : read;
  // With SizeCount 3, "36 38 40 2 3 4" gives six values; three are skipped and the counts are 2, 3
  // and 4.
  const int skip = std::max(0, read - expected);
  arrays.Counts.fill(0);
  for (int i = skip; i < read; ++i)
    arrays.Counts[static_cast<std::size_t>(i - skip)] = static_cast<int>(values[static_cast<std::size_t>(i)]);
  return arrays.SizeCount > 0 ? arrays.SizeCount : read;
}

int ReadSizeCounts(TextileArrays& arrays, const std::string& text) {
  arrays.Counts.fill(0);
  std::string numbers;
  // The multiplier must go first: left in, "2 3 4 x 5" with three sizes would be read as 4, 0 and
  // 5.
  const int multiplier = ReadTallyMultiplier(text, numbers, ' ');
  ParseNumberList(arrays, numbers, 3);
  return multiplier;
}

void LoadTextileCartonWeights(TextileArrays& arrays, const std::string& entryText, double difference) {
  arrays = TextileArrays{};
  std::size_t start = 0;
  while (start <= entryText.size()) {
    std::size_t end = entryText.find('\n', start);
    if (end == std::string::npos) end = entryText.size();
    const std::string line = Big5UpperCase(Trim(entryText.substr(start, end - start)));
    start = end + 1;
    if (const std::size_t at = line.find("N.N.W."); at != std::string::npos) {
      const int read = ParseNumberList(arrays, TextAfterLabel(line, at, 6), 2);
      if (difference != 0) {
        // A net-net weight of 1.5 with a difference of 0.2 gives a net weight of 1.7. Returning
        // afterwards keeps a later "N.W." line from overwriting it.
        for (int i = 0; i < read; ++i)
          arrays.NetWeight[static_cast<std::size_t>(i)] =
              arrays.NetNetWeight[static_cast<std::size_t>(i)] + difference;
        return;
      }
    } else if (line.rfind("N.W.", 0) == 0) {
      ParseNumberList(arrays, TextAfterLabel(line, 0, 4), 1);
    } else if (const std::size_t nw = line.find(" N.W."); nw != std::string::npos) {
      // The blank before the label is required, and nw + 1 steps over it.
      ParseNumberList(arrays, TextAfterLabel(line, nw + 1, 4), 1);
    }
  }
}

}  // namespace vyr
