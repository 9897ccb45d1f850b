/*
 * Turns passwords into their stored forms and checks typed ones against either form. The scrambled
 * form splits the id and the password into half bytes, mixes them in pairs, moves the 16 results
 * by kPlace and replaces each through kSubstitute; decoding undoes these steps with the inverse
 * tables, which are computed at compile time. The hashed form comes from libsodium, and its
 * "$argon2" prefix decides which path PasswordMatches and the installed decoder take.
 */
#include "shell/users/UserPasswords.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/system/PasswordRules.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

// The position table: pair i of the scrambled block goes to positions
// kPlace[2i-2] and kPlace[2i-1] (1-based positions, as the older program
// counted them). Fixed for the life of a database.
constexpr std::array<int, 16> kPlace = {5, 12, 1, 16, 9, 3, 14, 7, 2, 11, 15, 6, 10, 4, 13, 8};

// Both tables hold 1-based positions, hence the - 1 and + 1. For m = 0, kPlace gives 5, so
// inverse[4] becomes 1: the byte stored fifth is the first of the unscrambled block.
constexpr std::array<int, 16> InversePlace() {
  std::array<int, 16> inverse{};
  for (int m = 0; m < 16; ++m) inverse[kPlace[m] - 1] = m + 1;
  return inverse;
}
constexpr std::array<int, 16> kPlaceBack = InversePlace();

// The substitution table: a permutation of the byte values (167 is odd, so
// j -> 167 j + 91 mod 256 is one to one).
constexpr std::array<std::uint8_t, 256> Substitution() {
  std::array<std::uint8_t, 256> table{};
  // For example, j = 0 gives 91 and j = 1 gives 258 mod 256 = 2.
  for (int j = 0; j < 256; ++j) table[j] = static_cast<std::uint8_t>((j * 167 + 91) % 256);
  return table;
}
constexpr std::array<std::uint8_t, 256> kSubstitute = Substitution();

constexpr std::array<std::uint8_t, 256> InverseSubstitution() {
  std::array<std::uint8_t, 256> table{};
  // As kSubstitute is a permutation, every entry is filled exactly once: kSubstitute[0] is 91, so
  // table[91] becomes 0.
  for (int j = 255; j >= 0; --j) table[kSubstitute[j]] = static_cast<std::uint8_t>(j);
  return table;
}
constexpr std::array<std::uint8_t, 256> kSubstituteBack = InverseSubstitution();

// Bytes past the eighth are ignored and a shorter text leaves zeros behind it: "ABC" gives its
// three bytes and five zeros.
std::array<std::uint8_t, 8> EightBytes(const std::string& text) {
  std::array<std::uint8_t, 8> bytes{};
  for (std::size_t i = 0; i < 8 && i < text.size(); ++i) bytes[i] = static_cast<std::uint8_t>(text[i]);
  return bytes;
}

// The bytes are unsigned, so Big5 bytes of 80h and above are kept. Blanks at the end go along with
// the padding, and a zero byte left inside becomes a blank: 41 00 42 20 00 00 00 00 gives "A B".
std::string WithoutTrailingControls(const std::array<std::uint8_t, 8>& bytes) {
  std::size_t size = bytes.size();
  while (size > 0 && bytes[size - 1] < 0x21) --size;
  std::string text(reinterpret_cast<const char*>(bytes.data()), size);
  for (char& c : text)
    if (c == '\0') c = ' ';
  return text;
}

// The library is initialised once, at the first call, and the outcome is kept, a failure included.
// sodium_init returns 1 when it had already run, so only a negative value counts as failure.
bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

std::string EncodeUserPassword(const std::string& userId, const std::string& password) {
  const auto id = EightBytes(userId);
  auto secret = EightBytes(password);
  std::array<std::uint8_t, 16> work{};
  for (int i = 0; i < 8; ++i) {
    // The first byte of a pair takes the high halves and the second the low halves, with the id on
    // the left: id byte 41h and password byte 62h give 46h and 12h, which for i = 0 go to work[4]
    // and work[11].
    work[kPlace[2 * i] - 1] = static_cast<std::uint8_t>((id[i] & 0xF0) | (secret[i] >> 4));
    work[kPlace[2 * i + 1] - 1] = static_cast<std::uint8_t>(((id[i] << 4) & 0xFF) | (secret[i] & 0x0F));
  }
  std::string stored(16, '\0');
  for (int k = 0; k < 16; ++k) stored[k] = static_cast<char>(kSubstitute[work[k]]);
  sodium_memzero(secret.data(), secret.size());
  sodium_memzero(work.data(), work.size());
  return stored;
}

