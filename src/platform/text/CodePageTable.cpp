/*
 * Builds two-way lookup tables for a double-byte code page by asking iconv once, after which
 * converting text needs only the tables. The constructor fills single bytes and pairs, a row at a
 * time where possible, and SetReverse keeps the character-to-bytes direction in step with them.
 * Decoding has an answer for every byte, because an unmapped one becomes kRawByteBase plus the
 * byte, which EncodeOne turns back. Big5Table and Gb2312Table build their table on the first call
 * and return that same object from then on.
 */
#include "platform/text/CodePageTable.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <stdexcept>

#include "platform/text/TextCodec.h"

namespace vyr {
namespace codepage {

class Iconv {
 public:
  // iconv_open takes the target first and reports failure as -1, not null. Throwing here means the
  // destructor does not run, so iconv_close is not given the invalid handle.
  Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    if (handle_ == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
  }
  ~Iconv() { iconv_close(handle_); }

  // Converts as much of the input as converts: the input left begins where
  // iconv stopped (at a sequence it cannot convert), and false comes back
  // unless all of it converted.
  bool ConvertRun(std::string_view& input, std::string& output) {
    // Returns the descriptor to its initial state, so that a run that stopped midway does not
    // affect this one.
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    // Four output bytes for each input byte leave ample room: a row of 191 pairs is 382 bytes,
    // gets 1544, and needs 764 as UTF-32.
    output.resize(input.size() * 4 + 16);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    // A result other than -1 counts inexact conversions and is still a success, so only -1 or
    // leftover input makes the run incomplete.
    const bool whole =
        iconv(handle_, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0;
    output.resize(output.size() - outLeft);
    input.remove_prefix(input.size() - inLeft);
    return whole;
  }
  // A copy would close the same descriptor twice.
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // Converts the whole input or returns false; the output is raw bytes.
  bool Convert(std::string_view input, std::string& output) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    // Enough for the one character that callers convert at a time; longer output makes iconv fail,
    // and the caller gets false.
    std::array<char, 32> buffer{};
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* out = buffer.data();
    std::size_t outLeft = buffer.size();
    if (iconv(handle_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) return false;
    if (inLeft != 0) return false;
    output.assign(buffer.data(), buffer.size() - outLeft);
    return true;
  }

 private:
  iconv_t handle_;
};

}  // namespace codepage

namespace {

using codepage::Iconv;

// Gives 0 unless the text is exactly one character, so a sequence that decodes to several counts
// as unmapped. The bytes 2D 4E 00 00 give 0x4E2D.
char32_t OneCodePoint(const std::string& utf32le) {
  if (utf32le.size() != 4) return 0;
  const auto* b = reinterpret_cast<const unsigned char*>(utf32le.data());
  return static_cast<char32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<unsigned>(b[3]) << 24));
}

// Code page 950 gives its user-defined rows, which users fill with rare name
// characters, fixed private-use code points; iconv rejects most of them.
void AssignBig5UserDefinedArea(CodePageTable& table) {
  auto assignRows = [&](unsigned firstLead, unsigned lastLead, unsigned firstTrail, char32_t cp) {
    for (unsigned lead = firstLead; lead <= lastLead; ++lead) {
      for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
        // Skipped trails use up no code point, so a full row takes 63 + 94 = 157 of them.
        if (trail > 0x7E && trail < 0xA1) continue;
        if (lead == firstLead && trail < firstTrail) continue;
        table.Assign(lead, trail, cp++);
      }
    }
  };
  // The ranges follow on from each other in this order: five rows of 157 are 0x311 characters, so
  // the next call starts at 0xE311. The last range begins in the middle of row 0xC6, which is why
  // it alone has a later first trail.
  assignRows(0xFA, 0xFE, 0x40, 0xE000);
  assignRows(0x8E, 0xA0, 0x40, 0xE311);
  assignRows(0x81, 0x8D, 0x40, 0xEEB8);
  assignRows(0xC6, 0xC8, 0xA1, 0xF6B1);
}

}  // namespace

