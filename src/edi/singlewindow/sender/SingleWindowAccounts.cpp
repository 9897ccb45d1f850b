/*
 * Keeps the accounts of table DXFTPID and, apart from their rows, two passwords per account in the
 * secret store. For receiving, ListDXFTPIDAccounts filters the rows, FillReplyAccountBox puts the
 * "All" item in front, and AccountsToReceive turns the chosen item back into codes. Export and
 * import share one column order, because the line carries no column names. Import and save write
 * the row in a transaction first and the passwords after it, so a database failure there leaves
 * the store as it was.
 */
#include "edi/singlewindow/sender/SingleWindowAccounts.h"

#include "common/Global.h"
#include "common/files/TextFiles.h"
#include "common/system/SecretSettings.h"
#include "common/system/SettingsFiles.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

constexpr const char* kSecretSection = "DXPassword";
// These names serve both as table columns and as the second half of the store's keys; IsPassword
// must name the same two.
constexpr const char* kPasswordColumns[] = {"UserPWD", "PfxPWD"};

// The columns of the text file of an account, in their order.
constexpr const char* kLineColumns[] = {
    "Code",       "Name",    "WhatMode",   "Interactive", "VAN",         "ServerIP1", "ServerIP2",
    "ServerIP3",  "Port",    "UserID",     "UserPWD",     "TVTXID",      "TVRXID",    "UVSendID",
    "UVSendQual", "UVCapID", "UVConverID", "PfxPWD",      "PfxFileName", "SendMode",  "ReadMode",
    "Note",       "BoxNo",   "XMLEDI",     "VYRMF",       "VYRXP",       "eTrade"};

// Decides which values are kept out of the table and out of an export without passwords, so a new
// secret column must be added here too.
bool IsPassword(const std::string& column) { return column == "UserPWD" || column == "PfxPWD"; }

// A column the table lacks reads as empty instead of failing, so the flags built on it count as
// off in an older table.
std::string AccountColumn(DataSet& rows, const char* column) {
  Field* field = rows.FindField(column);
  return field ? Trim(field->AsString()) : std::string();
}

bool AccountFlag(DataSet& rows, const char* column) { return AccountColumn(rows, column) == "T"; }

// An account with neither mark belongs to both editions, which also keeps every row listed when
// the table has no ForSea and ForAir columns.
bool InEdition(DataSet& rows) {
  const bool sea = AccountFlag(rows, "ForSea"), air = AccountFlag(rows, "ForAir");
  if (!sea && !air) return true;
  return Global.AirEdition ? air : sea;
}

// The flags are looked at together first: a row with only eTrade set serves purpose 0 and not 1,
// while a row with no flag set serves purpose 1 alone.
bool OfPurpose(DataSet& rows, int purpose) {
  bool any = false;
  for (int p = 0; p < 4; ++p) any = any || AccountFlag(rows, AccountPurposeColumn(p));
  return any ? AccountFlag(rows, AccountPurposeColumn(purpose)) : purpose == 1;
}

// The password of account "A1" for the log-in is kept under "A1:UserPWD". A changed code therefore
// means a different key.
std::string SecretKey(const std::string& code, const std::string& column) { return code + ":" + column; }

}  // namespace

// A purpose outside 0 to 3 falls back to the XMLEDI column, so the array is not read out of
// bounds.
const char* AccountPurposeColumn(int purpose) {
  static const char* const kColumns[] = {"eTrade", "XMLEDI", "VYRMF", "VYRXP"};
  return purpose >= 0 && purpose < 4 ? kColumns[purpose] : "XMLEDI";
}

