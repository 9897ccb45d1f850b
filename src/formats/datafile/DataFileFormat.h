// The byte layout of a data file (.DBD) that its reader and writer share: the
// signatures, the version dates that gate later fields, the pieces in which a
// header text is stored and the line-break clean-up before it is stored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vyr::datafile {

// Signatures: the one written, the UTF-8 variant that is read after a
// question, the multi-body layout that is refused with its own message.
inline constexpr std::string_view kDataSignature = "MORVEKDATA";
inline constexpr std::string_view kUtf8DataSignature = "MORVEKUTF8";
inline constexpr std::string_view kMultiBodySignature = "MKMutiData";
inline constexpr std::string_view kMultiBodyUtf8Signature = "MKMutiUTF8";

// Versions are ROC dates "yyymmdd", compared as text. A writer puts the newest
// when the trade-facilitation or other-forms body holds rows, else the older
// one; a reader refuses anything newer than the newest.
inline constexpr std::string_view kNewestVersion = "0940606";
inline constexpr std::string_view kThreeBodyVersion = "0900709";
// Fields and body layouts added over the years, by the date that added them.
inline constexpr std::string_view kJumpersAfter = "0890401";         // ItemJumper, PakgJumper (> date)
inline constexpr std::string_view kStatisBodyFrom = "0890701";       // the condensed-list table
inline constexpr std::string_view kSubTotalFrom = "0890803";         // CB22D SubTotal
inline constexpr std::string_view kSumLineFrom = "0890814";          // CB22D SumLine
inline constexpr std::string_view kUseDOZFrom = "0890817";           // CB22D UseDOZ
inline constexpr std::string_view kSuspendFormularFrom = "0890918";  // CB22D SuspendFormular
inline constexpr std::string_view kCopyFlagsFrom = "0890922";        // CB22D EnterCopy ... KeepBackUnit
inline constexpr std::string_view kIETypeFrom = "0891103";           // DataIEType, DataTables
inline constexpr std::string_view kPKJumpersFrom = "0900129";        // PK13/15/16Jumper
inline constexpr std::string_view kBigBMarkFrom = "0900321";         // UseOneBigBMark
inline constexpr std::string_view kLoginUserFrom = "0900503";        // DataLoginUser, lock flags
inline constexpr std::string_view kCountryCodeFrom = "0900709";      // country code
inline constexpr std::string_view kNamedBodiesFrom = "0940601";      // five named body tables

// The trailer's mark before the three suspend lists.
inline constexpr std::string_view kSuspendMark = "Suspend";

// A header text is stored as strings of 2048 bytes and one remainder.
inline constexpr std::size_t kEntryPieceBytes = 2048;

// The decimal code 191 (four places, cut) lives only in the tables; a file
// carries 3 in its place.
inline constexpr int kDecimalFourCut = 191;
inline constexpr int kDecimalStoredForFourCut = 3;

// Byte-wise text comparison of version dates.
inline bool VersionAtLeast(std::string_view version, std::string_view date) { return version >= date; }
inline bool VersionAfter(std::string_view version, std::string_view date) { return version > date; }

// The body tables of a data file in file order, with the housekeeping
// columns at their end that the file does not carry.
struct BodyTableSlot {
  const char* TableName;   // "Item", "Packing", ...
  const char* StoredName;  // "Item.DB", the name written before the table
  char BodyType;
  int Extras;
};
const std::vector<BodyTableSlot>& BodyTableSlots();

// Before a header text is stored: when it holds a line feed, every CR and LF
// that is not part of a CR LF pair becomes a blank; any other text stays.
std::string CleanEntryLineBreaks(std::string_view text);
// The text cut into the stored strings: pieces of exactly 2048 bytes while
// more than 2048 remain, then the remainder; none for an empty text.
std::vector<std::string_view> SplitEntryPieces(std::string_view text);

// The four bytes of a country code: its ASCII digits padded with zero bytes.
std::int32_t CountryCodeToInt(std::string_view code);
std::string CountryCodeFromInt(std::int32_t value);

// A column-jump mask read from a file: every byte other than a blank or "^"
// becomes a blank.
std::string CleanJumperMask(std::string_view mask);

}  // namespace vyr::datafile
