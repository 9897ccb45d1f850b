// The password rules of authorised economic operators (AEO mode with the
// setting UsageAEOPassword): strong passwords, the password-age notice at
// login, and the stored password of a user row.
#pragma once

#include <functional>
#include <string>

#include "platform/db/DataSet.h"

namespace vyr {

// Both AEOMode and UsageAEOPassword are on.
bool AeoPasswordRulesOn();

// True when the rules are off or the password has at least 8 bytes with a
// digit, an English letter and a special sign (any other character, Chinese
// ones included); otherwise shows the reasons as an error and returns false.
bool CheckAeoPasswordRules(const std::string& password);

// Password-age limits in days: the notice of the coming change, the change forced.
inline constexpr int kPasswordNoticeDays = 80;
inline constexpr int kPasswordForcedDays = 90;

// The notice for the user's password age (days since SetDate of the user's
// VYRPSW row, the current VAN id's row first), in two parts and joined; all
// three empty when the rules are off or the user is not found.
void PasswordAgeNotice(const std::string& userId, std::string& lead, std::string& rest, std::string& whole);

// Turns the stored credential of a user row into the user id and password.
// Installed with the user table's routines; until then nothing is decoded.
using UserPasswordDecoder =
    std::function<void(const std::string& stored, std::string& userId, std::string& password)>;
void InstallUserPasswordDecoder(UserPasswordDecoder decoder);

// The bytes of a stored Password value: "Hex$" and 32 hexadecimal digits
// read back into 16 bytes, any other text unchanged.
std::string StoredPasswordBytes(const std::string& stored);

// The stored Password of the current row of the user table ("Hex$" and 32
// hexadecimal digits read back into 16 bytes), handed to the decoder.
void ReadUserPassword(DataSet& userTable, std::string& userId, std::string& password);

}  // namespace vyr
