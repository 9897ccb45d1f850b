// Mapping tables of a double-byte code page, built once from iconv and checked
// to round-trip, so that conversion itself is a table walk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vyr {

namespace codepage {
class Iconv;
}

class CodePageTable {
 public:
  // Reads every lead/trail pair of the given ranges through iconv. Only
  // mappings that convert back to the same bytes are kept.
  CodePageTable(const char* iconvName, unsigned firstLead, unsigned lastLead, unsigned firstTrail);

  // Puts a fixed mapping in place of what iconv gives (user-defined areas).
  void Assign(unsigned lead, unsigned trail, char32_t cp);

  std::u32string Decode(std::string_view bytes) const;
  // The characters of Decode appended to out as UTF-8, without the code
  // points in between.
  void DecodeToUtf8(std::string_view bytes, std::string& out) const;
  // Returns false when the code page has no bytes for the character.
  bool EncodeOne(char32_t cp, std::string& out) const;
  std::string Encode(std::u32string_view text) const;

 private:
  std::vector<char32_t> pairs_;    // index lead * 256 + trail; 0 when unmapped
  std::vector<char32_t> singles_;  // bytes from 0x80 that stand alone
  // Bytes of each character (a single byte or lead * 256 + trail; 0 when
  // unmapped): a flat table for the basic plane, which every mapping of
  // these code pages lies in, so building it allocates nothing per entry.
  std::vector<std::uint16_t> reverse_;
  std::unordered_map<char32_t, std::uint16_t> reverseAstral_;

  template <typename Put>
  void DecodeEach(std::string_view bytes, Put put) const;
  bool ReadRow(codepage::Iconv& decoder, codepage::Iconv& encoder, unsigned lead, unsigned firstTrail);
  void SetReverse(char32_t cp, std::uint16_t bytes);
  std::uint16_t ReverseOf(char32_t cp) const;
};

const CodePageTable& Big5Table();
const CodePageTable& Gb2312Table();

}  // namespace vyr
