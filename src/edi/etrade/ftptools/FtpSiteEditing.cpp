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

// Every FTP row of that Code, whatever its company: the code names the
// password in the store, so it stays unique across companies.
bool LocateFtpSiteRow(Table& sites, const std::string& code) {
  sites.SetTableName("EMailFTP");
  sites.SetFilter("[Type] = :iType and [Code] = :iCode", {{"iType", Variant("F")}, {"iCode", Variant(code)}});
  sites.SetFiltered(true);
  sites.Open();
  return !sites.IsEmpty();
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

FtpSitePost PostFtpSite(const std::string& originalCode, const FtpSiteRecord& site) {
  const std::string code = Trim(site.Code);
  if (code.empty()) return FtpSitePost::Dropped;
  if (code != originalCode) {
    Table other;
    if (LocateFtpSiteRow(other, code)) {
      ShowMessageBox("主鍵值重複 !"_b5, mtError, mbOK);
      return FtpSitePost::Duplicate;
    }
  }
  if (Trim(site.Address).empty()) ShowMessageBox("需要輸入 FTP 位置 !"_b5, mtInformation, mbOK);
  Table sites;
  try {
    if (!originalCode.empty() && LocateFtpSiteRow(sites, originalCode)) {
      sites.Edit();
    } else {
      if (!sites.Active()) {
        sites.SetTableName("EMailFTP");
        sites.Open();
      }
      sites.Append();
      sites.FieldByName("Type").SetAsString("F");
      sites.FieldByName("Mode").SetAsString("I");
      const std::string company = FtpSiteCompany();
      if (!company.empty()) sites.FieldByName("VANID").SetAsString(company);
    }
    sites.FieldByName("Code").SetAsString(code);
    sites.FieldByName("Address").SetAsString(site.Address);
    sites.FieldByName("UserID").SetAsString(site.UserID);
    sites.FieldByName("Note").SetAsString(site.Note);
    sites.FieldByName("Password").Clear();
    sites.Post();
  } catch (const DbError& error) {
    if (sites.Active()) sites.Cancel();
    ShowMessageBox(error.what(), mtError, mbOK);
    return FtpSitePost::Failed;
  }
  if (!originalCode.empty() && originalCode != code) WriteFtpSitePassword(originalCode, "");
  return WriteFtpSitePassword(code, site.Password) ? FtpSitePost::Posted : FtpSitePost::Failed;
}

bool DeleteFtpSite(const std::string& code) {
  Table sites;
  try {
    if (!LocateFtpSiteRow(sites, code)) return false;
    sites.Delete();
  } catch (const DbError&) {
    return false;
  }
  WriteFtpSitePassword(code, "");
  return true;
}

}  // namespace vyr
