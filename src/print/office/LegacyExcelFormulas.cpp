/*
 * Turns the stored tokens of a BIFF formula into the text a user would type, without calculating
 * anything. The tokens come in postfix order, so FormulaText walks the bytes once and keeps a
 * stack of finished texts: an operand pushes its text, an operator or a function takes its
 * operands off and pushes the joined text. The helpers before it write references, numbers, errors
 * and sheet names, and the caller's BiffFormulaPlace supplies the formula's own cell and the sheet
 * names. A formula is written whole or not at all, and BiffFormulaText hands a refusal on as an
 * empty string.
 */
#include "print/office/LegacyExcelFormulas.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

// A worksheet function of the file format: its number, its name and, for
// one written with a fixed count of arguments, that count (-1: the count
// comes with the call).
struct BiffFunction {
  // Compared with the low 15 bits of the function number in a call token.
  unsigned Index;
  const char* Name;
  // Read only for the token that carries no count; a call that brings its own count uses that one,
  // even where a fixed count stands here.
  int Arguments;
};

// A number with no entry makes the whole formula refused, so a gap costs the formula text but
// never gives a wrong name.
constexpr BiffFunction kBiffFunctions[] = {
    {0, "COUNT", -1},
    {1, "IF", -1},
    {2, "ISNA", 1},
    {3, "ISERROR", 1},
    {4, "SUM", -1},
    {5, "AVERAGE", -1},
    {6, "MIN", -1},
    {7, "MAX", -1},
    {8, "ROW", -1},
    {9, "COLUMN", -1},
    {10, "NA", 0},
    {11, "NPV", -1},
    {12, "STDEV", -1},
    {13, "DOLLAR", -1},
    {14, "FIXED", -1},
    {15, "SIN", 1},
    {16, "COS", 1},
    {17, "TAN", 1},
    {18, "ATAN", 1},
    {19, "PI", 0},
    {20, "SQRT", 1},
    {21, "EXP", 1},
    {22, "LN", 1},
    {23, "LOG10", 1},
    {24, "ABS", 1},
    {25, "INT", 1},
    {26, "SIGN", 1},
    {27, "ROUND", 2},
    {28, "LOOKUP", -1},
    {29, "INDEX", -1},
    {30, "REPT", 2},
    {31, "MID", 3},
    {32, "LEN", 1},
    {33, "VALUE", 1},
    {34, "TRUE", 0},
    {35, "FALSE", 0},
    {36, "AND", -1},
    {37, "OR", -1},
    {38, "NOT", 1},
    {39, "MOD", 2},
    {40, "DCOUNT", 3},
    {41, "DSUM", 3},
    {42, "DAVERAGE", 3},
    {43, "DMIN", 3},
    {44, "DMAX", 3},
    {45, "DSTDEV", 3},
    {46, "VAR", -1},
    {47, "DVAR", 3},
    {48, "TEXT", 2},
    {49, "LINEST", -1},
    {50, "TREND", -1},
    {51, "LOGEST", -1},
    {52, "GROWTH", -1},
    {56, "PV", -1},
    {57, "FV", -1},
    {58, "NPER", -1},
    {59, "PMT", -1},
    {60, "RATE", -1},
    {61, "MIRR", 3},
    {62, "IRR", -1},
    {63, "RAND", 0},
    {64, "MATCH", -1},
    {65, "DATE", 3},
    {66, "TIME", 3},
    {67, "DAY", 1},
    {68, "MONTH", 1},
    {69, "YEAR", 1},
    {70, "WEEKDAY", -1},
    {71, "HOUR", 1},
    {72, "MINUTE", 1},
    {73, "SECOND", 1},
    {74, "NOW", 0},
    {75, "AREAS", 1},
    {76, "ROWS", 1},
    {77, "COLUMNS", 1},
    {78, "OFFSET", -1},
    {82, "SEARCH", -1},
    {83, "TRANSPOSE", 1},
    {86, "TYPE", 1},
    {97, "ATAN2", 2},
    {98, "ASIN", 1},
    {99, "ACOS", 1},
    {100, "CHOOSE", -1},
    {101, "HLOOKUP", -1},
    {102, "VLOOKUP", -1},
    {105, "ISREF", 1},
    {109, "LOG", -1},
    {111, "CHAR", 1},
    {112, "LOWER", 1},
    {113, "UPPER", 1},
    {114, "PROPER", 1},
    {115, "LEFT", -1},
    {116, "RIGHT", -1},
    {117, "EXACT", 2},
    {118, "TRIM", 1},
    {119, "REPLACE", 4},
    {120, "SUBSTITUTE", -1},
    {121, "CODE", 1},
    {124, "FIND", -1},
    {125, "CELL", -1},
    {126, "ISERR", 1},
    {127, "ISTEXT", 1},
    {128, "ISNUMBER", 1},
    {129, "ISBLANK", 1},
    {130, "T", 1},
    {131, "N", 1},
    {140, "DATEVALUE", 1},
    {141, "TIMEVALUE", 1},
    {142, "SLN", 3},
    {143, "SYD", 4},
    {144, "DDB", -1},
    {148, "INDIRECT", -1},
    {162, "CLEAN", 1},
    {163, "MDETERM", 1},
    {164, "MINVERSE", 1},
    {165, "MMULT", 2},
    {167, "IPMT", -1},
    {168, "PPMT", -1},
    {169, "COUNTA", -1},
    {183, "PRODUCT", -1},
    {184, "FACT", 1},
    {189, "DPRODUCT", 3},
    {190, "ISNONTEXT", 1},
    {193, "STDEVP", -1},
    {194, "VARP", -1},
    {195, "DSTDEVP", 3},
    {196, "DVARP", 3},
    {197, "TRUNC", -1},
    {198, "ISLOGICAL", 1},
    {199, "DCOUNTA", 3},
    {204, "USDOLLAR", -1},
    {205, "FINDB", -1},
    {206, "SEARCHB", -1},
    {207, "REPLACEB", 4},
    {208, "LEFTB", -1},
    {209, "RIGHTB", -1},
    {210, "MIDB", 3},
    {211, "LENB", 1},
    {212, "ROUNDUP", 2},
    {213, "ROUNDDOWN", 2},
    {214, "ASC", 1},
    {215, "DBCS", 1},
    {216, "RANK", -1},
    {219, "ADDRESS", -1},
    {220, "DAYS360", -1},
    {221, "TODAY", 0},
    {222, "VDB", -1},
    {227, "MEDIAN", -1},
    {228, "SUMPRODUCT", -1},
    {229, "SINH", 1},
    {230, "COSH", 1},
    {231, "TANH", 1},
    {232, "ASINH", 1},
    {233, "ACOSH", 1},
    {234, "ATANH", 1},
    {235, "DGET", 3},
    {244, "INFO", 1},
    {247, "DB", -1},
    {252, "FREQUENCY", 2},
    {261, "ERROR.TYPE", 1},
    {269, "AVEDEV", -1},
    {270, "BETADIST", -1},
    {271, "GAMMALN", 1},
    {272, "BETAINV", -1},
    {273, "BINOMDIST", 4},
    {274, "CHIDIST", 2},
    {275, "CHIINV", 2},
    {276, "COMBIN", 2},
    {277, "CONFIDENCE", 3},
    {278, "CRITBINOM", 3},
    {279, "EVEN", 1},
    {280, "EXPONDIST", 3},
    {281, "FDIST", 3},
    {282, "FINV", 3},
    {283, "FISHER", 1},
    {284, "FISHERINV", 1},
    {285, "FLOOR", 2},
    {286, "GAMMADIST", 4},
    {287, "GAMMAINV", 3},
    {288, "CEILING", 2},
    {289, "HYPGEOMDIST", 4},
    {290, "LOGNORMDIST", 3},
    {291, "LOGINV", 3},
    {292, "NEGBINOMDIST", 3},
    {293, "NORMDIST", 4},
    {294, "NORMSDIST", 1},
    {295, "NORMINV", 3},
    {296, "NORMSINV", 1},
    {297, "STANDARDIZE", 3},
    {298, "ODD", 1},
    {299, "PERMUT", 2},
    {300, "POISSON", 3},
    {301, "TDIST", 3},
    {302, "WEIBULL", 4},
    {303, "SUMXMY2", 2},
    {304, "SUMX2MY2", 2},
    {305, "SUMX2PY2", 2},
    {306, "CHITEST", 2},
    {307, "CORREL", 2},
    {308, "COVAR", 2},
    {309, "FORECAST", 3},
    {310, "FTEST", 2},
    {311, "INTERCEPT", 2},
    {312, "PEARSON", 2},
    {313, "RSQ", 2},
    {314, "STEYX", 2},
    {315, "SLOPE", 2},
    {316, "TTEST", 4},
    {317, "PROB", -1},
    {318, "DEVSQ", -1},
    {319, "GEOMEAN", -1},
    {320, "HARMEAN", -1},
    {321, "SUMSQ", -1},
    {322, "KURT", -1},
    {323, "SKEW", -1},
    {324, "ZTEST", -1},
    {325, "LARGE", 2},
    {326, "SMALL", 2},
    {327, "QUARTILE", 2},
    {328, "PERCENTILE", 2},
    {329, "PERCENTRANK", -1},
    {330, "MODE", -1},
    {331, "TRIMMEAN", 2},
    {332, "TINV", 2},
    {336, "CONCATENATE", -1},
    {337, "POWER", 2},
    {342, "RADIANS", 1},
    {343, "DEGREES", 1},
    {344, "SUBTOTAL", -1},
    {345, "SUMIF", -1},
    {346, "COUNTIF", 2},
    {347, "COUNTBLANK", 1},
    {350, "ISPMT", 4},
    {351, "DATEDIF", 3},
    {352, "DATESTRING", 1},
    {353, "NUMBERSTRING", 2},
    {354, "ROMAN", -1},
    {358, "GETPIVOTDATA", -1},
    {359, "HYPERLINK", -1},
    {360, "PHONETIC", 1},
    {361, "AVERAGEA", -1},
    {362, "MAXA", -1},
    {363, "MINA", -1},
    {364, "STDEVPA", -1},
    {365, "VARPA", -1},
    {366, "STDEVA", -1},
    {367, "VARA", -1},
};

