// The field readers and checkers the single-window message checks are built
// from. Each checker reads or is given a value, applies one kind of rule and
// adds its findings in fixed wording; isError chooses the severity where the
// rule leaves it to the caller. A checker returning a Boolean returns true
// when it added nothing. Values are trimmed of characters below 33.
#pragma once

#include <string>
#include <vector>

#include "common/declaration/Validators.h"
#include "edi/singlewindow/messages/DXWorkSet.h"
#include "platform/system/Clock.h"

namespace vyr {

// Readers: a number above 9999 is a header entry, else an item field of the
// current item block.
std::string GetCheckFieldText(DXWorkSet& run, int field);
void GetCheckEntryLines(DXWorkSet& run, int entry, std::vector<std::string>& lines);
void GetCheckFieldLines(DXWorkSet& run, int field, std::vector<std::string>& lines);
bool IsCheckFieldFilled(DXWorkSet& run, int field);
double GetCheckFieldNumber(DXWorkSet& run, int field);
double SumCheckFieldNumbers(DXWorkSet& run, int field);
// No byte above 128 / no byte of 128 or above.
bool IsEnglishText(const std::string& text);
bool IsASCIIText(const std::string& text);
// Characters, or bytes for the certificate-of-origin entries whose limits
// count bytes while NX101LengthMode is on.
int MeasureCheckText(const DXWorkSet& run, int field, const std::string& text);

void ReportRequiredMissing(DXWorkSet& run, int field, const std::string& caption, const std::string& data,
                           bool isError);
bool CheckCharLength(DXWorkSet& run, int field, int min, int max, const std::string& caption,
                     const std::string& text, bool isError);
bool CheckByteLength(DXWorkSet& run, int field, int min, int max, const std::string& caption,
                     const std::string& text, bool isError);
bool CheckTextValueLength(DXWorkSet& run, int field, const std::string& value, const std::string& caption,
                          bool required, int min, int max, bool isError, std::string& result);
bool CheckByteValueLength(DXWorkSet& run, int field, const std::string& value, const std::string& caption,
                          bool required, int min, int max, bool isError);
bool CheckFieldText(DXWorkSet& run, int field, const std::string& caption, bool required, int min, int max,
                    bool warnIfBlank, std::string& result);
bool CheckEntryTextLength(DXWorkSet& run, int entry, const std::string& caption, bool required, int min,
                          int max, bool isError, std::string& result);
bool CheckBodyTextLength(DXWorkSet& run, int field, const std::string& caption, bool required, int min,
                         int max, bool isError, std::string& result);
bool CheckBodyByteLength(DXWorkSet& run, int field, const std::string& caption, bool required, int min,
                         int max, bool isError);
void WarnOptionalBlank(DXWorkSet& run, int field, const std::string& caption);

// Whether the code is in a code table of the main database. The table and
// column names must be ones the database describes and the values are bound; a value longer
// than its column cannot be in it (a warning box says so). Without a key
// field only the code is matched. A table that cannot be queried, a missing
// one too, shows an error box and the code counts as not found.
bool CheckTable(DXWorkSet& run, const std::string& table, const std::string& keyField,
                const std::string& keyValue, const std::string& codeField, const std::string& codeValue);
bool CheckCodeValue(DXWorkSet& run, int field, const std::string& value, const std::string& caption,
                    bool required, const std::string& table, const std::string& codeField,
                    const std::string& keyField, const std::string& keyValue, bool isError,
                    std::string& result);
bool CheckFieldCode(DXWorkSet& run, int field, const std::string& caption, bool required,
                    const std::string& table, const std::string& codeField, const std::string& keyField,
                    const std::string& keyValue, bool isError, std::string& result);
bool CheckTariffCode(DXWorkSet& run, int field, const std::string& caption, bool required, int min, int max,
                     std::string& result);
// The unit of a quantity field; the result is the unit.
std::string CheckUnitCode(DXWorkSet& run, int field, const std::string& caption, bool required,
                          const std::string& table, const std::string& codeField, const std::string& keyField,
                          const std::string& keyValue);
// allowed: values separated by "/", or "DeclNo"/"DeclNN" for a declaration number.
bool CheckValueInList(DXWorkSet& run, int field, const std::string& value, const std::string& caption,
                      bool required, const std::string& allowed, bool isError, std::string& result);
bool CheckFieldInList(DXWorkSet& run, int field, const std::string& caption, bool required,
                      const std::string& allowed, bool isError, std::string& result);
// The number, or 0 when blank or invalid.
double CheckNumberField(DXWorkSet& run, int field, const std::string& caption, bool required, int totalDigits,
                        int decimals, double min, double max, bool cutIsWarning);
TDateTime CheckDateField(DXWorkSet& run, int field, const std::string& caption, bool required,
                         bool requiredIsError);
TDateTime CheckDateTimeField(DXWorkSet& run, int field, const std::string& caption, bool required);
void CheckPermitNoValue(DXWorkSet& run, int field, const std::string& value, const std::string& caption);

// Multi-line fields: each line is one record.
void CheckLineCount(DXWorkSet& run, int field, const std::string& caption, int count, int minCount,
                    int maxCount, bool& ok);
bool CheckCodeLines(DXWorkSet& run, int field, const std::string& caption, bool required, int minCount,
                    int maxCount, const std::string& table, const std::string& codeField,
                    const std::string& keyField, const std::string& keyValue);
bool CheckTextLines(DXWorkSet& run, int field, const std::string& caption, bool required, int minCount,
                    int maxCount, int minLength, int maxLength, bool warnIfBlank);
bool CheckCodeColumnLines(DXWorkSet& run, int field, const std::string& caption, bool required, int minCount,
                          int maxCount, int from, int length, const std::string& table,
                          const std::string& codeField, const std::string& keyField,
                          const std::string& keyValue);
// a <= b: the column is text of a to b characters which, upper-cased, must
// occur inside the allowed text when one is given ("/GIF/JPG/PDF/"); a > b:
// a number of a digits with b decimals.
bool CheckColumnLines(DXWorkSet& run, int field, const std::string& caption, bool required, int minCount,
                      int maxCount, int from, int length, int a, int b, const std::string& allowed);
bool CheckDateLines(DXWorkSet& run, int field, const std::string& caption, bool required, int minCount,
                    int maxCount);
// The image files named in the lines: present, GIF, JPG or PDF (and the
// format named in the line), at most 10 MB each and 200 MB together.
bool CheckAttachments(DXWorkSet& run, int field, const std::string& caption, int nameFrom, int nameLength,
                      bool checkFormat, int formatFrom, int formatLength);

}  // namespace vyr
