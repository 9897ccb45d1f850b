/*
 * Opens the address book's FTP rows and the transfer log already narrowed by filter to one type
 * and, when the matching company function returns a company, to that company as well. An empty
 * company therefore means no company condition at all, not a search for rows with an empty one.
 * The site list is read through the filtered table, and two text functions turn a site into a line
 * of the site box and such a line back into its Code.
 */
#include "edi/etrade/ftptools/FtpSiteBook.h"

#include "common/Global.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

std::string FtpSiteCompany() { return Global.EMailFTPHasVanId && !Global.Supervisor ? Global.VANID : ""; }

std::string FtpLogCompany() { return Global.EmailLogHasVanId && !Global.Supervisor ? Global.VANID : ""; }

void OpenFtpSiteTable(Table& sites) {
  sites.SetTableName("EMailFTP");
  sites.SetIndexFieldNames("Code");
  const std::string company = FtpSiteCompany();
  if (company.empty())
    sites.SetFilter("[Type] = :iType", {{"iType", Variant("F")}});
  else
    sites.SetFilter("[Type] = :iType and [VANID] = :iVanId",
                    {{"iType", Variant("F")}, {"iVanId", Variant(company)}});
  sites.SetFiltered(true);
  sites.Open();
}

std::vector<FtpBookEntry> ReadFtpSites() {
  Table sites;
  OpenFtpSiteTable(sites);
  std::vector<FtpBookEntry> entries;
  for (sites.First(); !sites.Eof(); sites.Next()) {
    FtpBookEntry entry{sites.FieldByName("Code").AsString(), sites.FieldByName("Address").AsString(),
                       sites.FieldByName("UserID").AsString(), sites.FieldByName("Note").AsString()};
    if (!Trim(entry.Address).empty()) entries.push_back(entry);
  }
  return entries;
}

std::string FtpSiteListText(const FtpBookEntry& site) {
  std::string text = site.Code;
  // The Code column is nine bytes wide: Code "ABC" gets six blanks, so its address starts at the
  // tenth byte. A Code of nine bytes or more gets none.
  if (text.size() < 9) text.append(9 - text.size(), ' ');
  return text + site.Address;
}

std::string FtpSiteCodeOfListText(const std::string& text) { return Trim(Big5SafeHead(text, 8)); }

void OpenFtpLogTable(Table& log, const std::string& logType) {
  log.SetTableName("EmailLog");
  log.SetIndexName("BySendDateTime");
  const std::string company = FtpLogCompany();
  if (company.empty())
    log.SetFilter("[Type] = :iType", {{"iType", Variant(logType)}});
  else
    log.SetFilter("[Type] = :iType and [VANID] = :iVanId",
                  {{"iType", Variant(logType)}, {"iVanId", Variant(company)}});
  log.SetFiltered(true);
  log.Open();
}

}  // namespace vyr
