// Code texts of declarations: tariff (CCC) codes with their check digit, and
// the 14-character declaration number with its checks.
#pragma once

#include <string>
#include <string_view>

namespace vyr {

// The check digit of a 10-digit tariff code as a one-character text; empty
// when the code is not 10 characters or does not begin with a digit.
std::string CCCCodeCheckDigit(std::string_view code);
// The tariff code written with points (8708.70.20.00-0); a 10-digit code gets
// its check digit first. A text that is not a number comes back unchanged.
std::string FormatCCCCode(std::string_view code);
// The code without blanks, "." and "-".
std::string StripCodePunctuation(std::string_view code);

// The declaration number held by a header field value (an input-mask line
// dropped, blanks deleted; 12 characters get two blanks after the first two).
std::string DeclNoFromEntryValue(std::string_view value);
// The 14-character form of a declaration number: 12 characters (blanks not
// counted) get two blanks after the first two; any other text is unchanged.
std::string NormalizeDeclNo(std::string_view declNo);
// "AA/BB/CC/DDD/EEEEE" of the 14-character form; otherwise the normalised text.
std::string DeclNoWithSlashes(std::string_view declNo);

// The code tables a declaration number is checked against: customs offices
// (VYR01) and the declaration kinds of a work type (VYR02).
class DeclNoCodeTables {
 public:
  virtual ~DeclNoCodeTables() = default;
  virtual bool IsCustomsOffice(const std::string& code) const = 0;
  virtual bool IsDeclKind(const std::string& ieType, const std::string& code) const = 0;
};

// 0 when the declaration number passes; 2 not 14 characters, 1 a character
// other than a blank, a digit or a capital letter, 3 an unknown customs
// office, 4 an unknown second code, 5 no ROC year, 6 a year more than one year
// away from the current ROC year.
int CheckDeclNoCodes(std::string_view declNo, const DeclNoCodeTables& tables);

}  // namespace vyr