// Entries, BoxNos and BrokerIDs are filled together, so one index names the same account in all
// three. A use other than "T" or "R" lists nothing but still counts the accounts.
AccountListing ListDXFTPIDAccounts(const std::string& use, int purpose) {
  AccountListing listing;
  const std::string remembered = Trim(ReadSystemINI("System", "Mode" + std::to_string(purpose) + "Account"));
  try {
    if (!FindDatabase("")->TableExists("DXFTPID")) return listing;
    Table rows("DXFTPID");
    rows.SetOpenMode(OpenMode::ReadOnly);
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next()) {
      if (!InEdition(rows) || !OfPurpose(rows, purpose)) continue;
      const bool sends = AccountFlag(rows, "SendMode"), reads = AccountFlag(rows, "ReadMode");
      listing.SendCount += sends ? 1 : 0;
      listing.ReadCount += reads ? 1 : 0;
      if (!((use == "T" && sends) || (use == "R" && reads))) continue;
      std::string code = AccountColumn(rows, "Code");
      std::string entry = code;
      // The size test keeps the unsigned subtraction from wrapping on a long code. "A1" gets seven
      // blanks, so the name starts at position 9, beyond the 8 characters AccountCodeOfEntry cuts
      // out.
      if (entry.size() < 9) entry += std::string(9 - entry.size(), ' ');
      listing.Entries.push_back(entry + AccountColumn(rows, "Name"));
      listing.BoxNos.push_back(AccountColumn(rows, "BoxNo"));
      listing.BrokerIDs.push_back(AccountColumn(rows, "BrokerID"));
      // This stands after all the filters, so a remembered account that is not listed for this use
      // leaves Current empty.
      if (!code.empty() && code == remembered) listing.Current = code;
    }
  } catch (const DbError&) {
    // A failure halfway through the rows drops what was gathered, so the caller gets an empty
    // listing and not a partial one.
    return AccountListing();
  }
  return listing;
}

std::string AccountCodeOfEntry(const std::string& entry) { return Trim(entry.substr(0, 8)); }

ReplyAccountBox FillReplyAccountBox(int purpose) {
  const AccountListing listing = ListDXFTPIDAccounts("R", purpose);
  ReplyAccountBox box;
  box.Items.push_back("All      全部的帳號"_b5);
  box.Items.insert(box.Items.end(), listing.Entries.begin(), listing.Entries.end());
  box.Visible = listing.ReadCount > 1;
  // Counting starts at 1 because item 0 is "All"; the index stays 0 when no account is remembered.
  for (std::size_t i = 1; i < box.Items.size(); ++i)
    if (!listing.Current.empty() && AccountCodeOfEntry(box.Items[i]) == listing.Current)
      box.Index = static_cast<int>(i);
  return box;
}

// Two items mean "All" and a single account, which is taken whatever was chosen. With three items,
// chosen 2 gives the second account's code, while 0 or an index out of range gives both. With
// "All" alone the result is empty.
std::vector<std::string> AccountsToReceive(const ReplyAccountBox& box, int chosen) {
  std::vector<std::string> codes;
  if (box.Items.size() == 2 || (chosen > 0 && chosen < static_cast<int>(box.Items.size()))) {
    codes.push_back(
        AccountCodeOfEntry(box.Items[box.Items.size() == 2 ? 1 : static_cast<std::size_t>(chosen)]));
    return codes;
  }
  for (std::size_t i = 1; i < box.Items.size(); ++i)
    if (const std::string code = AccountCodeOfEntry(box.Items[i]); !code.empty()) codes.push_back(code);
  return codes;
}

// The store is asked first, and an empty value there counts as no password, which sends the search
// on to the table.
std::string ReadAccountSecret(const std::string& code, const std::string& column) {
  std::string password = ReadSecretValue(kSecretSection, SecretKey(code, column));
  if (!password.empty()) return password;
  // An older program kept the password in the table: it moves to the store.
  try {
    if (!FindDatabase("")->TableExists("DXFTPID")) return {};
    Query row;
    row.SetSQL("Select * From `DXFTPID` Where `Code` = :Code");
    row.ParamByName("Code").SetAsString(code);
    row.SetRequestLive(true);
    row.Open();
    Field* field = row.IsEmpty() ? nullptr : row.FindField(column);
    if (!field || field->AsString().empty()) return {};
    password = field->AsString();
    // The table's copy is cleared only once the store has taken the password. If the store
    // refuses, the row stays as it is and the next read tries the move again.
    if (WriteSecretValue(kSecretSection, SecretKey(code, column), password)) {
      row.Edit();
      field->Clear();
      row.Post();
    }
  } catch (const DbError&) {
  }
  // A database error after the password was read, such as a failed post, still returns it.
  return password;
}

