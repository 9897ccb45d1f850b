/*
 * Recomputes check digits and looks up codes to decide whether identity, permit, declaration and
 * air waybill numbers are well formed. The identity checks share the letter codes and position
 * weights at the top, and CheckIDByKind picks among them by kind. The document checks take their
 * code tables through CodeTableLookup, so they depend on no particular database. Most failures
 * come back as a message text, and lengths and characters are tested before digits are indexed or
 * converted, an order the small helpers rely on.
 */
#include "common/declaration/Validators.h"

#include "common/text/CodeTexts.h"

#include <algorithm>
#include <array>
#include <set>

#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
// The caller must have checked the length and that the character is a digit; neither is tested
// here.
int DigitAt(const std::string& text, std::size_t pos) { return text[pos] - '0'; }

// An empty text counts as all digits, so callers that go on to convert it must test for emptiness
// themselves.
bool IsAllDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), IsAsciiDigit); }

// The piece of the text from pos, at most count bytes; empty past the end.
std::string Piece(const std::string& text, std::size_t pos, std::size_t count = std::string::npos) {
  return pos < text.size() ? text.substr(pos, count) : std::string();
}

// The published letter codes of the national identity-number scheme.
int LetterCode(char letter) {
  static constexpr std::array<int, 26> kCodes = {10, 11, 12, 13, 14, 15, 16, 17, 34, 18, 19, 20, 21,
                                                 22, 35, 23, 24, 25, 26, 27, 28, 29, 32, 30, 31, 33};
  return kCodes[static_cast<std::size_t>(letter - 'A')];
}

// Weight of the character at 1-based position 2 to 10.
int IdWeight(std::size_t position) { return position == 10 ? 1 : 10 - static_cast<int>(position); }

// The two digits of the letter's code are weighted 1 and 9: A is 10 and gives 0 * 9 + 1 = 1.
int FirstLetterSum(char letter) {
  const int code = LetterCode(letter);
  return code % 10 * 9 + code / 10;
}

// Permit numbers customs issues for tests and special cases; they pass without
// any check. A run stands for its first number and the ones after it.
const std::set<std::string>& FixedPermitNumbers() {
  static const std::set<std::string> numbers = [] {
    struct Run {
      const char* first;
      int count;
    };
    static constexpr Run kRuns[] = {
        {"AE900000000001", 3}, {"AGB49999999999", 1},  {"AGB99999999990", 1},  {"AGC99999999990", 2},
        {"AGF99999999998", 1}, {"AGG98888888880", 1},  {"AGG99999999990", 1},  {"AGGC9999999990", 1},
        {"AGH89999999999", 1}, {"AP999999999999", 1},  {"AP999999999990", 4},  {"CC000000000001", 1},
        {"CC999999999999", 1}, {"CI000000000001", 11}, {"CI888888888888", 1},  {"CI999999999999", 1},
        {"CM90502INDGS06", 1}, {"CM90513NBUCM09", 1},  {"DH000000000001", 5},  {"DH999999999508", 1},
        {"DH999999999999", 1}, {"DHB0C000000001", 3},  {"DHI00000000001", 1},  {"DHM00000000504", 1},
        {"DHM99999999201", 8}, {"DHM99999999506", 2},  {"DHM99999999523", 1},  {"DHM99999999990", 1},
        {"DHM99999999998", 2}, {"DHK99999999999", 1},  {"DN000000000001", 5},  {"DN111111111111", 1},
        {"DN222222222222", 1}, {"DN333333333333", 1},  {"DN444444444444", 1},  {"DN555555555555", 1},
        {"DN666666666666", 1}, {"DN777777777777", 1},  {"DN888888888888", 1},  {"DN999999999999", 1},
        {"EC999999999999", 1}, {"EN999999999990", 5},  {"EN999999999999", 1},  {"EPA90000000001", 1},
        {"EPH90000000001", 1}, {"FB399999999999", 1},  {"FBX99999999999", 1},  {"FDX99999999990", 1},
        {"FDY99999999990", 1}, {"FDZ99999999990", 1},  {"FT999999999990", 10}, {"HS999999999990", 5},
        {"HS999999999999", 1}, {"ID999999999991", 1},  {"IF000000000001", 1},  {"IP000000000001", 1},
        {"ML999999999989", 1}, {"ML999999999993", 1},  {"NS999999999990", 5},  {"NS999999999999", 1},
        {"SP999999999990", 5}, {"SP999999999999", 1},  {"VP999999999999", 1},
    };
    std::set<std::string> all;
    for (const Run& run : kRuns) {
      std::string number = run.first;
      for (int i = 0; i < run.count; ++i) {
        all.insert(number);
        // Adds one to the trailing digits as text, carrying leftwards over nines and stopping at a
        // letter. The run of 11 from CI000000000001 thus passes from ...09 to ...10 and ends at
        // ...11. The step after a run's last number is computed but not inserted.
        for (std::size_t pos = number.size(); pos-- > 0 && IsAsciiDigit(number[pos]);) {
          if (number[pos] != '9') {
            ++number[pos];
            break;
          }
          number[pos] = '0';
        }
      }
    }
    return all;
  }();
  return numbers;
}

