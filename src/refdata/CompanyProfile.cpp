/*
 * Holds the rules for the rows of table Company and keeps the program-wide values of the own
 * company. LoadOwnCompanyValues reads them from a row, and SetOwnCompanyValues is the one place
 * here that stores them, the name in Global and the other two in OwnCompany().
 */
#include "refdata/CompanyProfile.h"

#include "common/Global.h"
#include "common/db/SharedTables.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

std::string CompanyRowSaveMessage(bool connectionPage, const std::string& brokerBox,
                                  const std::string& brokerId) {
  if (!connectionPage || (!brokerBox.empty() && !brokerId.empty())) return {};
  return "報關行箱號或報關專責人代號不可為空白 !"_b5;
}

std::string CompanyFirstRowDeleteMessage() { return "本資料庫的第一筆資料不可被刪除 !"_b5; }

// With both conditions the text is "([Name] <> '') and ([VANID] = :VanId)"; with neither it stays
// empty, which SetBoundFilter takes as no filter.
BoundFilter CompanyFilterOf(bool basicPage, bool rowsPerVanId, const std::string& vanId) {
  BoundFilter filter;
  if (basicPage) filter.Text = "([Name] <> '')";
  if (rowsPerVanId) {
    filter.Text += std::string(filter.Text.empty() ? "" : " and ") + "([VANID] = :VanId)";
    filter.Params["VanId"] = Variant(vanId);
  }
  return filter;
}

std::string CompanyFormCaption(const std::string& name) {
  return name + LocalizeWording(" -- 公司基本資料"_b5);
}

OwnCompanyIds& OwnCompany() {
  // One instance lasts for the whole program, and callers get a reference, so a change is seen by
  // every later reader.
  static OwnCompanyIds ids;
  return ids;
}

void SetOwnCompanyValues(const std::string& name, const std::string& shortName,
                         const std::string& businessId) {
  Global.OwnCompanyName = name;
  OwnCompany() = {shortName, businessId};
}

void LoadOwnCompanyValues(const std::string& vanId) {
  try {
    Table company("Company");
    company.SetOpenMode(OpenMode::ReadOnly);
    company.Open();
    // The column is checked as well, because reading VANID below needs it.
    const bool perVan = company.FindField("VANID") != nullptr && TableHasVanId("Company");
    for (; !company.Eof(); company.Next()) {
      if (company.FieldByName("Name").AsString().empty()) continue;
      if (perVan && company.FieldByName("VANID").AsString() != vanId) continue;
      SetOwnCompanyValues(company.FieldByName("Name").AsString(), company.FieldByName("ShortName").AsString(),
                          company.FieldByName("BusinessID").AsString());
      return;
    }
  } catch (const DbError&) {
    // No profile yet: the values stay as they are.
  }
}

}  // namespace vyr