bool WriteAccountSecret(const std::string& code, const std::string& column, const std::string& password) {
  return WriteSecretValue(kSecretSection, SecretKey(code, column), password);
}

// Database errors pass through to the caller, and values is empty when the code is not found.
bool ReadSingleWindowAccount(const std::string& code, AccountValues& values) {
  values.clear();
  Query row;
  row.SetSQL("Select * From `DXFTPID` Where `Code` = :Code");
  row.ParamByName("Code").SetAsString(code);
  row.Open();
  if (row.IsEmpty()) return false;
  for (int i = 0; i < row.FieldCount(); ++i)
    values[row.Fields(i).FieldName()] = Trim(row.Fields(i).AsString());
  // Runs after the column loop so that the store's passwords replace whatever the row held,
  // usually an empty column once a password has moved.
  for (const char* column : kPasswordColumns) values[column] = ReadAccountSecret(code, column);
  return true;
}

std::string AccountExportLine(const AccountValues& values, bool withPasswords) {
  std::string line;
  for (const char* column : kLineColumns) {
    const auto found = values.find(column);
    std::string value = found == values.end() ? std::string() : found->second;
    if (IsPassword(column) && !withPasswords) value.clear();
    // The first column adds at least its two quotes, so even an empty code is followed by its
    // comma and the positions hold.
    if (!line.empty()) line += ",";
    line += "\"" + value + "\"";
  }
  return line;
}

// The line "A1","x,y",Z gives A1, then x,y, then Z: a quoted value ends at its closing quote, and
// the search for the next comma starts there. Without a closing quote the value runs to the end of
// the line. Columns beyond the known ones are ignored.
std::vector<std::string> ParseAccountLine(const std::string& line) {
  std::vector<std::string> values;
  std::size_t at = 0;
  while (at <= line.size() && values.size() < std::size(kLineColumns)) {
    while (at < line.size() && line[at] == ' ') ++at;
    std::string value;
    if (at < line.size() && line[at] == '"') {
      const std::size_t close = line.find('"', at + 1);
      const std::size_t end = close == std::string::npos ? line.size() : close;
      value = line.substr(at + 1, end - at - 1);
      at = line.find(',', end);
    } else {
      const std::size_t comma = line.find(',', at);
      value = Trim(line.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
      at = comma;
    }
    values.push_back(Trim(value));
    if (at == std::string::npos) break;
    ++at;
  }
  // Pads a short line to the full column count, which lets ImportSingleWindowAccount take
  // values[0] and walk all columns even for an empty file.
  values.resize(std::size(kLineColumns));
  return values;
}

// The account is read with its passwords in either case; withPasswords only decides whether
// AccountExportLine writes them out.
bool ExportSingleWindowAccount(const std::string& code, const std::string& path, bool withPasswords,
                               std::string& error) {
  AccountValues values;
  try {
    if (!ReadSingleWindowAccount(code, values)) {
      error = code + " 找不到此帳號 !"_b5;
      return false;
    }
  } catch (const DbError& failure) {
    error = failure.what();
    return false;
  }
  // The file may carry passwords: only its owner reads it, from the start.
  const AtomicWriteResult written =
      WriteOwnerOnlyFileAtomically(path, AccountExportLine(values, withPasswords) + "\r\n");
  if (!written.Ok) {
    error = "無法寫入 "_b5 + path + "\r\n" + written.Error;
    return false;
  }
  return true;
}

bool ImportSingleWindowAccount(const std::string& path, std::string& error) {
  std::string text;
  if (!ReadWholeFile(path, text)) {
    error = "無法讀取 "_b5 + path;
    return false;
  }
  const std::vector<std::string> lines = SplitTextLines(text);
  const std::vector<std::string> values = ParseAccountLine(lines.empty() ? std::string() : lines.front());
  const std::string& code = values[0];
  if (code.empty()) {
    error = path + "\r\n" + "這個檔案沒有帳號的通關代碼 !"_b5;
    return false;
  }
  try {
    // Finding and writing the row share one transaction, so an error in any column undoes the
    // whole change.
    FindDatabase("")->RunInTransaction([&] {
      Query row;
      row.SetSQL("Select * From `DXFTPID` Where `Code` = :Code");
      row.ParamByName("Code").SetAsString(code);
      row.SetRequestLive(true);
      row.Open();
      if (row.IsEmpty()) {
        row.Append();
      } else {
        row.Edit();
      }
      for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string column = kLineColumns[i];
        // The table's password columns are emptied here; the values from the file go to the store
        // after the transaction.
        if (IsPassword(column)) {
          row.FieldByName(column).Clear();
          continue;
        }
        row.FieldByName(column).SetAsString(values[i]);
      }
      row.Post();
    });
  } catch (const DbError& failure) {
    error = failure.what();
    return false;
  }
  // An empty password in the file is not written, so an export made without passwords does not
  // overwrite the ones in the store.
  for (std::size_t i = 0; i < values.size(); ++i)
    if (IsPassword(kLineColumns[i]) && !values[i].empty())
      WriteAccountSecret(code, kLineColumns[i], values[i]);
  return true;
}

