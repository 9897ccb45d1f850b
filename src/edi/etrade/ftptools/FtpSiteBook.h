// The FTP sites the FTP tool offers (EMailFTP rows of Type "F") and the
// history of its transfers (EmailLog). In a database of several companies a
// user other than the top administrator sees only his company's rows, and his
// new rows carry it.
#pragma once

#include <string>
#include <vector>

#include "common/system/FtpSites.h"

namespace vyr {

class Table;

// The company the user's rows are limited to; empty when he sees all.
std::string FtpSiteCompany();
std::string FtpLogCompany();

// Opens EMailFTP in Code order with the rows of FTP sites the user may see.
void OpenFtpSiteTable(Table& sites);
// The sites with an address, in Code order.
std::vector<FtpBookEntry> ReadFtpSites();

// The entry of the site box: the Code padded with blanks to nine characters,
// then the address.
std::string FtpSiteListText(const FtpBookEntry& site);
// The Code an entry of the site box names (its first eight characters).
std::string FtpSiteCodeOfListText(const std::string& text);

// Opens EmailLog with the rows of the log type the user may see, oldest
// first.
void OpenFtpLogTable(Table& log, const std::string& logType);

}  // namespace vyr
