// Editing the accounts of the sender one record at a time: the VAN and
// partner-FTP accounts of XFTPID (the rows of one VAN code) and the GTM
// accounts of GTMIDPSW. Passwords never reach the tables: they go to the
// owner-only settings store.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vyr {

// One account as a form edits it: its columns as text and its password.
struct AccountRecord {
  std::map<std::string, std::string> Values;
  std::string Password;
  // The name the row is stored under; empty for a record not yet saved.
  std::string StoredName;
};

// The VAN codes whose accounts XFTPID keeps: "1" to "4", the carriers'
// "M", "G" and "O", and the shipping line's "L".
bool KnownVanCode(const std::string& van);

// The accounts of a VAN of XFTPID (van set) or of GTMIDPSW (van empty), in
// name order. For VAN "2" with no account, or whose first account has no log-in,
// the UVC client's login file in uvcFolder is imported into that account
// first. False with the message when the table cannot be read or the code is
// not known.
bool LoadAccounts(const std::string& van, const std::string& uvcFolder, std::vector<AccountRecord>& accounts,
                  std::string& error);

// A new XFTPID account of the VAN with its defaults (own company, host, port,
// message group, read and send switches on), or a new GTM account (van empty).
AccountRecord NewAccount(const std::string& van);

// Writes the record (a new row or the row of its stored name) and its
// password. A name another account of the VAN already has is refused.
bool SaveAccount(const std::string& van, AccountRecord& account, std::string& error);
bool DeleteAccount(const std::string& van, const AccountRecord& account, std::string& error);

}  // namespace vyr