// The document-number check of a permit: 14 characters, a known issuing
// authority in the first two, and the check digit in the last.
bool CheckPermitDocNo(const std::string& number, std::string& message, const CodeTableLookup& tables) {
  message.clear();
  // An empty permit number is accepted.
  if (number.empty()) return true;
  if (number.size() != 14) {
    message = "輸出入許可文件號碼編碼錯誤(必須為 14 碼) !"_b5;
  } else if (!tables.HasCode("VYR47", number.substr(0, 2))) {
    message = "輸出入許可文件號碼的簽審機關(1,2碼)代碼錯誤 !"_b5;
  } else {
    int sum = 0;
    bool valid = true;
    for (std::size_t i = 0; i < 13 && valid; ++i) {
      const char c = number[i];
      // Digits count as themselves, A to Z as 1 to 26; anything else gives -1 and ends the loop as
      // invalid.
      const int value = IsAsciiDigit(c) ? c - '0' : IsCapital(c) ? c - 'A' + 1 : -1;
      valid = value >= 0;
      sum += value * (13 - static_cast<int>(i));
    }
    // Remainders 10 to 12 wrap to 0 to 2 so that the check fits one digit. For "AA" and eleven
    // zeros the sum is 13 + 12 = 25, 25 mod 13 is 12, and the last character must be 2.
    if (!valid || number[13] != static_cast<char>('0' + sum % 13 % 10)) {
      message = "輸出入許可文件號碼編碼錯誤 !"_b5;
    }
  }
  return message.empty();
}

// The office codes of a declaration number: characters 1-2 must be an office
// of VYR01; characters 3-4, when given, an office of VYR01 or a kind of VYR02.
void CheckCustomsOfficeCode(const std::string& office, const std::string& second, std::string& message,
                            bool& codeMissing, bool& foundInVYR02, const CodeTableLookup& tables) {
  if (office.empty()) {
    message = "[收單關別] 不可空白 !"_b5;
  } else if (!tables.HasCode("VYR01", office)) {
    message = "[收單關別] 錯誤(1,2 碼) !"_b5;
    codeMissing = true;
  } else if (!second.empty() && !tables.HasCode("VYR01", second)) {
    if (tables.HasCode("VYR02", second)) {
      foundInVYR02 = true;
    } else {
      message = "報單號碼錯誤(3,4 碼) !"_b5;
      codeMissing = true;
    }
  }
}

}  // namespace

bool BusinessNoRuleSince20230401() { return Today() >= EncodeDate(2023, 4, 1); }

// The weighted sum, check digit included, must be divisible by 10. For A123456789 the letter gives
// 1 and the digits 129, together 130, so it passes.
bool CheckPersonalIDNo(const std::string& number) {
  if (number.size() != 10 || !IsCapital(number[0]) || !IsAllDigits(Piece(number, 1))) return false;
  int sum = FirstLetterSum(number[0]);
  for (std::size_t pos = 2; pos <= 10; ++pos) sum += DigitAt(number, pos - 1) * IdWeight(pos);
  return sum % 10 == 0;
}

