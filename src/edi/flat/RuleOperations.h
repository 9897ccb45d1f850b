// The shared operations the logic-check rules are built from: code-table
// look-ups, number formats, identity and document numbers, the EDI date,
// and the generic rule set "00000" whose rule numbers name them. Values
// arrive trimmed; operations that explain a failure set FailureText.
#pragma once

#include <string>

#include "edi/flat/EDICheckContext.h"
#include "platform/system/Clock.h"

namespace vyr {

bool CheckNotBlank(EDICheckContext& context, const std::string& value);
bool IsNumberText(const std::string& text);
// The number written back with 15 significant digits must fit digits
// integer places and decimals places; a blank value passes.
bool CheckNumberFormat(const std::string& value, int digits, int decimals);
// format "n" or "n.m".
bool CheckNumberByFormatText(EDICheckContext& context, const std::string& value, const std::string& format);
bool CheckFiveCharCode(const std::string& value);

// Whether the trimmed value is a key of the code table of the main database
// (bound, never spliced); a value longer than the key column is not. A
// missing table finds nothing. For CCCode the found row's SQUnit becomes
// CurStatUnit (emptied when nothing was found).
bool LookupCodeTable(EDICheckContext& context, const std::string& table, const std::string& value,
                     const std::string& keyColumn = "Code");
// The same after cutting the value to the key column's width (the units of VYR06).
bool LookupCodeTableCut(EDICheckContext& context, const std::string& table, const std::string& value);
bool LookupDeclTypeCode(const std::string& ieType, const std::string& code);
bool LookupPayMethodCode(const std::string& ieType, const std::string& code);
bool CheckVYR04Code(EDICheckContext& context, const std::string& value);
bool CheckTwoLettersEightDigits(const std::string& value);
// A 14-character declaration number: a known office, a year of this or last
// ROC year (two digits), and an office that matches the storage place's.
bool CheckFlatDeclNo(EDICheckContext& context, const std::string& value);
bool CheckPrefixedCheckDigitNo(EDICheckContext& context, const std::string& value);
bool CheckMasterAWBNo(EDICheckContext& context, const std::string& value);
// kind becomes "174", "186", "187" or empty.
bool IdentifyPartyID(EDICheckContext& context, std::string& kind, const std::string& country,
                     const std::string& partyWord, const std::string& value);
// yyyymmdd or yymmdd; 0 when no valid date.
TDateTime ParseEDIDate(const std::string& text);
// The two-digit year of a declaration number read as the ROC year nearest
// today with those last digits; -1 when not two digits.
int DeclNoROCYear(const std::string& declNo);

// Header fields of the run.
std::string ReadHeaderFirstLine(const EDICheckContext& context, int entryNo);
double ReadHeaderNumber(const EDICheckContext& context, int entryNo);

// The generic set "00000"; rule numbers it does not define pass.
bool RunGenericRule(EDICheckContext& context, int ruleNo, const std::string& value,
                    const std::string& shownValue);
// The number rules 201 to 215 (digits, decimals); false for another number.
bool GenericNumberFormat(int ruleNo, int& digits, int& decimals);

// The rule sets of the customs messages; a rule number a set does not
// define passes. The air express export "5205A" runs the air export set.
bool RunAirImportRule(EDICheckContext& context, int ruleNo, const std::string& value,
                      const std::string& shownValue);
bool RunAirExportRule(EDICheckContext& context, int ruleNo, const std::string& value,
                      const std::string& shownValue);
bool RunAirTransitRule(EDICheckContext& context, int ruleNo, const std::string& value,
                       const std::string& shownValue);
bool RunSeaImportRule(EDICheckContext& context, int ruleNo, const std::string& value,
                      const std::string& shownValue);
bool RunSeaExportRule(EDICheckContext& context, int ruleNo, const std::string& value,
                      const std::string& shownValue);
bool RunSeaTransitRule(EDICheckContext& context, int ruleNo, const std::string& value,
                       const std::string& shownValue);
bool RunInspectionRule(EDICheckContext& context, int ruleNo, const std::string& value,
                       const std::string& shownValue);

}  // namespace vyr
