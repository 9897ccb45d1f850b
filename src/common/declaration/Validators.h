// Checks of identity numbers (national ID, resident certificate, business
// number) and document numbers (tariff code, permit, declaration, master air
// waybill) that customs refuses when malformed: the published check digits
// recomputed, and codes looked up in the customs code tables.
#pragma once

#include <string>
#include <string_view>

namespace vyr {

// The code tables of the program database the checks look codes up in:
// VYR01 and VYR02 (customs offices and declaration kinds), VYR28 (airline
// prefixes), VYR47 (permit authorities) and VYR47S (permits taken as they are).
class CodeTableLookup {
 public:
  virtual ~CodeTableLookup() = default;
  // Whether the table has a row whose Code equals the code; false when the
  // table is missing.
  virtual bool HasCode(std::string_view table, std::string_view code) const = 0;
};

// The code tables of the main database: a bound look-up of Code in a table
// the database has; a missing table or column and a database error answer
// false.
const CodeTableLookup& MainCodeTables();

// Since 1 April 2023 a business number passes when its check sum is divisible
// by 5 (before: by 10). True when today, by the installed clock, is on or
// after that day.
bool BusinessNoRuleSince20230401();

bool CheckPersonalIDNo(const std::string& number);
// The old form (a second letter A to D) and the new form (a second digit 8 or 9).
bool CheckResidentCertificateNo(const std::string& number);
bool CheckBusinessIDNo(const std::string& number, bool since20230401 = BusinessNoRuleSince20230401());
// An 11-character tariff code whose last character is the check digit of the
// first ten.
bool CheckFullCCCode(const std::string& code);
// For the country "TW": two capital letters followed by digits (one or two
// characters pass, a blank number fails). Any other country passes.
bool CheckTWLetterDigitNo(const std::string& country, const std::string& number);

// Checks the number by its identity kind ("58" business number, "174"
// personal ID or resident certificate, "53" passport; other kinds pass). An
// empty number or kind passes. On failure the message says why.
bool CheckIDByKind(const std::string& number, const std::string& kind, std::string& message);

// An import/export permit number: listed in VYR47S, beginning "NT", one of the
// fixed test numbers, or a 14-character number of a known authority with a
// correct check digit. The message is set when the last check refuses it.
bool CheckImportExportPermitNo(const std::string& number, std::string& message,
                               const CodeTableLookup& tables);

// A declaration number: its receiving office (characters 1-2) and its office
// or kind code (3-4) are known codes and its ROC year (5-6) is this year.
// codeMissing: a code was not found; foundInVYR02: characters 3-4 were found
// only among the kind codes. True when no message was set.
bool CheckDeclarationNo(const std::string& number, std::string& message, bool& codeMissing,
                        bool& foundInVYR02, const CodeTableLookup& tables);
// The same; isError tells an office-code message (an error) from a year
// message (a warning: the number may still be right, e.g. across a new year).
bool CheckDeclarationNo(const std::string& number, std::string& message, bool& codeMissing,
                        bool& foundInVYR02, bool& isError, const CodeTableLookup& tables);

// A master air waybill number: a known airline prefix, a separator and eight
// digits ending with the check digit (the first seven mod 7). Returns what is
// wrong with it; empty when it passes. Seven digits give the check digit to add.
std::string CheckMasterBLNo(const std::string& number, const CodeTableLookup& tables);

}  // namespace vyr