// For a purpose other than "eTrade" no purpose flag is set, and OfPurpose then counts the account
// for purpose 1.
AccountValues NewSingleWindowAccount(const std::string& purpose) {
  AccountValues values = {{"SendMode", "T"}, {"ReadMode", "F"}, {"WhatMode", "XML"}, {"Interactive", "C"}};
  if (purpose == "eTrade")
    for (const auto& [flag, value] : {std::pair{"eTrade", "T"}, std::pair{"XMLEDI", "F"},
                                      std::pair{"VYRMF", "F"}, std::pair{"VYRXP", "F"}})
      values[flag] = value;
  return values;
}

// An empty code returns false with error left empty, so the caller can tell it from a refusal or a
// database failure, which bring a message.
bool SaveSingleWindowAccount(const AccountValues& values, const std::string& previousCode,
                             std::string& error) {
  error.clear();
  const auto found = values.find("Code");
  const std::string code = found == values.end() ? std::string() : Trim(found->second);
  if (code.empty()) return false;
  try {
    FindDatabase("")->RunInTransaction([&] {
      // A new account has an empty previousCode and is checked as well; saving under an unchanged
      // code skips the check, since it would find its own row.
      if (code != previousCode) {
        Query taken;
        taken.SetSQL("Select Count(*) From `DXFTPID` Where `Code` = :Code");
        taken.ParamByName("Code").SetAsString(code);
        taken.Open();
        if (taken.Fields(0).AsInteger() > 0) {
          error = "這個代碼已經存在 !"_b5;
          // Leaves only the transaction's function, before any write; the text in error carries
          // the refusal out to the test below it.
          return;
        }
      }
      Query row;
      row.SetSQL("Select * From `DXFTPID` Where `Code` = :Code");
      // The row is looked up by its old code. Changing "A1" to "B2" edits the row of "A1", and the
      // column loop then puts "B2" into Code.
      row.ParamByName("Code").SetAsString(previousCode.empty() ? code : previousCode);
      row.SetRequestLive(true);
      row.Open();
      if (row.IsEmpty())
        row.Append();
      else
        row.Edit();
      for (const auto& [column, value] : values) {
        Field* field = row.FindField(column);
        // A value whose column the table lacks is skipped, so an older table can still be saved
        // to.
        if (!field) continue;
        if (IsPassword(column))
          field->Clear();
        else
          field->SetAsString(value);
      }
      row.Post();
    });
  } catch (const DbError& failure) {
    error = failure.what();
  }
  if (!error.empty()) return false;
  // Only passwords present in values are written, but a present empty one is written too and
  // replaces the stored one, unlike on import.
  for (const char* column : kPasswordColumns)
    if (const auto password = values.find(column); password != values.end())
      WriteAccountSecret(code, column, password->second);
  return true;
}

