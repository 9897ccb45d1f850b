// The record layout of the master-form file (.DBT): for every table the
// fields in file order with their encoding, whether the text is UTF-8 in a
// file with the UTF-8 signature, the format date from which the field is in
// the file, the value a reader stores when the file is older, and when a
// value read is stored. The reader and the writer both walk this one
// description, so the two cannot disagree about a field.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/Variant.h"

namespace vyr {

// "MORVEKTBL": the signature written; "MKUTF8TBL": the same layout with UTF-8
// texts, read only.
inline constexpr std::string_view kMasterFormSignature = "MORVEKTBL";
inline constexpr std::string_view kMasterFormUtf8Signature = "MKUTF8TBL";

// The end marker that stands in place of a CB23 or CB24 field when the rest
// of the record is empty.
inline constexpr std::string_view kEndOfRecordMarker = "NoMore";

// Memo texts of CB25 are stored in pieces of at most this many bytes.
inline constexpr std::size_t kMemoPieceBytes = 2048;

// The look-up groups of CB21 and CB22 are in the file only when the record
// has a look-up mode other than "N" from this date on.
inline constexpr std::string_view kLookupGroupOptionalFrom = "0900206";

// The ten processing switches that files up to this date carry under their
// former codes.
inline constexpr std::string_view kFormerSwitchCodesUntil = "0940404";

// The values of one record by column name (names compare without regard to
// case, as the tables spell CB22's ListfieldNo3 and ListfieldNo9). A column
// never set is Null; an empty text counts as Null, as in the tables.
class DbtRecord {
 public:
  const Variant& Get(std::string_view column) const;
  void Set(std::string_view column, Variant value);
  bool IsNull(std::string_view column) const;
  std::string Text(std::string_view column) const;
  std::int64_t Int(std::string_view column) const;
  double Float(std::string_view column) const;
  bool Flag(std::string_view column) const;
  const std::vector<std::pair<std::string, Variant>>& Values() const { return values_; }
  void Clear() { values_.clear(); }

 private:
  std::vector<std::pair<std::string, Variant>> values_;
};

enum class DbtEncoding {
  Str,    // unsigned 16-bit length, then the bytes; Null as length 0
  Int,    // signed 32-bit integer; Null as 0
  Dbl,    // IEEE 754 double; Null as 0
  Byte,   // a Boolean as 0 or 1; Null as 0
  NBool,  // 0 for Null, else 1 and the Boolean as a byte
};

// When a value that is in the file is stored (otherwise the column stays Null).
enum class DbtStore { Always, Positive, NotEmpty, NotZero, Never };

// What a reader stores when the file is older than the field.
struct DbtAbsent {
  enum class Kind { Null, Value, SameAs, Rule };
  Kind How = Kind::Null;
  Variant Value;                                // Kind::Value
  const char* Column = nullptr;                 // Kind::SameAs: the value of this column of the record
  Variant (*Rule)(const DbtRecord&) = nullptr;  // Kind::Rule: computed from the fields read before
};

// The format's quirks that a field carries in both directions.
enum class DbtQuirk {
  None,
  EmptyAsOne,          // CB20 BodyPrintMode: an empty value is stored as "1"
  FormularModeTwoAsI,  // CB21 FormularMode: "2" is stored as "I"
  Decimal191As3,       // CB22 Decimal: the designer's code 191 is written as 3
  AtLeastOne,          // CB24 VLine: 0 or less is stored as 1
  TransferPair,        // CB22 TransferNo: one number TransferNo + 1000 x Transfer2ndNo
  EndMarker,           // CB23 FontName, CB24 Part: "NoMore" ends the record
  MemoPieces,          // CB25 Memo: Int length, then Str pieces of 2048 bytes
  SwitchCode,          // CB2F0 Code: former codes of ten switches up to 0940404
};

struct DbtField {
  const char* Column = nullptr;
  DbtEncoding Encoding = DbtEncoding::Str;
  bool Utf8 = false;         // a text of the UTF-8 variant
  std::string_view From;     // in the file from this date on ("" always)
  bool AfterFrom = false;    // only when the date is later than From
  std::string_view Until;    // in the file only before this date ("" no limit)
  bool LookupGroup = false;  // from 0900206 only with a LookupMode other than "N"
  DbtAbsent Absent;
  DbtStore Store = DbtStore::Always;
  DbtQuirk Quirk = DbtQuirk::None;
};

struct DbtTableLayout {
  std::string Table;
  std::vector<DbtField> Fields;
  // Rows that are never written and not counted (the combined print form,
  // the designer's placeholder rows); nullptr when every row is written.
  bool (*NotWritten)(const DbtRecord&) = nullptr;
};

// The seven layouts in file order: CB20, CB21, CB22, CB23, CB24, CB25, CB2F0.
const std::vector<DbtTableLayout>& MasterFormLayouts();

// Whether the field is in a record of a file of that format date (dates
// compare as texts of equal length). The record supplies the LookupMode that
// decides about the look-up group: as read, or as the table holds it.
bool DbtFieldPresent(const DbtField& field, std::string_view formatDate, const DbtRecord& record);
// Whether the file is older than the field: a reader then stores the field's
// Absent value.
bool DbtFieldTooNew(const DbtField& field, std::string_view formatDate);

// The value of a field-definition row's print-on-several-lines switch in files
// older than the switch: the goods description of the item and condensed-list
// bodies printed on several lines.
Variant OldPrintLines(const DbtRecord& record);

// The present switch code of a former one ("FI20" gives "FM41"), and the
// former code of a present one; the code itself when it was not renamed.
std::string PresentSwitchCode(std::string_view code);
std::string FormerSwitchCode(std::string_view code);

}  // namespace vyr