CodePageTable::CodePageTable(const char* iconvName, unsigned firstLead, unsigned lastLead,
                             unsigned firstTrail)
    : pairs_(256 * 256, 0), singles_(256, 0), reverse_(0x10000, 0) {
  Iconv decoder("UTF-32LE", iconvName);
  Iconv encoder(iconvName, "UTF-32LE");
  std::string utf32;
  std::string back;
  auto tryBytes = [&](const std::string& bytes) -> char32_t {
    if (!decoder.Convert(bytes, utf32)) return 0;
    const char32_t cp = OneCodePoint(utf32);
    // The character must convert back to the same bytes. Where two byte sequences decode to one
    // character, this keeps the one iconv itself would write.
    if (cp == 0 || !encoder.Convert(utf32, back) || back != bytes) return 0;
    return cp;
  };
  for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
    // A lead byte gets no meaning of its own here; left alone in a text, it decodes as a raw byte.
    if (byte >= firstLead && byte <= lastLead) continue;
    if (char32_t cp = tryBytes(std::string(1, static_cast<char>(byte)))) {
      singles_[byte] = cp;
      SetReverse(cp, static_cast<std::uint16_t>(byte));
    }
  }
  for (unsigned lead = firstLead; lead <= lastLead; ++lead) {
    // ReadRow assigns nothing when it returns false, so the slower loop below starts on an
    // untouched row.
    if (ReadRow(decoder, encoder, lead, firstTrail)) continue;
    for (unsigned trail = firstTrail; trail <= 0xFE; ++trail) {
      const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      if (char32_t cp = tryBytes(bytes)) Assign(lead, trail, cp);
    }
  }
}

// A row of pairs through iconv at once, as one text each way, where a call
// per pair made the table cost a start some milliseconds. What the row gives
// is what the pairs give one by one: a pair iconv refuses stays unmapped,
// and the row is left to the caller (false) unless every other pair gave
// one character that converts back to the same pair.
bool CodePageTable::ReadRow(Iconv& decoder, Iconv& encoder, unsigned lead, unsigned firstTrail) {
  std::string row;
  for (unsigned trail = firstTrail; trail <= 0xFE; ++trail) {
    row.push_back(static_cast<char>(lead));
    row.push_back(static_cast<char>(trail));
  }
  std::vector<std::pair<unsigned, char32_t>> mapped;
  std::string pairsMapped;
  std::string_view left = row;
  std::string utf32;
  for (;;) {
    // The input left shrinks from the front, so its size tells how far into the row this run
    // begins.
    const std::size_t start = row.size() - left.size();
    const bool whole = decoder.ConvertRun(left, utf32);
    const std::size_t done = row.size() - left.size() - start;
    // Each pair read must have given one character.
    if (done % 2 != 0 || utf32.size() != done * 2) return false;
    // A pair takes two bytes and its character four, so the pair at offset 6 has its character at
    // offset 12.
    for (std::size_t i = 0; i < done; i += 2) {
      const auto* b = reinterpret_cast<const unsigned char*>(utf32.data() + i * 2);
      const char32_t cp =
          static_cast<char32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<unsigned>(b[3]) << 24));
      if (cp == 0) return false;
      mapped.emplace_back(static_cast<unsigned char>(row[start + i + 1]), cp);
      pairsMapped.append(row, start + i, 2);
    }
    if (whole) break;
    if (left.size() < 2) return false;
    // Steps over the refused pair and goes on behind it. If it was the last one, the next run gets
    // empty input, counts as whole and ends the loop.
    left.remove_prefix(2);
  }
  std::string characters;
  for (const auto& [trail, cp] : mapped) {
    const char bytes[4] = {static_cast<char>(cp & 0xFF), static_cast<char>((cp >> 8) & 0xFF),
                           static_cast<char>((cp >> 16) & 0xFF), static_cast<char>(cp >> 24)};
    characters.append(bytes, 4);
  }
  std::string_view text = characters;
  std::string back;
  if (!encoder.ConvertRun(text, back) || back != pairsMapped) return false;
  // Assigned only after the whole row has passed the check, so a failed row leaves no partial
  // mappings.
  for (const auto& [trail, cp] : mapped) Assign(lead, trail, cp);
  return true;
}