// Goes through the table from the start; the pointer given back stays good for the whole run, as
// the table is static.
const BiffFunction* FindBiffFunction(unsigned index) {
  for (const BiffFunction& function : kBiffFunctions)
    if (function.Index == index) return &function;
  return nullptr;
}

// The cast keeps bytes from 0x80 up positive where char is signed. Neither reader checks the
// length, so has() must be asked first.
unsigned FormulaByte(const std::string& b, std::size_t at) { return static_cast<unsigned char>(b[at]); }
// Low byte first: the bytes 34 12 give 0x1234.
unsigned FormulaWord(const std::string& b, std::size_t at) {
  return FormulaByte(b, at) | FormulaByte(b, at + 1) << 8;
}

// Columns count from 0, but the letters have no zero digit, hence the n - 1 at each step. Column
// 25 gives Z; column 26 starts with n = 27, writes A, goes on with n = 1 and writes another A: AA.
// Column 255 gives IV.
std::string ColumnLetters(unsigned column) {
  std::string letters;
  for (unsigned n = column + 1; n > 0; n = (n - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters;
}

// A cell reference from its row and column fields: a relative part of a
// shared formula's reference (offsets) counts from the formula's cell.
std::string CellReference(unsigned rowField, unsigned columnField, bool offsets,
                          const BiffFormulaPlace& place) {
  // The column field carries both flags in its top bits and the column in its low byte: row field
  // 4 with column field 0xC002 gives C5, with 0x0002 $C$5.
  const bool rowRelative = columnField & 0x8000, columnRelative = columnField & 0x4000;
  unsigned row = rowField, column = columnField & 0x00FF;
  // The offset wraps within 65536 rows, which is how a negative one works: from row 10, 0xFFFF
  // gives 65545, masked to 9, the row above.
  if (offsets && rowRelative) row = (place.Row + static_cast<std::uint16_t>(rowField)) & 0xFFFF;
  // The same within 256 columns: from column 3, an offset of 0xFF gives 258, masked to 2.
  if (offsets && columnRelative) column = (place.Column + static_cast<std::uint8_t>(column)) & 0xFF;
  // Rows are stored from 0 and written from 1.
  return (columnRelative ? "" : "$") + ColumnLetters(column) + (rowRelative ? "" : "$") +
         std::to_string(row + 1);
}

// A code not listed is written as #N/A and does not refuse the formula.
std::string BiffErrorText(unsigned code) {
  switch (code) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    default: return "#N/A";
  }
}

// to_chars gives the shortest text that reads back as the same double, with a point as the decimal
// sign in any locale. The longest such text fits in 32 characters, and it has no closing zero, so
// the string is built from both ends.
std::string BiffNumberText(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// A sheet's name as a formula writes it before "!": quoted unless it is a
// plain name of letters, digits and "_" that starts with a letter.
std::string SheetPrefix(const std::string& name) {
  // Bytes of non-ASCII letters fall outside these ranges, so such names are quoted.
  bool plain = !name.empty() && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  for (const char c : name)
    plain = plain && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
  if (plain) return name + "!";
  std::string quoted = "'";
  // A quote inside the name is doubled: Q1's becomes 'Q1''s'!.
  for (const char c : name) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'!";
}

// The text of the tokens; nothing once a token cannot be written.
std::optional<std::string> FormulaText(const std::string& b, const BiffFormulaPlace& place) {
  // Each entry is the full text of one operand, the latest at the back.
  std::vector<std::string> stack;
  // False on an empty stack, which means the tokens lack an operand.
  const auto pop = [&](std::string& out) {
    if (stack.empty()) return false;
    out = std::move(stack.back());
    stack.pop_back();
    return true;
  };
  // An entry beyond the list or without a name refuses the formula, as a reference without its
  // sheet would point to the wrong cells.
  const auto sheet = [&](unsigned entry) -> std::optional<std::string> {
    if (entry >= place.Sheets.size() || place.Sheets[entry].empty()) return std::nullopt;
    return SheetPrefix(place.Sheets[entry]);
  };
  std::size_t at = 0;
  const auto has = [&](std::size_t bytes) { return at + bytes <= b.size(); };
  // Each case must move at past its whole token; a wrong length would make operand bytes read as
  // tokens.
  while (at < b.size()) {
    const unsigned token = FormulaByte(b, at);
    // Tokens from 0x20 up come in three classes that differ only in the upper bits, and the text
    // is the same for each: 0x44 and 0x64 both become 0x24.
    const unsigned base = token < 0x20 ? token : (token & 0x1F) | 0x20;
    std::string left, right;
    switch (base) {
      case 0x03:
      case 0x04:
      case 0x05:
      case 0x06:
      case 0x07:
      case 0x08:
      case 0x09:
      case 0x0A:
      case 0x0B:
      case 0x0C:
      case 0x0D:
      case 0x0E:
      case 0x0F:
      case 0x10:
      case 0x11: {
        // Indexed by token, so the order must follow the codes from 0x03 to 0x11; the blank is the
        // intersection of ranges.
        static const char* const operators[] = {
            "+", "-", "*", "/", "^", "&", "<", "<=", "=", ">=", ">", "<>", " ", ",", ":"};
        // The right operand was pushed last and comes off first; swapped, A1-B1 would turn into
        // B1-A1.
        if (!pop(right) || !pop(left)) return std::nullopt;
        // No brackets are added for precedence, since the formula's own brackets are a token
        // (0x15): A1, B1, +, brackets, C1, * gives (A1+B1)*C1.
        stack.push_back(left + operators[base - 0x03] + right);
        ++at;
        break;
      }
      case 0x12:
      case 0x13:
      case 0x14:
      case 0x15:
        if (!pop(left)) return std::nullopt;
        stack.push_back(base == 0x12   ? "+" + left
                        : base == 0x13 ? "-" + left
                        : base == 0x14 ? left + "%"
                                       : "(" + left + ")");
        ++at;
        break;
      // The empty text keeps the argument's place, so that A1, nothing and 2 give IF(A1,,2).
      case 0x16: stack.emplace_back(), ++at; break;  // a missing argument
      case 0x17: {  // a text: its length, whether its characters take two bytes, the characters
        if (!has(3)) return std::nullopt;
        const std::size_t count = FormulaByte(b, at + 1);
        const bool wide = FormulaByte(b, at + 2) & 0x01;
        at += 3;
        // A second check, as the length is known only now; count is in characters, so a wide text
        // takes twice the bytes.
        if (!has(count * (wide ? 2 : 1))) return std::nullopt;
        std::u16string text;
        for (std::size_t i = 0; i < count; ++i)
          text += static_cast<char16_t>(wide ? FormulaWord(b, at + 2 * i) : FormulaByte(b, at + i));
        at += count * (wide ? 2 : 1);
        std::string quoted = "\"";
        // Doubling quotes byte by byte is sound in UTF-8, where no byte of a longer character
        // equals a quote.
        for (const char c : Utf16ToUtf8(text)) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        stack.push_back(quoted + "\"");
        break;
      }
      case 0x19: {  // an attribute: SUM of one argument, else only a hint for the calculation
        if (!has(4)) return std::nullopt;
        const unsigned kind = FormulaByte(b, at + 1);
        if (kind & 0x10) {
          if (!pop(left)) return std::nullopt;
          stack.push_back("SUM(" + left + ")");
        }
        // The choice kind is followed by a table of two-byte offsets, one more than the word says:
        // a word of 3 skips 4 + 2 * 4 = 12 bytes.
        at += 4 + ((kind & 0x04) ? 2 * (FormulaWord(b, at + 2) + 1) : 0);
        break;
      }
      case 0x1C:
        if (!has(2)) return std::nullopt;
        stack.push_back(BiffErrorText(FormulaByte(b, at + 1))), at += 2;
        break;
      case 0x1D:
        if (!has(2)) return std::nullopt;
        stack.emplace_back(FormulaByte(b, at + 1) ? "TRUE" : "FALSE"), at += 2;
        break;
      // A whole number from 0 to 65535; a minus sign comes as a token of its own.
      case 0x1E:
        if (!has(3)) return std::nullopt;
        stack.push_back(std::to_string(FormulaWord(b, at + 1))), at += 3;
        break;
      case 0x1F: {
        if (!has(9)) return std::nullopt;
        double value = 0;
        // Copied because the eight bytes may lie at any address, not one aligned for a double.
        std::memcpy(&value, b.data() + at + 1, 8);
        stack.push_back(BiffNumberText(value)), at += 9;
        break;
      }
      case 0x21:
      case 0x22: {  // a function with its fixed count of arguments, or with the count given
        const bool counted = base == 0x22;
        if (!has(counted ? 4 : 3)) return std::nullopt;
        // The count byte, where there is one, comes before the function number and shifts it by
        // one.
        const unsigned index = FormulaWord(b, at + (counted ? 2 : 1)) & 0x7FFF;
        const BiffFunction* function = FindBiffFunction(index);
        // Without a count in the token or the table, there is no telling how many operands belong
        // to the call.
        if (!function || (!counted && function->Arguments < 0)) return std::nullopt;
        const std::size_t count =
            counted ? (FormulaByte(b, at + 1) & 0x7F) : static_cast<std::size_t>(function->Arguments);
        // Must come before the subtraction below, which would wrap around on a short stack.
        if (stack.size() < count) return std::nullopt;
        std::string call = std::string(function->Name) + "(";
        // The arguments are the last count entries, already in order: with A1, B1, C1 and a count
        // of 2, SUM gives SUM(B1,C1) and A1 stays for a later token.
        for (std::size_t i = stack.size() - count; i < stack.size(); ++i)
          call += (i + count == stack.size() ? "" : ",") + stack[i];
        stack.resize(stack.size() - count);
        stack.push_back(call + ")");
        at += counted ? 4 : 3;
        break;
      }
      case 0x24:
      case 0x2C:  // a cell; in a shared formula, relative to its cell
        if (!has(5)) return std::nullopt;
        stack.push_back(CellReference(FormulaWord(b, at + 1), FormulaWord(b, at + 3), base == 0x2C, place));
        at += 5;
        break;
      case 0x25:
      case 0x2D:  // a range
        if (!has(9)) return std::nullopt;
        // Both rows are stored before both columns, so each corner takes its fields four bytes
        // apart.
        stack.push_back(CellReference(FormulaWord(b, at + 1), FormulaWord(b, at + 5), base == 0x2D, place) +
                        ":" +
                        CellReference(FormulaWord(b, at + 3), FormulaWord(b, at + 7), base == 0x2D, place));
        at += 9;
        break;
      // Nothing is pushed: the tokens that follow build the operand themselves.
      case 0x26:
      case 0x27:
      case 0x28: at += 7; break;  // the size of the subexpression that follows
      case 0x29: at += 3; break;
      // A deleted reference keeps the length of a live one, 5 bytes for a cell and 9 for a range.
      case 0x2A: stack.emplace_back("#REF!"), at += 5; break;
      case 0x2B: stack.emplace_back("#REF!"), at += 9; break;
      case 0x3A:
      case 0x3B: {  // a cell or a range of another sheet
        const bool range = base == 0x3B;
        if (!has(range ? 11 : 7)) return std::nullopt;
        const auto prefix = sheet(FormulaWord(b, at + 1));
        if (!prefix) return std::nullopt;
        // The sheet entry moves the fields on by two bytes, and the sheet is named once for both
        // corners: Sheet1!A1:B2.
        stack.push_back(
            *prefix +
            (range ? CellReference(FormulaWord(b, at + 3), FormulaWord(b, at + 7), false, place) + ":" +
                         CellReference(FormulaWord(b, at + 5), FormulaWord(b, at + 9), false, place)
                   : CellReference(FormulaWord(b, at + 3), FormulaWord(b, at + 5), false, place)));
        at += range ? 11 : 7;
        break;
      }
      case 0x3C:
      case 0x3D: {
        if (!has(base == 0x3D ? 11 : 7)) return std::nullopt;
        const auto prefix = sheet(FormulaWord(b, at + 1));
        if (!prefix) return std::nullopt;
        // The cells are gone but the sheet is still known: Sheet1!#REF!.
        stack.push_back(*prefix + "#REF!");
        at += base == 0x3D ? 11 : 7;
        break;
      }
      default: return std::nullopt;  // names, constant arrays, tables, add-ins
    }
  }
  // More than one text left means operands no token used; no text, or an empty one, means there
  // was no formula to write.
  if (stack.size() != 1 || stack.front().empty()) return std::nullopt;
  return stack.front();
}

}  // namespace

// A written formula is never empty, so an empty result can only mean a refusal. The text has no
// leading equals sign.
std::string BiffFormulaText(const std::string& tokens, const BiffFormulaPlace& place) {
  return FormulaText(tokens, place).value_or(std::string());
}

}  // namespace vyr
