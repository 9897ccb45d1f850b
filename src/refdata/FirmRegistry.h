// The trade bureau's public firm registry: a domestic firm's registered
// names, addresses, responsible person and telephone fetched by its business
// id (pages fetched over HTTPS, read with an HTML parser), and the answer
// taken into a firm row.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/web/PageFetch.h"
#include "refdata/FirmLookupHooks.h"

namespace vyr {

class DataSet;

// Section FirmRegistry of VYR.INI; the registry's own address and field
// name by default.
struct FirmRegistrySettings {
  std::string QueryUrl = "https://fbfh.trade.gov.tw/fb/web/queryBasicf.do";
  std::string BusinessIdField = "q_BanNo";
  std::string CaFile;  // PEM bundle; empty: the system's store
};
FirmRegistrySettings ReadFirmRegistrySettings();

// The address of the query of one business id.
std::string FirmRegistryUrl(const FirmRegistrySettings& settings, const std::string& businessId);

// Checks a business id before anything is asked of the registry: empty
// gives "統一編號必須先輸入 !", a wrong check sum "統一編號不正確 !" (warnings).
bool CheckFirmBusinessId(const std::string& businessId);

// The label and value cells of the rows of the page's first table, trimmed;
// rows before the first with a value are left out.
using RegistryRow = std::pair<std::string, std::string>;
std::vector<RegistryRow> CollectTableRows(const PortalPage& page);

// The answer of the collected rows (counted from 0: 3 Chinese name, 4
// English name, 5 and 6 the addresses, 7 the responsible person, 8 and 9
// the telephones, 10 the fax, 14 the e-mail); rows not there leave their
// fields empty. False when the table held no firm name.
bool TakeRegistryRows(const std::vector<RegistryRow>& rows, FirmLookupResult& answer);

// One look-up: 1 with the answer filled, 2 with message (Big5) saying why
// not (no page, no firm, cancelled or out of time: nothing is taken then).
int QueryFirmRegistry(PortalFetcher& fetcher, const PortalStop& stop, const FirmRegistrySettings& settings,
                      const std::string& businessId, FirmLookupResult& answer, std::string& message);

// Takes an answer into the firm row (in edit state): names, addresses,
// responsible person, telephone, fax and e-mail only where the answer has a
// value, so an empty answer never erases what the row holds; an empty
// postal address takes the Chinese address.
void ApplyRegistryAnswer(DataSet& row, const FirmLookupResult& answer);

}  // namespace vyr
