/*
 * Adds, rewrites and deletes rows of EMailFTP and, for FTP sites, keeps the password store in step
 * with them. The row functions serve either type and know nothing of stored passwords. The site
 * functions call them first and turn to the store only once the table has been changed, so a
 * refused or failed row leaves the stored passwords as they were.
 */
#include "edi/etrade/ftptools/FtpSiteEditing.h"

#include "common/MessageBox.h"
#include "common/system/FtpSitePasswords.h"
#include "edi/etrade/ftptools/FtpSiteBook.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Every row of the type with that Code, whatever its company: the code of
// an FTP site names its password in the store, so it stays unique across
// companies.
bool LocateAddressBookRow(Table& book, const std::string& type, const std::string& code) {
  // The filter narrows the table to the one Code, so the caller can edit or delete right after
  // opening without moving to the row first.
  book.SetTableName("EMailFTP");
  book.SetFilter("[Type] = :iType and [Code] = :iCode", {{"iType", Variant(type)}, {"iCode", Variant(code)}});
  book.SetFiltered(true);
  book.Open();
  return !book.IsEmpty();
}

}  // namespace

std::vector<FtpSiteRecord> LoadFtpSiteRecords() {
  Table sites;
  OpenFtpSiteTable(sites);
  std::vector<FtpSiteRecord> records;
  for (sites.First(); !sites.Eof(); sites.Next()) {
    FtpSiteRecord record{sites.FieldByName("Code").AsString(),
                         sites.FieldByName("Address").AsString(),
                         sites.FieldByName("UserID").AsString(),
                         {},
                         sites.FieldByName("Note").AsString()};
    record.Password = ReadFtpSitePassword(record.Code);
    records.push_back(record);
  }
  return records;
}

FtpSitePost PostAddressBookRow(const std::string& type, const std::string& mode,
                               const std::string& originalCode, const FtpSiteRecord& row) {
  const std::string code = Trim(row.Code);
  if (code.empty()) return FtpSitePost::Dropped;
  // An unchanged Code is not looked up, since the row would find itself and be refused. For a new
  // row originalCode is empty, so its Code is checked too.
  if (code != originalCode) {
    Table other;
    if (LocateAddressBookRow(other, type, code)) {
      ShowMessageBox("主鍵值重複 !"_b5, mtError, mbOK);
      return FtpSitePost::Duplicate;
    }
  }
  if (type == "F" && Trim(row.Address).empty()) ShowMessageBox("需要輸入 FTP 位置 !"_b5, mtInformation, mbOK);
  Table book;
  try {
    if (!originalCode.empty() && LocateAddressBookRow(book, type, originalCode)) {
      book.Edit();
    } else {
      // Two ways lead here: a new row, for which no look-up ran and the table is still closed, or
      // an originalCode that was not found, where the look-up has already opened it. In the second
      // case the data goes in as a new row.
      if (!book.Active()) {
        book.SetTableName("EMailFTP");
        book.Open();
      }
      book.Append();
      book.FieldByName("Type").SetAsString(type);
      book.FieldByName("Mode").SetAsString(mode);
      const std::string company = FtpSiteCompany();
      if (!company.empty()) book.FieldByName("VANID").SetAsString(company);
    }
    book.FieldByName("Code").SetAsString(code);
    book.FieldByName("Address").SetAsString(row.Address);
    book.FieldByName("UserID").SetAsString(row.UserID);
    book.FieldByName("Note").SetAsString(row.Note);
    // Each write empties the password column, so a value kept in an older row does not survive an
    // edit.
    book.FieldByName("Password").Clear();
    book.Post();
  } catch (const DbError& error) {
    if (book.Active()) book.Cancel();
    ShowMessageBox(error.what(), mtError, mbOK);
    return FtpSitePost::Failed;
  }
  return FtpSitePost::Posted;
}

bool DeleteAddressBookRow(const std::string& type, const std::string& code) {
  Table book;
  try {
    if (!LocateAddressBookRow(book, type, code)) return false;
    book.Delete();
  } catch (const DbError&) {
    return false;
  }
  return true;
}

FtpSitePost PostFtpSite(const std::string& originalCode, const FtpSiteRecord& site) {
  const FtpSitePost posted = PostAddressBookRow("F", "I", originalCode, site);
  if (posted != FtpSitePost::Posted) return posted;
  const std::string code = Trim(site.Code);
  // The store is keyed by Code, so a rename from "A1" to "A2" clears the entry of "A1" before
  // writing that of "A2". The trimmed Code is compared, as that is what the row holds.
  if (!originalCode.empty() && originalCode != code) WriteFtpSitePassword(originalCode, "");
  return WriteFtpSitePassword(code, site.Password) ? FtpSitePost::Posted : FtpSitePost::Failed;
}

bool DeleteFtpSite(const std::string& code) {
  if (!DeleteAddressBookRow("F", code)) return false;
  WriteFtpSitePassword(code, "");
  return true;
}

}  // namespace vyr
