// The credentials of the user table VYRPSW: salted slow hashes of new
// passwords, and the scrambled 16-byte form of the older program's rows,
// which a login still reads and then replaces with a hash.
#pragma once

#include <string>

namespace vyr {

// The longest password the dialogs accept (bytes; a Chinese character counts
// two): hashed passwords are no longer bound to the 8 bytes of the older
// scrambled form.
inline constexpr std::size_t kMaxPasswordLength = 20;
// "密碼長度不可大於 20 碼 !" as an error with OK when the password is longer;
// true when it is not.
bool CheckPasswordLength(const std::string& password);

// The older scrambled form of an id and a password (each cut or padded to 8
// bytes): 16 bytes. Kept for reading the rows written before passwords were
// hashed.
std::string EncodeUserPassword(const std::string& userId, const std::string& password);
// The inverse; trailing bytes below 21h are dropped from both texts. A value
// shorter than 16 bytes is read as if padded with zero bytes.
void DecodeUserPassword(const std::string& stored, std::string& userId, std::string& password);

// A salted slow hash of the password in its text form ("$argon2id$..."),
// with the work factors of Global.PasswordHashOps and PasswordHashMemory (0:
// the library's interactive limits). Empty when the library fails.
std::string HashUserPassword(const std::string& password);
// True when the stored Password value is a hash of the hashed form.
bool IsPasswordHash(const std::string& stored);

// Checks a typed password against a row's stored Password value: a hash, or
// the older scrambled form ("Hex$" and 32 hexadecimal digits, or the 16 raw
// bytes). The decoded old password is wiped before returning.
bool PasswordMatches(const std::string& stored, const std::string& typed);

// Overwrites a text that held a password, then empties it.
void WipeText(std::string& text);

// Wipes the text when the scope ends.
class ScopedWipe {
 public:
  explicit ScopedWipe(std::string& text) : text_(text) {}
  ~ScopedWipe() { WipeText(text_); }
  ScopedWipe(const ScopedWipe&) = delete;
  ScopedWipe& operator=(const ScopedWipe&) = delete;

 private:
  std::string& text_;
};

// Installs the decoder of the older scrambled form as the user-password
// decoder of the password rules. The program calls it once at start-up.
void InstallUserServices();

}  // namespace vyr
