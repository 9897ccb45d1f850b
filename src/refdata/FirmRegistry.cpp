/*
 * Looks up a firm in the trade bureau's registry and copies the result into a firm row.
 * QueryFirmRegistry builds the address, fetches the page, turns its first table into label and
 * value rows, and reads the fields by row position. ApplyRegistryAnswer is a separate step, so a
 * look-up changes no data by itself. The business id is not validated during the look-up;
 * CheckFirmBusinessId has to run first.
 */
#include "refdata/FirmRegistry.h"

#include "common/MessageBox.h"
#include "common/declaration/Validators.h"
#include "common/system/SettingsFiles.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

constexpr const char* kRegistrySection = "FirmRegistry";

// The value passed in serves as the default, so the struct's built-in setting is handed to the
// reader as the fallback for its key.
void ReadRegistryText(const char* key, std::string& value) {
  value = Trim(ReadSystemINI(kRegistrySection, key, value));
}

// Writes a column only when the answer has a value and the row has the column.
void TakeIfGiven(DataSet& row, const char* column, const std::string& value) {
  if (value.empty()) return;
  if (Field* field = row.FindField(column)) field->SetAsString(value);
}

}  // namespace

FirmRegistrySettings ReadFirmRegistrySettings() {
  FirmRegistrySettings settings;
  ReadRegistryText("QueryURL", settings.QueryUrl);
  ReadRegistryText("BusinessIdField", settings.BusinessIdField);
  ReadRegistryText("CAFile", settings.CaFile);
  return settings;
}

// An address without a query gets "?q_BanNo=12345678" with the default field name; one that
// already contains a "?" gets "&q_BanNo=12345678". Only the field name and the id are escaped; the
// configured address goes in as it stands.
std::string FirmRegistryUrl(const FirmRegistrySettings& settings, const std::string& businessId) {
  const char joint = settings.QueryUrl.find('?') == std::string::npos ? '?' : '&';
  return settings.QueryUrl + joint + EscapeUrlPart(settings.BusinessIdField) + "=" +
         EscapeUrlPart(businessId);
}

// Both tests use the trimmed id but the caller's text stays as typed, which is why
// QueryFirmRegistry trims it again.
bool CheckFirmBusinessId(const std::string& businessId) {
  if (Trim(businessId).empty()) {
    ShowMessageBox("統一編號必須先輸入 !"_b5, mtWarning, mbOK);
    return false;
  }
  if (!CheckBusinessIDNo(Trim(businessId))) {
    ShowMessageBox("統一編號不正確 !"_b5, mtWarning, mbOK);
    return false;
  }
  return true;
}

std::vector<RegistryRow> CollectTableRows(const PortalPage& page) {
  std::vector<RegistryRow> rows;
  if (page.Tables.empty()) return rows;
  for (const std::vector<std::string>& cells : page.Tables.front().Rows) {
    RegistryRow row{cells.empty() ? std::string() : Trim(cells[0]),
                    cells.size() < 2 ? std::string() : Trim(cells[1])};
    // Only leading rows without a value are dropped, so that row 0 is the first one with a value.
    // Later empty rows must stay, because TakeRegistryRows goes by position: if an empty fax row
    // 10 were skipped, the e-mail would move from 14 to 13.
    if (rows.empty() && row.second.empty()) continue;
    rows.push_back(std::move(row));
  }
  return rows;
}

// Rows 0 to 2 and 11 to 13 are not read. A short table is no error: with 9 rows, value(9) and
// beyond give empty text. Success depends on the Chinese name alone, whatever else was found.
bool TakeRegistryRows(const std::vector<RegistryRow>& rows, FirmLookupResult& answer) {
  const auto value = [&rows](std::size_t i) {
    return i < rows.size() ? Trim(rows[i].second) : std::string();
  };
  answer.CName = value(3);
  answer.EName = value(4);
  answer.CAddress = value(5);
  answer.EAddress = value(6);
  answer.Boss = value(7);
  answer.TelNo = value(8);
  answer.TelNo2 = value(9);
  answer.FaxNo = value(10);
  answer.EMail = value(14);
  // The registry writes a full-width blank where it has no e-mail address.
  if (answer.EMail == "　"_b5) answer.EMail.clear();
  return !answer.CName.empty();
}

int QueryFirmRegistry(PortalFetcher& fetcher, const PortalStop& stop, const FirmRegistrySettings& settings,
                      const std::string& businessId, FirmLookupResult& answer, std::string& message) {
  // The answer is emptied first and filled only on success from a local copy, so after a 2 the
  // caller never sees fields of an earlier or half-read firm.
  answer = {};
  // Tested before anything is sent, because QueryURL can be changed in the settings file.
  if (!HttpsOrLoopback(settings.QueryUrl)) {
    message = "經貿資訊網的網址 [FirmRegistry] QueryURL 必須是 https 網址："_b5 + settings.QueryUrl;
    return 2;
  }
  const PortalPageResult page = FetchPortalPage(fetcher, FirmRegistryUrl(settings, Trim(businessId)), stop);
  if (!page.Ok()) {
    message = page.Message;
    return 2;
  }
  FirmLookupResult found;
  if (!TakeRegistryRows(CollectTableRows(page.Page), found)) {
    message = "經貿資訊網查無統一編號 ["_b5 + Trim(businessId) + "] 的廠商資料。"_b5;
    return 2;
  }
  answer = found;
  message.clear();
  return 1;
}

// The row must already be in edit state and is not posted here. TelNo2 of the answer is not taken
// over. Only DbError is swallowed; columns set before the refused one keep their new values.
void ApplyRegistryAnswer(DataSet& row, const FirmLookupResult& answer) {
  // Three groups of columns; a column that refuses its value ends its group
  // quietly and the next group still runs.
  const auto group = [](const auto& take) {
    try {
      take();
    } catch (const DbError&) {
    }
  };
  group([&] {
    // The names and addresses are the registry's record of the firm: an
    // empty one there clears the row's; the telephone numbers only add.
    for (const auto& [column, value] :
         {std::pair{"CName", &answer.CName}, std::pair{"EName", &answer.EName},
          std::pair{"CAddress", &answer.CAddress}, std::pair{"EAddress", &answer.EAddress},
          std::pair{"BossName", &answer.Boss}})
      if (Field* field = row.FindField(column)) field->SetAsString(*value);
    TakeIfGiven(row, "TelNo", answer.TelNo);
    TakeIfGiven(row, "FaxNo", answer.FaxNo);
  });
  // A real address replaces the row's. Without one, the row keeps its own address, unless that is
  // just a full-width blank, which is cleared.
  group([&] {
    if (Field* email = row.FindField("EMail")) {
      // A full-width blank from the registry means no address.
      if (!answer.EMail.empty() && answer.EMail != "　"_b5)
        email->SetAsString(answer.EMail);
      else if (email->AsString() == "　"_b5)
        email->Clear();
    }
  });
  // The text comes from the answer, not from the row's CAddress, so it is filled even when the
  // first group stopped early. A postal address already present is never overwritten.
  group([&] {
    if (Field* postal = row.FindField("ZAddress"); postal && postal->AsString().empty())
      TakeIfGiven(row, "ZAddress", answer.CAddress);
  });
}

}  // namespace vyr
