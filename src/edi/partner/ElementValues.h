// The values the data elements of an EDI conversion table append to the
// lines of the segment being built: where each shape takes its value, how it
// is cut, padded, looked up and converted, and the checks it makes. Every
// finding is a line of the run's messages; the walk goes on.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "edi/partner/ConversionRows.h"
#include "platform/system/Clock.h"

namespace vyr {

// The caller's choices that shape the values.
struct EDIValueOptions {
  bool ChineseAllowed = false;  // a Big5 character counts as its three UTF-8 bytes
  std::string Partner;          // "Pemrak", "Ruvo" or empty
  int MessageFunction = 2;      // 0, 1 or 2: the value of shape C
  std::string TimeStamp;        // shape N
  TDateTime Moment = 0;         // D and T without a field
};

// A looked-up value: Found false when the table, its columns or the row are missing.
struct EDILookupResult {
  bool TableMissing = false;
  std::string MissingColumn;  // a column the table lacks
  bool Found = false;
  std::string Value;
};

// What the elements read and keep during one run.
struct EDIValueContext {
  EDIValueOptions Options;
  std::vector<std::string> Messages;
  // The lines of field entryNo: the header field, or inside the body loop
  // the column's values in the current item's rows.
  std::function<std::vector<std::string>(int entryNo)> FieldLines;
  // The lines of the header field, also inside the body loop.
  std::function<std::vector<std::string>(int entryNo)> HeaderLines;
  std::function<EDILookupResult(const std::string& table, const std::string& keyField,
                                const std::string& resultField, const std::string& value)>
      Lookup;
  int DailySerial = 0;    // the value of shape M
  int RunningSerial = 0;  // shape O
  int LinesSinceST = 0;
  // Per (EntryNo, ReadSPos) the field's lines read piece by piece; per
  // (EntryNo, star count) the overflow of a Y element.
  std::map<std::pair<int, int>, std::vector<std::string>> SharedLines;
  std::map<std::pair<int, int>, std::vector<std::string>> OverflowLists;
};

// Appends the element's value to the segment's lines by its shape.
void AppendElementValue(EDIValueContext& context, const TReadDataRec& row, std::vector<std::string>& lines);

// Counted length: bytes, plus one for each Big5 character when Chinese is
// allowed (its UTF-8 length).
int EDICountedLength(const std::string& text, bool chineseAllowed);
// The text in pieces of at most width counted characters, never inside a
// Big5 character; "||" forces a break; each piece loses its trailing blanks.
std::vector<std::string> EDISplitPieces(const std::string& text, int width, bool chineseAllowed);
// The bytes of the text's head that fit in width counted characters (up to a "||").
std::size_t EDIHeadBytes(const std::string& text, int width, bool chineseAllowed);
// The text cut to maxLen (true in tooLong when it was longer), then padded
// with blanks to minLen.
std::string EDIFitText(const std::string& text, int minLen, int maxLen, bool chineseAllowed,
                       bool* tooLong = nullptr);
// The whole text of a field's lines: the non-empty lines, trimmed, joined by
// one blank; with a fixed width, every line in pieces of that width, each
// non-empty piece padded to it, all concatenated.
std::string EDIWholeText(const std::vector<std::string>& lines, int fixedWidth, bool chineseAllowed);
// The four place fields' movement code: "27", "28", "29" or "30".
std::string EDIMovementCode(const std::string& receipt, const std::string& loading,
                            const std::string& delivery, const std::string& discharge);
// The payment-terms code of a text; "  " when it names none.
std::string EDIPaymentCode(const std::string& text);

}  // namespace vyr
