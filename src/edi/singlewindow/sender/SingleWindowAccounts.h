// The single-window accounts of the VAN plug-in (table DXFTPID): the list of
// the accounts that serve a purpose, the passwords (kept in the owner-only
// settings store, never in the table), the one-line text file in which an
// account travels between workstations, and the wording of the plug-in's
// signature check codes.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vyr {

// The purposes of an account, by their column: 0 eTrade (permit and
// certificate messages), 1 XMLEDI, 2 VYRMF, 3 VYRXP.
const char* AccountPurposeColumn(int purpose);

// An account row: column name to value (Big5).
using AccountValues = std::map<std::string, std::string>;

// The accounts of a purpose that may send ("T") or receive ("R"), in table
// order, after the edition filter (an account marked for sea or air only is
// listed in that edition only). An account without any purpose flag counts
// for purpose 1.
struct AccountListing {
  // Code padded to 9 characters, then the name.
  std::vector<std::string> Entries;
  std::vector<std::string> BoxNos, BrokerIDs;
  // Accounts of the purpose that may send and that may receive, before the
  // use is applied.
  int SendCount = 0, ReadCount = 0;
  // The code of the listed account remembered for the purpose
  // (Mode0Account ... Mode3Account); empty when none is listed.
  std::string Current;
};
AccountListing ListDXFTPIDAccounts(const std::string& use, int purpose);

// The code of a list entry: its first 8 characters, trimmed.
std::string AccountCodeOfEntry(const std::string& entry);

// The reply reader's account box: "All      全部的帳號" first, then the
// receiving accounts; shown only when more than one may receive, with the
// current account chosen (else the first item).
struct ReplyAccountBox {
  std::vector<std::string> Items;
  bool Visible = false;
  int Index = 0;
};
ReplyAccountBox FillReplyAccountBox(int purpose);
// The codes to receive for with the box's item chosen: every account for
// "All", else the one chosen; a single receiving account needs no choice.
std::vector<std::string> AccountsToReceive(const ReplyAccountBox& box, int chosen);

// The passwords of an account: "UserPWD" (the VAN log-in) or "PfxPWD" (the
// certificate). A password an older program left in the table moves into
// the store when first read.
std::string ReadAccountSecret(const std::string& code, const std::string& column);
bool WriteAccountSecret(const std::string& code, const std::string& column, const std::string& password);

// The row of the code with its passwords; false when there is none.
bool ReadSingleWindowAccount(const std::string& code, AccountValues& values);

// The one-line text of an account: the 27 columns in their fixed order,
// each in double quotes, separated by commas. Without withPasswords both
// passwords are written empty.
std::string AccountExportLine(const AccountValues& values, bool withPasswords);
// The values of such a line in the same order; quotes are honoured, so a
// comma inside a value stays in it; missing values are empty.
std::vector<std::string> ParseAccountLine(const std::string& line);
// Writes the account of the code into an owner-only file; false with the
// message in error.
bool ExportSingleWindowAccount(const std::string& code, const std::string& path, bool withPasswords,
                               std::string& error);
// Reads the first line of the file into the account of its code (edited
// when it exists, else added); the passwords go into the store and are kept
// when the file has none. False with the message in error; the table is
// unchanged then.
bool ImportSingleWindowAccount(const std::string& path, std::string& error);

// The account window's editing: a new account's values for the purpose
// ("eTrade" marks it for permit messages), saving (an empty code is
// dropped, a code another account has is refused with "這個代碼已經存在 !";
// the passwords go to the store), deleting, the code and name of each
// account in table order, and the check before an account is chosen (the message, or
// empty when it may be chosen).
AccountValues NewSingleWindowAccount(const std::string& purpose);
bool SaveSingleWindowAccount(const AccountValues& values, const std::string& previousCode,
                             std::string& error);
void DeleteSingleWindowAccount(const std::string& code);
// Whether the account table has the column (an older table lacks BoxNo,
// ForSea and ForAir); false when the table cannot be read.
bool SingleWindowAccountsHaveColumn(const std::string& column);
std::vector<std::pair<std::string, std::string>> SingleWindowAccountRows();
std::string ChooseAccountProblem(const AccountValues& values, const std::string& purpose);
// The window's caption suffix for the account in use.
std::string AccountInUseCaption(const std::string& code);

// The wording of a signature check code: table VYR61 when it has the code,
// else the built-in texts of 1 to 5, else the code itself when keepCode,
// else empty.
std::string SignatureErrorText(const std::string& code, bool keepCode);

}  // namespace vyr