// Replaces the pair's character in both directions. The old character loses its bytes only if they
// were this pair, since another pair may have taken it over. If several pairs are assigned one
// character, the last one is what encoding writes.
void CodePageTable::Assign(unsigned lead, unsigned trail, char32_t cp) {
  const unsigned index = lead * 256 + trail;
  if (char32_t old = pairs_[index]; old && ReverseOf(old) == index) SetReverse(old, 0);
  pairs_[index] = cp;
  SetReverse(cp, static_cast<std::uint16_t>(index));
}

// Zero bytes means unmapped: the flat table stores the 0, while the map drops the entry.
void CodePageTable::SetReverse(char32_t cp, std::uint16_t bytes) {
  if (cp < reverse_.size())
    reverse_[cp] = bytes;
  else if (bytes)
    reverseAstral_[cp] = bytes;
  else
    reverseAstral_.erase(cp);
}

std::uint16_t CodePageTable::ReverseOf(char32_t cp) const {
  if (cp < reverse_.size()) return reverse_[cp];
  const auto found = reverseAstral_.find(cp);
  return found == reverseAstral_.end() ? 0 : found->second;
}

// The one walk behind both decoders, so they agree on every byte. A pair is tried before a single
// byte, and when the pair is unmapped only the first byte is consumed: in FF 41 the FF is handled
// alone and the 41 is then read as "A".
template <typename Put>
void CodePageTable::DecodeEach(std::string_view bytes, Put put) const {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) {
      put(static_cast<char32_t>(byte));
      ++i;
      continue;
    }
    if (i + 1 < bytes.size()) {
      const auto trail = static_cast<unsigned char>(bytes[i + 1]);
      if (char32_t cp = pairs_[byte * 256u + trail]) {
        put(cp);
        i += 2;
        continue;
      }
    }
    put(singles_[byte] ? singles_[byte] : kRawByteBase + byte);
    ++i;
  }
}

std::u32string CodePageTable::Decode(std::string_view bytes) const {
  std::u32string out;
  out.reserve(bytes.size());
  DecodeEach(bytes, [&out](char32_t cp) { out.push_back(cp); });
  return out;
}

void CodePageTable::DecodeToUtf8(std::string_view bytes, std::string& out) const {
  // A pair usually becomes three UTF-8 bytes, so 100 bytes of pairs need about 150. This is only a
  // reservation; the string can still grow.
  out.reserve(out.size() + bytes.size() + bytes.size() / 2);
  DecodeEach(bytes, [&out](char32_t cp) { AppendUtf8(out, cp); });
}

// Appends nothing when it returns false, which lets callers write a substitute in the same place.
bool CodePageTable::EncodeOne(char32_t cp, std::string& out) const {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
    return true;
  }
  if (cp >= kRawByteBase + 0x80 && cp <= kRawByteBase + 0xFF) {
    out.push_back(static_cast<char>(cp - kRawByteBase));
    return true;
  }
  const std::uint16_t bytes = ReverseOf(cp);
  if (!bytes) return false;
  // Values above 0xFF are pairs and go out lead first: 0xA440 becomes A4 40.
  if (bytes > 0xFF) out.push_back(static_cast<char>(bytes >> 8));
  out.push_back(static_cast<char>(bytes & 0xFF));
  return true;
}

std::string CodePageTable::Encode(std::u32string_view text) const {
  std::string out;
  out.reserve(text.size() * 2);
  for (char32_t cp : text) {
    if (!EncodeOne(cp, out)) out.push_back('?');
  }
  return out;
}

// The lambda lays the user-defined area over iconv's mappings before the static is initialized, so
// no caller can see a half-built table.
const CodePageTable& Big5Table() {
  static const CodePageTable table = [] {
    CodePageTable t("CP950", 0x81, 0xFE, 0x40);
    AssignBig5UserDefinedArea(t);
    return t;
  }();
  return table;
}

const CodePageTable& Gb2312Table() {
  static const CodePageTable table("GB2312", 0xA1, 0xF7, 0xA1);
  return table;
}

}  // namespace vyr