bool CheckResidentCertificateNo(const std::string& number) {
  // Digits are required only from the third character on, because the second may be a letter.
  if (number.size() != 10 || !IsCapital(number[0]) || !IsAllDigits(Piece(number, 2))) return false;
  int sum = FirstLetterSum(number[0]);
  const char second = number[1];
  if (second >= 'A' && second <= 'D') {
    // Of the second letter's code only the units digit counts: C is 12, so it adds 2 * 8 = 16.
    sum += LetterCode(second) % 10 * 8;
    for (std::size_t pos = 3; pos <= 10; ++pos) sum += DigitAt(number, pos - 1) * IdWeight(pos);
  } else if (second == '8' || second == '9') {
    // Reducing each product to its last digit does not change the result, since only the sum's
    // remainder by 10 is tested.
    for (std::size_t pos = 2; pos <= 10; ++pos) sum += DigitAt(number, pos - 1) * IdWeight(pos) % 10;
  } else {
    return false;
  }
  return sum % 10 == 0;
}

// Each digit is multiplied by its weight and the digits of the product are added, so 8 * 2 = 16
// counts as 7. The number 00000005 has the sum 5 and passes only under the newer rule. Without a
// second argument, the rule in force today is chosen anew at each call.
bool CheckBusinessIDNo(const std::string& number, bool since20230401) {
  static constexpr int kWeights[8] = {1, 2, 1, 2, 1, 2, 4, 1};
  if (number.size() != 8 || !IsAllDigits(number)) return false;
  int sum = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    const int product = DigitAt(number, i) * kWeights[i];
    sum += product / 10 + product % 10;
  }
  const int divisor = since20230401 ? 5 : 10;
  if (sum % divisor == 0) return true;
  // A 7 in the seventh place gives 28, whose digit sum 10 may count as 1.
  return number[6] == '7' && (sum - 9) % divisor == 0;
}

// Tests only the length before computing the check digit; unlike ValidateCCCCode it does not first
// require digits.
bool CheckFullCCCode(const std::string& code) {
  if (code.size() != 11) return false;
  return CCCCodeCheckDigit(code.substr(0, 10)) == code.substr(10);
}

bool CheckTWLetterDigitNo(const std::string& country, const std::string& number) {
  if (country != "TW") return true;
  if (Trim(number).empty()) return false;
  // One or two characters pass whatever they are; the letter and digit pattern applies from three
  // characters on.
  if (number.size() <= 2) return true;
  return IsCapital(number[0]) && IsCapital(number[1]) && IsAllDigits(Piece(number, 2));
}

bool CheckIDByKind(const std::string& number, const std::string& kind, std::string& message) {
  message.clear();
  if (number.empty() || kind.empty()) return true;
  if (kind == "58") {
    if (CheckBusinessIDNo(number)) return true;
    message = "營利事業統一編號邏輯檢查錯誤 !"_b5;
    return false;
  }
  if (kind == "174") {
    // A second character 1 or 2 marks a personal ID; everything else of ten characters goes to the
    // resident certificate check. The length is tested first so that number[1] exists.
    const bool personal =
        number.size() == 10 && IsCapital(number[0]) && (number[1] == '1' || number[1] == '2');
    if (number.size() == 10 && (personal ? CheckPersonalIDNo(number) : CheckResidentCertificateNo(number))) {
      return true;
    }
    message = "身分證字號邏輯檢查錯誤 !"_b5;
    return false;
  }
  // A number of one character fails too, since it cannot equal "NO".
  if (kind == "53" && number.compare(0, 2, "NO") != 0) {
    message = "護照號碼前二個字母應該是 NO !"_b5;
    return false;
  }
  return true;
}