bool SingleWindowAccountsHaveColumn(const std::string& column) {
  try {
    return FindDatabase("")->Describe("DXFTPID").FieldIndex(column) >= 0;
  } catch (const DbError&) {
    return false;
  }
}

// The row goes first: if the delete throws, the passwords stay with the account. Emptying them
// afterwards keeps a later account with the same code from picking them up.
void DeleteSingleWindowAccount(const std::string& code) {
  Query remove;
  remove.SetSQL("Delete From `DXFTPID` Where `Code` = :Code");
  remove.ParamByName("Code").SetAsString(code);
  remove.ExecSQL();
  for (const char* column : kPasswordColumns) WriteAccountSecret(code, column, "");
}

// Neither edition nor purpose filters this list, and database errors reach the caller.
std::vector<std::pair<std::string, std::string>> SingleWindowAccountRows() {
  std::vector<std::pair<std::string, std::string>> accounts;
  Table rows("DXFTPID");
  rows.SetOpenMode(OpenMode::ReadOnly);
  rows.Open();
  for (rows.First(); !rows.Eof(); rows.Next())
    accounts.emplace_back(AccountColumn(rows, "Code"), AccountColumn(rows, "Name"));
  return accounts;
}

// The purpose test applies only when values has an eTrade entry at all, so a table without that
// column does not block the choice. One of the two modes is enough for the second test.
std::string ChooseAccountProblem(const AccountValues& values, const std::string& purpose) {
  const auto value = [&](const char* column) {
    const auto found = values.find(column);
    return found == values.end() ? std::string() : found->second;
  };
  if (purpose == "eTrade" && values.count("eTrade") && value("eTrade") != "T")
    return "必須勾選 [用在簽審] !\r\n\r\n如果只是要更改資料庫內容，\r\n不選用帳號請直接按[離開]。"_b5;
  if (value("SendMode") != "T" && value("ReadMode") != "T")
    return "目前選擇的這組帳號沒有傳送及接收的功能，\r\n請選擇一組有傳送或接收功能的帳號。"_b5;
  return {};
}

std::string AccountInUseCaption(const std::string& code) {
  return code.empty() ? " (尚未選用帳號)"_b5 : " (目前選用"_b5 + code + ")";
}

// A missing table, a missing code and a database error all lead on to the built-in texts, which
// are converted to Big5. Code "4" is found there; an unknown "9" comes back as "9" with keepCode,
// else as empty.
std::string SignatureErrorText(const std::string& code, bool keepCode) {
  try {
    if (FindDatabase("")->TableExists("VYR61")) {
      Query row;
      row.SetSQL("Select `CName` From `VYR61` Where `Code` = :Code");
      row.ParamByName("Code").SetAsString(code);
      row.Open();
      if (!row.IsEmpty()) return row.FieldByName("CName").AsString();
    }
  } catch (const DbError&) {
  }
  static const std::pair<const char*, const char*> kBuiltIn[] = {{"1", "格式錯誤"},
                                                                 {"2", "交易夥伴代碼不存在"},
                                                                 {"3", "憑證不存在"},
                                                                 {"4", "驗章錯誤"},
                                                                 {"5", "憑證名稱與交易夥伴代碼不一致"}};
  for (const auto& [number, text] : kBuiltIn)
    if (code == number) return Utf8ToBig5(text);
  return keepCode ? code : std::string();
}

}  // namespace vyr