void DecodeUserPassword(const std::string& stored, std::string& userId, std::string& password) {
  std::array<std::uint8_t, 16> work{};
  for (int k = 0; k < 16; ++k) {
    const auto byte = k < static_cast<int>(stored.size()) ? static_cast<std::uint8_t>(stored[k]) : 0;
    // Here work is in pair order again, unlike in EncodeUserPassword: stored[4] goes to work[0],
    // since kPlaceBack[4] is 1.
    work[kPlaceBack[k] - 1] = kSubstituteBack[byte];
  }
  std::array<std::uint8_t, 8> id{}, secret{};
  for (int i = 0; i < 8; ++i) {
    id[i] = static_cast<std::uint8_t>((work[2 * i] & 0xF0) | (work[2 * i + 1] >> 4));
    secret[i] = static_cast<std::uint8_t>(((work[2 * i] << 4) & 0xFF) | (work[2 * i + 1] & 0x0F));
  }
  userId = WithoutTrailingControls(id);
  password = WithoutTrailingControls(secret);
  sodium_memzero(secret.data(), secret.size());
  sodium_memzero(work.data(), work.size());
}

std::string HashUserPassword(const std::string& password) {
  if (!SodiumReady()) return {};
  // A configured factor below the library's minimum is raised to it, because crypto_pwhash_str
  // refuses smaller limits.
  const unsigned long long ops =
      Global.PasswordHashOps > 0
          ? std::max<unsigned long long>(Global.PasswordHashOps, crypto_pwhash_OPSLIMIT_MIN)
          : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  const std::size_t memory = Global.PasswordHashMemory > 0 ? std::max<std::size_t>(Global.PasswordHashMemory,
                                                                                   crypto_pwhash_MEMLIMIT_MIN)
                                                           : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  char hash[crypto_pwhash_STRBYTES];
  // This fails mostly when the memory cannot be had. Callers must test for the empty result before
  // storing it.
  if (crypto_pwhash_str(hash, password.data(), password.size(), ops, memory) != 0) return {};
  return hash;
}

bool CheckPasswordLength(const std::string& password) {
  if (password.size() <= kMaxPasswordLength) return true;
  ShowMessageBox("密碼長度不可大於 "_b5 + std::to_string(kMaxPasswordLength) + " 碼 !"_b5, mtError, mbOK);
  return false;
}

bool IsPasswordHash(const std::string& stored) { return stored.starts_with("$argon2"); }

bool PasswordMatches(const std::string& stored, const std::string& typed) {
  // An empty value matches nothing, not even an empty typed password; StoredPassword also returns
  // empty text when the column cannot be read.
  if (stored.empty()) return false;
  if (IsPasswordHash(stored)) {
    return SodiumReady() && crypto_pwhash_str_verify(stored.c_str(), typed.data(), typed.size()) == 0;
  }
  std::string id, password;
  ScopedWipe wipe(password);
  DecodeUserPassword(StoredPasswordBytes(stored), id, password);
  // The lengths are compared first because sodium_memcmp reads the same count from both sides. A
  // decoded password has at most 8 bytes, so a longer typed one cannot match.
  return password.size() == typed.size() && sodium_memcmp(password.data(), typed.data(), typed.size()) == 0;
}

void WipeText(std::string& text) {
  // The bytes must be overwritten before clear, which sets the size to 0 and may leave them in the
  // buffer.
  if (!text.empty()) sodium_memzero(text.data(), text.size());
  text.clear();
}

void InstallUserServices() {
  // Hashes are sorted out first, since DecodeUserPassword accepts any bytes and would turn a hash
  // into meaningless text.
  InstallUserPasswordDecoder([](const std::string& stored, std::string& userId, std::string& password) {
    if (IsPasswordHash(stored)) {
      // A hash gives back nothing: the password is checked, never read.
      userId.clear();
      password.clear();
      return;
    }
    DecodeUserPassword(stored, userId, password);
  });
}

}  // namespace vyr