bool CheckImportExportPermitNo(const std::string& number, std::string& message,
                               const CodeTableLookup& tables) {
  // The first three tests accept without touching the message; only CheckPermitDocNo clears or
  // sets it. Read the message only when the result is false.
  if (tables.HasCode("VYR47S", number)) return true;
  if (number.compare(0, 2, "NT") == 0) return true;
  if (FixedPermitNumbers().count(number) > 0) return true;
  return CheckPermitDocNo(number, message, tables);
}

bool CheckDeclarationNo(const std::string& number, std::string& message, bool& codeMissing,
                        bool& foundInVYR02, const CodeTableLookup& tables) {
  bool isError = false;
  return CheckDeclarationNo(number, message, codeMissing, foundInVYR02, isError, tables);
}

// All outputs are reset first, as CheckCustomsOfficeCode relies on. An office error returns at
// once with isError set; a year message also returns false but leaves isError false, so callers
// needing the difference must use this overload.
bool CheckDeclarationNo(const std::string& number, std::string& message, bool& codeMissing,
                        bool& foundInVYR02, bool& isError, const CodeTableLookup& tables) {
  message.clear();
  isError = false;
  codeMissing = false;
  foundInVYR02 = false;
  // Piece gives an empty text past the end, so a short number is handled as having blank parts
  // instead of throwing.
  const std::string office = Trim(Piece(number, 0, 2));
  const std::string second = Trim(Piece(number, 2, 2));
  const std::string rocYear = Trim(Piece(number, 4, 2));
  CheckCustomsOfficeCode(office, second, message, codeMissing, foundInVYR02, tables);
  if (!message.empty()) {
    isError = true;
    return false;
  }

  // Two digits of the ROC year: 90 to 99 are 2001 to 2010, 00 to 89 the years
  // from 2011 on.
  int year = 0;
  // A blank or non-numeric year stays 0 and so gets the general year message below. At most two
  // digits reach stoi.
  if (!rocYear.empty() && IsAllDigits(rocYear)) {
    const int yy = std::stoi(rocYear);
    year = yy < 90 ? 1911 + yy + 100 : 1911 + yy;
  }
  const int thisYear = DecodeDate(Today()).Year;
  // Last year gets its own message because a number may carry over the new year. In 2025, "14"
  // gives 1911 + 14 + 100 = 2025 and passes, while "13" gives 2024 and lands here.
  if (year == thisYear - 1) {
    message = "民國年度(5,6 碼)錯誤，請檢查是否跨年 !"_b5;
  } else if (year != thisYear) {
    message = "民國年度(5,6 碼)可能錯誤 !"_b5;
  }
  return message.empty();
}

std::string CheckMasterBLNo(const std::string& number, const CodeTableLookup& tables) {
  if (!tables.HasCode("VYR28", Piece(number, 0, 3))) return "主提單號碼的前三碼在 VYR28 找不到代碼 !"_b5;
  // Skips the fourth character, the separator, without checking what it is. The two length tests
  // below leave only tails of seven or eight characters.
  const std::string tail = Piece(number, 4);
  if (tail.size() >= 9) return "主提單號碼的長度大於 12 碼 !"_b5;
  if (tail.size() <= 6) return "主提單號碼的長度太短，應為 12 碼 !"_b5;
  if (tail.size() == 8) {
    if (!IsAllDigits(tail)) return "主提單號碼的後 8 碼有非數字的字元 !"_b5;
    // For 1234567 the remainder by 7 is 5, so the tail 12345675 passes. Seven digits fit an int.
    const int checkDigit = std::stoi(tail.substr(0, 7)) % 7;
    if (DigitAt(tail, 7) != checkDigit)
      return "主提單號碼的檢查碼錯誤(應為"_b5 + std::to_string(checkDigit) + ") !";
    return "";
  }
  if (!IsAllDigits(tail)) return "主提單號碼的後 7 碼有非數字的字元 !"_b5;
  const int serial = std::stoi(tail);
  // With the check digit not yet typed, the message supplies it: 0000010 gives 3.
  if (serial >= 7) return "主提單號碼的檢查碼應為 "_b5 + std::to_string(serial % 7) + "。"_b5;
  return "";
}

}  // namespace vyr
